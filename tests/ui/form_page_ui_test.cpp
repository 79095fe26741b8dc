// (being written)
#include <QTest>

class FormPageUiTest : public QObject {
    Q_OBJECT
};

QTEST_MAIN(FormPageUiTest)
#include "form_page_ui_test.moc"
