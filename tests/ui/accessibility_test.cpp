// Every window as assistive technology sees it: each control that takes the focus has a name,
// grid rows are named by row and column in the active language, each page opens on its first
// control and the Tab key goes through the Form and Lookup pages row by row; Qt's file dialog
// names its combo boxes, an open list keeps the keys that page, the character grid tells its
// cell.
#include <functional>
#include <memory>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "base/ui/accessible_names.h"
#include "editor/form_page_model.h"
#include "editor/lookup_page_model.h"
#include "editor/menu_page_model.h"
#include "editor/ui/character_grid_dialog.h"
#include "editor/ui/editor_sheet_dialog.h"
#include "editor/ui/grid_field.h"
#include "editor/ui/line_properties_dialog.h"
#include "editor/ui/parameter_dialog.h"
#include "editor_fixture.h"
#include "shell/ui/main_window.h"
#include "shell/ui/preferences_dialog.h"
#include "simulator/ui/scan_dialog.h"
#include "support/fake_dialogs.h"

using namespace appgen;

namespace {

// Where a control is: its class, its control id and the names of its ancestors' interfaces.
QString describe(QAccessibleInterface* iface) {
    // Builds the text for a failure message, innermost first: the class, the id if there is one,
    // then the names of the ancestors up to the top.
    QString where;
    // An interface need not stand for a QObject, for example a cell of an item view; its place is
    // then told by its ancestors alone.
    if (QObject* o = iface->object()) {
        where = QString::fromLatin1(o->metaObject()->className());
        const QVariant id = o->property("appgenControlId");
        if (id.isValid()) where += QStringLiteral(" #%1").arg(id.toInt());
    }
    for (QAccessibleInterface* p = iface->parent(); p; p = p->parent())
        where += QStringLiteral(" in ") + p->text(QAccessible::Name);
    return where;
}

// A list's cells are data, not controls: an empty one (a port without a serial number) is
// read as it is.
bool isDataCell(const QAccessibleInterface* iface) {
    // These roles are judged by the kind of element and not by its text, so an unnamed cell never
    // counts as a fault of the window.
    const QAccessible::Role role = iface->role();
    return role == QAccessible::Cell || role == QAccessible::TreeItem ||
           role == QAccessible::ListItem;
}

// The shown controls under `iface` that can take the focus, now or once enabled, and have no
// name: a screen reader lists a disabled control too.
void collectUnnamed(QAccessibleInterface* iface, QStringList& unnamed) {
    // Walks the accessibility tree and not the widget tree, so it meets what a screen reader
    // would. The interface passed in is not checked itself, just what lies below it.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // An invisible element is skipped with everything under it. This is why the windows are
        // shown first and why the sheet has to be checked one tab at a time.
        if (!child || child->state().invisible) continue;
        const QAccessible::State state = child->state();
        // A name of nothing but spaces counts as missing, since it tells a listener nothing.
        if (state.focusable && !isDataCell(child) &&
            child->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << describe(child);
        // Goes on below a control whether or not it has a name, because controls can hold further
        // controls.
        collectUnnamed(child, unnamed);
    }
}

QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    return unnamed;
}

QString nameOf(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

// The focus chain from `first` as the Tab key walks it, while it stays inside `page`.
QList<QWidget*> tabOrder(QWidget* page) {
    QList<QWidget*> order;
    // The walk begins at the widget that has the focus, so the window must be active and the focus
    // inside the page; otherwise the list comes back empty.
    QWidget* w = QApplication::focusWidget();
    // Ends when the focus leaves the page or comes back to a widget already met. Without the
    // second test a chain that loops within the page would never end.
    while (w && page->isAncestorOf(w) && !order.contains(w)) {
        order << w;
        // A real key press is sent instead of following nextInFocusChain, so disabled controls and
        // radio groups are treated as they are for a user. It also means that the focus has moved
        // when the function returns.
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
    }
    return order;
}

// The group box a control stands in, or null.
const QGroupBox* groupOf(const QWidget* w) {
    // Starts at the parent and returns the nearest box, so in nested group boxes the inner one
    // counts.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* group = qobject_cast<const QGroupBox*>(p)) return group;
    return nullptr;
}

int idOf(const QWidget* w) {
    // A widget without the property gives 0, because an invalid QVariant converts to 0.
    return w->property("appgenControlId").toInt();
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs this once before the first test, so the names are installed before any window of
    // the tests exists.
    void initTestCase() { installAccessibleNames(); }

    void every_focusable_control_of_every_window_has_a_name() {
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow main(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        auto f = test::fresh();
        // A copy of the fixture's first form, which the line properties dialog works on in place
        // of the template's own record.
        FormRecord form = f->tmpl.forms[0];
        const std::uint8_t codes[] = {65, 66};
        CharacterGridModel grid(4, codes);
        ScanDialogModel scans;

        struct Window {
            const char* name;
            // A function and not a finished window, so each dialog is built just before its check
            // and destroyed at the end of its turn in the loop.
            std::function<std::unique_ptr<QWidget>()> make;
        };
        std::vector<Window> windows{
            {"main window", [&] { return std::unique_ptr<QWidget>(); }},
            {"line properties",
             [&] {
                 return std::make_unique<LinePropertiesDialog>(LinePropertiesModel(form, 0, 0),
                                                               f->language, nullptr);
             }},
            {"character grid",
             [&] { return std::make_unique<CharacterGridDialog>(grid, f->dialogs, nullptr); }},
            {"preferences",
             [&] { return std::make_unique<PreferencesDialog>(main.session(), nullptr); }},
            {"scan input",
             [&] { return std::make_unique<ScanDialog>(scans, f->language, "", nullptr); }},
        };
        // One entry for each parameter dialog, made from its number. d is captured by value
        // because the functions run after this loop has ended, when a reference to d would be
        // dangling; f outlives them all.
        for (std::size_t d = 0; d < ParameterDialogCount; ++d)
            windows.push_back({"parameter dialog", [&f, d] {
                                   return std::make_unique<ParameterDialogWindow>(
                                       static_cast<ParameterDialog>(d), f->context, nullptr);
                               }});
        for (const Window& w : windows) {
            std::unique_ptr<QWidget> made = w.make();
            // The main window's entry makes nothing, since that window already exists and the
            // preferences dialog needs its session; the null pointer stands for it here.
            QWidget* window = made ? made.get() : &main;
            window->show();
            const QStringList unnamed = unnamedControls(window);
            QVERIFY2(unnamed.isEmpty(),
                     qPrintable(QString::fromLatin1(w.name) + QStringLiteral(": ") +
                                unnamed.join(QStringLiteral("; "))));
        }

        // The sheet, one page after the other.
        EditorSheetDialog sheet(f->context, nullptr);
        sheet.show();
        // Controls on the tabs behind the current one are invisible and would be passed over, so
        // each tab is brought to the front before it is searched.
        for (int tab = 0; tab < sheet.tabs()->count(); ++tab) {
            sheet.tabs()->setCurrentIndex(tab);
            const QStringList unnamed = unnamedControls(&sheet);
            QVERIFY2(unnamed.isEmpty(),
                     qPrintable(sheet.tabs()->tabText(tab) + QStringLiteral(": ") +
                                unnamed.join(QStringLiteral("; "))));
        }
    }

    // Runs the same lookups twice, with the built-in English texts and with a language pack, and
    // expects the row word, the number and the column word in the chosen language.
    void grid_rows_are_named_by_row_and_column_in_the_active_language() {
        struct Case {
            bool pack;
            QString line3Prompt, line3MaxLength, line8More, field2Name, field2Key, item4Next;
        };
        // The pack's entries carry the punctuation of labels and buttons, which must not reach the
        // names: "Zeile" and "Eingabe :" give "Zeile 3 Eingabe", and "&Mehr" gives "Zeile 8 Mehr".
        // Menu rows are "#4" in both languages.
        const Case cases[] = {
            {false, "Line 3 Prompt", "Line 3 Max length", "Line 8 Properties", "Field 2 Name",
             "Field 2 Key field", "#4 Next"},
            {true, "Zeile 3 Eingabe", "Zeile 3 Hoechstens", "Zeile 8 Mehr", "Feld 2 Feldname",
             "Feld 2 Schluessel", "#4 Weiter"},
        };
        for (const Case& c : cases) {
            // A new fixture for each case, with the language set before the pages are built, so
            // neither case sees the texts of the other.
            auto f = test::fresh();
            if (c.pack) {
                f->language.languageActive = true;
                for (const auto& [id, text] :
                     std::initializer_list<std::pair<int, const char*>>{{58, "Zeile"},
                                                                        {60, "Eingabe :"},
                                                                        {63, "Hoechstens"},
                                                                        {65, "&Mehr"},
                                                                        {250, "Feld"},
                                                                        {262, "Feldname"},
                                                                        {265, "Schluessel"},
                                                                        {206, "Weiter :"}})
                    f->language.table.entries[std::size_t(id)].assign(text);
            }
            std::unique_ptr<EditorPage> formPage(createFormPage(f->context, nullptr));
            QCOMPARE(nameOf(test::control<QLineEdit>(formPage.get(), FormFirstPromptEdit + 2)),
                     c.line3Prompt);
            QCOMPARE(nameOf(test::control<QLineEdit>(formPage.get(), FormFirstMaxLengthEdit + 2)),
                     c.line3MaxLength);
            QCOMPARE(nameOf(test::control<QPushButton>(formPage.get(), FormFirstMoreButton + 7)),
                     c.line8More);
            std::unique_ptr<EditorPage> lookupPage(createLookupPage(f->context, nullptr));
            QCOMPARE(nameOf(test::control<QLineEdit>(lookupPage.get(), LookupFirstNameEdit + 1)),
                     c.field2Name);
            QCOMPARE(nameOf(test::control<QRadioButton>(lookupPage.get(), LookupFirstKeyRadio + 1)),
                     c.field2Key);
            std::unique_ptr<EditorPage> menuPage(createMenuPage(f->context, nullptr));
            QCOMPARE(nameOf(test::control<QComboBox>(menuPage.get(), MenuFirstItemList + 3)),
                     c.item4Next);
        }
    }

    void a_list_is_named_by_its_label_and_tells_its_item_as_its_value() {
        auto f = test::fresh();
        std::unique_ptr<EditorPage> page(createFormPage(f->context, nullptr));
        // Name and value are told apart here: the name says which list it is and stays the same,
        // the value is the item chosen. Were the item given as the name, a listener would not
        // learn what the list is for.
        QAccessibleInterface* fontSize = QAccessible::queryAccessibleInterface(
            test::control<QComboBox>(page.get(), FormFontSizeList));
        QCOMPARE(fontSize->role(), QAccessible::ComboBox);
        QCOMPARE(fontSize->text(QAccessible::Name), QStringLiteral("Font size"));
        QCOMPARE(fontSize->text(QAccessible::Value), QStringLiteral("small"));
        QAccessibleInterface* dataType = QAccessible::queryAccessibleInterface(
            test::control<QComboBox>(page.get(), FormFirstDataTypeList + 1));
        QCOMPARE(dataType->text(QAccessible::Name), QStringLiteral("Line 2 Data type"));
        QCOMPARE(dataType->text(QAccessible::Value), QStringLiteral("nil"));
    }

    void qt_file_dialog_combo_boxes_are_named_after_their_labels() {
        QFileDialog dialog(nullptr, QStringLiteral("Open"), QDir::tempPath(),
                           QStringLiteral("Applications (*.ATF)"));
        // A native dialog of the platform would have no Qt combo boxes to look for, so Qt's own is
        // forced before the dialog is shown.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        for (const auto& [object, name] :
             {std::pair{"lookInCombo", "Look in"}, std::pair{"fileTypeCombo", "Files of type"}}) {
            // These are the object names Qt gives the boxes inside its dialog, not names of this
            // program. If a Qt release renamed them, the QVERIFY below would fail before the null
            // pointer is used.
            auto* box = dialog.findChild<QComboBox*>(QLatin1String(object));
            QVERIFY(box);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
            QCOMPARE(iface->text(QAccessible::Name), QLatin1String(name));
            QCOMPARE(iface->text(QAccessible::Value), box->currentText());
            // Keeps the comparison above from passing on two empty strings.
            QVERIFY(!box->currentText().isEmpty());
        }
    }

    void an_open_list_keeps_the_keys_that_page_the_sheet() {
        // Ordinary Qt widgets in place of the editor's sheet: a combo box on the first of two
        // tabs, so that a key that slips through to the tabs shows as a change of the current
        // index.
        QTabWidget tabs;
        auto* box = new QComboBox;
        box->addItems({QStringLiteral("form1"), QStringLiteral("form2"), QStringLiteral("form3")});
        tabs.addTab(box, QStringLiteral("Form"));
        tabs.addTab(new QWidget, QStringLiteral("Menu"));
        tabs.show();
        tabs.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tabs));
        box->setFocus();
        box->showPopup();
        // The list may take a moment to appear, so this waits for it; keys sent earlier would
        // reach a view that is not open yet.
        QTRY_VERIFY(box->view()->isVisible());
        using Press = std::pair<Qt::Key, Qt::KeyboardModifiers>;
        for (const auto& [key, modifiers] :
             {Press{Qt::Key_Tab, Qt::ControlModifier}, Press{Qt::Key_PageDown, Qt::ControlModifier},
              Press{Qt::Key_PageUp, Qt::ControlModifier},
              Press{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}}) {
            // The keys go to the open list, where a user's keys would go. After each one the list
            // must still be open, on its first row, and the tab must not have changed; nothing is
            // reset between the keys, so a slip also shows in the later rounds.
            QTest::keyClick(box->view(), key, modifiers);
            QVERIFY(box->view()->isVisible());
            QCOMPARE(box->view()->currentIndex().row(), 0);
            QCOMPARE(tabs.currentIndex(), 0);
        }
        // Return still has to work as usual: it closes the list and chooses the row the paging
        // keys left alone, row 0.
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentIndex(), 0);
    }

    void the_character_grid_tells_its_cell_and_its_field_how_to_open_it() {
        auto f = test::fresh();
        const std::uint8_t codes[] = {0x41};
        CharacterGridModel grid(5, codes);
        CharacterGridDialog dialog(grid, f->dialogs, nullptr);
        dialog.show();
        // The chart opens on code 00, although the model was given 0x41.
        QCOMPARE(dialog.chart()->accessibleDescription(), QStringLiteral("00, code 00"));
        struct Step {
            Qt::Key key;
            const char* description;
        };
        // The steps build on one another. Right adds 0x10 and Down adds 1, so four steps right
        // lead from 00 to 40, Down to 41 and Up back to 40. Codes are told in hexadecimal, after
        // the character or its name.
        const Step steps[] = {{Qt::Key_Right, "F2, code 10"}, {Qt::Key_Right, "SP, code 20"},
                              {Qt::Key_Right, "0, code 30"},  {Qt::Key_Right, "@, code 40"},
                              {Qt::Key_Down, "A, code 41"},   {Qt::Key_Up, "@, code 40"}};
        for (const Step& step : steps) {
            QTest::keyClick(dialog.chart(), step.key);
            QCOMPARE(dialog.chart()->accessibleDescription(), QLatin1String(step.description));
        }
        GridField field;
        QCOMPARE(field.accessibleDescription(),
                 QStringLiteral("Press Space to open the character grid."));
    }

    void pages_open_on_their_first_control_and_tab_goes_row_by_row() {
        auto f = test::fresh();
        // Usable lines with every control enabled, and a lookup file with every field.
        for (int line = 0; line < LinesPerForm; ++line)
            f->tmpl.forms[0].dataType[std::size_t(line)] = LineDataType::Text;
        f->tmpl.lookups[0].fieldCount = 8;
        EditorSheetDialog sheet(f->context, nullptr);
        sheet.show();
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));

        struct Expected {
            int tab;
            int first;
            std::vector<int> order; // the ids the Tab key meets, from the first control on
        };
        std::vector<int> formOrder{FormNameList,    FormFontSizeList,   FormEscList,
                                   FormNextList,    FormLookupFileList, FormRecordList,
                                   FormNoMatchList, FormResetButton};
        // The outer loop is the line and the inner one the column, which is what makes the
        // expected order go row by row. With eight lines of seven controls and the eight controls
        // above them, the page has 64 stops.
        for (int line = 0; line < LinesPerForm; ++line)
            for (const int column :
                 {FormFirstDataTypeList, FormFirstPromptEdit, FormFirstInputSourceList,
                  FormFirstMinLengthEdit, FormFirstMaxLengthEdit, FormFirstLookupList,
                  FormFirstMoreButton})
                formOrder.push_back(column + line);
        // A group of radio buttons is one stop, at its chosen button; the arrows go within.
        std::vector<int> lookupOrder{LookupList,           LookupFieldCountList,
                                     LookupDateStampList,  LookupTimeStampList,
                                     LookupDelimiterRadio, LookupDelimiterEdit};
        for (int field = 0; field < FieldsPerLookup; ++field) {
            for (const int column :
                 {LookupFirstTypeList, LookupFirstNameEdit, LookupFirstLengthEdit})
                lookupOrder.push_back(column + field);
            // The key buttons of all rows form one group, so the Tab key meets them once, in the
            // first row, whose button is the chosen one here.
            if (field == 0) lookupOrder.push_back(LookupFirstKeyRadio);
        }
        // The reset button ends the Lookup page, while on the Form page it comes before the lines.
        lookupOrder.push_back(LookupResetButton);
        const Expected pages[] = {{0, FormNameList, formOrder}, {2, LookupList, lookupOrder}};
        for (const Expected& e : pages) {
            // Changing the tab has to move the focus to the page's first control by itself; the
            // test sets no focus, and tabOrder starts from wherever it is.
            sheet.tabs()->setCurrentIndex(e.tab);
            QWidget* page = sheet.tabs()->currentWidget();
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(idOf(QApplication::focusWidget()), e.first);
            std::vector<int> order;
            for (QWidget* w : tabOrder(page))
                order.push_back(idOf(w));
            // Compares the whole list, so a control that is skipped, added or out of place fails
            // as well as one in the wrong row.
            QCOMPARE(order, e.order);
        }

        // Elsewhere the Tab key finishes a group box before it goes on to the next.
        for (const int tab : {1, 3, 4, 5}) {
            sheet.tabs()->setCurrentIndex(tab);
            QWidget* page = sheet.tabs()->currentWidget();
            QVERIFY(page->isAncestorOf(QApplication::focusWidget()));
            const QList<QWidget*> order = tabOrder(page);
            // A walk of a single control could not show anything about the order of groups.
            QVERIFY(order.size() > 1);
            // The groups the walk has already gone out of. Coming upon one of them again means
            // that the Tab key left it before it was finished: A, A, B, A fails at the last A, as
            // A was put here on the step to B.
            std::vector<const QGroupBox*> left;
            const QGroupBox* current = groupOf(order.front());
            for (QWidget* w : order) {
                const QGroupBox* group = groupOf(w);
                if (group == current) continue;
                // Controls outside any group box have a null group and may turn up between the
                // groups as often as they like.
                QVERIFY2(!group || std::find(left.begin(), left.end(), group) == left.end(),
                         qPrintable(sheet.tabs()->tabText(tab)));
                left.push_back(current);
                current = group;
            }
        }
    }
};

// Supplies main with a QApplication and runs the private slots. The class with its Q_OBJECT is
// declared in a .cpp, so the output of moc is included after it.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
