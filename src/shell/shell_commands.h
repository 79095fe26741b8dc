// The main window's commands: what New, Open, Save, Save As, Edit, Preferences, Download,
// Check Design, Save as Web Page, the recent files, About and Exit do, and the question before
// unsaved work is discarded. The window supplies what needs widgets through ShellHost.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/dialogs.h"
#include "editor/editor_sheet_model.h"
#include "shell/session.h"
#include "shell/shell_texts.h"
#include "simulator/terminal_request.h"

namespace appgen {

struct Finding;

// The command the shell runs for what the terminal asks.
[[nodiscard]] constexpr Command commandFor(TerminalRequest request) {
    switch (request) {
    case TerminalRequest::NewTemplate:
        return CmdNew;
    }
    return CmdNew;
}

class ShellHost {
  public:
    virtual ~ShellHost() = default;
    virtual void openEditorSheet() = 0;
    // The sheet opened at a finding's place; a host without places opens it as it opens.
    virtual void openEditorSheetAt(const EditorPlace& place) {
        (void)place;
        openEditorSheet();
    }
    virtual void restartSimulator() = 0;
    virtual void applyAlwaysOnTop() = 0; // topmost or not, as the preferences say
    virtual void runPreferencesDialog() = 0;
    virtual void download(bool throughCradle) = 0;
    virtual void showAbout() = 0;
    virtual void closeWindow() = 0;
};

class Shell {
  public:
    // `programVersion` is what the program calls itself on the pages it writes.
    Shell(Session& session, Dialogs& dialogs, ShellHost& host,
          std::string_view programVersion = {});

    // The start-up steps before the window is shown: the preferences, the language, the
    // default texts, the reset, then `file` when one is given (read as Open reads it), else
    // the last file when auto-preload is on. True when `file` was given and read: the caller
    // then opens the editor sheet, as Open does.
    bool start(const std::filesystem::path& programDirectory,
               const std::filesystem::path& userConfigBase,
               const std::optional<std::filesystem::path>& file = std::nullopt);

    // Opens the editor sheet (at `place` when one is given), keeping the template as it was
    // for Undo Edit when the sheet changes it.
    void editTemplate(const std::optional<EditorPlace>& place = std::nullopt);

    // Runs a menu command; unknown ids are ignored.
    void run(int command);

    // The close request: true when the window may close (nothing unsaved, or the user saved
    // or discarded it).
    [[nodiscard]] bool mayClose();

    // "Save current program?" with Yes, No and Cancel; Yes saves at once.
    Answer askSaveChanges();

  private:
    // Before unsaved work is replaced: true to go on. A Yes whose save fails or is
    // cancelled stops, so the work is never lost.
    bool mayDiscard();
    // The design check in a list: every finding, or a message that there is none. The
    // finding the user goes to opens the editor sheet at its place.
    void showDesignCheck();
    // Before a download: true to go on; errors of the check are shown in a list with the
    // question whether to download anyway, and going to one of them opens the sheet at its
    // place instead. The check never changes what is sent.
    bool mayDownload();
    // The editor sheet at the place of `finding`, the simulator restarted as after Edit.
    void goToFinding(const Finding& finding);
    // Save as Web Page: asks where, then writes the try-it page of the template as it is.
    void saveWebPage();
    // The check's message-box text `text` (CheckDesignLabels) in the active language.
    [[nodiscard]] std::string checkText(int text) const;
    // Reads `file` into a fresh record; only a file read whole replaces the template and
    // its name, so a refused file leaves both as they were.
    bool openGivenFile(const std::filesystem::path& file);
    void resetAll();
    TemplateFiles files() { return m_session.files(m_dialogs); }

    Session& m_session;
    Dialogs& m_dialogs;
    ShellHost& m_host;
    std::string m_programVersion;
};

// The caption of the "Save current program?" question: the pack's text 1, or the built-in
// title.
inline constexpr std::string_view SaveQuestionCaption = "Orvane's K4Y1 RF Application Generator";

} // namespace appgen
