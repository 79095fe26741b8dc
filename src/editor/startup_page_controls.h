// The Startup page described as data, and StartupPageModel's face by control id.
#pragma once

#include "base/dialogs.h"
#include "base/string_loader.h"
#include "editor/control_model.h"
#include "editor/page_description.h"
#include "editor/startup_page_model.h"

namespace appgen {

extern const PageDescription StartupPageDescription;

// The name of a row edit whose label the shown table leaves blank, "Row 3, not used": it still
// needs a name to be read by.
inline constexpr std::string_view UnusedRowName = "Row %1, not used";

class StartupPageControls : public ControlModel {
  public:
    // The import asks for its file through `dialogs` and reads its texts with `strings`.
    StartupPageControls(StartupPageModel& model, Dialogs& dialogs, StringLoader& strings);

    [[nodiscard]] ControlState state(int id) const override;
    void choose(int id, int index) override;
    void click(int id) override;
    std::string edit(int id, std::string_view text) override;
    void step(int id, int steps) override;

  private:
    StartupPageModel& m_model;
    Dialogs& m_dialogs;
    StringLoader& m_strings;
};

} // namespace appgen
