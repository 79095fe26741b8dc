#include "editor/ui/line_properties_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "base/ui/app_icon.h"
#include "base/ui/pack_labels.h"

namespace appgen {

LinePropertiesDialog::LinePropertiesDialog(LinePropertiesModel model, const LanguageState& language,
                                           QWidget* parent)
    : QDialog(parent), m_model(std::move(model)), m_builder(this, m_controls, language, m_dialogs) {
    setWindowIcon(appIcon());
    setModal(true);
    m_builder.build(LinePropertiesDescription);

    // The dialog's own buttons, below the described controls and after them in the focus
    // order, with the texts of the dialog's label table.
    auto* buttons = dialogButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const std::pair<QDialogButtonBox::StandardButton, int> ids[] = {
        {QDialogButtonBox::Ok, OkButton}, {QDialogButtonBox::Cancel, CancelButton}};
    for (const auto& [which, id] : ids) {
        QPushButton* button = marked(buttons->button(which), id);
        button->setText(fromBytes(labelText(LinePropertiesLabels, id, language)));
    }
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::accepted, this, &LinePropertiesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LinePropertiesDialog::reject);

    // "Properties - Form 1, line 2": the title says which line, for a listener above all.
    const LinePropertiesView numbers = m_model.view();
    setWindowTitle(windowTitle() + QStringLiteral(" - ") +
                   fromBytes(labelText(LinePropertiesLabels, LineTitleText, language))
                       .arg(fromBytes(numbers.formNumber), fromBytes(numbers.lineNumber)));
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

} // namespace appgen
