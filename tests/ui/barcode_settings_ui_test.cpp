// (being written)
#include <QTest>

class BarcodeSettingsUiTest : public QObject {
    Q_OBJECT
};

QTEST_MAIN(BarcodeSettingsUiTest)
#include "barcode_settings_ui_test.moc"
