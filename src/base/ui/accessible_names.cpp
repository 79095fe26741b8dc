#include "base/ui/accessible_names.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "base/ui/announcer.h"

namespace appgen {

namespace {

QString buddyLabelText(const QWidget* control) {
    if (!control->parentWidget()) return {};
    for (const QLabel* label : control->parentWidget()->findChildren<const QLabel*>())
        if (label->buddy() == control) return label->text();
    return {};
}

// Qt's file dialog labels its combo boxes without buddies: the label of "lookInCombo" is
// "lookInLabel", beside it.
QString fileDialogLabelText(const QWidget* control) {
    if (!control->window() || !control->window()->inherits("QFileDialog")) return {};
    QString name = control->objectName();
    if (!name.endsWith(QLatin1String("Combo"))) return {};
    name.chop(5);
    name += QLatin1String("Label");
    if (const auto* label = control->window()->findChild<const QLabel*>(name)) return label->text();
    return {};
}

// Qt's own combo box interface gives its chosen item as its name on some platforms, which
// leaves a combo box without a label (a grid's) nameless. This one keeps the name a name and
// gives the chosen item as its value and its text, where screen readers look for it. A combo
// box without a name takes its label's text (a buddy's, or in Qt's file dialog the label
// beside it), else its chosen item.
class NamedComboBox : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    [[nodiscard]] QComboBox* comboBox() const { return static_cast<QComboBox*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && !comboBox()->isEditable())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return comboBox()->currentText();
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name) {
            if (s.isEmpty()) s = buddyLabelText(comboBox());
            if (s.isEmpty()) s = fileDialogLabelText(comboBox());
            s = nameFromLabel(s);
            if (s.isEmpty()) s = comboBox()->currentText();
        }
        return s;
    }

    // The chosen item as read-only text.
    void selection(int, int* start, int* end) const override {
        *start = 0;
        *end = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString all = comboBox()->currentText();
        if (end < 0 || end > all.size()) end = int(all.size());
        start = std::clamp(start, 0, int(end));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(comboBox()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

    int childCount() const override { return comboBox()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(comboBox()->view());
        if (index == 1 && comboBox()->isEditable())
            return QAccessible::queryAccessibleInterface(comboBox()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == comboBox()->view()) return 0;
        if (comboBox()->isEditable() && child->object() == comboBox()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (comboBox()->view()->isVisible())
            comboBox()->hidePopup();
        else
            comboBox()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A new value of a closed combo box is said, as a screen reader does not read it from the box
// itself on this Qt; in an open list the focused item says it. It is said after what the change
// sets off (a page that relabels its rows): a screen reader drops what comes early in a flood.
void announceValueChanges(QComboBox* box) {
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] {
        QTimer::singleShot(0, box, [box] {
            if (box->hasFocus() && !box->view()->isVisible()) announce(box, box->currentText());
        });
    });
}

QAccessibleInterface* namedComboBoxFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    if (!box) return nullptr;
    announceValueChanges(box);
    return new NamedComboBox(box);
}

int quietDepth = 0;
QAccessible::UpdateHandler loudHandler = nullptr;
void dropEvent(QAccessibleEvent*) {}

constexpr const char* PageProperty = "appgenNamedPage";
constexpr const char* PagesProperty = "appgenNamedPages"; // on the tab widget

// A named page is a group; the stack that holds it, a filler.
QAccessibleInterface* pageFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (className == QLatin1String("QWidget") && widget->property(PageProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (className == QLatin1String("QStackedWidget") && widget->parentWidget() &&
        widget->parentWidget()->property(PagesProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Client);
    return nullptr;
}

QString labelText(const QWidget* label) {
    if (const auto* l = qobject_cast<const QLabel*>(label)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(label)) return b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(label)) return g->title();
    return {};
}

// An edit that takes the focus selects its text and moves its caret before Qt tells of the
// focus; a screen reader then takes the edit for focused already and says nothing of it (an
// empty field Tab reaches). Those events of the edit are held back until its focus is told;
// the screen reader reads the text and caret with the focus anyway.
QPointer<QObject> focusPending;
QAccessible::UpdateHandler handlerBeforeHold = nullptr;
bool holding = false;

void forward(QAccessibleEvent* event);

void releaseHold() {
    if (!holding) return;
    holding = false;
    focusPending = nullptr;
    QAccessible::installUpdateHandler(handlerBeforeHold);
}

void holdTextEvents(QAccessibleEvent* event) {
    if (event->object() && event->object() == focusPending) {
        if (event->type() == QAccessible::Focus) {
            releaseHold();
            QAccessible::updateAccessibility(event);
            return;
        }
        if (event->type() == QAccessible::TextCaretMoved ||
            event->type() == QAccessible::TextSelectionChanged)
            return;
    }
    forward(event);
}

void forward(QAccessibleEvent* event) {
    QAccessible::installUpdateHandler(handlerBeforeHold);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(holdTextEvents);
}

// Ctrl+Tab and Ctrl+PageUp/PageDown in an open combo list would page the sheet behind it
// unseen and unheard, or move in the list; the list keeps them instead.
bool pageKeyInComboList(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ControlModifier)) return false;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        break;
    default:
        return false;
    }
    const auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (!view || !view->isVisible()) return false;
    const QWidget* popup = view->window();
    return popup && popup->windowType() == Qt::Popup &&
           qobject_cast<const QComboBox*>(popup->parentWidget());
}

class FocusToldFirst : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (pageKeyInComboList(watched, event)) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::FocusIn && !holding && quietDepth == 0 &&
            QAccessible::isActive() && qobject_cast<QLineEdit*>(watched)) {
            holding = true;
            focusPending = watched;
            handlerBeforeHold = QAccessible::installUpdateHandler(holdTextEvents);
            // Qt tells of the focus within the same turn; nothing is held longer.
            QTimer::singleShot(0, qApp, releaseHold);
        }
        return false;
    }
};

} // namespace

void installAccessibleNames() {
    // Installed after Qt's own factories, so it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxFactory);
        QAccessible::installFactory(pageFactory);
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(new FocusToldFirst(app));
        return true;
    }();
    (void)installed;
}

QString nameFromLabel(const QString& text) {
    QString name = text;
    name.replace(QLatin1String("&&"), QLatin1String("\x01"));
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    name = name.simplified();
    while (name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    return name;
}

QString rowControlName(const QString& rowHeading, int number, const QString& columnHeading) {
    const QString row = nameFromLabel(rowHeading);
    QString column = nameFromLabel(columnHeading);
    if (!row.isEmpty() && column.startsWith(row + QLatin1Char(' '), Qt::CaseInsensitive)) {
        column = column.mid(row.size() + 1);
        if (!column.isEmpty()) column[0] = column[0].toUpper();
    }
    return QStringLiteral("%1 %2 %3").arg(row).arg(number).arg(column).simplified();
}

void namePage(QWidget* page, const QString& name) {
    page->setProperty(PageProperty, true);
    page->setAccessibleName(name);
    // The tab widget: its stack is passed over.
    if (QWidget* stack = page->parentWidget())
        if (QWidget* tabs = stack->parentWidget()) tabs->setProperty(PagesProperty, true);
}

QuietAccessibility::QuietAccessibility() {
    if (quietDepth++ == 0) loudHandler = QAccessible::installUpdateHandler(dropEvent);
}

QuietAccessibility::~QuietAccessibility() {
    if (--quietDepth == 0) QAccessible::installUpdateHandler(loudHandler);
}

void nameAfter(QWidget* control, const QWidget* label) {
    control->setAccessibleName(nameFromLabel(labelText(label)));
}

} // namespace appgen
