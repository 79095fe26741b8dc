// Undo and redo in the editor sheet, by the keys a user presses: each change on any page is
// taken back by Ctrl+Z and made again by Ctrl+Shift+Z or Ctrl+Y, and OK then writes what the
// sheet shows: the design as it was, or as the change made it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "editor/barcode_page_model.h"
#include "editor/form_page_model.h"
#include "editor/lookup_page_model.h"
#include "editor/menu_page_model.h"
#include "editor/settings_page_model.h"
#include "editor/startup_page_model.h"
#include "editor/ui/editor_sheet_dialog.h"
#include "editor_fixture.h"
#include "support/same_bytes.h"
#include "template/defaults.h"

namespace appgen {

namespace {

using test::control;
using Fixture = test::PageFixture;

// The keys a user presses on a control of the page shown.
using Keys = std::function<void(QWidget* page)>;

Keys down(int id) {
    return [id](QWidget* page) {
        auto* list = control<QComboBox>(page, id);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
    };
}
Keys type(int id, const char* text) {
    return [id, text](QWidget* page) {
        auto* edit = control<QLineEdit>(page, id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    };
}
Keys space(int id) {
    return [id](QWidget* page) {
        auto* button = control<QAbstractButton>(page, id);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    };
}

Keys lineKey(int line, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    return [=](QWidget* page) {
        auto* list = control<QComboBox>(page, FormFirstDataTypeList + line);
        list->setFocus();
        QTest::keyClick(list, key, modifiers);
    };
}

struct Edit {
    const char* what;
    EditorTab tab;
    Keys keys;
    int steps; // the undo steps the keys make
};

// Form line 1 is a text line with a prompt, the settings' SSID is not the default, so that
// the Settings page's Reset (written at once) changes something.
void prepare(ApplicationTemplate& tmpl) {
    tmpl.forms[0].dataType[0] = LineDataType::Text;
    tmpl.terminal.b.ssid.assign("YARD");
}

const std::vector<Edit>& edits() {
    static const std::vector<Edit> table = {
        {"form line data type", EditorTab::Form, down(FormFirstDataTypeList + 1), 1},
        {"form prompt typed", EditorTab::Form, type(FormFirstPromptEdit, "QTY"), 1},
        {"form font and prompt", EditorTab::Form,
         [](QWidget* page) {
             down(FormFontSizeList)(page);
             type(FormFirstPromptEdit, "AB")(page);
         },
         2},
        {"form line inserted", EditorTab::Form,
         lineKey(0, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier), 1},
        {"form line deleted", EditorTab::Form,
         lineKey(0, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier), 1},
        {"form line moved", EditorTab::Form,
         lineKey(0, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier), 1},
        {"menu font", EditorTab::Menu, down(MenuFontList), 1},
        {"lookup field count", EditorTab::Lookup, down(LookupFieldCountList), 1},
        {"barcode check box", EditorTab::Barcode, space(Code39Check), 1},
        {"settings typed", EditorTab::Settings, type(SsidEdit, "2"), 1},
        {"settings reset", EditorTab::Settings, space(SettingsResetButton), 1},
        {"startup row typed", EditorTab::Startup, type(StartupFirstRowEdit, "Hi"), 1},
    };
    return table;
}

enum class Key { Undo, Redo, RedoY };

void press(QWidget* sheet, Key key) {
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : sheet;
    if (key == Key::Undo)
        QTest::keyClick(at, Qt::Key_Z, Qt::ControlModifier);
    else if (key == Key::Redo)
        QTest::keyClick(at, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QTest::keyClick(at, Qt::Key_Y, Qt::ControlModifier);
}

// The template after the sheet was opened on the prepared design, `edit` made (when given),
// `keys` pressed and OK.
ApplicationTemplate afterSheet(const Edit* edit, const std::vector<Key>& keys) {
    Fixture f;
    prepare(f.tmpl);
    f.dialogs.answers.assign(8, Answer::Ok);
    EditorSheetDialog sheet(f.context, nullptr);
    sheet.show();
    sheet.activateWindow();
    if (!QTest::qWaitForWindowActive(&sheet)) qFatal("the sheet did not become active");
    // Every page is opened first, so that each step has them all.
    for (int tab = 0; tab < int(EditorTab::Count); ++tab)
        sheet.tabs()->setCurrentIndex(tab);
    if (edit) {
        sheet.tabs()->setCurrentIndex(int(edit->tab));
        edit->keys(sheet.page(edit->tab));
        // Away to another page: undo brings the change's page back.
        sheet.tabs()->setCurrentIndex(edit->tab == EditorTab::Form ? 1 : 0);
    }
    for (const Key key : keys)
        press(&sheet, key);
    control<QPushButton>(&sheet, OkButton)->click();
    return f.tmpl;
}

std::vector<Key> repeated(Key key, int times) {
    return std::vector<Key>(std::size_t(times), key);
}

} // namespace

class EditorUndoUiTest : public QObject {
    Q_OBJECT

  private slots:
    void every_change_is_undone_and_redone_on_any_page() {
        const ApplicationTemplate untouched = afterSheet(nullptr, {});
        for (const Edit& edit : edits()) {
            const ApplicationTemplate changed = afterSheet(&edit, {});
            QVERIFY2(!test::sameBytes(changed, untouched), edit.what);
            const std::vector<Key> undos = repeated(Key::Undo, edit.steps);
            QVERIFY2(test::sameBytes(afterSheet(&edit, undos), untouched), edit.what);
            for (const Key redo : {Key::Redo, Key::RedoY}) {
                std::vector<Key> keys = undos;
                const std::vector<Key> redos = repeated(redo, edit.steps);
                keys.insert(keys.end(), redos.begin(), redos.end());
                QVERIFY2(test::sameBytes(afterSheet(&edit, keys), changed), edit.what);
            }
            // Undo beyond the first step and redo beyond the last change nothing more.
            std::vector<Key> beyond = repeated(Key::Undo, edit.steps + 2);
            QVERIFY2(test::sameBytes(afterSheet(&edit, beyond), untouched), edit.what);
        }
    }

    // The keys rearrange the lines as the model's functions do, every property with its line.
    void line_keys_rearrange_the_form_as_the_model_does() {
        ApplicationTemplate start;
        {
            Fixture f;
            prepare(f.tmpl);
            start = f.tmpl;
        }
        const auto expected = [&start](auto change) {
            Fixture f;
            f.tmpl = start;
            change(f.tmpl.forms[0]);
            applyFormRules(f.tmpl.forms);
            normaliseForms(f.tmpl.forms);
            return f.tmpl;
        };
        const Edit inserted{"", EditorTab::Form,
                            lineKey(0, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier), 1};
        QVERIFY(test::sameBytes(afterSheet(&inserted, {}),
                                expected([](FormRecord& form) { insertFormLine(form, 0); })));
        const Edit moved{"", EditorTab::Form,
                         lineKey(0, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier), 1};
        QVERIFY(test::sameBytes(afterSheet(&moved, {}),
                                expected([](FormRecord& form) { moveFormLine(form, 0, 1); })));
    }

    void undo_shows_the_page_and_control_of_the_change() {
        Fixture f;
        prepare(f.tmpl);
        EditorSheetDialog sheet(f.context, nullptr);
        sheet.show();
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        sheet.tabs()->setCurrentIndex(int(EditorTab::Menu));
        down(MenuFontList)(sheet.page(EditorTab::Menu));
        sheet.tabs()->setCurrentIndex(int(EditorTab::Startup));
        auto* row = control<QLineEdit>(sheet.page(EditorTab::Startup), StartupFirstRowEdit);
        const QString before = row->text();
        type(StartupFirstRowEdit, "Hi")(sheet.page(EditorTab::Startup));
        QCOMPARE(row->text(), QStringLiteral("Hi"));

        // The edit's own Ctrl+Z gives way to the sheet's: both letters go at once.
        press(&sheet, Key::Undo);
        QCOMPARE(row->text(), before);
        press(&sheet, Key::Undo);
        QCOMPARE(sheet.tabs()->currentIndex(), int(EditorTab::Menu));
        QCOMPARE(QApplication::focusWidget(),
                 control<QComboBox>(sheet.page(EditorTab::Menu), MenuFontList));
        press(&sheet, Key::Redo);
        press(&sheet, Key::Redo);
        QCOMPARE(sheet.tabs()->currentIndex(), int(EditorTab::Startup));
        QCOMPARE(row->text(), QStringLiteral("Hi"));
        QCOMPARE(QApplication::focusWidget(), row);
    }
};

} // namespace appgen

QTEST_MAIN(appgen::EditorUndoUiTest)
#include "editor_undo_ui_test.moc"
