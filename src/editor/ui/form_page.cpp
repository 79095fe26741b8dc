// The Form page: the header of the form shown and its eight lines, built from its description
// and bound to FormPageModel. Each line's More button opens the line properties dialog.
#include <QAction>
#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>

#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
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
        // Made before the page's controls, so that the sheet's buttons stay after the last
        // of them in the Tab order.
        m_hint = new QLabel(
            fromBytes(labelText(FormPageLabels, FormStartHintText, m_context.language)), this);
        m_builder.setRefreshed([this] { showStartHint(); });
        m_builder.build(FormPageDescription);
        addLineCommands();
        addStartHint();
    }

    [[nodiscard]] QWidget* control(int id) const override { return m_builder.widget(id); }
    void showItem(int index) override {
        m_controls.choose(FormNameList, index);
        m_builder.refresh();
    }

    // Writes the model's form data into the template and then reports: first to the callback, if
    // the template was changed, and then to the user, if something was corrected. With no
    // corrections it stays silent.
    void commit() override {
        const FormPageCommit done = m_model.commitFormPage(m_context.tmpl);
        // The callback is optional, so it is tested before the call; an empty std::function would
        // throw when called.
        if (done.setModified && m_context.formsCommitted) m_context.formsCommitted();
        // OK keeps what the form rules corrected, and says so.
        if (!done.corrections.empty()) {
            const LanguageState& language = m_context.language;
            std::string text(labelText(FormPageLabels, FormCorrectionsText, language));
            // Each correction starts a new line under the introductory text: two corrections give
            // a message of three lines, if none of the texts has a line break of its own.
            for (const std::string& line : done.corrections)
                text += "\n" + line;
            m_context.dialogs.message(labelText(FormPageLabels, CaptionControl, language), text,
                                      MessageIcon::Information, MessageButtons::Ok);
        }
    }

  private:
    // Where to begin on an empty design: a line under the form's lines, and the description
    // of the Name list, which has the focus when the sheet opens, and of line 1's Data type
    // list.
    void addStartHint() {
        m_hint->setWordWrap(true);
        if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->addWidget(m_hint);
        showStartHint();
    }

    // Once a line has a data type, the hint is gone.
    void showStartHint() {
        const bool shown = m_model.designEmpty();
        m_hint->setVisible(shown);
        for (const int id : {FormNameList, FormFirstDataTypeList})
            if (QWidget* w = m_builder.widget(id))
                w->setAccessibleDescription(shown ? m_hint->text() : QString());
    }

    // Insert, delete and move the line in focus, and copy the form: in the page's context
    // menu and on keys that no control of the page takes.
    void addLineCommands() {
        setContextMenuPolicy(Qt::ActionsContextMenu);
        const auto text = [this](int id) {
            return fromBytes(labelText(FormPageLabels, id, m_context.language));
        };
        const auto command = [this](const QString& name, QKeySequence key, auto run) {
            auto* action = new QAction(name, this);
            action->setShortcut(key);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            connect(action, &QAction::triggered, this, [this, run] { onLine(run); });
            addAction(action);
        };
        command(text(FormInsertLineText), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert),
                [this](int line) { return m_model.insertLine(line) ? line : -1; });
        command(text(FormDeleteLineText), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                [this](int line) { return m_model.deleteLine(line) ? line : -1; });
        command(text(FormMoveUpText), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Up),
                [this](int line) { return m_model.moveLine(line, -1) ? line - 1 : -1; });
        command(text(FormMoveDownText), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down),
                [this](int line) { return m_model.moveLine(line, 1) ? line + 1 : -1; });
        const std::vector<std::string> forms = m_model.view().formItems;
        for (int to = 0; to < FormCount; ++to) {
            const std::string values[] = {forms[std::size_t(to)]};
            auto* action = new QAction(
                fromBytes(
                    fillIn(labelText(FormPageLabels, FormCopyToText, m_context.language), values)),
                this);
            connect(action, &QAction::triggered, this, [this, to] {
                if (!m_model.copyFormTo(to)) return;
                m_recorded.recordAction(FormNameList);
                m_builder.refresh();
            });
            addAction(action);
        }
    }

    // Runs `run` on the line whose control has the focus (line 1 when none has), then
    // focuses the same column on the line `run` returns (-1: nothing changed).
    template <class Run>
    void onLine(const Run& run) {
        constexpr int Columns[] = {FormFirstDataTypeList,    FormFirstPromptEdit,
                                   FormFirstInputSourceList, FormFirstMinLengthEdit,
                                   FormFirstMaxLengthEdit,   FormFirstLookupList,
                                   FormFirstMoreButton};
        int column = FormFirstDataTypeList;
        int line = 0;
        for (const int first : Columns)
            for (int l = 0; l < LinesPerForm; ++l)
                if (QWidget* w = m_builder.widget(first + l); w && w->hasFocus()) {
                    column = first;
                    line = l;
                }
        const int now = run(line);
        if (now < 0) return;
        m_recorded.recordAction(column + now);
        m_builder.refresh();
        if (QWidget* w = m_builder.widget(column + now); w && w->isEnabled()) w->setFocus();
    }

    EditorContext& m_context;
    FormPageModel m_model;
    QLabel* m_hint = nullptr;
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

// The parent passed in owns the page, as usual with Qt widgets; the caller does not delete it
// while that parent lives.
EditorPage* createFormPage(EditorContext& context, QWidget* parent) {
    return new FormPage(context, parent);
}

} // namespace appgen
