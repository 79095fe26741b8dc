/*
 * Carries out the shell's commands on the session: it loads and saves the template, guards unsaved
 * work, checks the design and writes the web page. Questions and messages go through the dialogs,
 * while the editor sheet, the simulator and the download belong to the host. The session's
 * `modified` flag ties the steps together: a successful save clears it, and opening or starting
 * another template asks first when it is set. start comes before the commands, because it fills in
 * the directories and preferences they use.
 */
#include "shell/shell_commands.h"

#include <cstring>
#include <string>

#include "base/file_io.h"
#include "base/language_pack.h"
#include "shell/design_check.h"
#include "shell/finding_place.h"
#include "shell/shell_texts.h"
#include "shell/web_page.h"
#include "template/template_file.h"

namespace appgen {

Shell::Shell(Session& session, Dialogs& dialogs, ShellHost& host, std::string_view programVersion)
    : m_session(session), m_dialogs(dialogs), m_host(host), m_programVersion(programVersion) {}

// True only when `file` was given and read; a preloaded last file still gives false. The
// directories must be set before the preferences are read, and the preferences before
// startSession, which picks the language by the name stored in them.
bool Shell::start(const std::filesystem::path& programDirectory,
                  const std::filesystem::path& userConfigBase,
                  const std::optional<std::filesystem::path>& file) {
    m_session.programDirectory = programDirectory;
    m_session.configDirectory = configurationDirectory(programDirectory, userConfigBase);
    readPreferences(m_session.preferences, m_session.configDirectory);
    startSession(m_session);
    if (file) return openGivenFile(*file);
    if (m_session.preferences.autoPreload) {
        auto f = files();
        // A failure is only reported by the reader and leaves the default template unnamed.
        readTemplateFile(f, std::string(m_session.preferences.lastFile.view()));
    }
    return false;
}

// Makes the name absolute, so that it does not depend on the working directory later; when that
// fails, the path is used as given. A name longer than MaxPathLength is refused before anything is
// read, and without a message from here.
bool Shell::openGivenFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(file, ec);
    const std::string name = (ec ? file : absolute).lexically_normal().string();
    if (name.size() > MaxPathLength) return false;
    auto f = files();
    return readTemplateFile(f, name); // only a file read whole replaces the template
}

// Saves on Yes, but returns Yes even when the save fails or is cancelled. Only the `modified` flag
// tells the two apart, so a caller has to look at it as well.
Answer Shell::askSaveChanges() {
    const std::string caption(packTextOr(m_session.language, 1, SaveQuestionCaption));
    const std::string name = std::filesystem::path(m_session.currentFile).filename().string();
    const std::string values[] = {name};
    // A template without a file has no name to put into the question, so it gets a text that needs
    // none.
    const std::string text =
        name.empty()
            ? std::string(m_session.strings.loadString(StringId::SaveCurrentProgram, 2))
            : fillPlaceholders(labelText(SaveChangesLabels, SaveChangesText, m_session.language),
                               values);
    const Answer answer =
        m_dialogs.message(caption, text, MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == Answer::Yes) {
        auto f = files();
        if (saveTemplate(f)) m_session.modified = false;
    }
    return answer;
}

// Yes counts only when the save cleared the flag; after a failed save, as after Cancel, the work
// is kept and the calling command stops.
bool Shell::mayDiscard() {
    if (!m_session.modified) return true;
    switch (askSaveChanges()) {
    case Answer::No:
        return true;
    case Answer::Yes:
        return !m_session.modified;
    default:
        return false;
    }
}

bool Shell::mayClose() {
    return mayDiscard();
}

namespace {

// The findings shown, the errors only or all, and their lines.
struct ShownFindings {
    std::vector<Finding> findings;
    std::vector<std::string> rows;
};

// Both vectors grow together, so a row chosen in the list is also the index of its finding. With
// errorsOnly, an error, a lesser finding and another error give rows 0 and 1, and row 1 leads to
// the third finding, which an index into the unfiltered list would miss.
ShownFindings shownFindings(const std::vector<Finding>& findings, bool errorsOnly) {
    ShownFindings shown;
    for (const Finding& f : findings) {
        if (errorsOnly && f.severity != Severity::Error) continue;
        shown.findings.push_back(f);
        shown.rows.push_back(formatFinding(f));
    }
    return shown;
}

} // namespace

std::string Shell::checkText(int text) const {
    return std::string(labelText(CheckDesignLabels, text, m_session.language));
}

void Shell::showDesignCheck() {
    const auto findings = checkDesign(m_session.tmpl);
    if (findings.empty()) {
        m_dialogs.message(checkText(CheckCaptionText), checkText(NoFindingsText),
                          MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    const ShownFindings shown = shownFindings(findings, false);
    const ListAnswer answer = m_dialogs.messageWithList(
        checkText(CheckCaptionText), shown.rows, {},
        hasErrors(findings) ? MessageIcon::Exclamation : MessageIcon::Information,
        MessageButtons::Ok);
    if (answer.row && *answer.row < shown.findings.size()) goToFinding(shown.findings[*answer.row]);
}

void Shell::goToFinding(const Finding& finding) {
    editTemplate(findingPlace(finding));
    m_host.restartSimulator();
}

void Shell::saveWebPage() {
    const auto text = [&](int id) {
        return std::string(labelText(WebPageLabels, id, m_session.language));
    };
    // The page is offered beside the template under the same stem: `work/shop.ATF` suggests
    // `work/shop.html`, and an unnamed template suggests `untitled.html`.
    const std::filesystem::path file = m_session.currentFile.empty()
                                           ? std::filesystem::path("untitled.ATF")
                                           : std::filesystem::path(m_session.currentFile);
    FileQuestion question;
    question.filters = {{text(WebPageFilterText), "*.html"}};
    question.defaultExtension = "html";
    question.initialName = (file.parent_path() / (file.stem().string() + ".html")).string();
    const auto chosen = m_dialogs.askSaveFile(question);
    if (!chosen) return;
    const WebPageFacts facts{file.filename().string(), todayText(), m_programVersion};
    std::string page, why;
    // The page is built whole in memory before the chosen file is touched, so a missing part
    // leaves an existing page as it was.
    if (!buildWebPage(m_session.tmpl, m_session.defaults, m_session.strings, facts,
                      webRuntimeDirectory(m_session.programDirectory), page, why)) {
        m_dialogs.message(text(WebPageCaptionText), text(WebPageMissingText) + "\n" + why,
                          MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    SaveFailure failure;
    if (writeFileAtomically(*chosen, page, failure, m_session.configDirectory)) return;
    why = failure.reason;
    // When the failed write may have changed something on disk, the message also tells what state
    // the file was left in.
    if (failure.state != SaveState::Unchanged) why += ". " + describeSaveState(failure);
    m_dialogs.message(text(WebPageCaptionText), text(WebPageNotWrittenText) + "\n" + why,
                      MessageIcon::Exclamation, MessageButtons::Ok);
}

// Findings below an error do not hold up a download. With errors, the user must answer Yes.
bool Shell::mayDownload() {
    const auto findings = checkDesign(m_session.tmpl);
    if (!hasErrors(findings)) return true;
    const ShownFindings shown = shownFindings(findings, true);
    const ListAnswer answer = m_dialogs.messageWithList(
        checkText(CheckCaptionText), shown.rows, checkText(DownloadAnywayText),
        MessageIcon::Question, MessageButtons::YesNoDefaultNo);
    // A chosen row outranks the button: it opens the editor at that finding and gives up this
    // download, so the user starts it again after the correction.
    if (answer.row && *answer.row < shown.findings.size()) {
        goToFinding(shown.findings[*answer.row]);
        return false;
    }
    return answer.answer == Answer::Yes;
}

void Shell::resetAll() {
    resetNewTemplate(m_session.tmpl, m_session.defaults);
}

// Keeps a copy of the template for Undo Edit and drops it when the sheet changed nothing. The
// host's call must return only once the sheet is closed, because the comparison follows directly.
void Shell::editTemplate(const std::optional<EditorPlace>& place) {
    m_session.beforeEdit = m_session.tmpl;
    if (place)
        m_host.openEditorSheetAt(*place);
    else
        m_host.openEditorSheet();
    // Comparing bytes covers new fields without further work, but only while the template holds
    // its data within itself; changes behind a pointer would go unnoticed.
    if (std::memcmp(&*m_session.beforeEdit, &m_session.tmpl, sizeof m_session.tmpl) == 0)
        m_session.beforeEdit.reset();
}

// Commands that replace the template ask mayDiscard before they touch anything, and restart the
// simulator last, so that it runs the final template. A number that matches no command is ignored.
void Shell::run(int command) {
    auto f = files();
    switch (command) {
    case CmdNew:
        if (!mayDiscard()) return;
        m_session.currentFile.clear();
        m_session.currentFileOnDisk = {};
        m_session.modified = false;
        resetAll();
        editTemplate();
        m_host.restartSimulator();
        return;
    case CmdOpen:
        if (!mayDiscard()) return;
        // Reading the file again brings in what other instances have written since, and this may
        // change the always-on-top switch, which is why it is applied again.
        readPreferences(m_session.preferences, m_session.configDirectory);
        m_host.applyAlwaysOnTop();
        if (!openTemplate(f)) return; // cancelled or not read: the work stays as it was
        m_session.modified = false;
        editTemplate();
        m_host.restartSimulator();
        return;
    case CmdSave:
        if (saveTemplate(f)) m_session.modified = false;
        return;
    case CmdSaveAs:
        if (saveTemplateAs(f)) m_session.modified = false;
        return;
    case CmdEdit:
        editTemplate();
        m_host.restartSimulator();
        return;
    case CmdUndoEdit:
        if (!m_session.beforeEdit) return;
        m_session.tmpl = *m_session.beforeEdit;
        m_session.beforeEdit.reset();
        // The restored template may differ from the file, even if the edit had been saved, so it
        // counts as unsaved. The copy is used up, and a second undo does nothing.
        m_session.modified = true;
        m_host.restartSimulator();
        return;
    case CmdPreferences:
        m_host.runPreferencesDialog();
        m_host.applyAlwaysOnTop();
        return;
    case CmdCheck:
        showDesignCheck();
        return;
    case CmdSaveWebPage:
        saveWebPage();
        return;
    case CmdDownload:
        if (!mayDownload()) return;
        // Every value starts a download: reading the preferences keeps only 0 and 1.
        m_host.download(m_session.preferences.downloadVia != DownloadVia::IrDa);
        return;
    case CmdAbout:
        m_host.showAbout();
        return;
    case CmdExit:
        m_host.closeWindow();
        return;
    default:
        break;
    }
    if (command >= CmdRecentFirst && command <= CmdRecentLast) {
        const int k = command - CmdRecentFirst;
        // Entry 0 is the most recent. With two entries, k = 2 stops here before the user is asked
        // about saving.
        if (k >= m_session.preferences.recentCount || !mayDiscard()) return;
        // The path is copied out because `f` points to the same preferences that hold the list.
        const std::string path(
            m_session.preferences.recentFiles[static_cast<std::size_t>(k)].view());
        // On failure `modified` keeps its value and the simulator is not restarted. Unlike Open,
        // success does not bring up the editor.
        if (!readTemplateFile(f, path)) return;
        m_session.modified = false;
        m_host.restartSimulator();
    }
}

} // namespace appgen
