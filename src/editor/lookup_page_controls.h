// The Lookup page described as data, and LookupPageModel's face by control id.
#pragma once

#include "base/dialogs.h"
#include "base/string_loader.h"
#include "editor/control_model.h"
#include "editor/lookup_page_model.h"
#include "editor/page_description.h"

namespace appgen {

extern const PageDescription LookupPageDescription;

class LookupPageControls : public ControlModel {
  public:
    // Reset asks through `dialogs` and fetches the list items again from `strings`.
    LookupPageControls(LookupPageModel& model, Dialogs& dialogs, StringLoader& strings);

    [[nodiscard]] ControlState state(int id) const override;
    void choose(int id, int index) override;
    void click(int id) override;
    std::string edit(int id, std::string_view text) override;

  private:
    LookupPageModel& m_model;
    Dialogs& m_dialogs;
    StringLoader& m_strings;
};

} // namespace appgen
