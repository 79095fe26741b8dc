// The editor sheet: six tabs, pages created when first shown, OK committing the created
// pages in tab order (the Form page is always created and commits first), Cancel nothing.
#pragma once

#include <array>

#include <QDialog>

#include "editor/editor_sheet_model.h"
#include "editor/ui/editor_page.h"

class QPushButton;
class QTabWidget;

namespace appgen {

class EditorSheetDialog : public QDialog {
  public:
    EditorSheetDialog(EditorContext& context, QWidget* parent);

    // The page of a tab, or null when it has not been shown yet.
    [[nodiscard]] EditorPage* page(EditorTab tab) const;
    QTabWidget* tabs() const { return m_tabs; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // Escape and the window's close button ask before the user's changes are thrown away.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void showTab(int index);
    void focusFirstControl();
    void commitPages();
    // No change of the user's is lost, or the user says to throw the changes away.
    [[nodiscard]] bool mayDiscard();

    EditorContext& m_context;
    QTabWidget* m_tabs;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::array<EditorPage*, 6> m_pages{};
};

// Runs the sheet modally; returns when it is closed.
void openEditorSheet(EditorContext& context, QWidget* parent);

} // namespace appgen
