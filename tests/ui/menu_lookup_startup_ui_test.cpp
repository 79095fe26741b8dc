// (being written)
#include <QTest>

class MenuLookupStartupUiTest : public QObject {
    Q_OBJECT
};

QTEST_MAIN(MenuLookupStartupUiTest)
#include "menu_lookup_startup_ui_test.moc"
