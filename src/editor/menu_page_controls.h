// The Menu page described as data, and MenuPageModel's face by control id.
#pragma once

#include "editor/control_model.h"
#include "editor/menu_page_model.h"
#include "editor/page_description.h"

namespace appgen {

extern const PageDescription MenuPageDescription;

class MenuPageControls : public ControlModel {
  public:
    explicit MenuPageControls(MenuPageModel& model);

    [[nodiscard]] ControlState state(int id) const override;
    void choose(int id, int index) override;
    void click(int id) override;
    std::string edit(int id, std::string_view text) override;

  private:
    MenuPageModel& m_model;
    // The caption edit keeps the width of the font the page opened with; the model cuts what
    // is typed beyond the font's limit.
    int m_captionWidth;
};

} // namespace appgen
