// The editor sheet from the keyboard, offscreen: paging from any control, and Escape, which
// asks before the user's changes are thrown away.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "editor/form_page_controls.h"
#include "editor/lookup_page_model.h"
#include "editor/settings_page_model.h"
#include "editor/ui/editor_sheet_dialog.h"
#include "editor_fixture.h"

namespace appgen {

namespace {

using test::control;
using Fixture = test::PageFixture;

// The sheet shown and active, as the user meets it.
void showActive(QDialog& sheet) {
    sheet.show();
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
}

struct PageKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page; // the tab shown after the key, from the Form page
};

// Tab from the page's first control until a button of the group has the focus.
QWidget* tabIntoGroup(QWidget* page, const QList<QRadioButton*>& group) {
    QWidget* first = page->nextInFocusChain();
    first->setFocus();
    for (int i = 0; i < 80; ++i) {
        QWidget* focused = QApplication::focusWidget();
        for (QRadioButton* b : group)
            if (b == focused) return b;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return nullptr;
}

struct RadioCase {
    const char* name;
    EditorPage* (*create)(EditorContext&, QWidget*);
    int first; // the ids of the group's two buttons
    int second;
};

} // namespace

class EditorSheetUiTest : public QObject {
    Q_OBJECT

  private slots:
    // From a closed combo box the page changes and the box keeps its value.
    void page_keys_turn_the_page_from_a_combo_box() {
        const PageKey cases[] = {
            {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
            {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 5},
            {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, 1},
            {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, 5},
        };
        for (const PageKey& c : cases) {
            Fixture f;
            EditorSheetDialog sheet(f.context, nullptr);
            showActive(sheet);
            auto* font = control<QComboBox>(sheet.page(EditorTab::Form), FormFontSizeList);
            font->setFocus();
            QTRY_VERIFY(font->hasFocus());
            const int value = font->currentIndex();
            QTest::keyClick(font, c.key, c.modifiers);
            QVERIFY2(sheet.tabs()->currentIndex() == c.page, c.name);
            QVERIFY2(font->currentIndex() == value, c.name);
            QVERIFY2(!font->view()->isVisible(), c.name);
            QVERIFY2(sheet.isVisible(), c.name);
        }
    }

    // Tab stops at the chosen button; each arrow chooses the next (round from the last to the
    // first), which takes the focus; Tab comes back to the new choice.
    void radio_groups_work_from_the_keyboard() {
        const RadioCase cases[] = {
            {"Lookup: fixed length or delimiter", createLookupPage, LookupFixedLengthRadio,
             LookupDelimiterRadio},
            {"Settings: authentication", createSettingsPage, ShareKeyRadio, OpenSystemRadio},
            {"Settings: backlight", createSettingsPage, BacklightDisableRadio,
             BacklightDisableRadio + 1},
        };
        for (const RadioCase& c : cases) {
            Fixture f;
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            EditorPage* page = c.create(f.context, &window);
            layout->addWidget(page);
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            const QList<QRadioButton*> group{control<QRadioButton>(page, c.first),
                                             control<QRadioButton>(page, c.second)};
            QRadioButton* chosen = group[0]->isChecked() ? group[0] : group[1];
            QRadioButton* other = chosen == group[0] ? group[1] : group[0];
            QVERIFY2(chosen->isChecked() && !other->isChecked(), c.name);
            QVERIFY2(tabIntoGroup(page, group) == chosen, c.name);
            for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
                QTest::keyClick(QApplication::focusWidget(), key);
                std::swap(chosen, other);
                QVERIFY2(chosen->hasFocus(), c.name);
                QVERIFY2(chosen->isChecked() && !other->isChecked(), c.name);
            }
            QTest::keyClick(chosen, Qt::Key_Down);
            QVERIFY2(tabIntoGroup(page, group) == other, c.name);
        }
    }

    // Return on a page's push button presses it (Reset asks first) and keeps the sheet open.
    void return_on_a_page_button_presses_it() {
        Fixture f;
        EditorSheetDialog sheet(f.context, nullptr);
        showActive(sheet);
        auto* reset = control<QPushButton>(sheet.page(EditorTab::Form), FormResetButton);
        reset->setFocus();
        QTRY_VERIFY(reset->hasFocus());
        f.dialogs.answers = {Answer::Cancel};
        QTest::keyClick(reset, Qt::Key_Return);
        QCOMPARE(f.dialogs.messages,
                 std::vector<std::string>{"Form: Are you sure to reset all Forms' settings?"});
        QVERIFY(sheet.isVisible());
        QCOMPARE(f.commits, 0);
    }

    // Escape after a change asks; No (the default) keeps the sheet, Yes closes it. Without a
    // change it closes at once.
    void escape_asks_before_throwing_changes_away() {
        Fixture f;
        EditorSheetDialog sheet(f.context, nullptr);
        showActive(sheet);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!sheet.isVisible());
        QVERIFY(f.dialogs.messages.empty());

        showActive(sheet);
        auto* font = control<QComboBox>(sheet.page(EditorTab::Form), FormFontSizeList);
        font->setFocus();
        QTRY_VERIFY(font->hasFocus());
        QTest::keyClick(font, Qt::Key_Down);
        f.dialogs.answers = {Answer::No};
        QTest::keyClick(font, Qt::Key_Escape);
        QVERIFY(sheet.isVisible());
        QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
        QVERIFY2(f.dialogs.messages[0].ends_with(": Throw away the changes made in the editor?"),
                 f.dialogs.messages[0].c_str());
        QCOMPARE(f.dialogs.asked[0], MessageButtons::YesNoDefaultNo);
        f.dialogs.answers = {Answer::Yes};
        QTest::keyClick(font, Qt::Key_Escape);
        QVERIFY(!sheet.isVisible());
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
    }
};

} // namespace appgen

QTEST_MAIN(appgen::EditorSheetUiTest)
#include "editor_sheet_ui_test.moc"
