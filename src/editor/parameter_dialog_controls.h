// The symbology parameter dialogs described as data, each made once from its table, and
// ParameterDialogModel's face by control id.
#pragma once

#include "editor/control_model.h"
#include "editor/page_description.h"
#include "editor/parameter_dialog_model.h"

namespace appgen {

// The label of the GS1-128 dialog's edit: the original window gives it no id, so it is not
// marked; the id only lets the description name the edit's label.
inline constexpr int ReplacementLabelControl = 1901;

// The dialog's controls: its radio groups, check boxes, lists and edits on the left in the
// order of its table, the length qualification on the right. The rows of OK and Cancel are
// the button box's, which the window relabels itself.
[[nodiscard]] const PageDescription& parameterDialogDescription(ParameterDialog dialog);

class ParameterDialogControls : public ControlModel {
  public:
    explicit ParameterDialogControls(ParameterDialogModel& model) : m_model(model) {}

    [[nodiscard]] ControlState state(int id) const override;
    void choose(int id, int index) override;
    void click(int id) override;
    std::string edit(int id, std::string_view text) override;
    [[nodiscard]] std::optional<CharacterGridModel> openGrid(int id) const override;
    void acceptGrid(int id, const CharacterGridModel& grid) override;

  private:
    ParameterDialogModel& m_model;
};

} // namespace appgen
