// The Lookup page: the three lookup-file definitions, one shown at a time in a grid of eight
// field rows, built from its description and bound to LookupPageModel.
#include <algorithm>

#include "editor/lookup_page_controls.h"
#include "editor/lookup_page_model.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/page_builder.h"

namespace appgen {

namespace {

class LookupPage : public EditorPage {
  public:
    LookupPage(EditorContext& context, QWidget* parent)
        : EditorPage(parent), m_context(context),
          m_model(context.tmpl, context.strings, context.language) {
        m_builder.build(LookupPageDescription);
        // The stamp lists, one above the other, line up at the width of the wider one.
        QWidget* date = m_builder.widget(LookupDateStampList);
        QWidget* time = m_builder.widget(LookupTimeStampList);
        const int width = std::max(date->sizeHint().width(), time->sizeHint().width());
        date->setMinimumWidth(width);
        time->setMinimumWidth(width);
    }
    void commit() override { m_model.applyLookupPage(m_context.tmpl); }
    [[nodiscard]] QWidget* control(int id) const override { return m_builder.widget(id); }
    void showItem(int index) override {
        m_controls.choose(LookupList, index);
        m_builder.refresh();
    }

  private:
    EditorContext& m_context;
    LookupPageModel m_model;
    LookupPageControls m_controls{m_model, m_context.dialogs, m_context.strings};
    const int m_part = joinHistory(
        m_context, m_model,
        [](const LookupPageModel& model, ApplicationTemplate& tmpl) {
            model.applyLookupPage(tmpl);
        },
        [this] { m_builder.refresh(); });
    RecordedControls m_recorded{m_controls, m_context.history, m_part,
                                [this](int id) { return m_builder.controlName(id); }};
    PageBuilder m_builder{this, m_recorded, m_context.language, m_context.dialogs};
};

} // namespace

// The page belongs to the parent passed in, which deletes it; the context must outlive it, because
// the page keeps a reference.
EditorPage* createLookupPage(EditorContext& context, QWidget* parent) {
    return new LookupPage(context, parent);
}

} // namespace appgen
