/*
 * Runs one parameter dialog over the template. The builder fills a page with controls that work on
 * m_model, and a button box goes below it. OK commits the model to the template and then closes;
 * Cancel closes without the commit.
 */
#include "editor/ui/parameter_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"

namespace appgen {

ParameterDialogWindow::ParameterDialogWindow(ParameterDialog dialog, EditorContext& context,
                                             QWidget* parent)
    : QDialog(parent), m_context(context),
      m_model(dialog, context.tmpl, context.strings, context.language), m_page(new QWidget),
      m_builder(m_page, m_controls, context.language, context.dialogs) {
    m_builder.build(parameterDialogDescription(dialog));
    // The page has no layout until build has run, so this must follow it.
    m_page->layout()->setContentsMargins(0, 0, 0, 0);

    auto* buttons = dialogButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setControlId(buttons->button(QDialogButtonBox::Ok), OkButton);
    setControlId(buttons->button(QDialogButtonBox::Cancel), CancelButton);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        m_model.commit(m_context.tmpl);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // The window keeps to its size hint and can't be resized by hand, so the minimum width given
    // to the button box below widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // m_page was created without a parent; adding it here makes the window its owner.
    layout->addWidget(m_page);
    layout->addSpacing(6);
    layout->addWidget(buttons);

    // The caption and the button box's texts; the labels that follow the model show its
    // texts again.
    applyLabels(this, m_model.table().labels, context.language);
    m_builder.refresh();
    // Wide enough that the title bar shows the whole caption beside its buttons.
    buttons->setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 140);
}

void openParameterDialog(ParameterDialog dialog, EditorContext& context, QWidget* owner) {
    ParameterDialogWindow window(dialog, context, owner);
    window.exec();
}

} // namespace appgen
