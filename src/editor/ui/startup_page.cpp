// The Startup page: the start-up options and the texts of the terminal's menus and
// messages, one table at a time in eight rows, built from its description and bound to
// StartupPageModel.
#include "editor/startup_page_controls.h"
#include "editor/startup_page_model.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/page_builder.h"

namespace appgen {

namespace {

class StartupPage : public EditorPage {
  public:
    StartupPage(EditorContext& context, QWidget* parent)
        : EditorPage(parent), m_context(context),
          m_model(context.tmpl, context.defaults, context.strings) {
        m_builder.build(StartupPageDescription);
    }
    void commit() override { m_model.commitStartupPage(m_context.tmpl); }
    [[nodiscard]] QWidget* control(int id) const override { return m_builder.widget(id); }

  private:
    EditorContext& m_context;
    StartupPageModel m_model;
    StartupPageControls m_controls{m_model, m_context.dialogs, m_context.strings};
    const int m_part = joinHistory(
        m_context, m_model,
        [](const StartupPageModel& model, ApplicationTemplate& tmpl) {
            model.commitStartupPage(tmpl);
        },
        [this] { m_builder.refresh(); });
    RecordedControls m_recorded{m_controls, m_context.history, m_part,
                                [this](int id) { return m_builder.controlName(id); }};
    PageBuilder m_builder{this, m_recorded, m_context.language, m_context.dialogs};
};

} // namespace

// The page belongs to the parent widget through Qt's ownership; with a null parent the caller has
// to delete it.
EditorPage* createStartupPage(EditorContext& context, QWidget* parent) {
    return new StartupPage(context, parent);
}

} // namespace appgen
