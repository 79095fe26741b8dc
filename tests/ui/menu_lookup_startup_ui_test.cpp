// The Menu, Lookup and Startup pages: their controls reach the page models, the models'
// corrections and enable rules reach the controls, and OK reaches the template.
#include <fstream>
#include <memory>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "base/ui/qt_dialogs.h"
#include "editor/lookup_page_model.h"
#include "editor/menu_page_model.h"
#include "editor/startup_page_model.h"
#include "editor/ui/editor_page.h"
#include "editor_fixture.h"
#include "support/fake_dialogs.h"
#include "template/defaults.h"
#include "template/template_file.h"

using namespace appgen;
using namespace appgen::test;

namespace {

// Returns an owned copy, so a value read before a commit stays comparable after it, and QCOMPARE
// gets a std::string on both sides. Entries count from zero: entry 0 of the main menu is what the
// Startup page's first row edits.
std::string entryText(const ApplicationTemplate& tmpl, MessageTableId id, std::size_t entry) {
    return std::string(textView(messageEntry(tmpl.messages, id, entry)));
}

} // namespace

// Each test builds its own PageFixture and then its page from f.context, so no draft or queued
// dialog answer carries over and a test can run alone. The fixture is declared before the page so
// that the page, which works on the fixture's template and dialogs, is destroyed first, also when
// a failed check returns early. Input goes through the real widgets; results are read from the
// widgets for drafts and from f.tmpl after commit(). Qt Test runs the private slots, so a new test
// has to be declared among them.
class MenuLookupStartupUiTest : public QObject {
    Q_OBJECT

  private slots:
    void menu_item_text_and_target_reach_the_template_on_commit();
    void menu_large_font_disables_items_and_limits_the_caption();
    void menu_caption_box_enables_the_caption_edit();
    void menu_limit_applies_to_typing_and_the_edit_shows_what_is_stored();
    void lookup_length_above_250_shows_255_and_is_applied();
    void lookup_field_count_and_boolean_type_grey_the_rows();
    void lookup_delimiter_mode_enables_the_edit_and_changes_the_heading();
    void lookup_reset_asks_and_cancel_keeps_the_drafts();
    void startup_timeout_edit_shows_the_corrections_and_steps();
    void number_edits_take_only_typed_digits_and_correct_a_pasted_text();
    void startup_choices_and_texts_reach_the_template_on_commit();
    void startup_group_list_disables_the_rows_not_shown();
    void startup_import_refuses_another_format_and_takes_a_saved_file();
    void pack_texts_relabel_the_three_pages();
};

void MenuLookupStartupUiTest::menu_item_text_and_target_reach_the_template_on_commit() {
    PageFixture f;
    std::unique_ptr<EditorPage> page(createMenuPage(f.context, nullptr));
    // Controls of a repeated row are addressed as the first row's id plus the zero-based row, so +
    // 2 below is the third item.
    QTest::keyClicks(control<QLineEdit>(page.get(), MenuFirstItemEdit), "Stock");
    QTest::keyClicks(control<QLineEdit>(page.get(), MenuFirstItemEdit + 2), "Prices");
    choose(control<QComboBox>(page.get(), MenuFirstItemList + 2), 2); // form2

    QCOMPARE(f.tmpl.userMenu.itemCount, 0); // nothing is written before OK
    page->commit();
    QCOMPARE(std::string(f.tmpl.userMenu.itemText[0].view()), std::string("Stock"));
    QCOMPARE(std::string(f.tmpl.userMenu.itemText[2].view()), std::string("Prices"));
    QCOMPARE(f.tmpl.userMenu.itemTarget[2], 2);
    // The second row was left empty, so two items are filled but the count is 3: it reaches to the
    // last filled row and keeps the gap.
    QCOMPARE(f.tmpl.userMenu.itemCount, 3);
}

void MenuLookupStartupUiTest::menu_large_font_disables_items_and_limits_the_caption() {
    PageFixture f;
    std::unique_ptr<EditorPage> page(createMenuPage(f.context, nullptr));
    QLineEdit* item5 = control<QLineEdit>(page.get(), MenuFirstItemEdit + 4);
    // Typed while the small font still offers this row, so that the change of font has a text to
    // erase.
    QTest::keyClicks(item5, "Fifth");
    control<QCheckBox>(page.get(), MenuCaptionCheck)->click();

    choose(control<QComboBox>(page.get(), MenuFontList), 1); // large
    // The third and fourth rows pin the boundary: with the large font and a caption, items 0 to 2
    // remain and item 3 is the first one greyed, its text edit and its target list together.
    QVERIFY(control<QLineEdit>(page.get(), MenuFirstItemEdit + 2)->isEnabled());
    QVERIFY(!control<QLineEdit>(page.get(), MenuFirstItemEdit + 3)
                 ->isEnabled()); // the caption takes a row
    QVERIFY(!control<QComboBox>(page.get(), MenuFirstItemList + 3)->isEnabled());
    QVERIFY(!item5->isEnabled());
    QCOMPARE(item5->text(), QString()); // erased, and it stays erased
    QCOMPARE(control<QLineEdit>(page.get(), MenuFirstItemEdit)->maxLength(), 12);

    QLineEdit* caption = control<QLineEdit>(page.get(), MenuCaptionEdit);
    // Thirteen letters against a limit of 12: the M is dropped while typing, and the commit below
    // stores the same twelve.
    QTest::keyClicks(caption, "ABCDEFGHIJKLM");
    QCOMPARE(caption->text(), QString("ABCDEFGHIJKL"));
    // Going back to the small font offers the fifth row again, but its erased text must not return
    // with it.
    choose(control<QComboBox>(page.get(), MenuFontList), 0);
    QCOMPARE(item5->text(), QString());
    page->commit();
    QCOMPARE(std::string(f.tmpl.userMenu.caption.view()), std::string("ABCDEFGHIJKL"));
}

void MenuLookupStartupUiTest::menu_caption_box_enables_the_caption_edit() {
    PageFixture f;
    std::unique_ptr<EditorPage> page(createMenuPage(f.context, nullptr));
    auto* box = control<QCheckBox>(page.get(), MenuCaptionCheck);
    QLineEdit* caption = control<QLineEdit>(page.get(), MenuCaptionEdit);
    QVERIFY(!box->isChecked());
    QVERIFY(!caption->isEnabled());
    // The last of the eight rows. With the small font it is usable until the caption takes one row
    // away, so this same row has to turn grey once the box is ticked.
    QVERIFY(control<QLineEdit>(page.get(), MenuFirstItemEdit + 7)->isEnabled());

    box->click();
    QVERIFY(box->isChecked());
    QVERIFY(caption->isEnabled());
    QVERIFY(!control<QLineEdit>(page.get(), MenuFirstItemEdit + 7)->isEnabled());
    page->commit();
    QCOMPARE(f.tmpl.userMenu.hasCaption, 1);
}

void MenuLookupStartupUiTest::menu_limit_applies_to_typing_and_the_edit_shows_what_is_stored() {
    PageFixture f;
    // Set before the page is created, because the page shows what the template holds at that time.
    f.tmpl.userMenu.itemText[0].assign("ABCDEFGHIJKLMNOP"); // 16, filled with the small font
    std::unique_ptr<EditorPage> page(createMenuPage(f.context, nullptr));
    // The widths below are only meaningful once the layout has run, which showing the page brings
    // about; until then the edits have no laid-out size.
    page->show();
    QLineEdit* item1 = control<QLineEdit>(page.get(), MenuFirstItemEdit);
    QLineEdit* item2 = control<QLineEdit>(page.get(), MenuFirstItemEdit + 1);
    auto* font = control<QComboBox>(page.get(), MenuFontList);
    // Each item edit is as wide as its limit and tells it; the large font narrows them.
    const auto capitals = [&](int n) {
        // Measured with the edit's own font, so the width checks hold whichever font the platform
        // supplies.
        return item2->fontMetrics().horizontalAdvance(QString(n, QLatin1Char('N')));
    };
    QCOMPARE(item2->toolTip(), QStringLiteral("16 characters"));
    // The lower bound says that sixteen capitals fit; the upper one leaves less than two more
    // capitals for frame and margins, so an edit that ignores its limit fails.
    QVERIFY(item2->width() >= capitals(16) && item2->width() < capitals(18));
    // A key press on the list itself, so the change of font is also proven for keyboard use, not
    // just for a choice with the mouse.
    QTest::keyClick(font, Qt::Key_Down); // large: 12 characters may be typed
    QCOMPARE(font->currentIndex(), 1);
    // QLineEdit cuts its text when its maximum length is set below it, so a plain setMaxLength(12)
    // would lose MNOP here. The page has to narrow the limit without touching a longer stored
    // text.
    QCOMPARE(item1->text(), QString("ABCDEFGHIJKLMNOP"));
    QCOMPARE(item2->toolTip(), QStringLiteral("12 characters"));
    QVERIFY(item2->width() >= capitals(12) && item2->width() < capitals(14));
    QCOMPARE(item1->width(), item2->width()); // a longer stored text does not widen its edit

    // Typing cannot lengthen it; OK keeps it whole.
    QTest::mouseClick(item1, Qt::LeftButton, {}, QPoint(item1->width() - 4, item1->height() / 2));
    // The caret has to stand behind the P, so that the Q would lengthen the text and the Backspace
    // further down removes its last character.
    QTest::keyClick(item1, Qt::Key_End);
    QTest::keyClick(item1, Qt::Key_Q);
    QCOMPARE(item1->text(), QString("ABCDEFGHIJKLMNOP"));
    // Fourteen letters into an empty edit: the first twelve stay, m and n are refused.
    QTest::keyClicks(item2, "abcdefghijklmn");
    QCOMPARE(item2->text(), QString("abcdefghijkl"));
    // Committing without a successful edit must not shorten the text: all 16 characters are still
    // stored although the limit is now 12.
    page->commit();
    QCOMPARE(std::string(f.tmpl.userMenu.itemText[0].view()), std::string("ABCDEFGHIJKLMNOP"));

    // An edit stores the text cut to the limit, and the edit shows it.
    QTest::keyClick(item1, Qt::Key_Backspace);
    // Backspace alone would leave 15 characters, ABCDEFGHIJKLMNO. That is still over 12, so the
    // model cuts it further and the edit has to show the cut text, not its own.
    QCOMPARE(item1->text(), QString("ABCDEFGHIJKL"));
    // The second commit of the same page: the drafts stay in use after the first one, and a later
    // commit overwrites what it stored.
    page->commit();
    QCOMPARE(std::string(f.tmpl.userMenu.itemText[0].view()), std::string("ABCDEFGHIJKL"));
}

void MenuLookupStartupUiTest::lookup_length_above_250_shows_255_and_is_applied() {
    PageFixture f;
    // Gives the second lookup usable rows. The first one keeps no fields, so the test also depends
    // on the list switching the page to the chosen lookup.
    f.tmpl.lookups[1].fieldCount = 2;
    std::unique_ptr<EditorPage> page(createLookupPage(f.context, nullptr));
    choose(control<QComboBox>(page.get(), LookupList), 1);
    QLineEdit* name = control<QLineEdit>(page.get(), LookupFirstNameEdit);
    QLineEdit* length = control<QLineEdit>(page.get(), LookupFirstLengthEdit);
    QTest::keyClicks(name, "ABCDEFGHIJKLMNOPQ");
    QCOMPARE(name->text(), QString("ABCDEFGHIJKLMNOP")); // cut to 16
    // 251 is the smallest value above 250. It is raised to 255 in the edit at once, not only when
    // the page is committed.
    retype(length, "251");
    QCOMPARE(length->text(), QString("255"));

    QCOMPARE(f.tmpl.lookups[1].fieldLength[0], 0); // nothing is written before OK
    page->commit();
    QCOMPARE(f.tmpl.lookups[1].fieldLength[0], 255);
    QCOMPARE(std::string(f.tmpl.lookups[1].fieldName[0].view()), std::string("ABCDEFGHIJKLMNOP"));
}

void MenuLookupStartupUiTest::lookup_field_count_and_boolean_type_grey_the_rows() {
    PageFixture f;
    std::unique_ptr<EditorPage> page(createLookupPage(f.context, nullptr));
    // A lookup without fields greys even its first row.
    QVERIFY(!control<QLineEdit>(page.get(), LookupFirstNameEdit)->isEnabled());
    QVERIFY(!control<QComboBox>(page.get(), LookupFirstTypeList)->isEnabled());

    // The list starts at zero fields, so index 3 means three fields: rows 0 to 2 are usable and
    // row 3 is the first one greyed.
    choose(control<QComboBox>(page.get(), LookupFieldCountList), 3);
    QVERIFY(control<QLineEdit>(page.get(), LookupFirstNameEdit + 2)->isEnabled());
    QVERIFY(control<QComboBox>(page.get(), LookupFirstTypeList + 2)->isEnabled());
    QVERIFY(control<QRadioButton>(page.get(), LookupFirstKeyRadio + 2)->isEnabled());
    QVERIFY(!control<QLineEdit>(page.get(), LookupFirstNameEdit + 3)->isEnabled());

    // Only the type of the middle row changes. A boolean field keeps its name but has no length to
    // enter and cannot be the key.
    choose(control<QComboBox>(page.get(), LookupFirstTypeList + 1), 4); // boolean
    QVERIFY(control<QLineEdit>(page.get(), LookupFirstNameEdit + 1)->isEnabled());
    QVERIFY(!control<QLineEdit>(page.get(), LookupFirstLengthEdit + 1)->isEnabled());
    QVERIFY(!control<QRadioButton>(page.get(), LookupFirstKeyRadio + 1)->isEnabled());

    control<QRadioButton>(page.get(), LookupFirstKeyRadio + 2)->click();
    QVERIFY(control<QRadioButton>(page.get(), LookupFirstKeyRadio + 2)->isChecked());
    // The key radios act as one group over the rows: choosing the third must not leave the first
    // checked as well.
    QVERIFY(!control<QRadioButton>(page.get(), LookupFirstKeyRadio)->isChecked());
    page->commit();
    QCOMPARE(f.tmpl.lookups[0].fieldCount, 3);
    // keyField is the zero-based row, so the third field is stored as 2, while fieldCount beside
    // it is a true count.
    QCOMPARE(f.tmpl.lookups[0].keyField, 2);
    QCOMPARE(f.tmpl.lookups[0].fieldType[1], LookupFieldType::Boolean);
}

void MenuLookupStartupUiTest::lookup_delimiter_mode_enables_the_edit_and_changes_the_heading() {
    PageFixture f;
    // Zero means no delimiter. This one value decides which radio is checked, whether the
    // delimiter edit is enabled and which heading the lengths get.
    f.tmpl.lookups[0].delimiter = 0; // a fixed-length lookup
    std::unique_ptr<EditorPage> page(createLookupPage(f.context, nullptr));
    auto* fixed = control<QRadioButton>(page.get(), LookupFixedLengthRadio);
    auto* delimited = control<QRadioButton>(page.get(), LookupDelimiterRadio);
    QLineEdit* delimiter = control<QLineEdit>(page.get(), LookupDelimiterEdit);
    QLabel* heading = control<QLabel>(page.get(), LengthHeadingControl);
    QVERIFY(fixed->isChecked());
    QVERIFY(!delimiter->isEnabled());
    // The leading blanks belong to the text and are compared with it.
    QCOMPARE(heading->text(), QString("   Length"));
    // Radio buttons for assistive technology too, not check boxes.
    for (QWidget* radio :
         {static_cast<QWidget*>(fixed), static_cast<QWidget*>(delimited),
          static_cast<QWidget*>(control<QRadioButton>(page.get(), LookupFirstKeyRadio + 3))})
        QCOMPARE(QAccessible::queryAccessibleInterface(radio)->role(), QAccessible::RadioButton);

    delimited->click();
    QVERIFY(delimited->isChecked());
    QVERIFY(!fixed->isChecked());
    QVERIFY(delimiter->isEnabled());
    QCOMPARE(heading->text(), QString("Max Length"));
    // A letter is not taken, and the edit shows 0 instead of staying empty.
    retype(delimiter, "x");
    QCOMPARE(delimiter->text(), QString("0"));
    // The delimiter is entered and stored as a decimal character code; 59 is the semicolon.
    retype(delimiter, "59");
    page->commit();
    QCOMPARE(f.tmpl.lookups[0].delimiter, 59);
}

void MenuLookupStartupUiTest::lookup_reset_asks_and_cancel_keeps_the_drafts() {
    PageFixture f;
    // One field makes the first name edit usable; a greyed edit would not take the keys.
    f.tmpl.lookups[0].fieldCount = 1;
    std::unique_ptr<EditorPage> page(createLookupPage(f.context, nullptr));
    QTest::keyClicks(control<QLineEdit>(page.get(), LookupFirstNameEdit), "Code");

    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    f.dialogs.answers = {Answer::Cancel};
    control<QPushButton>(page.get(), LookupResetButton)->click();
    QCOMPARE(f.dialogs.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(f.dialogs.messages[0]),
             QString("Lookup: Are you sure to reset all Lookups' settings?"));
    QCOMPARE(control<QLineEdit>(page.get(), LookupFirstNameEdit)->text(), QString("Code"));

    f.dialogs.answers = {Answer::Ok};
    control<QPushButton>(page.get(), LookupResetButton)->click();
    // After OK the name is gone and the field count is back at zero, although the template itself
    // started with one field: the reset clears the drafts and does not reload them from the
    // template.
    QCOMPARE(control<QLineEdit>(page.get(), LookupFirstNameEdit)->text(), QString());
    QCOMPARE(control<QComboBox>(page.get(), LookupFieldCountList)->currentIndex(), 0);
}

void MenuLookupStartupUiTest::startup_timeout_edit_shows_the_corrections_and_steps() {
    PageFixture f;
    std::unique_ptr<EditorPage> page(createStartupPage(f.context, nullptr));
    QLineEdit* timeout = control<QLineEdit>(page.get(), StartupTimeoutEdit);
    QCOMPARE(timeout->text(), QString("10"));

    // An emptied edit is corrected to 1, so the timeout is never shown as blank or zero.
    retype(timeout, "");
    QCOMPARE(timeout->text(), QString("1"));
    retype(timeout, "15");
    // The 0 makes 150, which is refused as a whole: the edit returns to 15 and is not clamped to
    // some maximum.
    QTest::keyClicks(timeout, "0");
    QCOMPARE(timeout->text(), QString("15")); // 150 brings back the previous value
    retype(timeout, "5");
    // With the caret at the start, the 0 goes before the 5 and gives 05.
    QTest::keyClick(timeout, Qt::Key_Home);
    QTest::keyClicks(timeout, "0");
    QCOMPARE(timeout->text(), QString("5")); // 05 loses its leading zero

    // The arrows are found as children of the up-down control, in the order in which they were
    // added to it: the first steps up, the second down.
    const auto arrows =
        control<QWidget>(page.get(), StartupUpDownControl)->findChildren<QToolButton*>();
    QCOMPARE(arrows.size(), 2);
    arrows[0]->click();
    QCOMPARE(timeout->text(), QString("6"));
    // From 6 two steps down give 4; the Up key in the edit then brings 5, which is what the commit
    // stores.
    arrows[1]->click();
    arrows[1]->click();
    QCOMPARE(timeout->text(), QString("4"));
    QTest::keyClick(timeout, Qt::Key_Up);
    QCOMPARE(timeout->text(), QString("5"));
    page->commit();
    QCOMPARE(f.tmpl.userMenu.commTimeout, 5);
}

// Typed letters are refused; a pasted text reaches the page's correction.
void MenuLookupStartupUiTest::number_edits_take_only_typed_digits_and_correct_a_pasted_text() {
    // One number edit's path through typing and then pasting. The name goes into the failure
    // message, because the checks in the loop share their lines between cases.
    struct Case {
        const char* name;
        int control;
        QString shown;     // before
        QString typed;     // letters are dropped, digits kept
        QString afterKeys; // what the edit shows then
        QString pasted;
        QString corrected;
    };
    // In the first case 4 replaces the selected 0, a is refused and 2 is added, giving 42; the
    // pasted "12 chars" is then corrected as a whole to 0, not to its leading 12. In the second,
    // blanks before the digits are accepted and stay visible.
    const Case lookup[] = {
        {"length", LookupFirstLengthEdit, "0", "4a2", "42", "12 chars", "0"},
        {"length, blanks before", LookupFirstLengthEdit, "0", "x", "0", "  17", "  17"},
    };
    for (const auto& c : lookup) {
        // A new fixture and page for each case, so that the edit starts at its shown value and not
        // at what the previous case left.
        PageFixture f;
        f.tmpl.lookups[0].fieldCount = 1;
        std::unique_ptr<EditorPage> page(createLookupPage(f.context, nullptr));
        QLineEdit* edit = control<QLineEdit>(page.get(), c.control);
        QVERIFY2(edit->text() == c.shown, c.name);
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        QVERIFY2(edit->text() == c.afterKeys, c.name);
        pasteOver(edit, c.pasted);
        QVERIFY2(edit->text() == c.corrected, c.name);
    }
    PageFixture f;
    std::unique_ptr<EditorPage> page(createStartupPage(f.context, nullptr));
    QLineEdit* timeout = control<QLineEdit>(page.get(), StartupTimeoutEdit);
    retype(timeout, "2b");
    QCOMPARE(timeout->text(), QString("2"));
    // A text that is no number ends at 1, like an emptied edit, whereas the lookup length above
    // falls back to 0.
    pasteOver(timeout, "ten");
    QCOMPARE(timeout->text(), QString("1"));
    // The blank before the digits does no harm: the commit stores 42.
    pasteOver(timeout, " 42");
    page->commit();
    QCOMPARE(f.tmpl.userMenu.commTimeout, 42);
}

void MenuLookupStartupUiTest::startup_choices_and_texts_reach_the_template_on_commit() {
    PageFixture f;
    std::unique_ptr<EditorPage> page(createStartupPage(f.context, nullptr));
    // The list index is not what is stored: index 1 becomes 6 in startFrom. The delimiter below is
    // stored with its index unchanged.
    choose(control<QComboBox>(page.get(), StartupStartFromList), 1); // user menu
    choose(control<QComboBox>(page.get(), StartupDelimiterList), 3); // slash
    QLineEdit* first = control<QLineEdit>(page.get(), StartupFirstRowEdit);
    // Exactly twelve characters with the blanks counted, so the row is full and the Y would be the
    // thirteenth.
    retype(first, "LOOKUP AND X");
    QTest::keyClicks(first, "Y"); // the Main menu group allows 12 characters
    QCOMPARE(first->text(), QString("LOOKUP AND X"));

    // Shows that the edit alone did not write the text, and that the template did not hold it from
    // the start, which would make the check after the commit worthless.
    QVERIFY(entryText(f.tmpl, MessageTableId::MainMenu, 0) != "LOOKUP AND X");
    page->commit();
    QCOMPARE(f.tmpl.startFrom, 6);
    QCOMPARE(f.tmpl.userMenu.fieldDelimiter, FieldDelimiter(3));
    QCOMPARE(entryText(f.tmpl, MessageTableId::MainMenu, 0), std::string("LOOKUP AND X"));
}

void MenuLookupStartupUiTest::startup_group_list_disables_the_rows_not_shown() {
    PageFixture f;
    std::unique_ptr<EditorPage> page(createStartupPage(f.context, nullptr));
    QComboBox* groups = control<QComboBox>(page.get(), StartupGroupList);
    QCOMPARE(groups->count(), 24);
    // The heading gives rows by characters: two rows, which the enabled checks below confirm, of
    // 12 characters each.
    QCOMPARE(groups->itemText(0), QString("Main menu(2x12)"));
    QVERIFY(control<QLineEdit>(page.get(), StartupFirstRowEdit + 1)->isEnabled());
    QVERIFY(!control<QLineEdit>(page.get(), StartupFirstRowEdit + 2)->isEnabled());

    // The rows are shared by all groups, so choosing a longer group has to enable rows that the
    // previous one had greyed: row 3 is now the last usable one.
    choose(groups, 4); // Battery Voltage, four rows
    QVERIFY(control<QLineEdit>(page.get(), StartupFirstRowEdit + 3)->isEnabled());
    QVERIFY(!control<QLineEdit>(page.get(), StartupFirstRowEdit + 4)->isEnabled());
    QCOMPARE(control<QLabel>(page.get(), StartupFirstRowLabel + 1)->text().trimmed(), QString());
    // The label is compared with the default texts and not with the template's, since it names the
    // row whatever text the user puts in it.
    QCOMPARE(control<QLabel>(page.get(), StartupFirstRowLabel)->text(),
             fromBytes(textView(messageEntry(f.defaults.texts, MessageTableId::BatteryInfo, 0))));
}

void MenuLookupStartupUiTest::startup_import_refuses_another_format_and_takes_a_saved_file() {
    PageFixture f;
    QTemporaryDir dir;
    const std::filesystem::path other = dir.filePath("other.ATF").toStdString();
    // The temporary stream is destroyed at the end of the statement, which closes the file, so its
    // content is complete before the page reads it. The same holds for the good file below.
    std::ofstream(other, std::ios::binary) << "NOT A TEMPLATE FILE AT ALL";

    // A copy, so that f.tmpl keeps its own text and IMPORTED can reach the page only through the
    // file.
    ApplicationTemplate saved = f.tmpl;
    copyText(messageEntry(saved.messages, MessageTableId::MainMenu, 1), "IMPORTED");
    const std::filesystem::path good = dir.filePath("good.ATF").toStdString();
    // Kept in a variable because the write below takes a pointer into it.
    const TemplateFileBytes bytes = templateFileBytes(saved);
    std::ofstream(good, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    std::unique_ptr<EditorPage> page(createStartupPage(f.context, nullptr));
    auto* import = control<QPushButton>(page.get(), StartupImportButton);
    QLineEdit* second = control<QLineEdit>(page.get(), StartupFirstRowEdit + 1);
    const QString before = second->text();
    // One path for each of the two imports, used in order: the first click gets the wrong format,
    // the second the saved template.
    f.dialogs.openPaths = {other, good};
    import->click();
    QCOMPARE(f.dialogs.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(f.dialogs.messages[0]), QString("Error: Format mismatch !!!"));
    // A refused file leaves the drafts as they were.
    QCOMPARE(second->text(), before);

    // Moves away from the first group, so that the index 0 below shows that an import returns to
    // it. Without that return, the second row would show a text of another group instead of the
    // main menu's.
    choose(control<QComboBox>(page.get(), StartupGroupList), 7);
    import->click();
    QCOMPARE(control<QComboBox>(page.get(), StartupGroupList)->currentIndex(), 0);
    QCOMPARE(second->text(), QString("IMPORTED"));
    QCOMPARE(f.dialogs.questions.size(), std::size_t(2));
}

void MenuLookupStartupUiTest::pack_texts_relabel_the_three_pages() {
    PageFixture f;
    // The pack is switched on and filled before any page is created, so the pages find its texts
    // when they set their labels.
    f.language.languageActive = true;
    const auto pack = [&f](int id, const char* text) {
        // The text's id is used directly as its index in the table.
        f.language.table.entries[std::size_t(id)].assign(text);
    };
    pack(202, "Schrift :");
    pack(264, "Max. Laenge");
    pack(265, "Schluessel");
    pack(604, "Zeitlimit :");
    // One text serves the Reset buttons of both the Menu and the Startup page, as checked below.
    pack(811, "Zuruecksetzen");
    // With a delimiter the lengths get the heading for a maximum, which is text 264; a
    // fixed-length lookup would show a different one.
    f.tmpl.lookups[0].delimiter = ';';

    std::unique_ptr<EditorPage> menu(createMenuPage(f.context, nullptr));
    QCOMPARE(control<QLabel>(menu.get(), MenuFontLabel)->text(), QString("Schrift :"));
    QCOMPARE(control<QPushButton>(menu.get(), MenuResetButton)->text(), QString("Zuruecksetzen"));
    std::unique_ptr<EditorPage> lookup(createLookupPage(f.context, nullptr));
    QCOMPARE(control<QLabel>(lookup.get(), LengthHeadingControl)->text(), QString("Max. Laenge"));
    QCOMPARE(control<QLabel>(lookup.get(), LookupKeyHeading)->text(), QString("Schluessel"));
    std::unique_ptr<EditorPage> startup(createStartupPage(f.context, nullptr));
    QCOMPARE(control<QLabel>(startup.get(), StartupTimeoutLabel)->text(), QString("Zeitlimit :"));
    QCOMPARE(control<QPushButton>(startup.get(), StartupResetButton)->text(),
             QString("Zuruecksetzen"));
}

// Creates the QApplication that widgets need and runs the slots. The .moc file has to be included
// after the class, because a class with Q_OBJECT that is declared in a .cpp file has its generated
// code compiled here.
QTEST_MAIN(MenuLookupStartupUiTest)
#include "menu_lookup_startup_ui_test.moc"
