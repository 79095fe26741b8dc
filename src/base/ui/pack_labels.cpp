/*
 * Puts texts into a window by control id. The id travels as a dynamic property of the widget, set
 * by setControlId() while the window is built; applyLabels() collects the ids once and then works
 * through the table, so it can run again after the language changes.
 */
#include "base/ui/pack_labels.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMultiHash>

#include "base/language_pack.h"
#include "base/ui/qt_dialogs.h"

namespace appgen {

namespace {
constexpr const char* ControlIdProperty = "appgenControlId";
}

void setControlId(QWidget* control, int id) {
    control->setProperty(ControlIdProperty, id);
}

QLabel* idLabel(int id, QWidget* buddy) {
    auto* label = marked(new QLabel, id);
    if (buddy) label->setBuddy(buddy);
    return label;
}

void applyLabels(QWidget* window, std::span<const PackLabel> labels,
                 const LanguageState& language) {
    // Every marked control, found in one walk of the window.
    QMultiHash<int, QWidget*> controls;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        bool marked = false;
        // toInt() clears the flag for a widget without the property, which tells it from one
        // marked 0.
        const int id = child->property(ControlIdProperty).toInt(&marked);
        if (marked) controls.insert(id, child);
    }
    for (const auto& label : labels) {
        const QString text = fromBytes(labelText(labels, label.control, language));
        if (label.control == CaptionControl) {
            window->setWindowTitle(text);
            continue;
        }
        // Equal keys lie side by side in the hash, so this reaches every control sharing the id
        // and stops at the next one.
        for (auto it = controls.constFind(label.control);
             it != controls.cend() && it.key() == label.control; ++it) {
            QWidget* child = it.value();
            if (auto* button = qobject_cast<QAbstractButton*>(child))
                button->setText(text);
            else if (auto* l = qobject_cast<QLabel*>(child))
                l->setText(text);
            else if (auto* group = qobject_cast<QGroupBox*>(child))
                group->setTitle(text);
        }
    }
}

} // namespace appgen
