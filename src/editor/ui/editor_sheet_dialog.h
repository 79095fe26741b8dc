// The editor sheet: six tabs, pages created when first shown, OK committing the created
// pages in tab order (the Form page is always created and commits first), Cancel nothing.
// Every change on its pages can be undone and redone until the sheet closes.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QDialog>

#include "editor/edit_history.h"
#include "editor/editor_sheet_model.h"
#include "editor/ui/editor_page.h"

class QPushButton;
class QTabWidget;

namespace appgen {

class EditorSheetDialog : public QDialog {
  public:
    EditorSheetDialog(EditorContext& context, QWidget* parent);
    ~EditorSheetDialog() override;

    // The page of a tab, or null when it has not been shown yet.
    [[nodiscard]] EditorPage* page(EditorTab tab) const;
    QTabWidget* tabs() const { return m_tabs; }

    // Ctrl+Z and Ctrl+Shift+Z (Ctrl+Y): takes back, or makes again, the last change on any
    // page, shows its page and control and says what it was.
    void undo();
    void redo();

    // Shows the place's page and form or lookup file, its control in focus (once the sheet
    // is shown, when it is not yet).
    void openAt(const EditorPlace& place);

  protected:
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape and the window's close button ask before the user's changes are thrown away.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void showTab(int index);
    void focusFirstControl();
    void commitPages();
    void installUndoKeys();
    void showPlace(const EditHistory::Place& place);
    // No change of the user's is lost, or the user says to throw the changes away.
    [[nodiscard]] bool mayDiscard();

    EditHistory m_history;
    EditorContext m_context;     // the caller's, with the sheet's history
    std::vector<int> m_partTabs; // each history part's tab
    QTabWidget* m_tabs;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::array<EditorPage*, 6> m_pages{};
    int m_focusAt = 0; // the control openAt focuses when the sheet is shown
};

// Runs the sheet modally, at `place` when one is given; returns when it is closed.
void openEditorSheet(EditorContext& context, QWidget* parent,
                     const std::optional<EditorPlace>& place = std::nullopt);

} // namespace appgen
