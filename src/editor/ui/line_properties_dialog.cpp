/*
 * Shows and edits the properties of one form line through a LinePropertiesModel that the dialog
 * holds. The constructor creates the controls, lays them out, labels them and connects them, and a
 * first refresh fills them. After that each click or edit goes to the model, and refresh rewrites
 * the controls from the model's view. OK and Cancel reach accept and reject, which tell the model
 * before the dialog closes. textRows pairs three check boxes with their edits, and layout, limits
 * and names go through it.
 */
#include "editor/ui/line_properties_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

#include "base/ui/accessible_names.h"
#include "base/ui/app_icon.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/ui/binding.h"

namespace appgen {

// The controls are created in the initialiser list because the build functions and textRows use
// them from the start of the body. They have no parent until their layouts join the dialog's
// layout, which therefore comes before applyLabels. The title and the names of the edits build on
// the labelled texts, so they come after it.
LinePropertiesDialog::LinePropertiesDialog(LinePropertiesModel model, const LanguageState& language,
                                           QWidget* parent)
    : QDialog(parent), m_model(std::move(model)),
      m_formNumber(marked(new QLabel, LineFormNumberText)),
      m_lineNumber(marked(new QLabel, LineLineNumberText)),
      m_initialValueBox(marked(new QCheckBox, LineInitialValueCheck)),
      m_initialValue(marked(new QLineEdit, LineInitialValueEdit)),
      m_prefixBox(marked(new QCheckBox, LinePrefixCheck)),
      m_prefixCodes(marked(new QLineEdit, LinePrefixEdit)),
      m_suffixBox(marked(new QCheckBox, LineSuffixCheck)),
      m_suffixCodes(marked(new QLineEdit, LineSuffixEdit)),
      m_readPartialBox(marked(new QCheckBox, LineReadPartialCheck)),
      m_partialStart(marked(new QLineEdit, LinePartialStartEdit)),
      m_partialLength(marked(new QLineEdit, LinePartialLengthEdit)),
      m_leadCodeBox(marked(new QCheckBox, LineLeadCodeCheck)),
      m_leadCode(marked(new QLineEdit, LineLeadCodeEdit)),
      m_autoEnterBox(marked(new QCheckBox, LineAutoEnterCheck)) {
    setWindowIcon(appIcon());
    setModal(true);

    auto* buttons = dialogButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setControlId(buttons->button(QDialogButtonBox::Ok), OkButton);
    setControlId(buttons->button(QDialogButtonBox::Cancel), CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildNumbers());
    layout->addWidget(buildFieldData());
    layout->addWidget(buildBarcodeInput());
    layout->addWidget(m_autoEnterBox);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    // The dialog keeps the size its contents ask for, so the user cannot resize it and it follows
    // when the labels change length.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    applyLabels(this, LinePropertiesLabels, language);
    // The limits cover the three text rows and the leading code; the two partial-read numbers get
    // a digit filter and a fixed width in buildBarcodeInput instead.
    for (const auto& [box, edit] : textRows())
        fitToLimit(edit, int(PropertyTextLimit), language);
    fitToLimit(m_leadCode, int(LeadCodeLimit), language);
    // "Properties - Form 1, line 2": the title says which line, for a listener above all.
    const LinePropertiesView numbers = m_model.view();
    // The suffix is added to the title that is set by now, so this has to stay behind applyLabels.
    // The two-argument arg fills both places in one pass, so the first number is not searched for
    // a place marker.
    setWindowTitle(windowTitle() + QStringLiteral(" - ") +
                   fromBytes(labelText(LinePropertiesLabels, LineTitleText, language))
                       .arg(fromBytes(numbers.formNumber), fromBytes(numbers.lineNumber)));
    // The edits beside the check boxes are named after them.
    for (const auto& [box, edit] : textRows())
        nameAfter(edit, box);
    nameAfter(m_leadCode, m_leadCodeBox);

    const std::pair<QCheckBox*, PropertyCheck> boxes[] = {
        {m_initialValueBox, PropertyCheck::InitialValue},
        {m_prefixBox, PropertyCheck::Prefix},
        {m_suffixBox, PropertyCheck::Suffix},
        {m_readPartialBox, PropertyCheck::ReadPartial},
        {m_leadCodeBox, PropertyCheck::LeadingCode},
        {m_autoEnterBox, PropertyCheck::AutoEnter},
    };
    // clicked comes from the user, not from setChecked. With toggled, a refresh that changed a box
    // would call toggle again and flip the model back.
    for (const auto& [box, check] : boxes) {
        // The values are copied into the slot because the table is local to the constructor and
        // the slot runs long after it.
        connect(box, &QCheckBox::clicked, this, [this, which = check] {
            m_model.toggle(which);
            refresh();
        });
    }
    // The model methods share one signature, which lets edited serve the six edits; a new edit
    // needs a row here and its lines in refresh.
    const std::pair<QLineEdit*, std::string (LinePropertiesModel::*)(std::string_view)> edits[] = {
        {m_initialValue, &LinePropertiesModel::editInitialValue},
        {m_prefixCodes, &LinePropertiesModel::editPrefixCodes},
        {m_suffixCodes, &LinePropertiesModel::editSuffixCodes},
        {m_partialStart, &LinePropertiesModel::editPartialStart},
        {m_partialLength, &LinePropertiesModel::editPartialLength},
        {m_leadCode, &LinePropertiesModel::editLeadCode},
    };
    for (const auto& [edit, handler] : edits) {
        connect(edit, &QLineEdit::textEdited, this,
                [this, e = edit, h = handler](const QString& text) { edited(e, h, text); });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &LinePropertiesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LinePropertiesDialog::reject);

    refresh();
}

// The form and line the properties are of.
QHBoxLayout* LinePropertiesDialog::buildNumbers() {
    // This layout has no parent yet; its labels become children of the dialog when the constructor
    // adds it.
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(marked(new QLabel, LineFormNumberLabel));
    numbers->addWidget(m_formNumber);
    numbers->addSpacing(24);
    numbers->addWidget(marked(new QLabel, LineLineNumberLabel));
    numbers->addWidget(m_lineNumber);
    numbers->addStretch();
    return numbers;
}

// The check boxes with the edits of their texts.
std::array<std::pair<QCheckBox*, QLineEdit*>, 3> LinePropertiesDialog::textRows() const {
    // The order here is the order of the rows in buildFieldData: initial value in row 0, prefix in
    // row 1, suffix in row 2.
    return {{
        {m_initialValueBox, m_initialValue},
        {m_prefixBox, m_prefixCodes},
        {m_suffixBox, m_suffixCodes},
    }};
}

// The initial value, the prefix and the suffix.
QGroupBox* LinePropertiesDialog::buildFieldData() {
    auto* fieldData = marked(new QGroupBox, LineFieldDataGroup);
    auto* fieldGrid = new QGridLayout(fieldData);
    int row = 0;
    for (const auto& [box, edit] : textRows()) {
        fieldGrid->addWidget(box, row, 0);
        fieldGrid->addWidget(edit, row, 1, Qt::AlignLeft);
        ++row;
    }
    fieldGrid->setColumnStretch(1, 1);
    return fieldData;
}

// The partial read of a barcode and its leading code.
QGroupBox* LinePropertiesDialog::buildBarcodeInput() {
    auto* barcodeInput = marked(new QGroupBox, LineBarcodeInputGroup);
    auto* barcodeGrid = new QGridLayout(barcodeInput);
    // The box spans both columns, so its text may run on above the edits without widening the
    // label column.
    barcodeGrid->addWidget(m_readPartialBox, 0, 0, 1, 2);
    auto* startLabel = marked(new QLabel, LinePartialStartLabel);
    auto* lengthLabel = marked(new QLabel, LinePartialLengthLabel);
    startLabel->setBuddy(m_partialStart);
    lengthLabel->setBuddy(m_partialLength);
    // The two numbers belong to the box above them: indented under its text.
    const int indent = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                       style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    // With an indicator 16 pixels wide and a spacing of 6, the labels start 22 pixels in. The
    // style is asked once, when the dialog is built.
    startLabel->setContentsMargins(indent, 0, 0, 0);
    lengthLabel->setContentsMargins(indent, 0, 0, 0);
    for (QLineEdit* edit : {m_partialStart, m_partialLength}) {
        acceptTypedDigitsOnly(edit);
        // The width of eight zeros includes the frame and margins, so slightly fewer digits are
        // visible at once.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
        edit->setAlignment(Qt::AlignRight);
    }
    barcodeGrid->addWidget(startLabel, 1, 0);
    barcodeGrid->addWidget(m_partialStart, 1, 1, Qt::AlignLeft);
    barcodeGrid->addWidget(lengthLabel, 2, 0);
    barcodeGrid->addWidget(m_partialLength, 2, 1, Qt::AlignLeft);
    barcodeGrid->addWidget(m_leadCodeBox, 3, 0);
    barcodeGrid->addWidget(m_leadCode, 3, 1, Qt::AlignLeft);
    barcodeGrid->setColumnStretch(1, 1);
    return barcodeInput;
}

// The model is told first, because QDialog::accept ends exec and the Form page then refreshes from
// what the model has left.
void LinePropertiesDialog::accept() {
    m_model.pressOk();
    QDialog::accept();
}

// QDialog sends Escape and the close box here too, so pressCancel covers those ways out without
// handlers of their own.
void LinePropertiesDialog::reject() {
    m_model.pressCancel();
    QDialog::reject();
}

// Passes the typed text to the given model method and shows the string it returns, which may
// differ from the typing. The refresh then brings the other controls into line.
void LinePropertiesDialog::edited(QLineEdit* edit,
                                  std::string (LinePropertiesModel::*handler)(std::string_view),
                                  const QString& text) {
    const std::string shown = (m_model.*handler)(toBytes(text));
    showText(edit, shown);
    refresh();
}

// Writes one snapshot of the model to the controls. The prefix and suffix boxes have an enabled
// flag of their own; the other boxes are not disabled here. One flag serves both partial-read
// numbers, so they are enabled together.
void LinePropertiesDialog::refresh() {
    const LinePropertiesView v = m_model.view();
    showText(m_formNumber, v.formNumber);
    showText(m_lineNumber, v.lineNumber);

    showChecked(m_initialValueBox, v.initialValueChecked);
    showText(m_initialValue, v.initialValue);
    showEnabled(m_initialValue, v.initialValueEnabled);

    showChecked(m_prefixBox, v.prefixChecked);
    showEnabled(m_prefixBox, v.prefixBoxEnabled);
    showText(m_prefixCodes, v.prefixCodes);
    showEnabled(m_prefixCodes, v.prefixCodesEnabled);

    showChecked(m_suffixBox, v.suffixChecked);
    showEnabled(m_suffixBox, v.suffixBoxEnabled);
    showText(m_suffixCodes, v.suffixCodes);
    showEnabled(m_suffixCodes, v.suffixCodesEnabled);

    showChecked(m_readPartialBox, v.readPartialChecked);
    showText(m_partialStart, v.partialStart);
    showText(m_partialLength, v.partialLength);
    showEnabled(m_partialStart, v.partialEnabled);
    showEnabled(m_partialLength, v.partialEnabled);

    showChecked(m_leadCodeBox, v.leadCodeChecked);
    showText(m_leadCode, v.leadCode);
    showEnabled(m_leadCode, v.leadCodeEnabled);

    showChecked(m_autoEnterBox, v.autoEnterChecked);
}

} // namespace appgen
