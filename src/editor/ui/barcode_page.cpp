// The Barcode page: reader settings, the symbology switches and the buttons that open their
// parameter dialogs, built from its description and bound to BarcodePageModel.
#include "editor/barcode_page_controls.h"
#include "editor/barcode_page_model.h"
#include "editor/parameter_dialog_tables.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/page_builder.h"
#include "editor/ui/parameter_dialog.h"

namespace appgen {

namespace {

class BarcodePage : public EditorPage {
  public:
    BarcodePage(EditorContext& context, QWidget* parent)
        : EditorPage(parent), m_context(context),
          m_model(context.tmpl, context.strings, context.language) {
        // The "more..." and "GS1 Formatting" buttons run a dialog of their own, which writes
        // the template at once; the page's own controls are unchanged by it.
        for (const ParameterDialogButton& b : ParameterDialogButtons)
            m_builder.setAction(b.button, [this, button = b.button, dialog = b.dialog] {
                openParameterDialog(dialog, m_context, this);
                m_recorded.recordAction(button);
            });
        m_builder.build(BarcodePageDescription);
    }
    void commit() override { m_model.applyBarcodePage(m_context.tmpl); }
    [[nodiscard]] QWidget* control(int id) const override { return m_builder.widget(id); }

  private:
    EditorContext& m_context;
    BarcodePageModel m_model;
    BarcodePageControls m_controls{m_model, m_context.tmpl};
    const int m_part = joinHistory(
        m_context, m_model,
        [](const BarcodePageModel& model, ApplicationTemplate& tmpl) {
            model.applyBarcodePage(tmpl);
        },
        [this] { m_builder.refresh(); });
    RecordedControls m_recorded{m_controls, m_context.history, m_part,
                                [this](int id) { return m_builder.controlName(id); }};
    PageBuilder m_builder{this, m_recorded, m_context.language, m_context.dialogs};
};

} // namespace

// The page class is local to this source, so other code creates it here and sees only an
// EditorPage. As with other Qt widgets, a non-null parent owns and deletes the page.
EditorPage* createBarcodePage(EditorContext& context, QWidget* parent) {
    return new BarcodePage(context, parent);
}

} // namespace appgen
