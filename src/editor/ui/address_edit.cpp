/*
 * Lets the user type or paste an IPv4 address into four small edits that behave as one. Each octet
 * handles its own keys and moves the focus along its previous and next links, while AddressEdit
 * builds and links the octets, draws one frame around them and spreads a dotted paste. User edits
 * are reported through m_changed, after which the owner can read octets(); showOctets carries
 * values the other way. The flag m_typedIn, cleared when an octet gains focus, decides whether a
 * digit that does not fit starts the text afresh and whether a dot moves on.
 */
#include "editor/ui/address_edit.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

#include "base/ui/accessible_names.h"
#include "base/ui/qt_dialogs.h"
#include "editor/ui/binding.h"

namespace appgen {

namespace {

// The texts an octet may hold: 0 to 255 without leading zeros, or nothing while it is typed.
const QRegularExpression& octetPattern() {
    // The trailing "?" lets the empty text match, which the validator needs while an octet is
    // being retyped. "256" and "07" match no branch.
    static const QRegularExpression pattern(
        QStringLiteral("\\A(25[0-5]|2[0-4][0-9]|1[0-9]{2}|[1-9]?[0-9])?\\z"));
    return pattern;
}

// Refuses the empty text that the pattern allows, so a pasted "10..1" is not taken as an address.
[[nodiscard]] bool isOctet(const QString& text) {
    return !text.isEmpty() && octetPattern().match(text).hasMatch();
}

} // namespace

// One octet of an address: 0 to 255. The first digit typed replaces the "0" that an empty
// octet shows, and into an octet not yet typed in since it was entered, a digit that cannot
// extend its text starts it afresh. A full octet, or one no further digit can extend, moves
// on; a dot or blank moves on only from an octet that has been typed in, so a dot typed after
// a full octet is not taken twice. Backspace or Left at its start goes back.
class OctetEdit : public QLineEdit {
  public:
    explicit OctetEdit(QWidget* parent) : QLineEdit(parent) {
        setFrame(false);
        setAlignment(Qt::AlignCenter);
        setMaxLength(3);
        // Typed digits go through typeDigit; the validator covers changes QLineEdit makes itself,
        // such as a paste without dots.
        setValidator(new QRegularExpressionValidator(octetPattern(), this));
        setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8);
    }
    OctetEdit* previous = nullptr;
    OctetEdit* next = nullptr;
    // A pasted text holding dots: the address edit spreads it over this octet and the next.
    std::function<void(OctetEdit*, const QString&)> pasteAddress;

    // Empty text converts to 0, and the pattern's limit of 255 keeps the cast from losing
    // anything.
    [[nodiscard]] std::uint8_t value() const { return std::uint8_t(text().toUInt()); }

    // The focus comes first: QLineEdit selects its whole text on Tab focus, and setting the cursor
    // afterwards drops that selection.
    void enter(bool atEnd) {
        setFocus(Qt::TabFocusReason);
        if (atEnd)
            setCursorPosition(int(text().size()));
        else
            selectAll();
    }

  protected:
    void focusInEvent(QFocusEvent* event) override {
        m_typedIn = false;
        QLineEdit::focusInEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste)) {
            pasteText(QGuiApplication::clipboard()->text().trimmed());
            return;
        }
        const QString typed = event->text();
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (!command && typed.size() == 1 && typed[0] >= u'0' && typed[0] <= u'9') {
            typeDigit(typed[0]);
            return;
        }
        const bool atStart = cursorPosition() == 0 && !hasSelectedText();
        const bool atEnd = cursorPosition() == text().size() && !hasSelectedText();
        switch (event->key()) {
        case Qt::Key_Period:
        case Qt::Key_Space:
            // The key is swallowed whether or not it moves on. After "192" the focus is already in
            // the next octet, where m_typedIn is false, so the dot that follows does nothing.
            if (next && m_typedIn && !text().isEmpty()) next->enter(false);
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Left:
            // With a selection, Backspace must delete it and Left must collapse it, so both go to
            // QLineEdit in that case.
            if (atStart && previous) {
                previous->enter(true);
                return;
            }
            break;
        case Qt::Key_Right:
            if (atEnd && next) {
                next->setFocus(Qt::TabFocusReason);
                next->setCursorPosition(0);
                return;
            }
            break;
        default:
            break;
        }
        QLineEdit::keyPressEvent(event);
    }

  private:
    // Works out the resulting text before touching the edit, so a refused digit leaves text,
    // cursor and selection as they were.
    void typeDigit(QChar digit) {
        const QString shown = text();
        QString result = shown;
        int cursor = 1;
        if (shown == QStringLiteral("0")) {
            result = digit;
        } else {
            const int start = hasSelectedText() ? selectionStart() : cursorPosition();
            result.replace(start, int(selectedText().size()), digit);
            cursor = start + 1;
            if (!isOctet(result)) {
                // With "192" just entered and the cursor at its end, 5 would give "1925", so the
                // octet becomes "5". Once typed in, the same digit is ignored.
                if (m_typedIn) return; // no octet above 255, no leading zero
                result = digit;
                cursor = 1;
            }
        }
        replaceText(result);
        // insert leaves the cursor at the end. A 2 typed between the digits of "15" gives "125"
        // with the cursor at 2, so the focus stays here.
        setCursorPosition(cursor);
        m_typedIn = true;
        // "25" waits, as 250 to 255 are still possible; "26" is complete, because even 260 is too
        // large. "0" is complete since leading zeros are refused.
        const bool complete =
            result.size() == 3 || result == QStringLiteral("0") || result.toUInt() > 25;
        if (next && cursor == result.size() && complete) next->enter(false);
    }

    void pasteText(const QString& pasted) {
        if (pasted.contains(u'.')) {
            if (pasteAddress) pasteAddress(this, pasted);
            return;
        }
        // The shown 0 is replaced, as in typing; otherwise pasting "12" beside it would give "012"
        // or "120".
        if (text() == QStringLiteral("0")) selectAll();
        const QString before = text();
        QLineEdit::paste();
        if (text() != before) m_typedIn = true;
    }

    // As typing does: undoable, and reported as an edit.
    void replaceText(const QString& result) {
        selectAll();
        insert(result);
    }

    bool m_typedIn = false;
};

// The function passed in must not be empty, as it is called without a check.
AddressEdit::AddressEdit(std::function<void()> changed, QWidget* parent)
    : QWidget(parent), m_changed(std::move(changed)) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 1;
    row->setContentsMargins(frame + 2, frame, frame + 2, frame);
    row->setSpacing(0);
    for (std::size_t i = 0; i < m_octets.size(); ++i) {
        if (i > 0) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setBackgroundRole(QPalette::Base);
            row->addWidget(dot);
        }
        auto* octet = new OctetEdit(this);
        octet->installEventFilter(this);
        connect(octet, &QLineEdit::textEdited, this, [this] { m_changed(); });
        octet->pasteAddress = [this](OctetEdit* at, const QString& text) {
            pasteAddress(at, text);
        };
        m_octets[i] = octet;
        row->addWidget(octet);
    }
    // A second pass, because an octet's next neighbour does not exist yet while the row is being
    // built.
    for (std::size_t i = 0; i < m_octets.size(); ++i) {
        m_octets[i]->previous = i > 0 ? m_octets[i - 1] : nullptr;
        m_octets[i]->next = i + 1 < m_octets.size() ? m_octets[i + 1] : nullptr;
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

std::array<std::uint8_t, 4> AddressEdit::octets() const {
    return {m_octets[0]->value(), m_octets[1]->value(), m_octets[2]->value(), m_octets[3]->value()};
}

void AddressEdit::nameAfterLabel(const QWidget* label) {
    nameAfter(this, label);
    for (std::size_t i = 0; i < m_octets.size(); ++i)
        m_octets[i]->setAccessibleName(
            QStringLiteral("%1, octet %2").arg(accessibleName()).arg(i + 1));
}

void AddressEdit::showOctets(const std::array<std::uint8_t, 4>& octets) {
    for (std::size_t i = 0; i < m_octets.size(); ++i) {
        OctetEdit* o = m_octets[i];
        // An octet the user has just emptied already means 0, so showing 0 leaves it empty while
        // it has the focus. Without the focus it gets its "0" back.
        if (o->value() != octets[i] || (o->text().isEmpty() && !o->hasFocus()))
            showText(o, std::to_string(octets[i]));
    }
}

void AddressEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    // The address edit itself takes no focus, so the frame's focus look has to come from the
    // octets.
    for (const OctetEdit* octet : m_octets)
        if (octet->hasFocus()) option.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
}

// The cast below relies on this filter being installed on octets only. Events are passed on, so
// the octets still handle their own focus changes.
bool AddressEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) update();
    if (event->type() == QEvent::FocusOut) {
        // An octet left empty shows the 0 it stands for.
        auto* octet = static_cast<OctetEdit*>(watched);
        if (octet->text().isEmpty()) showText(octet, "0");
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void AddressEdit::pasteAddress(OctetEdit* at, const QString& text) {
    const auto first =
        std::size_t(std::find(m_octets.begin(), m_octets.end(), at) - m_octets.begin());
    const QStringList parts = text.split(u'.');
    // A paste must fit from this octet on: "10.1" in the third octet fills the last two, while
    // four parts in the second would need five octets and are refused.
    if (first + std::size_t(parts.size()) > m_octets.size()) return;
    // All parts are checked before the first is written, so a bad one cannot leave half an
    // address.
    for (const QString& part : parts)
        if (!isOctet(part)) return;
    for (std::size_t i = 0; i < std::size_t(parts.size()); ++i)
        showText(m_octets[first + i], toBytes(parts[qsizetype(i)]));
    m_changed();
    m_octets[first + std::size_t(parts.size()) - 1]->enter(true);
}

} // namespace appgen
