// The line properties dialog described as data, and LinePropertiesModel's face by control id.
#pragma once

#include "editor/control_model.h"
#include "editor/line_properties_model.h"
#include "editor/page_description.h"

namespace appgen {

extern const PageDescription LinePropertiesDescription;

class LinePropertiesControls : public ControlModel {
  public:
    explicit LinePropertiesControls(LinePropertiesModel& model) : m_model(model) {}

    [[nodiscard]] ControlState state(int id) const override;
    void choose(int id, int index) override;
    void click(int id) override;
    std::string edit(int id, std::string_view text) override;

  private:
    LinePropertiesModel& m_model;
};

} // namespace appgen
