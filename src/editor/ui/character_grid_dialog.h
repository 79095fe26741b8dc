// The character grid window: the 16 x 16 code chart, the resulting text, Clear, OK and Cancel,
// over one CharacterGridModel run.
#pragma once

#include <QDialog>

#include "editor/character_grid_controls.h"
#include "editor/character_grid_model.h"
#include "editor/ui/page_builder.h"

namespace appgen {

class Dialogs;

class CharacterGridDialog : public QDialog {
  public:
    // The grid works on `grid`; after OK it holds the composed codes.
    CharacterGridDialog(CharacterGridModel& grid, Dialogs& dialogs, QWidget* parent);

    [[nodiscard]] QWidget* chart() const { return m_chart; }
    [[nodiscard]] QWidget* resultBox() const { return m_builder.widget(GridResultControl); }

  private:
    CharacterGridModel& m_grid;
    Dialogs& m_dialogs;
    CharacterGridControls m_controls{m_grid};
    QWidget* m_chart;
    PageBuilder m_builder;
};

// Runs the grid modally over `owner`; true when it was closed with OK.
[[nodiscard]] bool runCharacterGrid(CharacterGridModel& grid, Dialogs& dialogs, QWidget* owner);

} // namespace appgen
