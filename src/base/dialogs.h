// The seam through which the core talks to the user: message boxes and file-name questions.
// The GUI answers with Qt dialogs, appgen-cli with standard error and its flags, tests with
// a scripted fake.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_ids.h"

namespace appgen {

class StringLoader;

enum class MessageIcon { Information, Question, Exclamation };
// The first button is the default, except in YesNoDefaultNo: a question whose safe answer is
// No (going on despite errors) has No as the default, so Enter does not say Yes.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoDefaultNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// How a message with a list was answered: the button, or the row the user went to (Enter or a
// double click on it), which answers as Escape would.
struct ListAnswer {
    Answer answer;
    std::optional<std::size_t> row;
};

struct FileFilter {
    std::string description; // "Application Template Files (*.ATF)"
    std::string pattern;     // "*.ATF"
};

struct FileQuestion {
    std::vector<FileFilter> filters;
    std::string initialName;
    std::string startFolder;         // where the dialog opens when initialName is empty; empty:
                                     // the user's documents folder
    std::vector<std::string> places; // folders offered beside the list (the samples)
    std::string defaultExtension;    // without the dot; empty for none
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    virtual Answer message(std::string_view caption, std::string_view text, MessageIcon icon,
                           MessageButtons buttons) = 0;
    // The path chosen, or nothing when the user cancels. Open asks for an existing file; Save
    // confirms before an existing file is replaced.
    virtual std::optional<std::filesystem::path> askOpenFile(const FileQuestion& question) = 0;
    virtual std::optional<std::filesystem::path> askSaveFile(const FileQuestion& question) = 0;

    // A message whose lines are the rows of a list the user can go to, with an optional
    // closing `question` below it. Without a list of its own, the rows are the lines of a
    // message box, then a blank line and the question.
    virtual ListAnswer messageWithList(std::string_view caption, std::span<const std::string> rows,
                                       std::string_view question, MessageIcon icon,
                                       MessageButtons buttons);

    // A message box whose caption (slot 1) and text (slot 2) come through the string loader.
    Answer message(StringLoader& strings, StringId caption, StringId text, MessageIcon icon,
                   MessageButtons buttons);
};

} // namespace appgen
