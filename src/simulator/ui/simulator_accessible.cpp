#include "simulator/ui/simulator_accessible.h"

#include <algorithm>
#include <array>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "base/ui/qt_dialogs.h"
#include "simulator/lcd_text.h"
#include "simulator/ui/artwork.h"
#include "simulator/ui/keyboard_keys.h"
#include "simulator/ui/lcd_painter.h"
#include "simulator/ui/simulator_window.h"

namespace appgen {

namespace {

// What the children share: the window they belong to, which may go before they do.
class TerminalPart : public QAccessibleInterface {
  public:
    explicit TerminalPart(SimulatorWindow* window) : m_window(window) {}

    bool isValid() const override { return m_window; }
    // The parts are drawn areas with no QObject of their own, which is why TerminalAccessible
    // registers them by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_window ? m_window->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_window);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!m_window || !m_window->isVisible()) s.invisible = true;
        return s;
    }

  protected:
    // Maps a rectangle in window coordinates to the screen. Only the corner is moved and the size
    // is kept; once the window is gone the result is an empty rectangle.
    [[nodiscard]] QRect globalRect(const QRect& local) const {
        if (!m_window) return {};
        return {m_window->mapToGlobal(local.topLeft()), local.size()};
    }

    QPointer<SimulatorWindow> m_window;
};

// A pictured key as a push button: its name, shortcut and place come from the key tables, its
// pressed state from the window.
class KeyAccessible : public TerminalPart, public QAccessibleActionInterface {
  public:
    KeyAccessible(SimulatorWindow* window, KeyCode code) : TerminalPart(window), m_code(code) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return keyName(m_code);
        case QAccessible::Accelerator:
            return keyboardKeyName(m_code);
        default:
            return {};
        }
    }
    QRect rect() const override { return globalRect(keyImageRect(keyInfo(m_code))); }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s = TerminalPart::state();
        s.pressed = m_window && m_window->heldKey() == m_code;
        return s;
    }
    // The cast matters because the class has two bases: the action part lies at another address
    // than `this`, and a void pointer cannot be adjusted by the receiver.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Posted, as a button's click is: a message box the key opens must not hold up the caller.
    void doAction(const QString& action) override {
        if (action != pressAction() || !m_window) return;
        // The window is also the context object, so Qt drops the queued call if the window is
        // destroyed first and `w` is still set when the lambda runs.
        QMetaObject::invokeMethod(
            m_window, [w = m_window, code = m_code] { w->clickKey(code); }, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action != pressAction()) return {};
        return {keyboardKeyName(m_code)};
    }

  private:
    KeyCode m_code;
};

// A part whose text is read-only and has no selection: the text interface over `shown()`,
// with no caret and no character places unless a part gives them.
class ReadOnlyText : public TerminalPart, public QAccessibleTextInterface {
  public:
    using TerminalPart::TerminalPart;

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : nullptr;
    }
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
        const QString all = shown();
        if (end < 0 || end > all.size()) end = int(all.size());
        start = std::clamp(start, 0, end);
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

  protected:
    [[nodiscard]] virtual QString shown() const = 0;
};

// What the LCD shows, as the words that label it (its rows as a new screen is told, without
// the clock): a screen reader says an object's label with its focus and with "where am I",
// which for a label would otherwise be its name alone. It is no child of the terminal, so that
// reviewing the window meets the rows once, in the LCD.
class LcdRowsAccessible : public ReadOnlyText {
  public:
    using ReadOnlyText::ReadOnlyText;

    QString text(QAccessible::Text) const override { return {}; }
    using ReadOnlyText::text;
    QRect rect() const override { return globalRect(LcdRect); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }

  private:
    [[nodiscard]] QString shown() const override {
        return m_window ? fromBytes(lcdChangeSpoken({}, m_window->lcdText())) : QString();
    }
};

// The LCD holds the terminal's focus while the window has it, so that a screen reader's
// review and "where am I" start from it.
class LcdAccessible : public ReadOnlyText {
  public:
    LcdAccessible(SimulatorWindow* window, QAccessibleInterface* rows)
        : ReadOnlyText(window), m_rows(rows) {}

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        if (!(match & QAccessible::Label)) return {};
        return {{m_rows, QAccessible::Label}};
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return QStringLiteral("LCD");
        case QAccessible::Description:
            return QStringLiteral("The terminal's display");
        case QAccessible::Value:
            return shown();
        default:
            return {};
        }
    }
    using ReadOnlyText::text;
    QRect rect() const override { return globalRect(LcdRect); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s = TerminalPart::state();
        s.readOnly = true;
        s.multiLine = true;
        s.focusable = true;
        s.focused = m_window && m_window->hasFocus();
        return s;
    }

    // The caret stands on the form's cursor cell, else at the start of the highlighted row.
    // The highlight is no text selection: a screen reader would call each move of it a
    // selection and an unselection.
    int cursorPosition() const override {
        const LcdText& t = model();
        if (t.cursor >= 0) return t.cursor;
        return std::max(t.highlightStart, 0);
    }
    // Each character's cell on the LCD, in screen coordinates.
    QRect characterRect(int offset) const override {
        const LcdText& t = model();
        if (offset < 0 || offset >= int(t.text.size())) return {};
        int line = 0;
        int lineStart = 0;
        for (int i = 0; i < offset; ++i)
            if (t.text[std::size_t(i)] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        if (line >= int(t.lineTops.size())) return {};
        const int column = offset - lineStart;
        return globalRect({lcd::TextLeft + lcd::CellWidth * column, t.lineTops[std::size_t(line)],
                           lcd::CellWidth, t.lineHeight});
    }
    int offsetAtPoint(const QPoint& point) const override {
        const LcdText& t = model();
        for (int offset = 0; offset < int(t.text.size()); ++offset)
            if (characterRect(offset).contains(point)) return offset;
        return -1;
    }

  private:
    QAccessibleInterface* m_rows;

    [[nodiscard]] const LcdText& model() const {
        // Static because a reference is returned: the empty text must outlive the call when the
        // window is gone.
        static const LcdText none;
        return m_window ? m_window->lcdText() : none;
    }
    [[nodiscard]] QString shown() const override { return fromBytes(model().text); }
};

// What changed on the LCD, told once: a notification in a status bar, which a screen reader
// speaks when it is shown, without naming its role and without moving the focus. Each change
// shows it anew with the words of lcdChangeSpoken().
class AnnouncementAccessible : public TerminalPart {
  public:
    AnnouncementAccessible(SimulatorWindow* window, QAccessibleInterface* bar)
        : TerminalPart(window), m_bar(bar) {}

    // Only stores the words; nothing is spoken until announce() sends the show event.
    void setWords(const QString& words) { m_words = words; }

    // Overrides the window as parent, so that walking up from the announcement agrees with the
    // bar's child().
    QAccessibleInterface* parent() const override { return m_bar; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? m_words : QString();
    }
    QRect rect() const override { return globalRect(LcdRect); }
    QAccessible::Role role() const override { return QAccessible::Notification; }

  private:
    QAccessibleInterface* m_bar;
    QString m_words;
};

class AnnouncementBarAccessible : public TerminalPart {
  public:
    using TerminalPart::TerminalPart;

    // Set after construction because the two refer to each other: the announcement needs the bar
    // in its constructor, so the bar has to exist first.
    void setAnnouncement(QAccessibleInterface* announcement) { m_announcement = announcement; }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("LCD changes") : QString();
    }
    QRect rect() const override { return globalRect(LcdRect); }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? m_announcement : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child == m_announcement ? 0 : -1;
    }

  private:
    QAccessibleInterface* m_announcement = nullptr;
};

class TerminalAccessible : public QAccessibleWidget {
  public:
    explicit TerminalAccessible(SimulatorWindow* window)
        : QAccessibleWidget(window, QAccessible::Grouping) {
        m_rows = new LcdRowsAccessible(window);
        m_rowsId = QAccessible::registerAccessibleInterface(m_rows);
        m_parts[0] = new LcdAccessible(window, m_rows);
        for (std::size_t i = 0; i < Keys.size(); ++i)
            m_parts[i + 1] = new KeyAccessible(window, Keys[i].code);
        auto* bar = new AnnouncementBarAccessible(window);
        m_announcement = new AnnouncementAccessible(window, bar);
        bar->setAnnouncement(m_announcement);
        m_parts[Keys.size() + 1] = bar;
        m_parts[Keys.size() + 2] = m_announcement;
        for (std::size_t i = 0; i < m_parts.size(); ++i)
            m_ids[i] = QAccessible::registerAccessibleInterface(m_parts[i]);
    }
    ~TerminalAccessible() override {
        for (const QAccessible::Id id : m_ids)
            QAccessible::deleteAccessibleInterface(id);
        QAccessible::deleteAccessibleInterface(m_rowsId);
    }

    // The LCD, the keys and the bar of announcements; the announcement is the bar's child.
    int childCount() const override { return int(m_parts.size()) - 1; }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? m_parts[std::size_t(index)] : nullptr;
    }
    // The announcement is not searched, as its index belongs to the bar, so it gives -1 here.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (m_parts[std::size_t(i)] == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        if (LcdRect.contains(local)) return m_parts[0];
        const KeyCode code = hitTestKey(local.x(), local.y());
        // The code serves directly as slot number. This relies on Keys listing its codes in order
        // from 1, since the constructor puts Keys[i] in slot i + 1.
        return code == KeyCode::None ? nullptr : m_parts[std::size_t(code)];
    }

    // Directs focus queries on the window to the LCD, matching the focused state that the LCD
    // reports and the event of notifyLcdFocused().
    QAccessibleInterface* focusChild() const override {
        return widget()->hasFocus() ? m_parts[0] : nullptr;
    }

    [[nodiscard]] QAccessibleInterface* lcd() const { return m_parts[0]; }
    [[nodiscard]] AnnouncementAccessible* announcement() const { return m_announcement; }

  private:
    std::array<QAccessibleInterface*, Keys.size() + 3> m_parts{};
    std::array<QAccessible::Id, Keys.size() + 3> m_ids{};
    AnnouncementAccessible* m_announcement = nullptr;
    QAccessibleInterface* m_rows = nullptr;
    QAccessible::Id m_rowsId = 0;
};

// Qt offers every class name to its factories; a null result for others lets it go on looking, so
// ordinary widgets keep their standard interfaces.
QAccessibleInterface* terminalFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(SimulatorWindow::staticMetaObject.className())) return nullptr;
    auto* window = qobject_cast<SimulatorWindow*>(object);
    return window ? new TerminalAccessible(window) : nullptr;
}

} // namespace

void installSimulatorAccessibility() {
    // The static initialiser runs once, so repeated calls leave a single installation.
    static const bool installed = [] {
        QAccessible::installFactory(terminalFactory);
        return true;
    }();
    (void)installed;
}

namespace {
TerminalAccessible* terminalOf(SimulatorWindow* window) {
    // Checked first because the query below would create the interface with all its parts, work
    // that is needless while no assistive technology is active.
    if (!QAccessible::isActive()) return nullptr;
    return dynamic_cast<TerminalAccessible*>(QAccessible::queryAccessibleInterface(window));
}

// The words are set before the event because a listener reads the name when told of the show.
// Empty words send nothing, so a change not worth speaking stays silent.
void announce(TerminalAccessible* terminal, const std::string& words) {
    if (words.empty()) return;
    terminal->announcement()->setWords(fromBytes(words));
    QAccessibleEvent event(terminal->announcement(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}
} // namespace

// Sends up to two events for one change: the text update, given as a replacement of the whole text
// from offset 0, and the spoken words. The words are tried even when the text is equal, since the
// two models can also differ in cursor or highlight.
void notifyLcdChanged(SimulatorWindow* window, const LcdText& before, const LcdText& after) {
    TerminalAccessible* terminal = terminalOf(window);
    if (!terminal) return;
    if (before.text != after.text) {
        QAccessibleTextUpdateEvent event(terminal->lcd(), 0, fromBytes(before.text),
                                         fromBytes(after.text));
        QAccessible::updateAccessibility(&event);
    }
    announce(terminal, lcdChangeSpoken(before, after));
}

void notifyAlphaMode(SimulatorWindow* window, bool alphaMode) {
    if (TerminalAccessible* terminal = terminalOf(window))
        announce(terminal, std::string(alphaModeSpoken(alphaMode)));
}

void notifyLcdFocused(SimulatorWindow* window) {
    TerminalAccessible* terminal = terminalOf(window);
    if (!terminal) return;
    // The LCD's label says what the display shows, as a new screen would be told.
    QAccessibleEvent event(terminal->lcd(), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace appgen
