// The character grid window described as data, and CharacterGridModel's face by control id.
// The chart is the window's own widget; the description only places it.
#pragma once

#include "editor/character_grid_model.h"
#include "editor/control_model.h"
#include "editor/page_description.h"

namespace appgen {

extern const PageDescription CharacterGridDescription;

class CharacterGridControls : public ControlModel {
  public:
    explicit CharacterGridControls(CharacterGridModel& grid) : m_grid(grid) {}

    [[nodiscard]] ControlState state(int id) const override;
    void choose(int id, int index) override;
    void click(int id) override;
    std::string edit(int id, std::string_view text) override;

  private:
    CharacterGridModel& m_grid;
};

} // namespace appgen
