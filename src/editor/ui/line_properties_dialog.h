// The line properties dialog: built from its description and bound to a LinePropertiesModel
// working on the Form page's copy of the form. OK keeps the changes, Cancel or the close box
// restores the form.
#pragma once

#include <QDialog>

#include "base/language_pack.h"
#include "base/ui/qt_dialogs.h"
#include "editor/line_properties_controls.h"
#include "editor/line_properties_model.h"
#include "editor/ui/page_builder.h"

namespace appgen {

class LinePropertiesDialog : public QDialog {
  public:
    LinePropertiesDialog(LinePropertiesModel model, const LanguageState& language, QWidget* parent);

    [[nodiscard]] const LinePropertiesModel& model() const { return m_model; }

    void accept() override;
    void reject() override; // Cancel, Escape and the close box

  private:
    LinePropertiesModel m_model;
    LinePropertiesControls m_controls{m_model};
    QtDialogs m_dialogs{this}; // the builder's, for a character grid the dialog does not have
    PageBuilder m_builder;
};

} // namespace appgen
