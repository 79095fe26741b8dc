#include "shell/template_commands.h"

#include <memory>
#include <system_error>

#include "base/dialogs.h"
#include "base/file_io.h"
#include "base/shown_text.h"
#include "base/string_loader.h"
#include "base/string_table.h"
#include "shell/preferences.h"
#include "shell/shell_texts.h"
#include "template/defaults.h"

namespace appgen {

namespace {

FileFilter templateFilter() {
    // The filter texts are the built-in ones even while a language pack is active.
    return {std::string(builtinString(int(StringId::TemplateFilesFilter))),
            std::string(builtinString(int(StringId::TemplateFilesPattern)))};
}

void showError(TemplateFiles& files, std::string_view text) {
    const std::string caption(files.strings.loadString(StringId::Error, 1));
    files.dialogs.message(caption, text, MessageIcon::Exclamation, MessageButtons::Ok);
}

bool acceptPathLength(TemplateFiles& files, std::string_view path) {
    if (path.size() <= MaxPathLength) return true;
    showError(files, "The file name is too long: a path may have at most 255 characters.");
    return false;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || (std::filesystem::equivalent(a, b, ec) && !ec);
}

// Whether Save may write `path`: yes, unless it is the file read or saved here and another
// program has changed it since; then the user decides.
bool mayOverwrite(TemplateFiles& files, const std::string& path) {
    const FileOnDisk* known = files.onDisk;
    if (!known || !known->stamp.exists || !sameFile(known->path, path)) return true;
    const FileStamp now = fileStamp(path, TemplateFileSize);
    // A file removed meanwhile holds nothing to lose; one written again with the same bytes
    // loses nothing either.
    if (!now.exists || now.sameContent(known->stamp)) return true;
    const LanguageState& language = files.strings.language();
    const std::string values[] = {path};
    return files.dialogs.message(
               labelText(ChangedFileLabels, ChangedFileCaptionText, language),
               fillPlaceholders(labelText(ChangedFileLabels, ChangedFileText, language), values),
               MessageIcon::Question, MessageButtons::YesNoDefaultNo) == Answer::Yes;
}

} // namespace

bool readTemplateFile(TemplateFiles& files, const std::string& path) {
    std::string bytes;
    std::string reason;
    FileStamp stamp;
    // A file that cannot be opened, or is no regular file, fails silently.
    if (!readRegularFile(path, TemplateFileSize, bytes, reason, stamp)) return false;
    // A file fills only the blocks it holds: the rest of a fresh template keeps the defaults.
    auto fresh = std::make_unique<ApplicationTemplate>();
    resetNewTemplate(*fresh, files.defaults);
    if (!readTemplateBytes(*fresh, bytes, files.dialogs, files.strings)) return false;
    files.tmpl = *fresh;
    files.currentFile = path;
    if (files.onDisk) *files.onDisk = {path, stamp};
    // Older versions are short by design; a short file of the current format lost its end,
    // and what it lacks now has the defaults: the user is told, once the file is read.
    if (bytes.size() < TemplateFileSize && readsAsCurrentFormat(bytes)) {
        const LanguageState& language = files.strings.language();
        const std::string values[] = {shownText(path), std::to_string(bytes.size()),
                                      std::to_string(TemplateFileSize)};
        files.dialogs.message(
            labelText(ShortFileLabels, ShortFileCaptionText, language),
            fillPlaceholders(labelText(ShortFileLabels, ShortFileText, language), values),
            MessageIcon::Exclamation, MessageButtons::Ok);
    }
    return true;
}

bool writeTemplateFile(TemplateFiles& files, const std::filesystem::path& path) {
    // A saved file becomes a recent file; a name the preferences file cannot keep is refused
    // before anything is written, rather than scrambling the preferences.
    if (files.preferences && !storablePath(path.string())) {
        showError(files, "Cannot save under a name that holds a line break: the list of recent "
                         "files cannot keep it. Choose a name without one.");
        return false;
    }
    normaliseTemplate(files.tmpl);
    const TemplateFileBytes bytes = templateFileBytes(files.tmpl);
    SaveFailure failure;
    if (!writeFileAtomically(path, bytes, failure, files.configDirectory)) {
        showError(files, "Cannot save " + shownText(path.string()) + ": " + failure.reason + ". " +
                             describeSaveState(failure));
        return false;
    }
    if (files.preferences)
        addRecentFile(*files.preferences, files.currentFile, files.configDirectory);
    return true;
}

namespace {

[[nodiscard]] std::filesystem::path folderOf(const std::string& file) {
    if (file.empty()) return {};
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec) ? folder
                                                                        : std::filesystem::path();
}

[[nodiscard]] std::string recentFile(const TemplateFiles& files) {
    if (!files.preferences || files.preferences->lastFile.view() == UnknownFile) return {};
    return std::string(files.preferences->lastFile.view());
}

// The dialog's places, and the folder of the file chosen remembered for the next dialog.
void prepareQuestion(const TemplateFiles& files, FileQuestion& question) {
    question.startFolder = fileDialogFolder(files);
    if (!files.samplesDirectory.empty()) question.places = {files.samplesDirectory.string()};
}

void rememberFolder(TemplateFiles& files, const std::filesystem::path& chosen) {
    if (files.lastFolder) *files.lastFolder = chosen.parent_path();
}

} // namespace

std::string fileDialogFolder(const TemplateFiles& files) {
    std::filesystem::path folder = folderOf(files.currentFile);
    if (folder.empty() && files.lastFolder) folder = folderOf((*files.lastFolder / "x").string());
    if (folder.empty()) folder = folderOf(recentFile(files));
    return folder.string();
}

bool openTemplate(TemplateFiles& files) {
    FileQuestion question;
    question.filters = {templateFilter(),
                        {std::string(builtinString(int(StringId::AllFilesFilter))),
                         std::string(builtinString(int(StringId::AllFilesPattern)))}};
    prepareQuestion(files, question);
    // The file a start-up would preload is offered where the dialog starts anyway.
    const std::string recent = recentFile(files);
    if (files.preferences && files.preferences->autoPreload && !recent.empty() &&
        (question.startFolder.empty() || folderOf(recent).string() == question.startFolder))
        question.initialName = recent;
    const auto chosen = files.dialogs.askOpenFile(question);
    if (!chosen) return false;
    rememberFolder(files, *chosen);
    const std::string path = chosen->string();
    if (!acceptPathLength(files, path)) return false;
    return readTemplateFile(files, path);
}

bool saveTemplate(TemplateFiles& files) {
    if (files.currentFile.empty()) return saveTemplateAs(files);
    const std::string path = files.currentFile;
    if (!mayOverwrite(files, path) || !writeTemplateFile(files, path)) return false;
    if (files.onDisk) *files.onDisk = {path, fileStamp(path, TemplateFileSize)};
    return true;
}

bool saveTemplateAs(TemplateFiles& files) {
    FileQuestion question;
    question.filters = {templateFilter()};
    question.defaultExtension = "ATF";
    prepareQuestion(files, question);
    const auto chosen = files.dialogs.askSaveFile(question);
    if (!chosen) return false;
    rememberFolder(files, *chosen);
    const std::string path = withTemplateExtension(chosen->string());
    if (!acceptPathLength(files, path)) return false;
    // A failed save leaves the template with the file it belonged to before.
    const std::string previous = files.currentFile;
    files.currentFile = path;
    if (saveTemplate(files)) return true;
    files.currentFile = previous;
    return false;
}

} // namespace appgen
