#include "editor/ui/editor_sheet_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/ui/app_icon.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"

namespace appgen {

namespace {

using Factory = EditorPage* (*)(EditorContext&, QWidget*);
constexpr std::array<Factory, 6> Factories{createFormPage,     createMenuPage,
                                           createLookupPage,   createBarcodePage,
                                           createSettingsPage, createStartupPage};

} // namespace

EditorSheetDialog::EditorSheetDialog(EditorContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_tabs(new QTabWidget) {
    setWindowTitle(fromBytes(editorSheetCaption(context.currentFile, context.language)));
    setWindowIcon(appIcon());
    for (std::size_t i = 0; i < EditorTabs.size(); ++i) {
        auto* holder = new QWidget;
        holder->setLayout(new QVBoxLayout);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        m_tabs->addTab(holder,
                       fromBytes(editorTabTitle(static_cast<EditorTab>(i), context.language)));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    marked(buttons->button(QDialogButtonBox::Ok), OkButton)
        ->setText(fromBytes(context.strings.loadString(StringId::Ok, 3)));
    marked(buttons->button(QDialogButtonBox::Cancel), CancelButton)
        ->setText(fromBytes(context.strings.loadString(StringId::Cancel, 3)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    connect(m_tabs, &QTabWidget::currentChanged, this, &EditorSheetDialog::showTab);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        commitPages();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showTab(0); // the sheet always opens on the Form page
}

EditorPage* EditorSheetDialog::page(EditorTab tab) const {
    return m_pages[std::size_t(tab)];
}

void EditorSheetDialog::showTab(int index) {
    if (index < 0 || index >= int(m_pages.size()) || m_pages[std::size_t(index)]) return;
    QWidget* holder = m_tabs->widget(index);
    EditorPage* created = Factories[std::size_t(index)](m_context, holder);
    m_pages[std::size_t(index)] = created;
    if (created) holder->layout()->addWidget(created);
}

void EditorSheetDialog::commitPages() {
    for (EditorPage* p : m_pages)
        if (p) p->commit();
}

void openEditorSheet(EditorContext& context, QWidget* parent) {
    EditorSheetDialog sheet(context, parent);
    sheet.exec();
}

} // namespace appgen
