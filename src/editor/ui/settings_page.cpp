// The Settings page: download method, TCP/IP, backlight and wireless security of the
// terminal, built from its description and bound to SettingsPageModel. The WEP keys and the
// passphrase are composed in the character grid and shown masked unless the user asks to see
// them; the EAP password is a masked edit.
#include "editor/settings_page_controls.h"
#include "editor/settings_page_model.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/page_builder.h"

namespace appgen {

namespace {

class SettingsPage : public EditorPage {
  public:
    SettingsPage(EditorContext& context, QWidget* parent)
        : EditorPage(parent), m_context(context), m_model(context.tmpl, context.language) {
        m_builder.build(SettingsPageDescription);
    }
    void commit() override { m_model.applySettingsPage(m_context.tmpl); }
    [[nodiscard]] QWidget* control(int id) const override { return m_builder.widget(id); }

  private:
    EditorContext& m_context;
    SettingsPageModel m_model;
    SettingsPageControls m_controls{m_model, m_context.tmpl};
    const int m_part = joinHistory(
        m_context, m_model,
        [](const SettingsPageModel& model, ApplicationTemplate& tmpl) {
            model.applySettingsPage(tmpl);
        },
        [this] { m_builder.refresh(); });
    RecordedControls m_recorded{m_controls, m_context.history, m_part,
                                [this](int id) { return m_builder.controlName(id); }};
    PageBuilder m_builder{this, m_recorded, m_context.language, m_context.dialogs};
};

} // namespace

// The page keeps a reference to the context, so the caller has to keep the context alive as long
// as the page.
EditorPage* createSettingsPage(EditorContext& context, QWidget* parent) {
    return new SettingsPage(context, parent);
}

} // namespace appgen
