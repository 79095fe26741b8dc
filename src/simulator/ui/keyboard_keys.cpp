#include "simulator/ui/keyboard_keys.h"

#include <array>

namespace appgen {

namespace {

struct HelpRow {
    const char* keyboard;
    const char* pictured;
};

constexpr std::array<HelpRow, 12> HelpRows{{
    {"1 to 9", "1 SP to 9 WXYZ"},
    {"0 and *", "0 / *"},
    {"- and +", "- +$"},
    {". % and #", "%# \xE2\x80\xA2"},
    {"Enter", "Enter"},
    {"Esc", "ESC"},
    {"Backspace", "BS"},
    {"Up and Down", "the arrows"},
    {"F2", "FN / ALPHA"},
    {"F3", "the scan key (the Scan input)"},
    {"F4", "Power (the menu)"},
    {"Ctrl+N, O, S, E", "New, Open, Save, Edit"},
}};

KeyCode keyForCharacter(QChar ch) {
    if (ch >= u'1' && ch <= u'9') return static_cast<KeyCode>(ch.unicode() - u'0');
    switch (ch.unicode()) {
    case u'0':
    case u'*':
        return KeyCode::Key0;
    case u'-':
    case u'+':
        return KeyCode::Minus;
    case u'.':
    case u'%':
    case u'#':
        return KeyCode::Dot;
    default:
        return KeyCode::None;
    }
}

} // namespace

KeyCode keyForKeyboard(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return KeyCode::None;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyCode::LeftEnter;
    case Qt::Key_Escape:
        return KeyCode::Esc;
    case Qt::Key_Backspace:
        return KeyCode::Backspace;
    case Qt::Key_Up:
        return KeyCode::Up;
    case Qt::Key_Down:
        return KeyCode::Down;
    case Qt::Key_F2:
        return KeyCode::FnAlpha;
    case Qt::Key_F4:
        return KeyCode::Power;
    default:
        break;
    }
    // By the character typed, so that the keypad and every layout's shifted signs count.
    const QString text = event.text();
    return text.size() == 1 ? keyForCharacter(text[0]) : KeyCode::None;
}

QString keyName(KeyCode code) {
    switch (code) {
    case KeyCode::Minus:
        return QStringLiteral("- +$");
    case KeyCode::Power:
        return QStringLiteral("Power");
    case KeyCode::Up:
        return QStringLiteral("Up");
    case KeyCode::Down:
        return QStringLiteral("Down");
    case KeyCode::LeftEnter:
    case KeyCode::RightEnter:
        return QStringLiteral("Enter");
    default:
        return QString::fromUtf8(keyInfo(code).label.data(), qsizetype(keyInfo(code).label.size()));
    }
}

QString keyboardKeyName(KeyCode code) {
    const auto n = static_cast<int>(code);
    if (n >= 1 && n <= 9) return QString::number(n);
    switch (code) {
    case KeyCode::Key0:
        return QStringLiteral("0");
    case KeyCode::Minus:
        return QStringLiteral("-");
    case KeyCode::Dot:
        return QStringLiteral(".");
    case KeyCode::FnAlpha:
        return QStringLiteral("F2");
    case KeyCode::Power:
        return QStringLiteral("F4");
    case KeyCode::Up:
        return QStringLiteral("Up");
    case KeyCode::Down:
        return QStringLiteral("Down");
    case KeyCode::Esc:
        return QStringLiteral("Esc");
    case KeyCode::Backspace:
        return QStringLiteral("Backspace");
    case KeyCode::LeftEnter:
    case KeyCode::RightEnter:
        return QStringLiteral("Return");
    default:
        return {};
    }
}

QString keyboardHelpText() {
    QString text = QStringLiteral("The keyboard works the terminal:");
    for (const HelpRow& row : HelpRows)
        text += QStringLiteral("\n%1: %2")
                    .arg(QLatin1String(row.keyboard), QString::fromUtf8(row.pictured));
    return text;
}

} // namespace appgen
