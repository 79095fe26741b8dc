// What the fuzz targets share: message boxes with one fixed answer, and the built-in texts with
// a new template made from them (the tests' DefaultTemplate).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/dialogs.h"
#include "support/default_template.h"

namespace fuzz {

// Every message box gets `answer`; no file name is ever chosen.
class FixedDialogs : public appgen::Dialogs {
  public:
    explicit FixedDialogs(appgen::Answer answer = appgen::Answer::Ok) : m_answer(answer) {}
    using Dialogs::message;
    appgen::Answer message(std::string_view, std::string_view, appgen::MessageIcon,
                           appgen::MessageButtons) override {
        return m_answer;
    }
    std::optional<std::filesystem::path> askOpenFile(const appgen::FileQuestion&) override {
        return {};
    }
    std::optional<std::filesystem::path> askSaveFile(const appgen::FileQuestion&) override {
        return {};
    }

  private:
    appgen::Answer m_answer;
};

} // namespace fuzz
