// A scripted Dialogs: records every message box as "CAPTION: TEXT", answers from a queue and
// answers file-name questions with the paths it is given.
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
