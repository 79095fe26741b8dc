// The desktop's answers to the core's questions: message boxes and file dialogs owned by the
// window that is active when they are asked.
#pragma once

#include <QDialogButtonBox>
#include <QPointer>
#include <QWidget>

#include "base/dialogs.h"

namespace appgen {

class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* owner) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }

    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) override;
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion& question) override;
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion& question) override;

  private:
    QWidget* owner() const;
    QPointer<QWidget> m_owner;
};

// A row of standard buttons (OK, Cancel, ...) whose icons are the same few for the whole
// program. Each new box would get icons of its own from the style, and every window opened
// with them kept a few kilobytes for good.
[[nodiscard]] QDialogButtonBox* dialogButtons(QDialogButtonBox::StandardButtons buttons,
                                              QWidget* parent = nullptr);

// Texts of the template and the string table are single bytes; shown as Latin-1, every byte
// keeps its character.
[[nodiscard]] QString fromBytes(std::string_view text);
[[nodiscard]] std::string toBytes(const QString& text);

} // namespace appgen
