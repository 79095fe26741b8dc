// The Barcode page described as data, and BarcodePageModel's face by control id.
#pragma once

#include "editor/barcode_page_model.h"
#include "editor/control_model.h"
#include "editor/page_description.h"

namespace appgen {

extern const PageDescription BarcodePageDescription;

class BarcodePageControls : public ControlModel {
  public:
    // Reset writes the defaults into `tmpl` at once.
    BarcodePageControls(BarcodePageModel& model, ApplicationTemplate& tmpl);

    [[nodiscard]] ControlState state(int id) const override;
    void choose(int id, int index) override;
    void click(int id) override;
    std::string edit(int id, std::string_view text) override;

  private:
    BarcodePageModel& m_model;
    ApplicationTemplate& m_tmpl;
};

} // namespace appgen
