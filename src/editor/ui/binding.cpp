/*
 * Connects Qt widgets to handlers in both directions. Binder creates widgets whose user actions
 * run a handler and then the refresh callback; the show functions carry values back into the
 * widgets. Those functions compare before they write, and block signals where a write could be
 * taken for a change, so a refresh can run after every action without disturbing the cursor or
 * starting another round. Handlers are connected to signals that Qt sends for user actions, not
 * for values set by code.
 */
#include "editor/ui/binding.h"

#include <memory>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/editor_sheet_model.h"

namespace appgen {

namespace {

// Keeps typed characters other than digits out of a line edit. It looks at key presses alone, so
// pasted text still reaches the edit's handler and has to be judged there.
class TypedDigitsFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Shortcuts such as Ctrl+V pass, whether their text is a control character or,
            // on some platforms, the letter.
            const bool shortcut =
                key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Keys without printable text, such as the arrows and Backspace, must pass or the edit
            // could not be corrected. Returning true below ends the event before the edit sees it.
            if (!shortcut && !text.isEmpty() && text.at(0).isPrint()) {
                for (const QChar c : text)
                    if (!c.isDigit()) return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// A line edit whose Up and Down keys step its number, as its up-down control's arrows do.
// A spin box is not used because it would judge the typed text itself.
class StepEdit : public QLineEdit {
  public:
    explicit StepEdit(std::function<void(int)> step) : m_step(std::move(step)) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            // The key is not handed on to QLineEdit; the callback changes the number, and the
            // refresh that follows shows it.
            m_step(event->key() == Qt::Key_Up ? 1 : -1);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

  private:
    std::function<void(int)> m_step;
};

// Auto-repeat sends further clicks while the arrow is held down. Without NoFocus a click could
// take the keyboard focus away from the edit being stepped.
QToolButton* arrowButton(Qt::ArrowType arrow) {
    auto* button = new QToolButton;
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// An unchanged list is left alone, so a refresh does not rebuild it. After a rebuild the selection
// is kept by position, not by text: position 3 survives in a list of four items but becomes -1, no
// selection, in a list of two.
void showItems(QComboBox* list, const std::vector<std::string>& items) {
    bool same = list->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->itemText(i) == fromBytes(items[std::size_t(i)]);
    if (same) return;
    // Clearing and refilling move the current index, as the first item added becomes current, and
    // listeners would take that for a change.
    const QSignalBlocker block(list);
    const int selected = list->currentIndex();
    list->clear();
    for (const auto& item : items)
        list->addItem(fromBytes(item));
    list->setCurrentIndex(selected < list->count() ? selected : -1);
}

// The items have to be in place first, because an index past the end of the list shows no
// selection.
void showSelection(QComboBox* list, int index) {
    if (index >= list->count()) index = -1;
    if (list->currentIndex() == index) return;
    const QSignalBlocker block(list);
    list->setCurrentIndex(index);
}

void showText(QLineEdit* edit, std::string_view text) {
    const QString value = fromBytes(text);
    // Setting an equal text would still clear the edit's selection and its undo history.
    if (edit->text() == value) return;
    const QSignalBlocker block(edit);
    const int cursor = edit->cursorPosition();
    edit->setText(value);
    // setText moves the cursor to the end, which would disturb typing in the middle. The old
    // position is kept as far as the new text reaches: 5 becomes 3 in a text of three characters.
    edit->setCursorPosition(std::min(cursor, int(value.size())));
}

void showText(QLabel* label, std::string_view text) {
    const QString value = fromBytes(text);
    if (label->text() != value) label->setText(value);
}

void showText(QAbstractButton* button, std::string_view text) {
    const QString value = fromBytes(text);
    if (button->text() != value) button->setText(value);
}

void showChecked(QAbstractButton* button, bool checked) {
    if (button->isChecked() == checked) return;
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

void showEnabled(QWidget* control, bool enabled) {
    if (control->isEnabled() != enabled) control->setEnabled(enabled);
}

// The stretch takes the spare width and pushes the control to the right. The row has no parent
// yet, so the caller must add it to a layout.
QHBoxLayout* rightAlignedRow(QWidget* control) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(control);
    return row;
}

// An index outside the buttons, such as -1, shows none checked. For a valid index one call is
// enough, since the exclusive group unchecks the previous button.
void showRadio(QButtonGroup* group, const std::vector<QAbstractButton*>& buttons, int index) {
    if (index >= 0 && index < int(buttons.size())) {
        showChecked(buttons[std::size_t(index)], true);
        return;
    }
    // An exclusive group cannot show "none" while it stays exclusive.
    group->setExclusive(false);
    for (QAbstractButton* b : buttons)
        showChecked(b, false);
    group->setExclusive(true);
}

void fitToLimit(QLineEdit* edit, int limit, const LanguageState& language) {
    const char* fitted = "appgenFittedLimit";
    // The last limit is kept as a property on the widget, so repeated refreshes skip the
    // measuring. An unset property reads as 0, so a limit of 0 leaves a new edit untouched.
    if (edit->property(fitted).toInt() == limit) return;
    edit->setProperty(fitted, limit);
    {
        // A lower limit cuts a text that is too long, which would otherwise be signalled as a
        // change.
        const QSignalBlocker block(edit);
        edit->setMaxLength(limit);
    }
    const QFontMetrics metrics(edit->font());
    // The text, the frame and the margins Qt keeps beside it, and the cursor.
    // The terminal's texts (up to 24 characters) are often capitals; longer ones are free text.
    const int text = limit <= 24 ? metrics.horizontalAdvance(QString(limit, QLatin1Char('N')))
                                 : metrics.averageCharWidth() * limit;
    const int width = text + 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                      metrics.horizontalAdvance(QStringLiteral("xx"));
    edit->setFixedWidth(width);
    const std::string values[] = {std::to_string(limit)};
    edit->setToolTip(
        fromBytes(fillIn(labelText(EditorTexts, CharacterLimitText, language), values)));
}

void acceptTypedDigitsOnly(QLineEdit* edit) {
    // The edit is the filter's parent, so the filter is deleted with it.
    edit->installEventFilter(new TypedDigitsFilter(edit));
    // This is a hint for on-screen keyboards and does not itself reject anything.
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
}

QCheckBox* Binder::checkBox(int id, std::function<void(int)> clicked) const {
    auto* box = marked(new QCheckBox, id);
    // The owner as context ends the connection when it is destroyed. The lambda holds copies of
    // the callbacks, so it does not depend on this Binder staying alive. The handler gets the id,
    // not the new check mark; the refresh follows it so that the box can show the outcome.
    QObject::connect(box, &QCheckBox::clicked, m_owner,
                     [refresh = m_refresh, clicked = std::move(clicked), id] {
                         clicked(id);
                         refresh();
                     });
    return box;
}

QComboBox* Binder::list(int id, std::function<void(int)> chosen) const {
    auto* combo = marked(new QComboBox, id);
    // `activated` comes from a choice by the user, even of the item already selected, and not from
    // setCurrentIndex, so showSelection cannot run this handler.
    QObject::connect(combo, &QComboBox::activated, m_owner,
                     [refresh = m_refresh, chosen = std::move(chosen)](int index) {
                         chosen(index);
                         refresh();
                     });
    return combo;
}

QLineEdit* Binder::edit(int id, std::function<std::string(std::string_view)> edited) const {
    return bindEdit(marked(new QLineEdit, id), std::move(edited));
}

QLineEdit* Binder::stepEdit(int id, std::function<std::string(std::string_view)> edited,
                            std::function<void(int, int)> stepped) const {
    // Stepping by key goes through this callback, not through `edited`: setting the text from code
    // does not send textEdited.
    auto* e = new StepEdit([refresh = m_refresh, stepped = std::move(stepped), id](int steps) {
        stepped(id, steps);
        refresh();
    });
    return bindEdit(marked(e, id), std::move(edited));
}

QWidget* Binder::upDown(int id, int height, std::function<void(int, int)> stepped) const {
    auto* upDown = marked(new QWidget, id);
    auto* arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    const int half = height / 2;
    for (const int steps : {1, -1}) {
        QToolButton* arrow = arrowButton(steps > 0 ? Qt::UpArrow : Qt::DownArrow);
        // The down arrow takes the odd pixel so that both fill the height: 21 gives 10 and 11,
        // each 14 wide.
        arrow->setFixedSize(half + 4, steps > 0 ? half : height - half);
        arrows->addWidget(arrow);
        QObject::connect(arrow, &QToolButton::clicked, m_owner,
                         [refresh = m_refresh, stepped, id, steps] {
                             stepped(id, steps);
                             refresh();
                         });
    }
    return upDown;
}

QLineEdit* Binder::bindEdit(QLineEdit* e,
                            std::function<std::string(std::string_view)> edited) const {
    QObject::connect(e, &QLineEdit::textEdited, m_owner,
                     [refresh = m_refresh, edited = std::move(edited), e](const QString& text) {
                         // The handler's answer replaces the typed text before the refresh, so a
                         // corrected entry shows at once. setText does not send textEdited, so
                         // this does not call itself again.
                         showText(e, edited(toBytes(text)));
                         refresh();
                     });
    return e;
}

QRadioButton* Binder::radio(RadioGroup& radios, int id, std::function<void(int)> clicked) const {
    // The first button creates the group, so the same RadioGroup must be passed for all buttons
    // that exclude one another. The order of the calls sets the index showRadio uses.
    if (!radios.group) radios.group = new QButtonGroup(m_owner);
    auto* button = marked(new QRadioButton, id);
    radios.group->addButton(button);
    radios.buttons.push_back(button);
    QObject::connect(button, &QRadioButton::clicked, m_owner,
                     [refresh = m_refresh, clicked = std::move(clicked), id] {
                         clicked(id);
                         refresh();
                     });
    return button;
}

QPushButton* Binder::button(int id, std::function<void(int)> clicked) const {
    auto* b = marked(new QPushButton, id);
    // The refresh waits until the handler returns, so if the handler runs a modal dialog the page
    // is updated after it closes.
    QObject::connect(b, &QPushButton::clicked, m_owner,
                     [refresh = m_refresh, clicked = std::move(clicked), id] {
                         clicked(id);
                         refresh();
                     });
    return b;
}

GridField* Binder::gridField(int id, std::function<void(int)> open) const {
    auto* field = marked(new GridField, id);
    field->setOpenGrid([refresh = m_refresh, open = std::move(open), id] {
        open(id);
        refresh();
    });
    return field;
}

AddressEdit*
Binder::address(int id,
                std::function<void(int, const std::array<std::uint8_t, 4>&)> changed) const {
    // The handler is made before the edit it reads.
    auto made = std::make_shared<AddressEdit*>(nullptr);
    // The constructor wants the callback before the pointer exists, so the callback holds a shared
    // slot that is filled right after construction. The lambda's copy keeps the slot alive once
    // this function has returned.
    auto* edit = new AddressEdit(
        [refresh = m_refresh, changed = std::move(changed), made, id] {
            changed(id, (*made)->octets());
            refresh();
        },
        nullptr);
    *made = edit;
    return marked(edit, id);
}

} // namespace appgen
