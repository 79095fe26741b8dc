// The Form page described as data, and FormPageModel's face by control id.
#pragma once

#include "editor/control_model.h"
#include "editor/form_page_model.h"
#include "editor/page_description.h"

namespace appgen {

class Dialogs;

extern const PageDescription FormPageDescription;

class FormPageControls : public ControlModel {
  public:
    // `dialogs` asks before Reset and says why a pass down or a Next target is refused.
    FormPageControls(FormPageModel& model, Dialogs& dialogs);

    [[nodiscard]] ControlState state(int id) const override;
    void choose(int id, int index) override;
    void click(int id) override;
    std::string edit(int id, std::string_view text) override;

  private:
    FormPageModel& m_model;
    Dialogs& m_dialogs;
};

} // namespace appgen
