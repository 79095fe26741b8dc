// The file commands of the application: Open, Save and Save As on the one template, with
// their dialogs and the recent files that every save updates.
#pragma once

#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "template/application_template.h"
#include "template/defaults.h"
#include "template/template_file.h"

namespace appgen {

class Dialogs;
class StringLoader;
struct Preferences;

// A template file as this program last read or wrote it, by which Save notices that another
// program wrote it since.
struct FileOnDisk {
    std::string path; // empty: none
    FileStamp stamp;
};

// What the file commands work on: the one template, the name of its file, the preferences
// that learn of every saved file, the user, and the default texts a fresh template takes.
struct TemplateFiles {
    ApplicationTemplate& tmpl;
    std::string& currentFile;
    Preferences* preferences;              // null: saving records no recent file
    std::filesystem::path configDirectory; // where the preferences file lives
    Dialogs& dialogs;
    StringLoader& strings;
    const DefaultMessageTables& defaults;
    std::filesystem::path samplesDirectory; // offered as a place in Open's dialog; or empty
    FileOnDisk* onDisk = nullptr; // the current file as read or saved here; null: never looked at
    std::filesystem::path* lastFolder = nullptr; // of the last file chosen in a file dialog
};

// Reads the file at `path` into a freshly reset template. Only a file that was read replaces
// the template and becomes `currentFile`; otherwise both stay as they were. False (without a
// message) when the file cannot be opened, and false after the reader's message when it is
// refused.
// A file read is recorded in `onDisk`.
bool readTemplateFile(TemplateFiles& files, const std::string& path);

// Normalises the template and writes it to `path` without ever losing the previous file; a
// failure is shown in an "Error" box and returns false. Success records the file as the most
// recent one.
bool writeTemplateFile(TemplateFiles& files, const std::filesystem::path& path);

// Where Open and Save As start: the current file's folder, else the folder of the last file
// chosen in their dialogs, else that of the most recent file; empty (the user's documents)
// when none of them is a folder. The samples folder only when the user went there.
[[nodiscard]] std::string fileDialogFolder(const TemplateFiles& files);

// The Open, Save and Save As commands; each returns false when the user cancelled or the file
// was refused or could not be written, and then leaves the template and its file name alone.
// Save (and Save As onto the current file) first compares the file with `onDisk`: when another
// program has changed it since, the user is asked whether to overwrite it (No by default); a
// file removed meanwhile is written without a question. A saved file is recorded in `onDisk`.
bool openTemplate(TemplateFiles& files);
bool saveTemplate(TemplateFiles& files);
bool saveTemplateAs(TemplateFiles& files);

} // namespace appgen
