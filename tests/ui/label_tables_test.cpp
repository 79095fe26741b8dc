// Every window's texts come from `appgen-cli strings`: with a language pack that sets each
// text `strings` lists to "~ID~", every control with an id shows the text of the row that the
// registry (shell/label_tables.h) holds for it in that window's tables. A table left out of the
// registry, or a control that no table names, fails here.
#include <functional>
#include <map>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "download/posix/pseudo_terminal.h"
#include "download/ui/download_window.h"
#include "editor/character_grid_model.h"
#include "editor/form_page_model.h"
#include "editor/line_properties_model.h"
#include "editor/lookup_page_model.h"
#include "editor/settings_page_model.h"
#include "editor/startup_page_model.h"
#include "editor/ui/character_grid_dialog.h"
#include "editor/ui/editor_sheet_dialog.h"
#include "editor/ui/line_properties_dialog.h"
#include "editor/ui/parameter_dialog.h"
#include "editor_fixture.h"
#include "shell/label_ids.h"
#include "shell/label_tables.h"
#include "shell/shell_texts.h"
#include "shell/ui/main_window.h"
#include "shell/ui/preferences_dialog.h"
#include "simulator/ui/scan_dialog.h"

using namespace appgen;

namespace {

// The closing tilde keeps ids apart when a text is searched for its marker: "~20~" does not occur
// in "~2001~", while a bare "20" would.
QString marker(int packId) {
    return QStringLiteral("~%1~").arg(packId);
}

// The pack that sets every text of `strings` to its marker.
LanguageState markerLanguage() {
    LanguageState language;
    language.languageActive = true;
    // The pack id is itself the index into the entries, so a control that shows "~ID~" reveals
    // which entry its text was taken from.
    for (const TranslatableText& t : everyTranslatableText())
        language.table.entries[std::size_t(t.id)].assign(marker(t.id).toStdString());
    return language;
}

// The pack ids of the window's control in the registered tables: one, or one per mode for a
// control with two texts.
std::vector<int> packIdsOf(std::string_view window, int control) {
    // The search goes on after a match, because several tables may carry the same window name and
    // a control may have a row in more than one of them. The result is empty when no row names the
    // control.
    std::vector<int> ids;
    for (const LabelTable& table : allLabelTables())
        if (table.window == window)
            for (const PackLabel& row : table.labels)
                if (row.control == control) ids.push_back(row.packId);
    return ids;
}

// Checks that `shown` is a text `strings` gives the window's control; a fault otherwise.
void expectText(QStringList& faults, std::string_view window, int control, const QString& shown,
                const QString& what) {
    // Both ends of the range count. This test comes first, so a control listed here passes
    // whatever it shows and needs no row.
    for (const UntranslatedControls& u : untranslatedControls())
        if (u.window == window && control >= u.first && control <= u.last) return;
    const std::vector<int> ids = packIdsOf(window, control);
    const QString where = QString::fromUtf8(window.data(), qsizetype(window.size())) +
                          QStringLiteral(": ") + what + QStringLiteral(" %1").arg(control);
    if (ids.empty()) {
        // The arg() call binds to the literal alone, before the +, so a percent sign inside
        // `where` is never taken for a placeholder.
        faults << where +
                      QStringLiteral(" (\"%1\") has no row in the registered tables").arg(shown);
        return;
    }
    // The marker only has to occur in the text, so a text that adds something around it still
    // passes. For a control with two rows either marker will do; which mode the window is in is
    // not checked.
    for (const int id : ids)
        if (shown.contains(marker(id))) return;
    QStringList wanted;
    for (const int id : ids)
        wanted << QString::number(id);
    // Both values go into one arg() call, which fills the places in a single pass: a "%2" inside
    // the shown text stays as it is. Chained calls would replace it.
    faults << where + QStringLiteral(" shows \"%1\", not the text of pack id %2 in strings")
                          .arg(shown, wanted.join(QStringLiteral(" or ")));
}

// A control's id at or above the one the registry names as the next free one in its hundred
// would be handed out again: the tables or untranslatedControls() must know it.
void expectKnownId(QStringList& faults, std::string_view window, int control,
                   const QWidget* widget) {
    // Worked out on the first call and kept for the rest of the run, since this function is called
    // once for every control with an id.
    static const std::vector<WindowFreeIds> free =
        nextFreeControlIds(allLabelTables(), untranslatedControls());
    // Integer division finds the hundred: 1234 / 100 * 100 is 1200. If the registry names 1230 as
    // the next free id there, 1234 is a fault and 1229 is not. An id whose hundred has no entry
    // for this window raises nothing here.
    for (const WindowFreeIds& w : free)
        for (const FreeControlId& f : w.free)
            if (w.window == window && control / 100 * 100 == f.hundred && control >= f.next)
                faults << QString::fromUtf8(window.data(), qsizetype(window.size())) +
                              QStringLiteral(": %1 %2 is no id the registry knows, which names "
                                             "%3 as free")
                                  .arg(QString::fromLatin1(widget->metaObject()->className()))
                                  .arg(control)
                                  .arg(f.next);
}

// Each control of `window` marked with an id that shows a text (labels, buttons, group boxes),
// and, when the window's tables give it one, its caption.
QStringList faultsOf(QWidget* window, std::string_view name, bool captionOnly = false) {
    QStringList faults;
    // With captionOnly the caption is checked even when no row exists for it, so a missing row is
    // reported. Otherwise a window without a caption row is simply not asked for one.
    if (!packIdsOf(name, CaptionControl).empty() || captionOnly)
        expectText(faults, name, CaptionControl, window->windowTitle(), QStringLiteral("caption"));
    if (captionOnly) return faults;
    // findChildren searches the whole tree below the window, so controls nested in group boxes or
    // panels are reached too.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // A widget that was never given the property returns an invalid QVariant. That skips plain
        // containers and the helper widgets Qt creates inside its own controls.
        const QVariant id = child->property("appgenControlId");
        if (!id.isValid()) continue;
        // Runs before the kind of widget is looked at, so input controls have their ids checked as
        // well, although their texts are passed over below.
        expectKnownId(faults, name, id.toInt(), child);
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(child))
            text = label->text();
        else if (auto* group = qobject_cast<QGroupBox*>(child))
            text = group->title();
        else
            continue; // an input control: its text is the user's
        // An empty text is passed on like any other. It contains no marker, so a blank label with
        // an id is a fault unless untranslatedControls() covers it.
        expectText(faults, name, id.toInt(), text,
                   QString::fromLatin1(child->metaObject()->className()));
    }
    return faults;
}

// A macro because QVERIFY2 fails by returning from the function it stands in: inside a helper it
// would leave only the helper, and the test would carry on. The argument is evaluated once, and
// the name f_ differs from the callers' `faults`, which would otherwise be initialised from
// itself.
#define EXPECT_NO_FAULTS(faults)                                                                   \
    do {                                                                                           \
        const QStringList f_ = (faults);                                                           \
        QVERIFY2(f_.isEmpty(), qPrintable(f_.join(QStringLiteral("\n"))));                         \
    } while (false)

} // namespace

// Each slot builds its own windows with the marker language, gathers faults in a list and asserts
// on the list, so one failure message names every control at fault in the windows checked so far.
class LabelTablesTest : public QObject {
    Q_OBJECT

  private slots:
    // A pack id of appgen's own texts (2000 and up) means one text: two tables that gave one
    // id different texts would show one of them in the other's place.
    void each_own_pack_id_has_one_text() {
        std::map<int, std::pair<std::string_view, std::string_view>> seen; // id: table, text
        QStringList clashes;
        for (const LabelTable& table : allLabelTables())
            for (const PackLabel& label : table.labels) {
                // Ids below FirstOwnTextId are left out, so tables may give those different
                // built-in texts.
                if (label.packId < FirstOwnTextId) continue;
                // try_emplace keeps the first text met for an id, and each later row is compared
                // with that one. With "Yes", "No", "No" under one id, both later rows are reported
                // against "Yes".
                const auto [it, first] = seen.try_emplace(label.packId, table.name, label.builtin);
                if (!first && it->second.second != label.builtin)
                    clashes << QString::number(label.packId) + QStringLiteral(": \"") +
                                   QString::fromLatin1(it->second.second) + QStringLiteral("\" (") +
                                   QString::fromLatin1(it->second.first) +
                                   QStringLiteral(") and \"") + QString::fromLatin1(label.builtin) +
                                   QStringLiteral("\" (") + QString::fromLatin1(table.name) +
                                   QStringLiteral(")");
            }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("\n"))));
    }

    void every_editor_window_shows_the_texts_of_strings() {
        auto f = test::fresh();
        // Set before any window is created, so that the texts a constructor puts on its controls
        // are already markers.
        f->language = markerLanguage();
        struct Page {
            const char* window;
            EditorPage* (*create)(EditorContext&, QWidget*);
        };
        // The first column must be the window name used in the registered tables, since the rows
        // are looked up by it. A misspelt name finds no rows, and the page's labelled controls are
        // reported.
        const Page pages[] = {
            {"FormPage", createFormPage},         {"MenuPage", createMenuPage},
            {"LookupPage", createLookupPage},     {"BarcodePage", createBarcodePage},
            {"SettingsPage", createSettingsPage}, {"StartupPage", createStartupPage},
        };
        for (const Page& p : pages) {
            // Created without a parent, so the unique_ptr is the sole owner and each page is gone
            // before the next is made.
            std::unique_ptr<EditorPage> page(p.create(f->context, nullptr));
            EXPECT_NO_FAULTS(faultsOf(page.get(), p.window));
        }
        EditorSheetDialog sheet(f->context, nullptr);
        // Caption only: the sheet holds the pages in its tabs, and a full walk would look up their
        // controls under the sheet's name instead of their own.
        EXPECT_NO_FAULTS(faultsOf(&sheet, "EditorSheetDialog", true));

        const std::uint8_t codes[] = {65, 66};
        CharacterGridModel grid(4, codes);
        CharacterGridDialog gridDialog(grid, f->dialogs, nullptr);
        EXPECT_NO_FAULTS(faultsOf(&gridDialog, "CharacterGridDialog"));

        // A copy, so nothing done through the dialog's model can reach the fixture's template.
        FormRecord form = f->tmpl.forms[0];
        LinePropertiesDialog line(LinePropertiesModel(form, 0, 0), f->language, nullptr);
        EXPECT_NO_FAULTS(faultsOf(&line, "LinePropertiesDialog"));
        // All parameter dialogs share one window name in the tables. The cast relies on the enum
        // running from 0 to ParameterDialogCount - 1 without gaps.
        for (std::size_t d = 0; d < ParameterDialogCount; ++d) {
            ParameterDialogWindow dialog(static_cast<ParameterDialog>(d), f->context, nullptr);
            EXPECT_NO_FAULTS(faultsOf(&dialog, "ParameterDialogWindow"));
        }
    }

    void the_scan_input_shows_the_texts_of_strings() {
        const LanguageState language = markerLanguage();
        ScanDialogModel scans;
        ScanDialog dialog(scans, language, scanTargetText(std::nullopt, language), nullptr);
        EXPECT_NO_FAULTS(faultsOf(&dialog, "ScanDialog"));
    }

    void the_main_window_its_menu_preferences_and_about_box_show_the_texts_of_strings() {
        // The directory and the dialogs are declared before the main window and so destroyed after
        // it; the window is given a pointer to the one and paths inside the other.
        QTemporaryDir dir;
        test::FakeDialogs dialogs;
        MainWindow main(dir.path().toStdString(), (dir.path() + "/user").toStdString(), &dialogs);
        // The window already exists at this point, so the checks below cover what is built or
        // asked afterwards: menu items, messages, preferences and the about box.
        main.session().language = markerLanguage();

        QStringList faults;
        // An item with command 0 has no id to look a row up by, so it is skipped. For the others
        // the command number serves as the control id.
        for (const MenuItem& item :
             popupMenuItems(main.session().preferences, main.session().language))
            if (item.command != 0)
                expectText(faults, "MainWindow popup menu", item.command,
                           QString::fromStdString(item.text), QStringLiteral("menu item"));
        dialogs.messages.clear();
        main.session().modified = true;
        main.shell().run(CmdNew); // asks whether to save; Cancel keeps the work
        QVERIFY(!dialogs.messages.empty());
        expectText(faults, "MainWindow", CaptionControl,
                   QString::fromStdString(dialogs.messages.front()),
                   QStringLiteral("question caption"));
        // Emptied again so that front() is the message of the design check and not the question
        // that CmdNew left behind.
        dialogs.messages.clear();
        main.shell().run(CmdCheck);
        QVERIFY(!dialogs.messages.empty());
        expectText(faults, "MainWindow design check", CheckCaptionText,
                   QString::fromStdString(dialogs.messages.front()),
                   QStringLiteral("design check message"));
        // Asserted here because `faults` is assigned anew for the preferences, which would drop
        // what the menu and the two messages gathered.
        EXPECT_NO_FAULTS(faults);

        PreferencesDialog preferences(main.session(), nullptr);
        faults = faultsOf(&preferences, "PreferencesDialog");
        const QTreeWidgetItem* headings =
            preferences.findChild<QTreeWidget*>(QStringLiteral("ports"))->headerItem();
        // Columns count from 0 but the rows for the headings from 1: column 0 is looked up as
        // control 1.
        for (int column = 0; column < headings->columnCount(); ++column)
            expectText(faults, "PreferencesDialog port list", column + 1, headings->text(column),
                       QStringLiteral("port list heading"));
        EXPECT_NO_FAULTS(faults);

        // The box is examined while it is open, so the second function stores its result in the
        // outer `faults` for the assertion after the box has closed.
        test::withModal([&] { main.showAbout(); },
                        [&](QDialog* box) { faults = faultsOf(box, "About box"); });
        EXPECT_NO_FAULTS(faults);
    }

    void the_download_window_shows_the_texts_of_strings() {
        std::string error;
        // With no answer from the other end, the download stays in its waiting phase long enough
        // for that phase's text to be read.
        const auto silent = PseudoTerminal::create(error); // a terminal that never answers
        QVERIFY2(silent, error.c_str());
        ApplicationTemplate tmpl;
        const LanguageState language = markerLanguage();
        LinkState state;
        test::FakeDialogs dialogs;
        QStringList faults;
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        // runDownload does not return until the download is over, so the window has to be examined
        // from a timer that fires meanwhile. The lambda captures locals by reference; they are
        // declared before `poll`, so they outlive the connection.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* phase = w->findChild<QLabel*>(QStringLiteral("phase"));
                // Skips other top-level widgets and a progress window that has no phase text yet;
                // the next tick, 5 ms later, tries again.
                if (!w->isVisible() || !phase || phase->text().isEmpty()) continue;
                poll.stop();
                seen = true;
                faults = faultsOf(w, "ProgressWindow");
                // The phase label's text changes with the step, so it has a table of its own in
                // which the step's enum value takes the place of the control id.
                expectText(faults, "ProgressWindow phases",
                           int(DownloadPhase::Step::WaitingForTerminal), phase->text(),
                           QStringLiteral("phase"));
                // Pressed only after all texts are read, so that the download ends without an
                // answer from the terminal. The return that follows matters: the click may destroy
                // widgets the list still points to.
                QTest::mouseClick(w->findChild<QPushButton*>(), Qt::LeftButton);
                return;
            }
        });
        poll.start();
        (void)runDownload(tmpl, language, {silent->slavePath(), false, 0, "COM1"}, state, dialogs,
                          nullptr);
        // Without this, a window that was never found would pass, as its fault list would be
        // empty.
        QVERIFY(seen);
        EXPECT_NO_FAULTS(faults);
    }
};

// Supplies main() with the QApplication that widgets need, and runs the slots in the order they
// are declared.
QTEST_MAIN(LabelTablesTest)
#include "label_tables_test.moc"
