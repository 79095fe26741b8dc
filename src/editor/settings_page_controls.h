// The Settings page described as data, and SettingsPageModel's face by control id.
#pragma once

#include "editor/control_model.h"
#include "editor/page_description.h"
#include "editor/settings_page_model.h"

namespace appgen {

// appgen's own check boxes beside the keys and the passphrase that show their codes in the
// clear; the original window has no such controls, so no pack relabels them.
inline constexpr int ShowKeysCheck = 1901;
inline constexpr int ShowPassphraseCheck = 1902;
inline constexpr std::string_view ShowCodesText = "Show";

extern const PageDescription SettingsPageDescription;

class SettingsPageControls : public ControlModel {
  public:
    // Reset writes the defaults into `tmpl` at once.
    SettingsPageControls(SettingsPageModel& model, ApplicationTemplate& tmpl);

    [[nodiscard]] ControlState state(int id) const override;
    void choose(int id, int index) override;
    void click(int id) override;
    std::string edit(int id, std::string_view text) override;
    [[nodiscard]] std::optional<CharacterGridModel> openGrid(int id) const override;
    void acceptGrid(int id, const CharacterGridModel& grid) override;

  private:
    SettingsPageModel& m_model;
    ApplicationTemplate& m_tmpl;
    bool m_showKeys = false;
    bool m_showPassphrase = false;
};

} // namespace appgen
