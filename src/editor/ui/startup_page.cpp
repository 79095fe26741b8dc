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

  private:
    EditorContext& m_context;
    StartupPageModel m_model;
    StartupPageControls m_controls{m_model, m_context.dialogs, m_context.strings};
    PageBuilder m_builder{this, m_controls, m_context.language, m_context.dialogs};
};

} // namespace

EditorPage* createStartupPage(EditorContext& context, QWidget* parent) {
    return new StartupPage(context, parent);
}

} // namespace appgen
