// The Barcode and Settings pages, the parameter dialogs and the character grid: controls reach
// their models, corrections and enable rules reach the controls, OK reaches the template.
#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "base/ui/qt_dialogs.h"
#include "editor/barcode_page_model.h"
#include "editor/character_grid_model.h"
#include "editor/parameter_dialog_model.h"
#include "editor/settings_page_model.h"
#include "editor/ui/character_grid_dialog.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/grid_field.h"
#include "editor/ui/parameter_dialog.h"
#include "editor_fixture.h"
#include "support/fake_dialogs.h"
#include "template/defaults.h"

using namespace appgen;
using namespace appgen::test;

namespace {

// The centre of a chart cell of the 17 x 17 division (column 0 and row 0 are the heads).
QPoint cellCentre(QWidget* chart, int column, int row) {
    // Whole-number division leaves any remainder at the right and bottom edges. With a width of
    // 340 a cell is 20 wide, and the centre of column 5 is at 5 * 20 + 10 = 110. The chart must
    // have its final size by now.
    const int w = chart->width() / 17;
    const int h = chart->height() / 17;
    return {column * w + w / 2, row * h + h / 2};
}

void clickCode(QWidget* chart, std::uint8_t byte) {
    // The high half of the byte picks the column and the low half the row, each plus 1 for the
    // heads. 0x41 lies in column 4 + 1 = 5 and row 1 + 1 = 2.
    QTest::mouseClick(chart, Qt::LeftButton, {}, cellCentre(chart, byte / 16 + 1, byte % 16 + 1));
}

// Keys as a user types them: each one goes to whichever widget has the focus at that moment.
void typeIntoFocus(const QString& keys) {
    for (const QChar c : keys)
        QTest::keyClick(static_cast<QWidget*>(nullptr), c.toLatin1());
}

unsigned barcodeBit(const ApplicationTemplate& tmpl, const BarcodeField& field) {
    // Returns the field's whole value, not just one bit: the length fields read through it go up
    // to 127.
    return tmpl.barcode.field(field);
}

} // namespace

// The tests follow three ways into the template: a page keeps its edits until commit(), a
// parameter dialog until its OK button, while a page's Reset button and the dialogs opened from it
// write at once. Each test makes its own fixture or grid model, so none depends on what another
// one left behind.
class BarcodeSettingsUiTest : public QObject {
    Q_OBJECT

  private slots:
    void barcode_check_box_reaches_the_template_on_commit_only();
    void barcode_lists_and_time_out_correction_reach_the_template();
    void barcode_more_button_dialog_writes_the_template_at_once();
    void barcode_time_out_takes_a_fourth_digit_and_corrects_to_255();
    void number_edits_take_only_typed_digits_and_correct_a_pasted_text();
    void barcode_reset_writes_the_defaults_at_once();
    void length_dialog_shows_corrections_and_switches_labels();
    void msi_lengths_are_read_as_every_number_edit_reads_them();
    void ean8_dependent_box_greys_and_cancel_writes_nothing();
    void codabar_radio_is_stored_on_ok();
    void gs1_formatting_grid_field_composes_its_codes();
    void grid_refuses_clicks_beyond_the_capacity();
    void grid_ok_keeps_a_short_wep_key_open();
    void settings_wep_unticks_eap_and_greys_its_edits();
    void settings_address_octets_and_port_reach_the_template();
    void settings_addresses_store_exactly_what_is_typed();
    void settings_secrets_are_masked_until_shown();
    void settings_key_field_opens_the_grid_and_paints_blue();
    void settings_reset_writes_the_defaults_at_once();
};

void BarcodeSettingsUiTest::barcode_check_box_reaches_the_template_on_commit_only() {
    auto f = fresh();
    std::unique_ptr<EditorPage> page(createBarcodePage(f->context, nullptr));
    auto* industrial = control<QCheckBox>(page.get(), Industrial25Check);
    auto* code128 = control<QCheckBox>(page.get(), Code128Check);
    QVERIFY(industrial && code128);
    QVERIFY(industrial->isChecked());
    industrial->click();
    code128->click();
    QVERIFY(!industrial->isChecked());
    // The click has changed the box but not yet the template; the value moves only with commit().
    QCOMPARE(barcodeBit(f->tmpl, barcodeField("industrial25")), 1u);
    page->commit();
    QCOMPARE(barcodeBit(f->tmpl, barcodeField("industrial25")), 0u);
    QCOMPARE(barcodeBit(f->tmpl, barcodeField("code128")), 0u);
    // The one Code 128 box stands for two fields, and unticking it has to clear both.
    QCOMPARE(barcodeBit(f->tmpl, barcodeField("code128Family")), 0u);
}

void BarcodeSettingsUiTest::barcode_lists_and_time_out_correction_reach_the_template() {
    auto f = fresh();
    std::unique_ptr<EditorPage> page(createBarcodePage(f->context, nullptr));
    auto* scanMode = control<QComboBox>(page.get(), ScanModeList);
    auto* timeout = control<QLineEdit>(page.get(), ReadTimeoutEdit);
    QVERIFY(scanMode && timeout);
    // The number of items matters because the chosen index is what is stored: index 8, the last of
    // nine, comes back as scan mode 8.
    QCOMPARE(scanMode->count(), 9);
    QCOMPARE(scanMode->currentText(), QStringLiteral("Laser"));
    choose(scanMode, 8);
    // The edit corrects while it is being typed in: 300 is above the largest value and becomes
    // 255, and an emptied edit becomes 1, the smallest.
    retype(timeout, "300");
    QCOMPARE(timeout->text(), QStringLiteral("255"));
    retype(timeout, "");
    QCOMPARE(timeout->text(), QStringLiteral("1"));
    // Typed before a digit, a leading zero goes.
    retype(timeout, "7");
    timeout->home(false);
    QTest::keyClick(timeout, Qt::Key_0);
    QCOMPARE(timeout->text(), QStringLiteral("7"));
    page->commit();
    QCOMPARE(f->tmpl.barcode.scanMode(), 8u);
    QCOMPARE(f->tmpl.barcode.readTimeout(), 7u);
}

void BarcodeSettingsUiTest::barcode_time_out_takes_a_fourth_digit_and_corrects_to_255() {
    auto f = fresh();
    std::unique_ptr<EditorPage> page(createBarcodePage(f->context, nullptr));
    auto* timeout = control<QLineEdit>(page.get(), ReadTimeoutEdit);
    retype(timeout, "100");
    QCOMPARE(timeout->text(), QStringLiteral("100"));
    // The fourth digit must be let in for the correction to see 1000 and turn it into 255. An edit
    // limited to three digits would refuse the key and stay at 100.
    QTest::keyClick(timeout, Qt::Key_0);
    QCOMPARE(timeout->text(), QStringLiteral("255"));
    page->commit();
    QCOMPARE(f->tmpl.barcode.readTimeout(), 255u);
}

// Typed letters are refused; a pasted text reaches the correction, and the value the edit
// then shows is the one stored.
void BarcodeSettingsUiTest::number_edits_take_only_typed_digits_and_correct_a_pasted_text() {
    // One edit taken through two steps: `typed` goes in key by key over the selected text and must
    // leave `afterKeys`, then `pasted` replaces everything and must leave `corrected`.
    struct Case {
        const char* name;
        int control;
        QString typed; // letters are dropped, digits kept
        QString afterKeys;
        QString pasted;
        QString corrected;
    };
    // In the second case the only key is refused, so the selected default of 3 survives. A text
    // that is no number turns into the lowest value, 1, while blanks before a number stay on show
    // and are dropped only from the stored value: "  12" is stored as 12.
    const Case barcode[] = {
        {"time-out", ReadTimeoutEdit, "9z", "9", "abc", "1"},
        {"time-out, blanks before", ReadTimeoutEdit, "x", "3", "  12", "  12"},
    };
    // The two edits fall back to opposite ends: a text that is no number gives 127 in the upper
    // edit and 1 in the lower one.
    const Case lengthDialog[] = {
        {"upper length", UpperLengthEdit, "3q0", "30", "many", "127"},
        {"lower length", LowerLengthEdit, "w8", "8", "few", "1"},
        {"upper length, a blank before", UpperLengthEdit, "5", "5", " 12", " 12"},
    };
    // A blank inside makes "80 80" no number, so the port becomes 0, whereas a blank before "
    // 8080" does no harm. The idle edit starts at 2 in a fresh template, which is why the refused
    // "x" leaves "2".
    const Case settings[] = {
        {"port", PortEdit, "8o8", "88", "80 80", "0"},
        {"port, a blank before", PortEdit, "7", "7", " 8080", " 8080"},
        {"idle", IdleEdit, "x", "2", "y", "1"},
    };
    // A failing QVERIFY2 returns only from this lambda, not from the test. Each caller therefore
    // asks currentTestFailed() right after it and stops there.
    const auto run = [](QWidget* window, const Case& c) {
        QLineEdit* edit = control<QLineEdit>(window, c.control);
        QVERIFY2(edit, c.name);
        // With everything selected, the first key that is accepted replaces the old text, and a
        // refused key leaves it untouched.
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        QVERIFY2(edit->text() == c.afterKeys, c.name);
        pasteOver(edit, c.pasted);
        QVERIFY2(edit->text() == c.corrected, qPrintable(QString(c.name) + ": " + edit->text()));
    };
    for (const Case& c : barcode) {
        auto f = fresh();
        std::unique_ptr<EditorPage> page(createBarcodePage(f->context, nullptr));
        run(page.get(), c);
        if (QTest::currentTestFailed()) return;
        page->commit();
        QCOMPARE(QString::number(f->tmpl.barcode.readTimeout()), c.corrected.trimmed());
    }
    for (const Case& c : lengthDialog) {
        auto f = fresh();
        ParameterDialogWindow dialog(ParameterDialog::Industrial25, f->context, nullptr);
        control<QRadioButton>(&dialog, MaxMinLengthRadio)
            ->click(); // max / min: the upper edit is the maximum
        run(&dialog, c);
        if (QTest::currentTestFailed()) return;
        control<QPushButton>(&dialog, OkButton)->click();
        // In this mode the upper edit is stored as the first length and the lower edit as the
        // second.
        constexpr BarcodeField upper = barcodeField("industrial25LengthFirst");
        constexpr BarcodeField lower = barcodeField("industrial25LengthSecond");
        const unsigned stored = barcodeBit(f->tmpl, c.control == UpperLengthEdit ? upper : lower);
        QCOMPARE(QString::number(stored), c.corrected.trimmed());
    }
    for (const Case& c : settings) {
        auto f = fresh();
        std::unique_ptr<EditorPage> page(createSettingsPage(f->context, nullptr));
        run(page.get(), c);
        if (QTest::currentTestFailed()) return;
        page->commit();
        // The two settings are stored differently: the port as a 16-bit number, the idle time as
        // the character itself, so "1" is compared with the character and not with the number 1.
        if (c.control == PortEdit)
            QCOMPARE(QString::number(f->tmpl.terminal.b.serverPort.get()), c.corrected.trimmed());
        else
            QCOMPARE(QChar(f->tmpl.terminal.a.backlightIdle), c.corrected[0]);
    }
}

void BarcodeSettingsUiTest::barcode_more_button_dialog_writes_the_template_at_once() {
    auto f = fresh();
    std::unique_ptr<EditorPage> page(createBarcodePage(f->context, nullptr));
    auto* more = control<QPushButton>(page.get(), Industrial25MoreButton);
    QVERIFY(more);
    // The box is expected to flip whatever the default is, so the old value is read first and 1
    // minus it is expected afterwards.
    const unsigned verify = barcodeBit(f->tmpl, barcodeField("industrial25VerifyChecksum"));
    // The first function opens the modal dialog and the second works in it. The page is not
    // committed afterwards, so a changed field can only come from the dialog.
    withModal([&] { more->click(); },
              [&](QDialog* dialog) {
                  QCOMPARE(dialog->windowTitle(), QStringLiteral("Industrial 25 Parameters"));
                  control<QCheckBox>(dialog, FirstParameterCheck)->click();
                  control<QPushButton>(dialog, OkButton)->click();
              });
    // Written by the dialog's OK, without the sheet's.
    QCOMPARE(barcodeBit(f->tmpl, barcodeField("industrial25VerifyChecksum")), 1u - verify);
}

void BarcodeSettingsUiTest::barcode_reset_writes_the_defaults_at_once() {
    auto f = fresh();
    // Set before the page is created, because the page takes its controls' values from the
    // template at that point.
    f->tmpl.barcode.setScanMode(2);
    f->tmpl.barcode.setReadTimeout(9);
    std::unique_ptr<EditorPage> page(createBarcodePage(f->context, nullptr));
    auto* scanMode = control<QComboBox>(page.get(), ScanModeList);
    QCOMPARE(scanMode->currentIndex(), 2);
    control<QPushButton>(page.get(), BarcodeResetButton)->click();
    // Read without a commit: the button itself wrote the default.
    QCOMPARE(f->tmpl.barcode.readTimeout(), 3u);
    QCOMPARE(scanMode->currentText(), QStringLiteral("Laser"));
    // Still nine items: the reset may select another one but must not add the list's items a
    // second time.
    QCOMPARE(scanMode->count(), 9);
    QCOMPARE(control<QLineEdit>(page.get(), ReadTimeoutEdit)->text(), QStringLiteral("3"));
}

void BarcodeSettingsUiTest::length_dialog_shows_corrections_and_switches_labels() {
    auto f = fresh();
    ParameterDialogWindow industrial(ParameterDialog::Industrial25, f->context, nullptr);
    auto* upper = control<QLineEdit>(&industrial, UpperLengthEdit);
    auto* lower = control<QLineEdit>(&industrial, LowerLengthEdit);
    auto* upperLabel = control<QLabel>(&industrial, UpperLengthLabel);
    QVERIFY(upper && lower && upperLabel);
    control<QRadioButton>(&industrial, MaxMinLengthRadio)->click();
    QCOMPARE(upperLabel->text(), QStringLiteral("Max Length :"));
    retype(upper, "200");
    // This dialog leaves a number that is out of range on show while it is being edited, unlike
    // the time-out edit on the page. The limits are applied on OK.
    QCOMPARE(upper->text(), QStringLiteral("200"));
    retype(lower, "0");
    // Switching the mode changes the labels and keeps the texts. OK then brings 200 down to 127
    // and raises 0 to 1, and the mode field becomes 0 because fixed lengths are chosen.
    control<QRadioButton>(&industrial, FixedLengthRadio)->click();
    QCOMPARE(upperLabel->text(), QStringLiteral("Fixed Length 1:"));
    QCOMPARE(upper->text(), QStringLiteral("200"));
    control<QPushButton>(&industrial, OkButton)->click();
    QCOMPARE(barcodeBit(f->tmpl, barcodeField("industrial25LengthFirst")), 127u);
    QCOMPARE(barcodeBit(f->tmpl, barcodeField("industrial25LengthSecond")), 1u);
    QCOMPARE(barcodeBit(f->tmpl, barcodeField("industrial25LengthMaxMinMode")), 0u);

    // The MSI edits take any text; a letter in the maximum shows "127".
    ParameterDialogWindow msi(ParameterDialog::Msi, f->context, nullptr);
    auto* msiUpper = control<QLineEdit>(&msi, UpperLengthEdit);
    retype(msiUpper, "x");
    QCOMPARE(msiUpper->text(), QStringLiteral("127"));
}

void BarcodeSettingsUiTest::msi_lengths_are_read_as_every_number_edit_reads_them() {
    auto f = fresh();
    ParameterDialogWindow msi(ParameterDialog::Msi, f->context, nullptr);
    auto* upper = control<QLineEdit>(&msi, UpperLengthEdit);
    auto* lower = control<QLineEdit>(&msi, LowerLengthEdit);
    control<QRadioButton>(&msi, MsiMaxMinLengthRadio)->click();
    // The MSI edits take any text: blanks typed before a number leave it a number.
    for (QLineEdit* edit : {upper, lower}) {
        // Gives each edit its number and then puts one blank in front of it, so that the texts are
        // " 20" and " 8".
        retype(edit, edit == upper ? "20" : "8");
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Space);
    }
    QCOMPARE(upper->text(), QStringLiteral(" 20"));
    QCOMPARE(lower->text(), QStringLiteral(" 8"));
    control<QPushButton>(&msi, OkButton)->click();
    // The result is the max / min mode with a maximum of 20 and a minimum of 8; the blanks have
    // not turned either number into a fallback value.
    QCOMPARE(f->tmpl.barcode.msiLength(), (LengthQualification{true, 20, 8}));
}

void BarcodeSettingsUiTest::ean8_dependent_box_greys_and_cancel_writes_nothing() {
    auto f = fresh();
    // Both fields are set before the dialog is built, so that it opens with the dependent box
    // ticked and enabled.
    f->tmpl.barcode.setField(barcodeField("ean8ToEan13"), 1);
    f->tmpl.barcode.setField(barcodeField("ean8Gtin13"), 1);
    // A copy of the whole block, so that the comparison at the end notices a change in any of its
    // bytes and not only in the two fields used here.
    const BarcodeSettings before = f->tmpl.barcode;
    ParameterDialogWindow dialog(ParameterDialog::Ean8, f->context, nullptr);
    auto* convert = control<QCheckBox>(&dialog, FirstParameterCheck);
    auto* gtin = control<QCheckBox>(&dialog, Gtin13Check);
    QVERIFY(convert && gtin);
    QVERIFY(gtin->isEnabled());
    convert->click();
    // Greying the dependent box must not untick it: the user's choice is still there if the first
    // box is ticked again.
    QVERIFY(!gtin->isEnabled());
    QVERIFY(gtin->isChecked());
    control<QPushButton>(&dialog, CancelButton)->click();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&f->tmpl.barcode), sizeof before),
             QByteArray(reinterpret_cast<const char*>(&before), sizeof before));
}

void BarcodeSettingsUiTest::codabar_radio_is_stored_on_ok() {
    auto f = fresh();
    ParameterDialogWindow dialog(ParameterDialog::Codabar, f->context, nullptr);
    // One button stands for two fields: the fifth of the group, + 4, stores 1 as the transmit
    // field and 3 as the format.
    control<QRadioButton>(&dialog, FirstParameterRadio + 4)->click();
    QVERIFY(control<QRadioButton>(&dialog, FirstParameterRadio + 4)->isChecked());
    QVERIFY(!control<QRadioButton>(&dialog, FirstParameterRadio)->isChecked());
    control<QPushButton>(&dialog, OkButton)->click();
    QCOMPARE(barcodeBit(f->tmpl, barcodeField("codabarTransmitStartStop")), 1u);
    QCOMPARE(barcodeBit(f->tmpl, barcodeField("codabarStartStopFormat")), 3u);
}

void BarcodeSettingsUiTest::gs1_formatting_grid_field_composes_its_codes() {
    auto f = fresh();
    ParameterDialogWindow dialog(ParameterDialog::Gs1Formatting, f->context, nullptr);
    auto* separator = control<GridField>(&dialog, SeparatorField);
    QVERIFY(separator);
    // A grid field shows each code as its label and a blank, so two zero codes read "00 00 ".
    QCOMPARE(separator->text(), QStringLiteral("00 00 "));
    // Typing has no effect on a grid field; its codes change only through the grid.
    retype(separator, "AB");
    QCOMPARE(separator->text(), QStringLiteral("00 00 "));
    withModal([&] { QTest::mouseClick(separator, Qt::LeftButton); },
              [&](QDialog* grid) {
                  QVERIFY(separator->gridOpen());
                  // Clearing first takes out the codes the grid was opened with, so that the one
                  // clicked next becomes the first.
                  control<QPushButton>(grid, GridClearButton)->click();
                  // 29 is 0x1D, which lies in column 2 and row 14 of the chart.
                  clickCode(control<QWidget>(grid, GridChartControl), 29);
                  control<QPushButton>(grid, OkButton)->click();
              });
    QVERIFY(!separator->gridOpen());
    QCOMPARE(separator->text(), QStringLiteral(" 00 ")); // 29 has no label, only the blank
    control<QPushButton>(&dialog, OkButton)->click();
    // One code was chosen for a field of two, so the second byte is 0.
    QCOMPARE(f->tmpl.terminal.a.gs1FieldSeparator[0], 29);
    QCOMPARE(f->tmpl.terminal.a.gs1FieldSeparator[1], 0);
}

void BarcodeSettingsUiTest::grid_refuses_clicks_beyond_the_capacity() {
    test::FakeDialogs dialogs;
    const std::uint8_t value[] = {65, 66};
    // The grid holds two codes and starts with two, so it is full and the very next click has to
    // be refused.
    CharacterGridModel grid(2, value);
    CharacterGridDialog window(grid, dialogs, nullptr);
    // The clicks are computed from the chart's size, so the window is shown and laid out before
    // them.
    window.show();
    clickCode(window.chart(), 67);
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(dialogs.messages[0]),
             QStringLiteral("The Grid Control: Too many characters !!!"));
    // The refused click must not push out or replace a code that is already there.
    QCOMPARE(grid.resultText(), std::string("A B "));
    // A head cell does nothing.
    QTest::mouseClick(window.chart(), Qt::LeftButton, {}, cellCentre(window.chart(), 0, 5));
    QCOMPARE(dialogs.messages.size(), std::size_t(1));
}

void BarcodeSettingsUiTest::grid_ok_keeps_a_short_wep_key_open() {
    test::FakeDialogs dialogs;
    CharacterGridModel grid(13, {});
    CharacterGridDialog window(grid, dialogs, nullptr);
    window.show();
    control<QPushButton>(&window, GridClearButton)->click();
    // Twelve codes, one short of the 13 that the grid asks for.
    for (int i = 0; i < 12; ++i)
        clickCode(window.chart(), 0x41);
    control<QPushButton>(&window, OkButton)->click();
    // On a wrong length OK shows the message and leaves the dialog open. Its result is still
    // Rejected, which is also the value before anything has been decided, so the visibility check
    // is the one that proves it stayed open.
    QVERIFY(window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(QString::fromStdString(dialogs.messages.back()),
             QStringLiteral("The Grid Control: The length of WEP key must = 13."));
    // The twelve codes are still in the grid after the refusal, so one more click completes the
    // key.
    clickCode(window.chart(), 0x42);
    control<QPushButton>(&window, OkButton)->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void BarcodeSettingsUiTest::settings_wep_unticks_eap_and_greys_its_edits() {
    auto f = fresh();
    // The page starts with EAP on, so that ticking WEP has something to switch off.
    f->tmpl.terminal.b.setEapEnabled(true);
    std::unique_ptr<EditorPage> page(createSettingsPage(f->context, nullptr));
    auto* eap = control<QCheckBox>(page.get(), EapCheck);
    auto* wep = control<QCheckBox>(page.get(), WepCheck);
    auto* identity = control<QLineEdit>(page.get(), IdentityEdit);
    auto* key1 = control<GridField>(page.get(), FirstKeyField);
    QVERIFY(eap && wep && identity && key1);
    QVERIFY(eap->isChecked());
    QVERIFY(identity->isEnabled());
    QVERIFY(!key1->isEnabled());
    // The two methods exclude each other: ticking WEP unticks EAP, and the edits of each follow
    // their own box.
    wep->click();
    QVERIFY(wep->isChecked());
    QVERIFY(!eap->isChecked());
    QVERIFY(!identity->isEnabled());
    QVERIFY(key1->isEnabled());
    auto* dhcp = control<QCheckBox>(page.get(), DhcpCheck);
    auto* subnet = control<QWidget>(page.get(), SubnetMaskAddress);
    // Checked before and after the click, so the rule that DHCP greys the fixed addresses is seen
    // in both states whatever the default is.
    QCOMPARE(subnet->isEnabled(), !dhcp->isChecked());
    dhcp->click();
    QCOMPARE(subnet->isEnabled(), !dhcp->isChecked());
    page->commit();
    QVERIFY(f->tmpl.terminal.b.wepEnabled());
    QVERIFY(!f->tmpl.terminal.b.eapEnabled());
}

void BarcodeSettingsUiTest::settings_address_octets_and_port_reach_the_template() {
    auto f = fresh();
    std::unique_ptr<EditorPage> page(createSettingsPage(f->context, nullptr));
    auto* serverIp = control<QWidget>(page.get(), ServerIpAddress);
    QVERIFY(serverIp);
    // The children come in the order of the octets, the first octet first; the indexes below rely
    // on it.
    const auto octets = serverIp->findChildren<QLineEdit*>();
    QCOMPARE(octets.size(), 4);
    const char* typed[] = {"192", "168", "1", "2"};
    for (int i = 0; i < 4; ++i)
        retype(octets[i], typed[i]);
    // An octet above 255 cannot be typed.
    retype(octets[3], "256");
    QCOMPARE(octets[3]->text(), QStringLiteral("25"));
    retype(octets[3], "2");
    auto* port = control<QLineEdit>(page.get(), PortEdit);
    // The port works the other way: the number can be typed in full and is then corrected to the
    // largest 16-bit value.
    retype(port, "70000");
    QCOMPARE(port->text(), QStringLiteral("65535"));
    retype(port, "443");
    page->commit();
    const auto& b = f->tmpl.terminal.b;
    // The address is stored back to front, so b[0] holds the last octet, 2, and b[3] the first,
    // 192.
    QCOMPARE(b.serverIp.b[0], 2);
    QCOMPARE(b.serverIp.b[1], 1);
    QCOMPARE(b.serverIp.b[2], 168);
    QCOMPARE(b.serverIp.b[3], 192);
    // The port is stored low byte first: 443 = 1 * 256 + 187.
    QCOMPARE(b.serverPort.b[0], 187);
    QCOMPARE(b.serverPort.b[1], 1);
}

void BarcodeSettingsUiTest::settings_addresses_store_exactly_what_is_typed() {
    enum class Entry { Tab, ClickLeft, ClickRight, DoubleClick };
    struct Case {
        const char* name;
        std::uint32_t shown; // the address before, the first octet in the top byte
        Entry entry;         // how the first octet is reached
        const char* keys;
        const char* pasted; // Ctrl+V of this text after the keys, when given
        std::array<int, 4> stored;
    };
    const Case cases[] = {
        {"dots after Tab", 0, Entry::Tab, "255.255.255.0", nullptr, {255, 255, 255, 0}},
        {"short octets", 0, Entry::Tab, "192.168.1.20", nullptr, {192, 168, 1, 20}},
        {"after a click before the 0", 0, Entry::ClickLeft, "10.12.3.4", nullptr, {10, 12, 3, 4}},
        {"after a click behind the 0", 0, Entry::ClickRight, "10.12.3.4", nullptr, {10, 12, 3, 4}},
        {"no dots", 0, Entry::Tab, "2552552550", nullptr, {255, 255, 255, 0}},
        {"a 0 octet moves on", 0xC0A80102, Entry::Tab, "10.0.0.1", nullptr, {10, 0, 0, 1}},
        {"a click into a full octet",
         0xC0A80102,
         Entry::ClickRight,
         "10.12.3.4",
         nullptr,
         {10, 12, 3, 4}},
        {"over a selection",
         0xC0A80102,
         Entry::DoubleClick,
         "172.16.5.9",
         nullptr,
         {172, 16, 5, 9}},
        {"a pasted address", 0xC0A80102, Entry::ClickLeft, "", "172.16.5.9", {172, 16, 5, 9}},
        {"a pasted address from the third octet",
         0,
         Entry::ClickLeft,
         "10.1.",
         "7.8",
         {10, 1, 7, 8}},
    };
    using AddressField = Ipv4Address TerminalSettingsB::*;
    const std::pair<int, AddressField> fields[] = {
        {SubnetMaskAddress, &TerminalSettingsB::subnetMask},
        {GatewayAddress, &TerminalSettingsB::gateway},
        {DnsServerAddress, &TerminalSettingsB::dnsServer},
        {TerminalIpAddress, &TerminalSettingsB::terminalIp},
        {ServerIpAddress, &TerminalSettingsB::serverIp},
    };
    // Each of the five address fields goes through all ten cases, every time with a new template
    // and a new page, so no focus or text is carried over from one case to the next.
    for (const auto& [id, field] : fields) {
        for (const auto& c : cases) {
            const QByteArray trace = QByteArray::number(id) + ": " + c.name;
            auto f = fresh();
            // With DHCP on, address fields are greyed and would take neither focus nor keys.
            f->tmpl.terminal.b.dhcpEnabled = 0;
            (f->tmpl.terminal.b.*field).set(c.shown);
            std::unique_ptr<EditorPage> page(createSettingsPage(f->context, nullptr));
            page->show();
            page->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(page.get()), trace);
            const auto octets = control<QWidget>(page.get(), id)->findChildren<QLineEdit*>();
            QCOMPARE(octets.size(), 4);
            QLineEdit* first = octets[0];
            const int middle = first->height() / 2;
            switch (c.entry) {
            case Entry::Tab: {
                // From the control before the address, as the user tabs into it.
                QWidget* before = first->previousInFocusChain();
                // The focus chain also holds widgets that the Tab key passes over, such as labels
                // and disabled controls. The loop goes back to the nearest one that can really
                // have the focus, from which a single Tab must land on the first octet.
                while (!(before->focusPolicy() & Qt::TabFocus) || !before->isEnabled())
                    before = before->previousInFocusChain();
                // A reason other than Tab, so that only the key press below counts as tabbing.
                before->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(before, Qt::Key_Tab);
                break;
            }
            case Entry::ClickLeft:
                // Two pixels from the left edge puts the cursor before the digits; two pixels from
                // the right edge, in the next case, puts it behind them.
                QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(2, middle));
                break;
            case Entry::ClickRight:
                QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 2, middle));
                break;
            case Entry::DoubleClick:
                // The double click selects the octet's digits, so the first key typed replaces
                // them.
                QTest::mouseDClick(first, Qt::LeftButton, {}, QPoint(first->width() / 2, middle));
                break;
            }
            QVERIFY2(first->hasFocus(), trace);
            // The keys are not tied to the first octet: once a dot or a full octet has moved the
            // focus, the next digit goes to the octet that now has it.
            typeIntoFocus(QString::fromLatin1(c.keys));
            if (c.pasted) {
                QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
                // Pasted by the keyboard into whichever octet has the focus after the typed keys,
                // so the starting octet depends on how far they went.
                QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_V, Qt::ControlModifier);
            }
            page->setFocus(); // the octet being typed in shows its final text too
            // The shown texts are checked before the commit and the stored octets after it, so a
            // failure tells whether the typing or the storing went wrong.
            for (int i = 0; i < 4; ++i)
                QVERIFY2(octets[i]->text() == QString::number(c.stored[std::size_t(i)]),
                         trace + " octet " + QByteArray::number(i + 1) + " shows " +
                             octets[i]->text().toLatin1());
            page->commit();
            const auto storedOctets = (f->tmpl.terminal.b.*field).octets();
            for (int i = 0; i < 4; ++i)
                QVERIFY2(storedOctets[std::size_t(i)] == c.stored[std::size_t(i)],
                         trace + " octet " + QByteArray::number(i + 1) + " stores " +
                             QByteArray::number(storedOctets[std::size_t(i)]));
        }
    }
}

void BarcodeSettingsUiTest::settings_secrets_are_masked_until_shown() {
    auto f = fresh();
    f->tmpl.terminal.b.setWepEnabled(true);
    // Code 0 means 64-bit keys, so five bytes count; the loop below fills them with the codes of A
    // to E.
    f->tmpl.terminal.b.wepKeyLength = 0;
    for (std::uint8_t i = 0; i < 5; ++i)
        f->tmpl.terminal.b.wepKeys[0][i] = std::uint8_t('A' + i);
    std::unique_ptr<EditorPage> page(createSettingsPage(f->context, nullptr));
    QCOMPARE(control<QLineEdit>(page.get(), PasswordEdit)->echoMode(), QLineEdit::Password);
    auto* key1 = control<GridField>(page.get(), FirstKeyField);
    // One star and a blank for each of the five used codes: the mask hides the values but not the
    // length.
    QCOMPARE(key1->text(), QStringLiteral("* * * * * "));
    // The page can have more than one box labelled "Show". With WEP on, the enabled one is the box
    // that belongs to the keys.
    QCheckBox* show = nullptr;
    for (auto* box : page->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("Show") && box->isEnabled()) show = box;
    QVERIFY(show);
    show->click();
    QCOMPARE(key1->text(), QStringLiteral("A B C D E "));
    // Unticking the box has to bring the mask back, not only ticking it take the mask away.
    show->click();
    QCOMPARE(key1->text(), QStringLiteral("* * * * * "));
}

void BarcodeSettingsUiTest::settings_key_field_opens_the_grid_and_paints_blue() {
    auto f = fresh();
    f->tmpl.terminal.b.setWepEnabled(true);
    std::unique_ptr<EditorPage> page(createSettingsPage(f->context, nullptr));
    choose(control<QComboBox>(page.get(), KeyLengthList), 0); // 64-bit keys: five codes
    // The key fields' ids run on from the first, so + 1 is the second key, stored in wepKeys[1].
    auto* key2 = control<GridField>(page.get(), FirstKeyField + 1);
    QVERIFY(key2);
    withModal([&] { QTest::mouseClick(key2, Qt::LeftButton); },
              [&](QDialog* grid) {
                  QVERIFY(key2->gridOpen());
                  QCOMPARE(grid->windowTitle(), QStringLiteral("The Grid Control"));
                  // The key already in the field is taken out first, so that the five codes
                  // clicked below are the whole key and exactly the length that OK accepts.
                  control<QPushButton>(grid, GridClearButton)->click();
                  const std::uint8_t codes[] = {0x31, 0x32, 0x33, 0x34, 0x35};
                  for (const std::uint8_t b : codes)
                      clickCode(control<QWidget>(grid, GridChartControl), b);
                  control<QPushButton>(grid, OkButton)->click();
              });
    QVERIFY(!key2->gridOpen());
    // Still masked: a key that was just entered is not shown until the user asks for it.
    QCOMPARE(key2->text(), QStringLiteral("* * * * * "));
    page->commit();
    const auto& key = f->tmpl.terminal.b.wepKeys[1];
    QCOMPARE(key[0], 0x31);
    QCOMPARE(key[4], 0x35);
    // The byte behind the five used ones must be 0, so that nothing is left stored beyond the end
    // of a 64-bit key.
    QCOMPARE(key[5], 0);
    QCOMPARE(f->tmpl.terminal.b.wepKeyLength, 0);
}

void BarcodeSettingsUiTest::settings_reset_writes_the_defaults_at_once() {
    auto f = fresh();
    // One value in each of the two terminal blocks is moved away from its default, so that the
    // test sees the reset reach both of them.
    f->tmpl.terminal.b.serverPort.set(99);
    f->tmpl.terminal.a.gs1AiMark[0] = 7;
    std::unique_ptr<EditorPage> page(createSettingsPage(f->context, nullptr));
    auto* port = control<QLineEdit>(page.get(), PortEdit);
    QCOMPARE(port->text(), QStringLiteral("99"));
    control<QPushButton>(page.get(), SettingsResetButton)->click();
    // The edit and the template are both checked without a commit: the button writes the defaults
    // and loads the page from them again.
    QCOMPARE(port->text(), QStringLiteral("1024"));
    QCOMPARE(f->tmpl.terminal.b.serverPort.get(), 1024);
    QCOMPARE(f->tmpl.terminal.a.gs1AiMark[0], 0);
    QVERIFY(control<QRadioButton>(page.get(), OpenSystemRadio)->isChecked());
    // The enable rules are applied again as well: after the reset the subnet mask is greyed.
    QVERIFY(!control<QWidget>(page.get(), SubnetMaskAddress)->isEnabled());
}

QTEST_MAIN(BarcodeSettingsUiTest)
#include "barcode_settings_ui_test.moc"
