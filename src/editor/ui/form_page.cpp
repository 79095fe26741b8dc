// The Form page: the header of the form shown and its eight lines, built from its description
// and bound to FormPageModel. Each line's More button opens the line properties dialog.
#include "base/ui/pack_labels.h"
#include "editor/form_page_controls.h"
#include "editor/form_page_model.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/line_properties_dialog.h"
#include "editor/ui/page_builder.h"

namespace appgen {

namespace {

class FormPage : public EditorPage {
  public:
    FormPage(EditorContext& context, QWidget* parent)
        : EditorPage(parent), m_context(context), m_model(context.tmpl, context.strings) {
        // A More button runs a dialog of its own on the model's working copy of the form.
        for (int line = 0; line < LinesPerForm; ++line)
            m_builder.setAction(FormFirstMoreButton + line, [this, line] {
                LinePropertiesDialog dialog(m_model.pressMore(line), m_context.language, this);
                dialog.exec();
                m_recorded.recordAction(FormFirstMoreButton + line);
            });
        m_builder.build(FormPageDescription);
    }

    [[nodiscard]] QWidget* control(int id) const override { return m_builder.widget(id); }

    void commit() override {
        const FormPageCommit done = m_model.commitFormPage(m_context.tmpl);
        if (done.setModified && m_context.formsCommitted) m_context.formsCommitted();
        // OK keeps what the form rules corrected, and says so.
        if (!done.corrections.empty()) {
            const LanguageState& language = m_context.language;
            std::string text(labelText(FormPageLabels, FormCorrectionsText, language));
            for (const std::string& line : done.corrections)
                text += "\n" + line;
            m_context.dialogs.message(labelText(FormPageLabels, CaptionControl, language), text,
                                      MessageIcon::Information, MessageButtons::Ok);
        }
    }

  private:
    EditorContext& m_context;
    FormPageModel m_model;
    FormPageControls m_controls{m_model, m_context.dialogs};
    const int m_part = joinHistory(
        m_context, m_model,
        [](const FormPageModel& model, ApplicationTemplate& tmpl) {
            (void)model.commitFormPage(tmpl);
        },
        [this] { m_builder.refresh(); });
    RecordedControls m_recorded{m_controls, m_context.history, m_part,
                                [this](int id) { return m_builder.controlName(id); }};
    PageBuilder m_builder{this, m_recorded, m_context.language, m_context.dialogs};
};

} // namespace

EditorPage* createFormPage(EditorContext& context, QWidget* parent) {
    return new FormPage(context, parent);
}

} // namespace appgen
