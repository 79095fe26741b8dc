// The one window of the eighteen symbology parameter dialogs: its controls are built from the
// dialog's description, and on OK it writes them into the template at once.
#pragma once

#include <QDialog>

#include "editor/parameter_dialog_controls.h"
#include "editor/parameter_dialog_model.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/page_builder.h"

namespace appgen {

class ParameterDialogWindow : public QDialog {
  public:
    ParameterDialogWindow(ParameterDialog dialog, EditorContext& context, QWidget* parent);

    [[nodiscard]] const ParameterDialogModel& model() const { return m_model; }

  private:
    EditorContext& m_context;
    ParameterDialogModel m_model;
    ParameterDialogControls m_controls{m_model};
    QWidget* m_page; // the described controls, above the button box
    PageBuilder m_builder;
};

// Runs the dialog modally over `owner`; its OK has written the template when it returns.
void openParameterDialog(ParameterDialog dialog, EditorContext& context, QWidget* owner);

} // namespace appgen
