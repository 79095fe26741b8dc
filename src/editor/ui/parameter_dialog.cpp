/*
 * Builds the controls of a parameter dialog from the model's table and first view, then keeps them
 * in step with the model. The handlers hand a control id and the new value to the model and call
 * refresh(), which takes a fresh view and writes it into the widgets by position. The build
 * functions therefore store their widgets in view order, and that order has to hold as long as the
 * window lives. The template receives the result when OK calls commit(); Cancel closes the window
 * without that call.
 */
#include "editor/ui/parameter_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/ui/binding.h"
#include "editor/ui/character_grid_dialog.h"
#include "editor/ui/grid_field.h"

namespace appgen {

namespace {

// Wide enough for a few digits; the length edits need no more.
int shortEditWidth(const QWidget* w) {
    // Six digit widths plus 12 pixels for frame and margins: with digits 7 pixels wide the edit is
    // 54 pixels wide.
    return w->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 6 + 12;
}

} // namespace

// The view taken here serves for building only; refresh() at the end takes its own. The context is
// kept by reference and has to outlive the window, since OK writes into its template.
ParameterDialogWindow::ParameterDialogWindow(ParameterDialog dialog, EditorContext& context,
                                             QWidget* parent)
    : QDialog(parent), m_context(context),
      m_model(dialog, context.tmpl, context.strings, context.language) {
    const ParameterDialogModel::View view = m_model.view();
    const ParameterDialogTable& table = m_model.table();
    // Without a length table this is the number of radio groups, an index the loop below never
    // reaches, so each group lands on the left. With three groups, for instance, it is 3 while g
    // ends at 2.
    const std::size_t lengthGroup =
        table.length ? table.length->modeGroup : view.radioGroups.size();

    // The length group stands in a column of its own on the right; everything else is
    // stacked on the left in the order of the table.
    auto* left = new QVBoxLayout;
    QWidget* lengthBox = nullptr;
    for (std::size_t g = 0; g < view.radioGroups.size(); ++g) {
        QWidget* box = buildRadioGroup(view.radioGroups[g]);
        if (g == lengthGroup) {
            // The box must exist first: addLength() appends the length edits to the layout that
            // buildRadioGroup() gave it.
            addLength(box);
            lengthBox = box;
        } else {
            left->addWidget(box);
        }
    }
    if (QWidget* checks = buildChecks(view)) left->addWidget(checks);
    if (!view.lists.empty()) {
        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        for (const auto& list : view.lists) {
            auto* label = new QLabel(fromBytes(list.label));
            setControlId(label, list.labelControl);
            auto* combo = new QComboBox;
            setControlId(combo, list.control);
            label->setBuddy(combo);
            form->addRow(label, combo);
            // Copied so that the handler captures a plain number; the list entry belongs to the
            // local view, which is gone when the user makes a choice.
            const int control = list.control;
            connect(combo, &QComboBox::activated, this, [this, control](int index) {
                m_model.chooseListItem(control, index);
                refresh();
            });
            m_lists.push_back(combo);
        }
        left->addLayout(form);
    }
    if (QWidget* edits = buildEdits(view)) left->addWidget(edits);
    left->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addLayout(left, 1);
    // lengthBox stays null in a dialog without a length, and the left column then has the full
    // width.
    if (lengthBox) {
        auto* right = new QVBoxLayout;
        right->addWidget(lengthBox);
        right->addStretch(1);
        columns->addLayout(right, 1);
    }

    auto* buttons = dialogButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setControlId(buttons->button(QDialogButtonBox::Ok), OkButton);
    setControlId(buttons->button(QDialogButtonBox::Cancel), CancelButton);
    // The order matters: accept() ends the modal loop, so the template has to be written before
    // it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        m_model.commit(m_context.tmpl);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // The window follows its size hint and can't be resized by the user; the minimum width set on
    // the button row at the end is what widens it for a long title.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(columns);
    layout->addSpacing(6);
    layout->addWidget(buttons);

    // Needs the finished widget tree with its ids, and must precede the width calculation below,
    // which measures the window title. refresh() follows, so the length labels end up with the
    // text of the current mode.
    applyLabels(this, table.labels, context.language);
    refresh();
    // Wide enough that the title bar shows the whole caption beside its buttons.
    buttons->setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 140);
}

// Returns null when the dialog has no check boxes, so the caller adds nothing. Otherwise the boxes
// stand in a titled group, or in a bare widget if the group has no title.
QWidget* ParameterDialogWindow::buildChecks(const ParameterDialogModel::View& view) {
    if (view.checks.empty()) return nullptr;
    auto* column = new QVBoxLayout;
    for (const auto& check : view.checks) {
        auto* box = new QCheckBox(fromBytes(check.text));
        setControlId(box, check.control);
        const int control = check.control;
        // A box that another one enables stands indented under it.
        const bool dependent = std::any_of(
            m_model.table().checks.begin(), m_model.table().checks.end(),
            [control](const CheckOption& c) { return c.control == control && c.enabledBy != 0; });

        // The model toggles; the box shows what the model then says.
        connect(box, &QCheckBox::clicked, this, [this, control] {
            // The box has already flipped itself when clicked arrives. The model is told only
            // which box it was, and refresh() then sets this box and the others to the model's
            // state, including which are enabled.
            m_model.toggleCheck(control);
            refresh();
        });
        if (dependent) {
            auto* indented = new QHBoxLayout;
            indented->addSpacing(20);
            indented->addWidget(box);
            column->addLayout(indented);
        } else {
            column->addWidget(box);
        }
        m_checks.push_back(box);
    }
    if (view.checkGroup.empty()) {
        auto* plain = new QWidget;
        // A bare widget has no frame, so its margins are removed to line the boxes up with the
        // neighbouring rows.
        column->setContentsMargins(0, 0, 0, 0);
        plain->setLayout(column);
        return plain;
    }
    auto* group = new QGroupBox(fromBytes(view.checkGroup));
    group->setLayout(column);
    return group;
}

// Builds one exclusive set of radio buttons and records it for refresh(). The length group passes
// through here too, which keeps the positions in m_radioGroups equal to those in the view.
QWidget* ParameterDialogWindow::buildRadioGroup(const ParameterDialogModel::RadioGroup& group) {
    // A button group is not a widget and no layout adopts it, so the window is made its parent and
    // deletes it.
    RadioGroupControls controls{new QButtonGroup(this), {}};
    auto* column = new QVBoxLayout;
    for (const auto& radio : group.buttons) {
        auto* button = new QRadioButton(fromBytes(radio.text));
        setControlId(button, radio.control);
        controls.group->addButton(button);
        const int control = radio.control;
        // clicked fires for the button the user pressed; toggled would also report the one being
        // switched off and changes made by refresh().
        connect(button, &QRadioButton::clicked, this, [this, control] {
            m_model.chooseRadio(control);
            refresh();
        });
        column->addWidget(button);
        controls.buttons.push_back(button);
    }
    m_radioGroups.push_back(std::move(controls));
    // Group id 0 means that the buttons stand without a frame, and the title is not shown.
    if (group.group == 0) {
        auto* plain = new QWidget;
        column->setContentsMargins(0, 0, 0, 0);
        plain->setLayout(column);
        return plain;
    }
    auto* box = new QGroupBox(fromBytes(group.title));
    setControlId(box, group.group);
    box->setLayout(column);
    return box;
}

// Precondition: the view has a length, as it is dereferenced here, and groupBox comes from
// buildRadioGroup(). The constructor calls this for the length group alone.
void ParameterDialogWindow::addLength(QWidget* groupBox) {
    // Taken as a copy because the view is a temporary that ends with this statement.
    const ParameterDialogModel::Length length = *m_model.view().length;
    m_upperLabel = new QLabel(fromBytes(length.upperLabel));
    setControlId(m_upperLabel, UpperLengthLabel);
    m_lowerLabel = new QLabel(fromBytes(length.lowerLabel));
    setControlId(m_lowerLabel, LowerLengthLabel);
    m_upperEdit = new QLineEdit;
    setControlId(m_upperEdit, UpperLengthEdit);
    m_lowerEdit = new QLineEdit;
    setControlId(m_lowerEdit, LowerLengthEdit);
    for (QLineEdit* edit : {m_upperEdit, m_lowerEdit}) {
        edit->setFixedWidth(shortEditWidth(edit));
        if (length.numberOnly) acceptTypedDigitsOnly(edit);
    }
    // The labels switch between the two modes' texts; room for the wider keeps the edits still.
    const auto widest = [this](int maxMin, int fixed) {
        const QFontMetrics metrics = fontMetrics();
        const auto width = [&](int control) {
            return metrics.horizontalAdvance(
                fromBytes(labelText(m_model.table().labels, control, m_context.language)));
        };
        // For texts of 60 and 75 pixels both modes get a label of 79 pixels, so switching the mode
        // doesn't move the edits.
        return std::max(width(maxMin), width(fixed)) + 4;
    };
    m_upperLabel->setMinimumWidth(widest(UpperLengthLabel, FixedLength1Label));
    m_lowerLabel->setMinimumWidth(widest(LowerLengthLabel, FixedLength2Label));
    m_upperLabel->setBuddy(m_upperEdit);
    m_lowerLabel->setBuddy(m_lowerEdit);
    connect(m_upperEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { editTyped(UpperLengthEdit, m_upperEdit, text); });
    connect(m_lowerEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { editTyped(LowerLengthEdit, m_lowerEdit, text); });

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 6, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(m_upperLabel, m_upperEdit);
    form->addRow(m_lowerLabel, m_lowerEdit);
    // The cast relies on buildRadioGroup() using a QVBoxLayout for its column; another layout type
    // there would make it invalid. The form goes below the radio buttons.
    static_cast<QVBoxLayout*>(groupBox->layout())->addLayout(form);
}

// Returns null when there are no edits. Grid fields and plain edits share one form and one list,
// so refresh() can show their texts alike.
QWidget* ParameterDialogWindow::buildEdits(const ParameterDialogModel::View& view) {
    if (view.edits.empty()) return nullptr;
    auto* form = new QFormLayout;
    for (const auto& e : view.edits) {
        QLineEdit* edit = nullptr;
        const int control = e.control;
        if (e.gridField) {
            auto* field = new GridField;
            // A grid field gets no textEdited handler: its value reaches the model through
            // openGrid(), with the control id telling which field it was.
            field->setOpenGrid([this, control] { openGrid(control); });
            field->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Enter Exec ")) +
                                   24);
            edit = field;
        } else {
            edit = new QLineEdit;
            // The edit stops typing at the model's limit, and what does get through still goes to
            // editText() by way of editTyped().
            edit->setMaxLength(int(e.limit));
            edit->setFixedWidth(shortEditWidth(edit));
            connect(edit, &QLineEdit::textEdited, this,
                    [this, control, edit](const QString& text) { editTyped(control, edit, text); });
        }
        setControlId(edit, control);
        auto* label = new QLabel(fromBytes(e.label));
        // The GS1 Formatting labels carry ids of their own; the GS1-128 one has none.
        if (m_model.table().terminalCodes == TerminalCodes::Gs1Codes)
            setControlId(label, control == AiMarkField ? AiMarkLabel : SeparatorLabel);
        label->setBuddy(edit);
        form->addRow(label, edit);
        // Appended in view order, one entry per edit, because refresh() pairs m_edits[e] with
        // view.edits[e].
        m_edits.push_back({control, edit});
    }
    if (view.editGroup.empty()) {
        auto* plain = new QWidget;
        form->setContentsMargins(0, 0, 0, 0);
        plain->setLayout(form);
        return plain;
    }
    auto* group = new QGroupBox(fromBytes(view.editGroup));
    group->setLayout(form);
    return group;
}

// Shared by the length edits and the plain text edits. The edit shows what editText() returns
// rather than what was typed, and refresh() then updates the remaining controls, as one entry can
// affect others.
void ParameterDialogWindow::editTyped(int control, QLineEdit* edit, const QString& text) {
    showText(edit, m_model.editText(control, toBytes(text)));
    refresh();
}

// The grid works on its own model object. Only a confirmed grid is handed back through
// acceptGrid(); after a cancel the refresh shows the value as it was.
void ParameterDialogWindow::openGrid(int control) {
    CharacterGridModel grid = m_model.openGrid(control);
    if (runCharacterGrid(grid, m_context.dialogs, this)) m_model.acceptGrid(control, grid);
    refresh();
}

// Call this after each change of the model. The loops pair widgets and view entries by index and
// stop at the shorter list, so neither side is read past its end.
void ParameterDialogWindow::refresh() {
    const ParameterDialogModel::View view = m_model.view();
    for (std::size_t i = 0; i < m_checks.size() && i < view.checks.size(); ++i) {
        showChecked(m_checks[i], view.checks[i].checked);
        showEnabled(m_checks[i], view.checks[i].enabled);
    }
    for (std::size_t g = 0; g < m_radioGroups.size() && g < view.radioGroups.size(); ++g)
        showRadio(m_radioGroups[g].group, m_radioGroups[g].buttons, view.radioGroups[g].selected);
    for (std::size_t l = 0; l < m_lists.size() && l < view.lists.size(); ++l) {
        showItems(m_lists[l], view.lists[l].items);
        showSelection(m_lists[l], view.lists[l].selected);
    }
    // m_upperEdit is null unless addLength() ran, so a dialog without length controls skips this
    // block.
    if (view.length && m_upperEdit) {
        showText(m_upperLabel, view.length->upperLabel);
        showText(m_lowerLabel, view.length->lowerLabel);
        showText(m_upperEdit, view.length->upperText);
        showText(m_lowerEdit, view.length->lowerText);
    }
    for (std::size_t e = 0; e < m_edits.size() && e < view.edits.size(); ++e)
        showText(m_edits[e].edit, view.edits[e].text);
}

// The window lives on the stack and is gone when this returns. The result of exec() is not needed,
// since the OK handler has already done the writing.
void openParameterDialog(ParameterDialog dialog, EditorContext& context, QWidget* owner) {
    ParameterDialogWindow window(dialog, context, owner);
    window.exec();
}

} // namespace appgen
