// A scripted Dialogs: records every message box as "CAPTION: TEXT", answers from a queue, goes
// to the rows of lists it is given and answers file-name questions with the paths it is given.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/dialogs.h"

namespace appgen::test {

class FakeDialogs : public Dialogs {
  public:
    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon,
                   MessageButtons buttons) override {
        messages.push_back(std::string(caption) + ": " + std::string(text));
        asked.push_back(buttons);
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }
    // Recorded as the message box it stands for; goes to the next row of `listRows`, if any.
    ListAnswer messageWithList(std::string_view caption, std::span<const std::string> rows,
                               std::string_view question, MessageIcon icon,
                               MessageButtons buttons) override {
        if (listRows.empty())
            return Dialogs::messageWithList(caption, rows, question, icon, buttons);
        const std::size_t row = listRows.front();
        listRows.pop_front();
        const Answer escape = buttons == MessageButtons::Ok ? Answer::Ok : Answer::No;
        answers.push_front(escape); // the message box stands for the list
        return {Dialogs::messageWithList(caption, rows, question, icon, buttons).answer, row};
    }
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion& q) override {
        questions.push_back(q);
        return next(openPaths);
    }
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion& q) override {
        questions.push_back(q);
        return next(savePaths);
    }

    std::vector<std::string> messages;
    std::vector<MessageButtons> asked; // the buttons of each message, in order
    std::deque<Answer> answers;
    std::deque<std::size_t> listRows; // the rows that lists of messages go to, in order
    std::deque<std::optional<std::filesystem::path>> openPaths, savePaths;
    std::vector<FileQuestion> questions;

  private:
    static std::optional<std::filesystem::path>
    next(std::deque<std::optional<std::filesystem::path>>& queue) {
        if (queue.empty()) return std::nullopt;
        auto p = queue.front();
        queue.pop_front();
        return p;
    }
};

} // namespace appgen::test
