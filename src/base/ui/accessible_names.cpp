#include "base/ui/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace appgen {

namespace {

// Qt's own combo box interface gives its chosen item as its name on some platforms, which
// leaves a combo box without a label (a grid's) nameless. This one keeps the name a name.
class NamedComboBox : public QAccessibleWidget {
  public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    [[nodiscard]] QComboBox* comboBox() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return comboBox()->currentText();
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name) s = nameFromLabel(s);
        return s;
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

QAccessibleInterface* namedComboBoxFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    return box ? new NamedComboBox(box) : nullptr;
}

QString labelText(const QWidget* label) {
    if (const auto* l = qobject_cast<const QLabel*>(label)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(label)) return b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(label)) return g->title();
    return {};
}

} // namespace

void installAccessibleNames() {
    // Installed after Qt's own factories, so it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxFactory);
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

void nameAfter(QWidget* control, const QWidget* label) {
    control->setAccessibleName(nameFromLabel(labelText(label)));
}

} // namespace appgen
