// The Form page and the line properties dialog, offscreen: the controls reach the models'
// working copies, OK reaches the template, Cancel does not.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "base/string_loader.h"
#include "editor/form_page_model.h"
#include "editor/ui/editor_sheet_dialog.h"
#include "editor/ui/line_properties_dialog.h"
#include "editor_fixture.h"
#include "support/fake_dialogs.h"
#include "template/defaults.h"

namespace appgen {

namespace {

using test::choose;
using test::control;
using test::retype;
using test::tick;
using test::withModal;
using Fixture = test::PageFixture;

// Gives the entries' texts in the order shown, so that one comparison checks the wording, the
// order and that there is no entry too many.
QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

class FormPageUiTest : public QObject {
    Q_OBJECT

  private slots:
    void choosing_integer_reaches_the_form_and_widens_the_lookup_list() {
        Fixture f;
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        auto* type3 = control<QComboBox>(page.get(), FormFirstDataTypeList + 2);
        auto* lookup3 = control<QComboBox>(page.get(), FormFirstLookupList + 2);
        // The starting state is checked first, so that the longer list and the enabled prompt
        // further down can only come from choosing the data type.
        QCOMPARE(lookup3->count(), 9);
        QVERIFY(!control<QLineEdit>(page.get(), FormFirstPromptEdit + 2)->isEnabled());

        choose(type3, int(LineDataType::Integer));
        // Integer adds sixteen entries after the nine that were there, at indexes 9 to 24; the
        // first and the last of them are checked by their texts.
        QCOMPARE(lookup3->count(), 25);
        QCOMPARE(lookup3->itemText(9), QStringLiteral("-field 1"));
        QCOMPARE(lookup3->itemText(24), QStringLiteral("+field 8"));
        QVERIFY(control<QLineEdit>(page.get(), FormFirstPromptEdit + 2)->isEnabled());
        QVERIFY(control<QPushButton>(page.get(), FormFirstMoreButton + 2)->isEnabled());

        // Index 20 exists only in the longer list. It is stored as it stands, so lookupLink holds
        // the list's index, not a field number.
        choose(lookup3, 20);
        page->commit();
        QCOMPARE(f.tmpl.forms[0].dataType[2], LineDataType::Integer);
        QCOMPARE(int(f.tmpl.forms[0].lookupLink[2]), 20);
        QCOMPARE(f.commits, 1);
    }

    // An empty design's Form page says where to begin, to the eye and to a screen reader on
    // the control in focus; the first data type chosen takes the hint away.
    void an_empty_design_shows_where_to_begin_until_a_line_has_a_data_type() {
        Fixture f;
        EditorSheetDialog sheet(f.context, nullptr);
        sheet.show();
        EditorPage* page = sheet.page(EditorTab::Form);
        const QString hint = QStringLiteral("Choose a data type for line 1 to begin.");
        // The hint is found by its text, so a change of its wording makes the search fail here and
        // must be repeated in this test.
        QLabel* label = nullptr;
        for (QLabel* l : page->findChildren<QLabel*>())
            if (l->text() == hint) label = l;
        QVERIFY(label);
        QVERIFY(label->isVisible());
        // The sheet's own focusWidget() tells which of its controls has or would get the focus,
        // even while the window is not active. That is why this test does not wait for activation,
        // as one that asks QApplication would have to.
        QWidget* start = sheet.focusWidget();
        QVERIFY(start);
        QCOMPARE(start->accessibleDescription(), hint);

        auto* type1 = control<QComboBox>(page, FormFirstDataTypeList);
        QCOMPARE(type1->accessibleDescription(), hint);
        QTest::keyClick(start, Qt::Key_Tab);
        while (sheet.focusWidget() != type1) {
            QVERIFY2(sheet.focusWidget() != start, "Tab reaches line 1's Data type");
            QTest::keyClick(sheet.focusWidget(), Qt::Key_Tab);
        }
        // On a closed combo box Down chooses the next entry at once, as a user's choice, so the
        // line leaves Nil without the list being opened.
        QTest::keyClick(type1, Qt::Key_Down);
        QVERIFY(type1->currentIndex() != int(LineDataType::Nil));
        QVERIFY(!label->isVisible());
        // The hint has to go from both controls that carried it, or a screen reader would go on
        // telling the user to begin.
        QCOMPARE(type1->accessibleDescription(), QString());
        QCOMPARE(start->accessibleDescription(), QString());
    }

    void lengths_are_corrected_in_the_edit() {
        Fixture f;
        // The design is prepared before the page is created, because from then on the controls
        // work on a copy and the template changes only at commit().
        f.tmpl.forms[0].dataType[0] = LineDataType::Text;
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        auto* max1 = control<QLineEdit>(page.get(), FormFirstMaxLengthEdit);
        auto* min1 = control<QLineEdit>(page.get(), FormFirstMinLengthEdit);

        // A maximum over the limit is put right while it is typed: 75 turns into 50 in the edit
        // itself, before any commit.
        retype(max1, QStringLiteral("75"));
        QCOMPARE(max1->text(), QStringLiteral("50"));
        retype(min1, QStringLiteral("7x"));
        QCOMPARE(min1->text(), QStringLiteral("7")); // typed letters do not come in

        // Pasted text does, and a text that is not a number shows and stores 0.
        retype(min1, QStringLiteral("12"));
        // insert() replaces the selection; without selecting first, the letters would be added to
        // the 12 instead of taking its place.
        min1->selectAll();
        min1->insert(QStringLiteral("ab"));
        QCOMPARE(min1->text(), QStringLiteral("0"));

        // The minimum is 0 by now, so a maximum of 20 is in order and commit() has to store both
        // numbers as they are shown.
        retype(max1, QStringLiteral("20"));
        page->commit();
        QCOMPARE(int(f.tmpl.forms[0].minLength[0]), 0);
        QCOMPARE(int(f.tmpl.forms[0].maxLength[0]), 20);
    }

    // A prompt edit ends where its typing stops: as wide as its limit in capitals, no wider,
    // with the limit in its tooltip; the large font's shorter limit narrows it.
    void prompts_are_as_wide_as_their_limit_and_tell_it() {
        Fixture f;
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        // The page is shown so that its layout runs; before that, width() would not be the width
        // the user sees.
        page->show();
        auto* prompt = control<QLineEdit>(page.get(), FormFirstPromptEdit);
        // The width of n capital N in the edit's own font, so the bounds below follow whatever
        // font the test runs with.
        const auto capitals = [&](int n) {
            return prompt->fontMetrics().horizontalAdvance(QString(n, QLatin1Char('N')));
        };
        struct Case {
            FontSize font;
            int limit;
        };
        // The small font comes twice, so that the edit must also grow back to 16 characters after
        // the large font has narrowed it to 12.
        for (const Case c :
             {Case{FontSize::Small, 16}, Case{FontSize::Large, 12}, Case{FontSize::Small, 16}}) {
            choose(control<QComboBox>(page.get(), FormFontSizeList), int(c.font));
            QCOMPARE(prompt->maxLength(), c.limit);
            QCOMPARE(prompt->toolTip(), QStringLiteral("%1 characters").arg(c.limit));
            // The edit must hold its limit in capitals but stay narrower than two more of them:
            // from 16 up to less than 18 in the small font, from 12 up to less than 14 in the
            // large one. The two characters leave room for the frame and margins.
            QVERIFY(prompt->width() >= capitals(c.limit));
            QVERIFY(prompt->width() < capitals(c.limit + 2));
        }
    }

    // The minimum is cut at commit(), not while the maximum is being typed. Typing 12 passes
    // through 1, and a cut at that key would have left a minimum of 1; instead the message still
    // knows the 30 and the stored value is 12.
    void ok_keeps_a_minimum_cut_to_the_maximum_and_says_so() {
        Fixture f;
        f.tmpl.forms[0].dataType[1] = LineDataType::Text;
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        retype(control<QLineEdit>(page.get(), FormFirstMinLengthEdit + 1), QStringLiteral("30"));
        retype(control<QLineEdit>(page.get(), FormFirstMaxLengthEdit + 1), QStringLiteral("12"));
        page->commit();
        QCOMPARE(int(f.tmpl.forms[0].minLength[1]), 12);
        QCOMPARE(f.dialogs.messages,
                 (std::vector<std::string>{"Form: OK corrected these values:\nForm 1, line 2: Min "
                                           "length 30 became 12, the Max length."}));
        // Nothing corrected: nothing said.
        f.dialogs.messages.clear();
        // A second page starts from the template just committed, where minimum and maximum are
        // both 12, so its commit() finds nothing to put right.
        std::unique_ptr<EditorPage> again(createFormPage(f.context, nullptr));
        again->commit();
        QVERIFY(f.dialogs.messages.empty());
    }

    // The prompt stays open for typing while both lengths are greyed, so the length of a Boolean
    // line has to come from the page and not from the user.
    void a_boolean_line_greys_its_lengths_and_stores_one() {
        Fixture f;
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        choose(control<QComboBox>(page.get(), FormFirstDataTypeList + 1),
               int(LineDataType::Boolean));
        QVERIFY(control<QLineEdit>(page.get(), FormFirstPromptEdit + 1)->isEnabled());
        QVERIFY(!control<QLineEdit>(page.get(), FormFirstMinLengthEdit + 1)->isEnabled());
        QVERIFY(!control<QLineEdit>(page.get(), FormFirstMaxLengthEdit + 1)->isEnabled());
        // Showing the form again puts the lengths in again, which stores 1.
        choose(control<QComboBox>(page.get(), FormNameList), 1);
        choose(control<QComboBox>(page.get(), FormNameList), 0);
        page->commit();
        QCOMPARE(int(f.tmpl.forms[0].maxLength[1]), 1);
    }

    void a_large_font_greys_lines_five_to_eight_and_cuts_prompts() {
        Fixture f;
        // A reference into the template, not a copy: after commit() it shows what the page has
        // written there.
        FormRecord& form = f.tmpl.forms[0];
        // One line that stays in use with the large font and one that is greyed by it, both with a
        // prompt of the full 16 characters.
        for (int i : {0, 5}) {
            form.dataType[i] = LineDataType::Text;
            form.prompt[i].assign("ABCDEFGHIJKLMNOP");
        }
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        auto* prompt1 = control<QLineEdit>(page.get(), FormFirstPromptEdit);
        QCOMPARE(prompt1->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
        QVERIFY(control<QComboBox>(page.get(), FormFirstDataTypeList + 5)->isEnabled());

        choose(control<QComboBox>(page.get(), FormFontSizeList), int(FontSize::Large));
        QCOMPARE(prompt1->text(), QStringLiteral("ABCDEFGHIJKL"));
        QCOMPARE(prompt1->maxLength(), 12);
        for (int id :
             {FormFirstDataTypeList + 4, FormFirstDataTypeList + 5, FormFirstDataTypeList + 7,
              FormFirstPromptEdit + 4, FormFirstLookupList + 4, FormFirstMoreButton + 4})
            QVERIFY2(!control<QWidget>(page.get(), id)->isEnabled(),
                     qPrintable(QString::number(id)));
        QVERIFY(control<QComboBox>(page.get(), FormFirstDataTypeList + 3)->isEnabled());

        // Fourteen characters are typed and the last two do not come in, as the limit is now 12.
        retype(prompt1, QStringLiteral("QRSTUVWXYZ0123"));
        QCOMPARE(prompt1->text(), QStringLiteral("QRSTUVWXYZ01"));
        page->commit();
        QCOMPARE(form.prompt[0].view(), std::string_view("QRSTUVWXYZ01"));
        QCOMPARE(form.prompt[5].view(), std::string_view("ABCDEFGHIJKL"));
    }

    void a_lookup_file_of_none_greys_the_lookup_column_and_reads_save() {
        Fixture f;
        f.tmpl.forms[0].dataType[0] = LineDataType::Text;
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        QVERIFY(control<QComboBox>(page.get(), FormFirstLookupList)->isEnabled());
        choose(control<QComboBox>(page.get(), FormLookupFileList), int(LookupFileChoice::None));
        QVERIFY(!control<QComboBox>(page.get(), FormFirstLookupList)->isEnabled());
        QVERIFY(!control<QComboBox>(page.get(), FormNoMatchList)->isEnabled());
        QCOMPARE(control<QComboBox>(page.get(), FormRecordList)->itemText(0),
                 QStringLiteral("save"));
    }

    void a_refused_pass_down_puts_the_record_list_back() {
        Fixture f;
        f.tmpl.forms[0].nextTarget = TargetMainMenu;
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        auto* record = control<QComboBox>(page.get(), FormRecordList);
        // By the time the page learns of the choice, the list already shows entry 1. Refusing is
        // therefore not enough; the page must also set the list back to entry 0, or it would show
        // an action the form does not have.
        choose(record, 1);
        QCOMPARE(
            f.dialogs.messages,
            std::vector<std::string>{"Form: Cannot select menu or the same form for pass down."});
        QCOMPARE(record->currentIndex(), 0);
    }

    // The form name list and passDown count from 0, while the Next list and passDownTarget give a
    // form by its own number. Form 2 is thus entry 1 by name and passDown[1], its target form 3 is
    // entry 3 in Next and stored as 3, and the receiver's record is passDown[2].
    void passing_down_to_itself_moves_next_and_locks_the_receiver() {
        Fixture f;
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        auto* name = control<QComboBox>(page.get(), FormNameList);
        choose(name, 1);
        choose(control<QComboBox>(page.get(), FormLookupFileList), int(LookupFileChoice::Second));
        choose(control<QComboBox>(page.get(), FormRecordList), 1);
        // Unlike a Next that leads to a menu, a Next on the form itself is not refused: it moves
        // on to the following form without a message.
        QVERIFY(f.dialogs.messages.empty());
        QCOMPARE(control<QComboBox>(page.get(), FormNextList)->currentIndex(), 3); // form3

        // On the receiving form both lists shrink to a single entry, so the user cannot choose
        // anything that disagrees with the sender; its lookup file is the one chosen on form 2.
        choose(name, 2);
        QCOMPARE(itemsOf(control<QComboBox>(page.get(), FormRecordList)),
                 QStringList{QStringLiteral("update lookup")});
        QCOMPARE(itemsOf(control<QComboBox>(page.get(), FormLookupFileList)),
                 QStringList{QStringLiteral("2nd lookup file")});

        // A sender may not lead on to itself.
        choose(name, 1);
        choose(control<QComboBox>(page.get(), FormNextList), 2);
        QCOMPARE(f.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(control<QComboBox>(page.get(), FormNextList)->currentIndex(), 3);

        page->commit();
        QCOMPARE(f.tmpl.passDown[1].passDownSend, RecordAction::PassDown);
        QCOMPARE(int(f.tmpl.passDown[1].passDownTarget), 3);
        QCOMPARE(int(f.tmpl.passDown[2].passDownReceive), 1);
    }

    void reset_asks_and_cancel_changes_nothing() {
        Fixture f;
        f.tmpl.forms[0].dataType[0] = LineDataType::Text;
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        auto* type1 = control<QComboBox>(page.get(), FormFirstDataTypeList);
        // The answer is laid ready before the click, because the question is asked and answered
        // while the click is being handled.
        f.dialogs.answers = {Answer::Cancel};
        QTest::mouseClick(control<QPushButton>(page.get(), FormResetButton), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages,
                 std::vector<std::string>{"Form: Are you sure to reset all Forms' settings?"});
        QCOMPARE(type1->currentIndex(), int(LineDataType::Text));

        f.dialogs.answers = {Answer::Ok};
        QTest::mouseClick(control<QPushButton>(page.get(), FormResetButton), Qt::LeftButton);
        QCOMPARE(type1->currentIndex(), int(LineDataType::Nil));
        QVERIFY(!control<QLineEdit>(page.get(), FormFirstPromptEdit)->isEnabled());
    }

    void ok_of_the_sheet_commits_the_form_page_and_cancel_does_not() {
        for (const bool ok : {true, false}) {
            Fixture f;
            EditorSheetDialog sheet(f.context, nullptr);
            auto* page = sheet.page(EditorTab::Form);
            QVERIFY(page);
            // The data type comes first, because the prompt edit of a line without one is disabled
            // and would not take the typing.
            choose(control<QComboBox>(page, FormFirstDataTypeList), int(LineDataType::Text));
            retype(control<QLineEdit>(page, FormFirstPromptEdit), QStringLiteral("ITEM"));
            control<QPushButton>(&sheet, ok ? OkButton : CancelButton)->click();
            // Cancel must also leave the counter at 0: the simulator is not told of a change that
            // did not happen.
            QCOMPARE(f.commits, ok ? 1 : 0);
            QCOMPARE(f.tmpl.forms[0].prompt[0].view(), std::string_view(ok ? "ITEM" : ""));
        }
    }

    // The room every tab holds is measured once per language: a pack gets room of its own
    // (blank texts but one long one here), and the built-in texts their old room back.
    void each_language_gets_the_room_of_its_own_largest_page() {
        // The sheet is gone when this returns, so a size remembered from one call to the next must
        // be kept outside the sheet.
        const auto room = [](Fixture& f) {
            EditorSheetDialog sheet(f.context, nullptr);
            return sheet.tabs()->widget(0)->minimumSize();
        };
        Fixture builtIn;
        const QSize plain = room(builtIn);
        QCOMPARE(room(builtIn), plain);
        Fixture pack;
        pack.language.languageActive = true;
        // This entry is the Reset button's label, so the long text widens the Form page.
        pack.language.table.entries[811].assign("Reset every form's settings to the defaults");
        const QSize packed = room(pack);
        QVERIFY(packed != plain);
        // Measured again after the pack, the built-in texts must give their first size; a single
        // remembered size for all languages would give the pack's here.
        QCOMPARE(room(builtIn), plain);
    }

    void more_opens_the_line_properties_and_ok_keeps_them() {
        Fixture f;
        f.tmpl.forms[0].dataType[1] = LineDataType::Text;
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        page->show();
        // The first function opens the dialog with a click; the second is handed the open dialog,
        // works in it and has to close it, so that the test can go on.
        withModal(
            [&] {
                QTest::mouseClick(control<QPushButton>(page.get(), FormFirstMoreButton + 1),
                                  Qt::LeftButton);
            },
            [](QDialog* dialog) {
                QCOMPARE(control<QLabel>(dialog, LineLineNumberText)->text(), QStringLiteral("2"));
                tick(control<QCheckBox>(dialog, LineInitialValueCheck));
                // Twelve letters are typed and nine stay, and the same nine must be in the
                // template after the dialog's OK and the page's commit().
                retype(control<QLineEdit>(dialog, LineInitialValueEdit),
                       QStringLiteral("ABCDEFGHIJKL"));
                QCOMPARE(control<QLineEdit>(dialog, LineInitialValueEdit)->text(),
                         QStringLiteral("ABCDEFGHI"));
                control<QPushButton>(dialog, OkButton)->click();
            });
        page->commit();
        const FormRecord& form = f.tmpl.forms[0];
        QCOMPARE(int(form.hasInitialValue[1]), 1);
        QCOMPARE(form.initialValue[1].view(), std::string_view("ABCDEFGHI"));
        QCOMPARE(int(form.partialStart[1]), 1); // corrected on opening and kept by OK
    }

    // Cancel has to take back two kinds of change: what the user did in the dialog, and the
    // corrections made just by opening it. The partial start and length are stored as 0, show as 1
    // and 50, and must be 0 again afterwards. The prompt, which the dialog does not edit, shows
    // that the rest of the line survives the restoring.
    void cancel_of_the_line_properties_restores_the_form() {
        Fixture f;
        f.tmpl.forms[0].dataType[0] = LineDataType::Text;
        f.tmpl.forms[0].partialStart[0] = 0;
        f.tmpl.forms[0].partialLength[0] = 0;
        f.tmpl.forms[0].prompt[0].assign("KEEP");
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        page->show();
        withModal(
            [&] {
                QTest::mouseClick(control<QPushButton>(page.get(), FormFirstMoreButton),
                                  Qt::LeftButton);
            },
            [](QDialog* dialog) {
                QCOMPARE(control<QLineEdit>(dialog, LinePartialStartEdit)->text(),
                         QStringLiteral("1"));
                QCOMPARE(control<QLineEdit>(dialog, LinePartialLengthEdit)->text(),
                         QStringLiteral("50"));
                // tick() turns a box over rather than checking it: auto-enter is on by default, so
                // this switches it off, and the 1 found after the commit proves that Cancel put it
                // back.
                tick(control<QCheckBox>(dialog, LineAutoEnterCheck));
                tick(control<QCheckBox>(dialog, LinePrefixCheck));
                QVERIFY(!control<QCheckBox>(dialog, LineAutoEnterCheck)->isChecked());
                QVERIFY(control<QLineEdit>(dialog, LinePrefixEdit)->isEnabled());
                retype(control<QLineEdit>(dialog, LinePrefixEdit), QStringLiteral("13 10"));
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
        page->commit();
        const FormRecord& form = f.tmpl.forms[0];
        QCOMPARE(int(form.autoEnter[0]), 1);
        QCOMPARE(int(form.hasPrefix[0]), 0);
        QCOMPARE(form.prefixCodes[0].view(), std::string_view(""));
        QCOMPARE(int(form.partialStart[0]), 0);
        QCOMPARE(int(form.partialLength[0]), 0);
        QCOMPARE(form.prompt[0].view(), std::string_view("KEEP"));
    }

    void a_language_pack_relabels_the_page_but_not_record() {
        Fixture f;
        f.language.languageActive = true;
        f.language.table.entries[52].assign("Nom :");
        f.language.table.entries[66].assign("plus...");
        f.language.table.entries[811].assign("Remise");
        f.language.table.entries[805].assign("fiche");
        std::unique_ptr<EditorPage> page(createFormPage(f.context, nullptr));
        QCOMPARE(control<QLabel>(page.get(), FormNameLabel)->text(), QStringLiteral("Nom :"));
        QCOMPARE(control<QPushButton>(page.get(), FormFirstMoreButton + 7)->text(),
                 QStringLiteral("plus..."));
        QCOMPARE(control<QPushButton>(page.get(), FormResetButton)->text(),
                 QStringLiteral("Remise"));
        // This label keeps its built-in text although a pack is active.
        QCOMPARE(control<QLabel>(page.get(), FormRecordLabel)->text(), QStringLiteral("Record :"));
        QCOMPARE(control<QComboBox>(page.get(), FormNameList)->itemText(4),
                 QStringLiteral("fiche5"));
    }
};

// These tests build the dialog straight on a form record, without a page or template. The model
// writes to that record while the user works, so changes can be read from it before OK, and the
// record is declared before the dialog so that it outlives it. The model's two numbers are the
// indexes of the form and the line, both from 0.
class LinePropertiesUiTest : public QObject {
    Q_OBJECT

  private slots:
    void prefix_and_suffix_are_greyed_for_an_integer_line() {
        LanguageState language;
        FormRecord form{};
        form.dataType[0] = LineDataType::Integer;
        LinePropertiesDialog dialog(LinePropertiesModel(form, 0, 0), language, nullptr);
        QVERIFY(!control<QCheckBox>(&dialog, LinePrefixCheck)->isEnabled());
        QVERIFY(!control<QCheckBox>(&dialog, LineSuffixCheck)->isEnabled());
        // The initial value stays available, so it is the data type that locks prefix and suffix
        // and not the whole dialog that is greyed.
        QVERIFY(control<QCheckBox>(&dialog, LineInitialValueCheck)->isEnabled());
    }

    void checking_a_box_enables_its_edits() {
        LanguageState language;
        FormRecord form{};
        form.dataType[0] = LineDataType::Text;
        LinePropertiesDialog dialog(LinePropertiesModel(form, 0, 0), language, nullptr);
        dialog.show();
        auto* start = control<QLineEdit>(&dialog, LinePartialStartEdit);
        QVERIFY(!start->isEnabled());
        tick(control<QCheckBox>(&dialog, LineReadPartialCheck));
        QVERIFY(start->isEnabled());
        QVERIFY(control<QLineEdit>(&dialog, LinePartialLengthEdit)->isEnabled());
        // The record has the change already, without accept(); this is why Cancel has to restore
        // the form instead of just closing.
        QCOMPARE(int(form.readPartial[0]), 1);
    }

    void the_leading_code_keeps_six_characters_without_a_terminator() {
        LanguageState language;
        FormRecord form{};
        // The neighbouring code is a guard. All six characters may be used, so a terminator
        // written after the sixth would land on the first character of leadCode[1] and wipe out
        // the Z.
        form.leadCode[1] = {'Z', 0, 0, 0, 0, 0};
        // With the check switched on in the record, the code's edit is enabled as soon as the
        // dialog opens.
        form.checkLeadCode[0] = 1;
        LinePropertiesDialog dialog(LinePropertiesModel(form, 0, 0), language, nullptr);
        auto* code = control<QLineEdit>(&dialog, LineLeadCodeEdit);
        QVERIFY(code->isEnabled());
        retype(code, QStringLiteral("ABCDEFGH"));
        QCOMPARE(code->text(), QStringLiteral("ABCDEF"));
        dialog.accept();
        QCOMPARE(form.leadCode[0], (LeadCode{'A', 'B', 'C', 'D', 'E', 'F'}));
        QCOMPARE(form.leadCode[1], (LeadCode{'Z', 0, 0, 0, 0, 0}));
    }

    void a_language_pack_relabels_the_dialog() {
        LanguageState language;
        language.languageActive = true;
        language.table.entries[81].assign("Eigenschaften");
        language.table.entries[93].assign("Auto-Enter");
        language.table.entries[810].assign("Abbrechen");
        language.table.entries[2019].assign("Formular %1, Zeile %2");
        FormRecord form{};
        LinePropertiesDialog dialog(LinePropertiesModel(form, 2, 4), language, nullptr);
        // The title names the form and the line, in the pack's words.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Eigenschaften - Formular 3, Zeile 5"));
        // The second dialog is open together with the first and has built-in texts, so each must
        // follow the language state it was given and not one they share.
        const LanguageState builtIn;
        LinePropertiesDialog english(LinePropertiesModel(form, 0, 1), builtIn, nullptr);
        QCOMPARE(english.windowTitle(), QStringLiteral("Properties - Form 1, line 2"));
        QCOMPARE(control<QCheckBox>(&dialog, LineAutoEnterCheck)->text(),
                 QStringLiteral("Auto-Enter"));
        QCOMPARE(control<QPushButton>(&dialog, CancelButton)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(control<QLabel>(&dialog, LineFormNumberText)->text(), QStringLiteral("3"));
        QCOMPARE(control<QLabel>(&dialog, LineLineNumberText)->text(), QStringLiteral("5"));
    }

    void ok_corrects_an_emptied_maximum_length() {
        LanguageState language;
        FormRecord form{};
        // Partial reading is switched on beforehand, so that the length edit is enabled and takes
        // the key that empties it.
        form.readPartial[0] = 1;
        LinePropertiesDialog dialog(LinePropertiesModel(form, 0, 0), language, nullptr);
        auto* length = control<QLineEdit>(&dialog, LinePartialLengthEdit);
        retype(length, QString());
        // While the user is typing, an empty edit counts as 0 and is left alone; only accept()
        // replaces the 0 with 50.
        QCOMPARE(int(form.partialLength[0]), 0);
        dialog.accept();
        QCOMPARE(int(form.partialLength[0]), 50);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

} // namespace appgen

// There are two test classes, and QTEST_MAIN makes a main() for just one, so the application
// object is created by hand; it must exist before the first widget. Each test object lives in its
// own block and is gone before the next one runs.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        appgen::FormPageUiTest formPage;
        // qExec() returns 0 when all went well. The results are joined with |=, so a failure in
        // the first class is kept when the second passes: 2 | 0 is still 2.
        status |= QTest::qExec(&formPage, argc, argv);
    }
    {
        appgen::LinePropertiesUiTest lineProperties;
        status |= QTest::qExec(&lineProperties, argc, argv);
    }
    return status;
}

#include "form_page_ui_test.moc"
