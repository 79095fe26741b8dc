// The Form page: the header of the form shown and its eight lines, bound to FormPageModel.
#include <array>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/accessible_names.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/form_page_model.h"
#include "editor/ui/binding.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/line_properties_dialog.h"

namespace appgen {

namespace {

// Multiplies the width of one "x" in the control's own font by the count, so 7 characters with an
// "x" 6 pixels wide give 42. Frame, margins and a list's arrow are not added, so a little less
// text than that fits inside.
int textWidth(const QWidget* control, int characters) {
    return control->fontMetrics().horizontalAdvance(QLatin1Char('x')) * characters;
}

// The widgets of one form line, in the order of the grid's columns. The pointers are null until
// buildLines fills them, and the struct does not own them: the page becomes the widgets' parent
// when its layout takes in the line grid.
struct LineControls {
    QLabel* number = nullptr;
    QComboBox* dataType = nullptr;
    QLineEdit* prompt = nullptr;
    QComboBox* inputSource = nullptr;
    QLineEdit* minLength = nullptr;
    QLineEdit* maxLength = nullptr;
    QComboBox* lookupLink = nullptr;
    QPushButton* more = nullptr;
};

// Control runs in one direction: a user action calls the model, then refresh rewrites the controls
// from the model's view. The widgets hold no state of their own that counts, so a handler that
// changed the model without calling refresh would leave the page showing old values. The template
// is handed to the model for writing in commit.
class FormPage : public EditorPage {
  public:
    // The order matters. The two builders make parentless layouts and widgets, which become the
    // page's once its own layout takes them in. applyLabels is given just the page, so it runs
    // after that, and nameLineControls reads the heading texts, so it follows the labels. The
    // first refresh comes last, when the controls it writes to exist.
    FormPage(EditorContext& context, QWidget* parent)
        : EditorPage(parent), m_context(context), m_model(context.tmpl, context.strings) {
        buildHeader();
        buildLines();
        auto* separator = new QFrame;
        separator->setFrameShape(QFrame::HLine);
        separator->setFrameShadow(QFrame::Sunken);

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(m_header);
        layout->addSpacing(4);
        layout->addWidget(separator);
        layout->addSpacing(4);
        layout->addLayout(m_lines);
        layout->addStretch();

        applyLabels(this, FormPageLabels, context.language);
        nameLineControls();
        connectControls();
        refresh();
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
    // Creates the header controls and their grid: label and list pairs in columns 0 and 1 and in
    // columns 3 and 4. The lists are left empty here, as refresh fills them from the model.
    void buildHeader() {
        m_form = marked(new QComboBox, FormNameList);
        m_fontSize = marked(new QComboBox, FormFontSizeList);
        m_esc = marked(new QComboBox, FormEscList);
        m_next = marked(new QComboBox, FormNextList);
        m_lookupFile = marked(new QComboBox, FormLookupFileList);
        m_noMatch = marked(new QComboBox, FormNoMatchList);
        m_record = marked(new QComboBox, FormRecordList);
        m_reset = marked(new QPushButton, FormResetButton);
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press
        // Reset when the user means OK.
        m_reset->setAutoDefault(false);

        // This label is made with a text of its own instead of by idLabel, which is given the
        // control it belongs to, so its buddy has to be set by hand.
        auto* recordLabel = marked(new QLabel(QStringLiteral("Record :")), FormRecordLabel);
        recordLabel->setBuddy(m_record);

        m_header = new QGridLayout;
        m_header->setHorizontalSpacing(10);
        m_header->addWidget(idLabel(FormNameLabel, m_form), 0, 0);
        m_header->addWidget(m_form, 0, 1);
        m_header->addWidget(idLabel(FormFontSizeLabel, m_fontSize), 0, 3);
        m_header->addWidget(m_fontSize, 0, 4);
        m_header->addWidget(idLabel(FormEscLabel, m_esc), 1, 0);
        m_header->addWidget(m_esc, 1, 1);
        m_header->addWidget(idLabel(FormNextLabel, m_next), 1, 3);
        m_header->addWidget(m_next, 1, 4);
        m_header->addWidget(idLabel(FormLookupFileLabel, m_lookupFile), 2, 0);
        m_header->addWidget(m_lookupFile, 2, 1);
        m_header->addWidget(recordLabel, 2, 3);
        m_header->addWidget(m_record, 2, 4);
        m_header->addWidget(idLabel(FormNoMatchLabel, m_noMatch), 3, 0);
        m_header->addWidget(m_noMatch, 3, 1);
        m_header->addWidget(m_reset, 3, 4, Qt::AlignRight);
        // Column 2 holds no widget and is the gap between the two pairs; the equally empty column
        // 5 takes the spare width, which keeps both pairs at the left.
        m_header->setColumnMinimumWidth(2, 24);
        m_header->setColumnStretch(5, 1);
        // The no-match list is left out: it lies in column 1 with three of these lists, and their
        // minimum width already widens that column.
        for (QComboBox* list : {m_form, m_fontSize, m_esc, m_next, m_lookupFile, m_record})
            list->setMinimumWidth(textWidth(list, 18));
    }

    void buildLines() {
        m_lines = new QGridLayout;
        m_lines->setHorizontalSpacing(8);
        m_lines->setVerticalSpacing(4);
        m_lines->setColumnStretch(8, 1); // the prompts are as wide as their limit
        for (int column = 0; column < 8; ++column) {
            auto* head = marked(new QLabel, FormFirstHeading + column);
            m_heads[std::size_t(column)] = head;
            m_lines->addWidget(head, 0, column, column == 0 ? Qt::AlignRight : Qt::AlignLeft);
        }
        for (int i = 0; i < LinesPerForm; ++i) {
            LineControls& c = m_line[std::size_t(i)];
            c.number = new QLabel(QString::number(i + 1));
            c.dataType = marked(new QComboBox, FormFirstDataTypeList + i);
            c.prompt = marked(new QLineEdit, FormFirstPromptEdit + i);
            c.inputSource = marked(new QComboBox, FormFirstInputSourceList + i);
            c.minLength = marked(new QLineEdit, FormFirstMinLengthEdit + i);
            c.maxLength = marked(new QLineEdit, FormFirstMaxLengthEdit + i);
            c.lookupLink = marked(new QComboBox, FormFirstLookupList + i);
            c.more = marked(new QPushButton, FormFirstMoreButton + i);
            // As with Reset, Enter typed in another control must not open a line's properties.
            c.more->setAutoDefault(false);

            for (QLineEdit* length : {c.minLength, c.maxLength}) {
                acceptTypedDigitsOnly(length);
                length->setFixedWidth(textWidth(length, 7));
                length->setAlignment(Qt::AlignRight);
            }
            // The Lookup list's items depend on the data type; a fixed width keeps the column
            // from jumping, and a long list scrolls.
            c.lookupLink->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c.lookupLink->setMinimumContentsLength(9);
            c.lookupLink->setMaxVisibleItems(9);
            c.dataType->setMaxVisibleItems(12);

            const int row = i + 1;
            m_lines->addWidget(c.number, row, 0, Qt::AlignRight);
            m_lines->addWidget(c.dataType, row, 1);
            m_lines->addWidget(c.prompt, row, 2);
            m_lines->addWidget(c.inputSource, row, 3);
            m_lines->addWidget(c.minLength, row, 4, Qt::AlignLeft);
            m_lines->addWidget(c.maxLength, row, 5, Qt::AlignLeft);
            m_lines->addWidget(c.lookupLink, row, 6);
            m_lines->addWidget(c.more, row, 7);
        }
        // The prompt column and the empty column 8 have the same stretch, so they share the width
        // left over by the other columns.
        m_lines->setColumnStretch(2, 1);
    }

    // The line controls share their column's heading: each is named by its line and column,
    // "Line 3 Prompt", after the headings as the language shows them.
    void nameLineControls() {
        for (int i = 0; i < LinesPerForm; ++i) {
            const LineControls& c = m_line[std::size_t(i)];
            // The order must follow the headings: columns[k] goes with m_heads[k + 1], because
            // m_heads[0] is the heading of the line numbers. For i = 2 and k = 1 the prompt edit
            // gets m_heads[2], and the last entry, k = 6, gets m_heads[7].
            QWidget* const columns[] = {c.dataType,  c.prompt,     c.inputSource, c.minLength,
                                        c.maxLength, c.lookupLink, c.more};
            for (std::size_t k = 0; k < std::size(columns); ++k)
                columns[k]->setAccessibleName(
                    rowControlName(m_heads[0]->text(), i + 1, m_heads[k + 1]->text()));
        }
    }

    // Uses activated, textEdited and clicked, which Qt does not send when code sets an index or a
    // text. That is why refresh can write to the controls from inside a handler without starting
    // the handlers again.
    void connectControls() {
        // Connects a list so that the choice reaches the model before refresh reads it back. The
        // handler is copied into the slot, because the slot outlives this function.
        const auto onList = [this](QComboBox* list, auto handler) {
            connect(list, &QComboBox::activated, this, [this, handler](int index) {
                handler(index);
                refresh();
            });
        };
        onList(m_form, [this](int i) { m_model.chooseForm(i); });
        onList(m_fontSize, [this](int i) { m_model.chooseFontSize(i); });
        onList(m_esc, [this](int i) { m_model.chooseEscTarget(i); });
        // The result is dropped on purpose: whatever comes of the question the model may put
        // through the dialogs, refresh shows the target the model now holds.
        onList(m_next, [this](int i) { (void)m_model.chooseNextTarget(i, m_context.dialogs); });
        onList(m_lookupFile, [this](int i) { m_model.chooseLookupFile(i); });
        onList(m_record, [this](int i) { (void)m_model.chooseRecordAction(i, m_context.dialogs); });
        onList(m_noMatch, [this](int i) { m_model.chooseNoMatchAction(i); });
        connect(m_reset, &QPushButton::clicked, this, [this] {
            (void)m_model.pressReset(m_context.dialogs);
            refresh();
        });

        for (int i = 0; i < LinesPerForm; ++i) {
            LineControls& c = m_line[std::size_t(i)];
            onList(c.dataType, [this, i](int index) { m_model.chooseDataType(i, index); });
            onList(c.inputSource, [this, i](int index) { m_model.chooseInputSource(i, index); });
            onList(c.lookupLink, [this, i](int index) { m_model.chooseLookupLink(i, index); });
            // Serves the three edits of a line through a pointer to a model method that takes the
            // line index and the typed bytes and returns the text to show.
            const auto onEdit = [this, i](QLineEdit* edit, auto handler) {
                connect(edit, &QLineEdit::textEdited, this,
                        [this, i, edit, handler](const QString& t) {
                            // The edit shows the model's answer, which need not be what was typed.
                            // The full refresh follows because an edit in one control can affect
                            // others.
                            showText(edit, (m_model.*handler)(i, toBytes(t)));
                            refresh();
                        });
            };
            onEdit(c.prompt, &FormPageModel::editPrompt);
            onEdit(c.minLength, &FormPageModel::editMinLength);
            onEdit(c.maxLength, &FormPageModel::editMaxLength);
            connect(c.more, &QPushButton::clicked, this, [this, i] { openLineProperties(i); });
        }
    }

    // Runs the properties of a line, counted from 0, on a model obtained from the page's model.
    // The result of exec is not needed: the dialog tells its model about OK or Cancel before it
    // closes, and the refresh then shows the outcome either way.
    void openLineProperties(int line) {
        LinePropertiesDialog dialog(m_model.pressMore(line), m_context.language, this);
        dialog.exec();
        refresh();
    }

    // Copies one snapshot of the model into the controls. For each list the items go in before the
    // selection, since the selection is an index into those items. A new control needs its lines
    // here as well as its handler in connectControls.
    void refresh() {
        const FormPageView v = m_model.view();
        showItems(m_form, v.formItems);
        showSelection(m_form, v.form);
        showItems(m_fontSize, v.fontSizeItems);
        showSelection(m_fontSize, v.fontSize);
        showItems(m_esc, v.targetItems);
        showSelection(m_esc, v.escTarget);
        showItems(m_next, v.targetItems);
        showSelection(m_next, v.nextTarget);
        showItems(m_lookupFile, v.lookupFileItems);
        showSelection(m_lookupFile, v.lookupFile);
        showItems(m_record, v.recordItems);
        showSelection(m_record, v.record);
        showItems(m_noMatch, v.noMatchItems);
        showSelection(m_noMatch, v.noMatchAction);
        showEnabled(m_noMatch, v.noMatchEnabled);

        for (int i = 0; i < LinesPerForm; ++i) {
            const FormLineView& line = v.lines[std::size_t(i)];
            LineControls& c = m_line[std::size_t(i)];
            showItems(c.dataType, v.dataTypeItems);
            showSelection(c.dataType, line.dataType);
            showEnabled(c.dataType, line.dataTypeEnabled);
            // The prompt limit is part of the view, so it is applied again at each refresh, before
            // the text it is meant for.
            fitToLimit(c.prompt, v.promptLimit, m_context.language);
            showText(c.prompt, line.prompt);
            showEnabled(c.prompt, line.promptEnabled);
            showItems(c.inputSource, v.inputSourceItems);
            showSelection(c.inputSource, line.inputSource);
            showEnabled(c.inputSource, line.inputSourceEnabled);
            showText(c.minLength, line.minLength);
            showText(c.maxLength, line.maxLength);
            showEnabled(c.minLength, line.lengthsEnabled);
            showEnabled(c.maxLength, line.lengthsEnabled);
            // Unlike the data types and input sources, which are the same for each line, these
            // items belong to the line, so they are read from its own view.
            showItems(c.lookupLink, line.lookupLinkItems);
            showSelection(c.lookupLink, line.lookupLink);
            showEnabled(c.lookupLink, line.lookupLinkEnabled);
            showEnabled(c.more, line.moreEnabled);
        }
    }

    // Held by reference, so the context has to outlive the page: handlers and commit use its
    // dialogs, language and template.
    EditorContext& m_context;
    FormPageModel m_model;
    QGridLayout* m_header = nullptr;
    QGridLayout* m_lines = nullptr;
    QComboBox* m_form = nullptr;
    QComboBox* m_fontSize = nullptr;
    QComboBox* m_esc = nullptr;
    QComboBox* m_next = nullptr;
    QComboBox* m_lookupFile = nullptr;
    QComboBox* m_noMatch = nullptr;
    QComboBox* m_record = nullptr;
    QPushButton* m_reset = nullptr;
    std::array<LineControls, LinesPerForm> m_line{};
    std::array<QLabel*, 8> m_heads{}; // "Line", then the heading of each column
};

} // namespace

// The parent passed in owns the page, as usual with Qt widgets; the caller does not delete it
// while that parent lives.
EditorPage* createFormPage(EditorContext& context, QWidget* parent) {
    return new FormPage(context, parent);
}

} // namespace appgen
