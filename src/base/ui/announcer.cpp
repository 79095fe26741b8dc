#include "base/ui/announcer.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace appgen {

namespace {

class Bar;

class Words : public QAccessibleInterface {
  public:
    explicit Words(Bar* bar) : m_bar(bar) {}

    QPointer<QWidget> owner; // the window the words are said for
    QString words;

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner ? owner->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? words : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return owner ? owner->frameGeometry() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

  private:
    Bar* m_bar;
};

class Bar : public QAccessibleInterface {
  public:
    Bar() : m_words(new Words(this)) {}

    [[nodiscard]] Words* words() const { return m_words; }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_words->window(); }
    QAccessibleInterface* parent() const override {
        return m_words->owner ? QAccessible::queryAccessibleInterface(m_words->owner) : nullptr;
    }
    QAccessibleInterface* child(int index) const override { return index == 0 ? m_words : nullptr; }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == m_words ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return m_words->rect(); }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }

  private:
    Words* m_words; // registered apart: Qt's registry deletes each of the two
};

QAccessibleInterface* Words::parent() const {
    return m_bar;
}

// One bar for the program, registered for as long as it runs; Qt's registry deletes the bar
// and its words at exit.
Bar* bar() {
    static Bar* const instance = [] {
        auto* b = new Bar;
        QAccessible::registerAccessibleInterface(b);
        QAccessible::registerAccessibleInterface(b->words());
        return b;
    }();
    return instance;
}

} // namespace

void announce(QWidget* context, const QString& words) {
    if (!QAccessible::isActive() || words.trimmed().isEmpty() || !context) return;
    Words* w = bar()->words();
    w->owner = context->window();
    w->words = words;
    QAccessibleEvent event(w, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

} // namespace appgen
