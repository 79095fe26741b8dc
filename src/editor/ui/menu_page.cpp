// The Menu page: the user menu's font, caption and eight items, built from its description
// and bound to MenuPageModel.
#include "editor/menu_page_controls.h"
#include "editor/menu_page_model.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/page_builder.h"

namespace appgen {

namespace {

class MenuPage : public EditorPage {
  public:
    MenuPage(EditorContext& context, QWidget* parent)
        : EditorPage(parent), m_context(context), m_model(context.tmpl, context.strings) {
        // Building ends in a refresh, so the controls show the model's values at once; it needs
        // every member below already initialised.
        m_builder.build(MenuPageDescription);
    }
    void commit() override { m_model.commitMenuPage(m_context.tmpl); }
    [[nodiscard]] QWidget* control(int id) const override { return m_builder.widget(id); }

  private:
    EditorContext& m_context;
    MenuPageModel m_model;
    MenuPageControls m_controls{m_model};
    // Declared after m_model, which it uses. The refresh callback reaches m_builder, constructed
    // later, so it must not run before the members are initialised.
    const int m_part = joinHistory(
        m_context, m_model,
        [](const MenuPageModel& model, ApplicationTemplate& tmpl) { model.commitMenuPage(tmpl); },
        [this] { m_builder.refresh(); });
    // The builder gets this wrapper, not m_controls, so the user's input passes through the
    // recording layer under m_part.
    RecordedControls m_recorded{m_controls, m_context.history, m_part,
                                [this](int id) { return m_builder.controlName(id); }};
    PageBuilder m_builder{this, m_recorded, m_context.language, m_context.dialogs};
};

} // namespace

// A parent given here deletes the page with itself; with none, the caller must.
EditorPage* createMenuPage(EditorContext& context, QWidget* parent) {
    return new MenuPage(context, parent);
}

} // namespace appgen
