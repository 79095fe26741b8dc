// The desktop's answers to the core's questions: message boxes and file dialogs owned by the
// window that is active when they are asked.
#pragma once

#include <QDialogButtonBox>
#include <QPointer>
#include <QWidget>

#include "base/dialogs.h"

class QFileDialog;

namespace appgen {

// Qt's own file dialog opens too narrow for its columns (dates cut to "26 Dec...:29:27"):
// sizes the columns after the name for their longest texts and the dialog for a name of 32
// characters beside them. A desktop's own dialog is left alone.
void fitFileColumns(QFileDialog& dialog);

class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* owner) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }

    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) override;
    // A list window: each row read as a list item, Enter or a double click going to it.
    ListAnswer messageWithList(std::string_view caption, std::span<const std::string> rows,
                               std::string_view question, MessageIcon icon,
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
