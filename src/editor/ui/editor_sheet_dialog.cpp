#include "editor/ui/editor_sheet_dialog.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include <QApplication>
#include <QByteArray>
#include <QDialogButtonBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/ui/accessible_names.h"
#include "base/ui/announcer.h"
#include "base/ui/app_icon.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/ui/page_builder.h"

namespace appgen {

namespace {

using Factory = EditorPage* (*)(EditorContext&, QWidget*);
struct PageFactory {
    EditorTab tab;
    Factory make;
};
// Row i makes the page of tab i; the checks below keep this list and the tab list alike.
constexpr std::array<PageFactory, 6> Factories{{
    {EditorTab::Form, createFormPage},
    {EditorTab::Menu, createMenuPage},
    {EditorTab::Lookup, createLookupPage},
    {EditorTab::Barcode, createBarcodePage},
    {EditorTab::Settings, createSettingsPage},
    {EditorTab::Startup, createStartupPage},
}};

constexpr bool factoriesFollowTabs() {
    for (std::size_t i = 0; i < Factories.size(); ++i)
        if (Factories[i].tab != static_cast<EditorTab>(i)) return false;
    return true;
}
static_assert(Factories.size() == EditorTabs.size(), "one page factory for each editor tab");
static_assert(factoriesFollowTabs(), "the page factories are in the order of the editor tabs");

// The size of the largest page, found on pages made for measuring only, from a copy of the
// template, so nothing of the real pages is created before its tab is shown.
QSize measureLargestPage(const EditorContext& context) {
    auto scratch = std::make_unique<ApplicationTemplate>(context.tmpl);
    EditorContext measuring{*scratch,        context.strings,     context.language,
                            context.dialogs, context.currentFile, [] {},
                            context.defaults};
    QSize largest;
    for (const PageFactory& factory : Factories) {
        QWidget holder;
        auto* layout = new QVBoxLayout(&holder);
        layout->setContentsMargins(0, 0, 0, 0);
        if (EditorPage* page = factory.make(measuring, &holder)) layout->addWidget(page);
        largest = largest.expandedTo(holder.sizeHint());
    }
    return largest;
}

// What the pages' sizes depend on: their texts (the active language pack's, or the built-in
// ones), the style and the font.
QByteArray pageSizeKey(const LanguageState& language) {
    QByteArray key = QApplication::style()->name().toUtf8() + '\n' +
                     QApplication::font().toString().toUtf8() + '\n';
    if (!language.languageActive) return key;
    // FNV-1a over every text of the pack, entry by entry.
    std::uint64_t hash = 14695981039346656037ULL;
    const auto mix = [&hash](unsigned byte) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    };
    for (const auto& entry : language.table.entries) {
        for (const char c : entry.view())
            mix(static_cast<unsigned char>(c));
        mix(0x100); // ends the entry: "ab" "c" is not "a" "bc"
    }
    return key + QByteArray::number(hash);
}

// Measuring builds all six pages: done once for each language, style and font.
QSize largestPageSize(const EditorContext& context) {
    static auto* const measured = new QHash<QByteArray, QSize>; // lives with the process
    const QByteArray key = pageSizeKey(context.language);
    if (const auto found = measured->constFind(key); found != measured->cend()) return *found;
    const QSize size = measureLargestPage(context);
    measured->insert(key, size);
    return size;
}

// The first control of `page` that the Tab key would reach.
QWidget* firstControl(QWidget* page) {
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(page))
            return w;
    return nullptr;
}

// Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+PageDown/PageUp page the sheet from whatever control has
// the focus: a closed combo box would take them for itself (Ctrl+PageDown as a move of its
// value), and the tab widget would never see them. In an open list they stay the list's.
class PageKeys final : public QObject {
  public:
    PageKeys(QDialog* sheet, QTabWidget* tabs) : QObject(sheet), m_sheet(sheet), m_tabs(tabs) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_sheet) return false;
        const int steps = pageSteps(*static_cast<QKeyEvent*>(event));
        if (steps == 0) return false;
        event->accept();
        if (event->type() == QEvent::KeyPress) turnPage(steps);
        return true;
    }

  private:
    static int pageSteps(const QKeyEvent& key) {
        if ((key.modifiers() & ~Qt::ShiftModifier) != Qt::ControlModifier) return 0;
        switch (key.key()) {
        case Qt::Key_Tab:
            return key.modifiers() & Qt::ShiftModifier ? -1 : 1;
        case Qt::Key_Backtab:
            return -1;
        case Qt::Key_PageDown:
            return key.modifiers() & Qt::ShiftModifier ? 0 : 1;
        case Qt::Key_PageUp:
            return key.modifiers() & Qt::ShiftModifier ? 0 : -1;
        default:
            return 0;
        }
    }

    // The next enabled page that way, round from the last to the first.
    void turnPage(int steps) {
        const int count = m_tabs->count();
        for (int i = 1, at = m_tabs->currentIndex(); i < count; ++i) {
            const int next = ((at + steps * i) % count + count) % count;
            if (m_tabs->isTabEnabled(next)) {
                m_tabs->setCurrentIndex(next);
                return;
            }
        }
    }

    QDialog* m_sheet;
    QTabWidget* m_tabs;
};

} // namespace

EditorSheetDialog::EditorSheetDialog(EditorContext& context, QWidget* parent)
    : QDialog(parent), m_history(context.tmpl), m_context(context), m_tabs(new QTabWidget) {
    m_context.history = &m_history;
    const QuietAccessibility quiet; // nothing of the sheet has been seen yet
    setWindowTitle(fromBytes(editorSheetCaption(context.currentFile, context.language)));
    setWindowIcon(appIcon());
    // Every tab holds the room of the largest page, so the sheet and its buttons stay put
    // as pages are shown for the first time.
    const QSize pageSize = largestPageSize(context);
    for (std::size_t i = 0; i < EditorTabs.size(); ++i) {
        auto* holder = new QWidget;
        holder->setMinimumSize(pageSize);
        holder->setLayout(new QVBoxLayout);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        const QString title =
            fromBytes(editorTabTitle(static_cast<EditorTab>(i), context.language));
        m_tabs->addTab(holder, title);
        namePage(holder, nameFromLabel(title));
    }
    auto* buttons = dialogButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = marked(buttons->button(QDialogButtonBox::Ok), OkButton);
    m_cancel = marked(buttons->button(QDialogButtonBox::Cancel), CancelButton);
    m_ok->setText(fromBytes(context.strings.loadString(StringId::Ok, 3)));
    m_cancel->setText(fromBytes(context.strings.loadString(StringId::Cancel, 3)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    connect(m_tabs, &QTabWidget::currentChanged, this, &EditorSheetDialog::showTab);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        commitPages();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    installUndoKeys();
    new PageKeys(this, m_tabs);
    showTab(0); // the sheet always opens on the Form page
    resize(sizeHint().expandedTo(minimumSizeHint()));
}

EditorSheetDialog::~EditorSheetDialog() {
    qApp->removeEventFilter(this);
}

// The sheet's undo keys win over an edit's own: one history for every change, typing
// included, whichever control has the focus.
void EditorSheetDialog::installUndoKeys() {
    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    auto* redo = new QShortcut(this);
    redo->setKeys(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo, &QShortcut::activated, this, &EditorSheetDialog::undo);
    connect(redo, &QShortcut::activated, this, &EditorSheetDialog::redo);
    qApp->installEventFilter(this);
}

bool EditorSheetDialog::eventFilter(QObject* watched, QEvent* event) {
    // An edit claims Ctrl+Z and Ctrl+Y for itself; in the sheet they are the sheet's.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched) &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool undoKey =
            (key->key() == Qt::Key_Z &&
             (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) ||
            (key->key() == Qt::Key_Y && mods == Qt::ControlModifier);
        if (undoKey) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditorSheetDialog::undo() {
    const std::optional<EditHistory::Place> place = m_history.undo();
    if (!place) {
        announce(this, fromBytes(labelText(EditorTexts, NothingToUndoText, m_context.language)));
        return;
    }
    showPlace(*place);
    const std::string name[] = {place->name};
    announce(this, fromBytes(fillIn(labelText(EditorTexts, UndoneText, m_context.language), name)));
}

void EditorSheetDialog::redo() {
    const std::optional<EditHistory::Place> place = m_history.redo();
    if (!place) {
        announce(this, fromBytes(labelText(EditorTexts, NothingToRedoText, m_context.language)));
        return;
    }
    showPlace(*place);
    const std::string name[] = {place->name};
    announce(this, fromBytes(fillIn(labelText(EditorTexts, RedoneText, m_context.language), name)));
}

// The page of the step undone or redone comes to the front, its control in focus.
void EditorSheetDialog::showPlace(const EditHistory::Place& place) {
    if (place.part < 0 || place.part >= int(m_partTabs.size())) return;
    const int tab = m_partTabs[std::size_t(place.part)];
    m_tabs->setCurrentIndex(tab);
    EditorPage* shown = m_pages[std::size_t(tab)];
    if (QWidget* control = shown ? shown->control(place.control) : nullptr;
        control && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

void EditorSheetDialog::openAt(const EditorPlace& place) {
    m_tabs->setCurrentIndex(int(place.tab));
    EditorPage* shown = m_pages[std::size_t(place.tab)];
    if (!shown) return;
    if (place.item >= 0) shown->showItem(place.item);
    m_focusAt = place.control;
    if (isVisible()) focusFirstControl();
}

EditorPage* EditorSheetDialog::page(EditorTab tab) const {
    return m_pages[std::size_t(tab)];
}

void EditorSheetDialog::showTab(int index) {
    if (index < 0 || index >= int(m_pages.size())) return;
    QWidget* holder = m_tabs->widget(index);
    if (!m_pages[std::size_t(index)]) {
        // The page is read once it is shown, not while it is built.
        const QuietAccessibility quiet;
        EditorPage* created = Factories[std::size_t(index)].make(m_context, holder);
        m_pages[std::size_t(index)] = created;
        while (int(m_partTabs.size()) < m_history.partCount())
            m_partTabs.push_back(index);
        if (created) {
            holder->layout()->addWidget(created);
            created->show(); // now, so that its first control can take the focus
        }
        // A page made later joins the Tab order at its end: OK and Cancel stay last.
        if (QWidget* last = previousInFocusChain(); last != m_cancel) {
            setTabOrder(last, m_ok);
            setTabOrder(m_ok, m_cancel);
        }
    }
    m_tabs->setAccessibleName(m_tabs->tabText(index));
    // A page opens with its first control in focus, unless the user is going through the
    // tabs themselves.
    if (isVisible() && !m_tabs->tabBar()->hasFocus()) focusFirstControl();
}

// Tab from the tab list goes into the page, to its first control, and Shift+Tab from there
// back to the tab list: the pages made later stand at the end of the focus chain.
bool EditorSheetDialog::focusNextPrevChild(bool next) {
    QWidget* first = firstControl(m_tabs->currentWidget());
    if (next && m_tabs->tabBar()->hasFocus() && first) {
        first->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!next && first && first->hasFocus()) {
        m_tabs->tabBar()->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

// The control openAt asked for, when the page shows it and it takes input; else the first.
void EditorSheetDialog::focusFirstControl() {
    EditorPage* shown = m_pages[std::size_t(std::max(0, m_tabs->currentIndex()))];
    QWidget* place = shown && m_focusAt ? shown->control(std::exchange(m_focusAt, 0)) : nullptr;
    if (place && place->isEnabled() && place->isVisibleTo(shown)) {
        place->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* first = firstControl(m_tabs->currentWidget())) first->setFocus(Qt::TabFocusReason);
}

void EditorSheetDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    focusFirstControl();
}

void EditorSheetDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !mayDiscard()) {
        event->accept();
        return;
    }
    // Return on a page's push button (Reset, More) presses it; only elsewhere is it OK.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button &&
        button != m_ok && button != m_cancel && button->isEnabled()) {
        event->accept();
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EditorSheetDialog::closeEvent(QCloseEvent* event) {
    if (!mayDiscard()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool EditorSheetDialog::mayDiscard() {
    if (!userEditedIn(this)) return true;
    const std::string caption = toBytes(windowTitle());
    return m_context.dialogs.message(caption, DiscardChangesText, MessageIcon::Question,
                                     MessageButtons::YesNoDefaultNo) == Answer::Yes;
}

void EditorSheetDialog::commitPages() {
    for (EditorPage* p : m_pages)
        if (p) p->commit();
}

void openEditorSheet(EditorContext& context, QWidget* parent,
                     const std::optional<EditorPlace>& place) {
    EditorSheetDialog sheet(context, parent);
    if (place) sheet.openAt(*place);
    sheet.exec();
}

} // namespace appgen
