#include "base/ui/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace appgen {

namespace {

// The bar and its notification are real, empty widgets of the window, so that they stand in
// the window's accessibility tree as any control does. The bar stands in a window of its own
// for assistive technology: a screen reader says the ancestors of a notification up to its
// window, which for a dialog is the dialog's whole title before every announcement.
constexpr const char* HolderName = "appgen_announcer";
// The bar and its notification are real, empty widgets of the window, so that they stand in
// the window's accessibility tree as any control does.
constexpr const char* BarName = "appgen_announcements";
constexpr const char* WordsName = "appgen_announcement";

class WordsAccessible : public QAccessibleWidget {
  public:
    explicit WordsAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? widget()->accessibleName() : QString();
    }
};

QAccessibleInterface* announcerFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget")) return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (widget->objectName() == QLatin1String(HolderName))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (widget->objectName() == QLatin1String(BarName))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (widget->objectName() == QLatin1String(WordsName)) return new WordsAccessible(widget);
    return nullptr;
}

QWidget* wordsOf(QWidget* window) {
    if (auto* words = window->findChild<QWidget*>(QLatin1String(WordsName))) return words;
    static const bool installed = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    (void)installed;
    auto* holder = new QWidget(window);
    holder->setObjectName(QLatin1String(HolderName));
    holder->setGeometry(0, 0, 1, 1);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    holder->setFocusPolicy(Qt::NoFocus);
    auto* bar = new QWidget(holder);
    bar->setObjectName(QLatin1String(BarName));
    bar->setGeometry(0, 0, 1, 1);
    bar->setFocusPolicy(Qt::NoFocus);
    auto* words = new QWidget(bar);
    words->setObjectName(QLatin1String(WordsName));
    words->setGeometry(0, 0, 1, 1);
    holder->show();
    return words;
}

} // namespace

void announce(QWidget* context, const QString& words) {
    if (!QAccessible::isActive() || words.trimmed().isEmpty() || !context) return;
    QWidget* w = wordsOf(context->window());
    w->setAccessibleName(words);
    // The widget is already visible with its bar, so it must be hidden first for show() to have
    // any effect.
    w->hide();
    w->show(); // each announcement is shown anew
    QAccessibleEvent event(w, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

} // namespace appgen
