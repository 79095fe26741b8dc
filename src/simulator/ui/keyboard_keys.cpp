/*
 * Turns Qt key events into the terminal's key codes and the keypad's names into Qt strings. The
 * assignments themselves come from the keyboard map, so this code only translates between its
 * types and Qt's.
 */
#include "simulator/ui/keyboard_keys.h"

#include "simulator/keyboard_map.h"

namespace appgen {

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

KeyCode keyForKeyboard(const QKeyEvent& event) {
    // Shift is not tested, so shifted characters still reach the lookup below.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return KeyCode::None;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return keyForPcKey(PcKey::Enter);
    case Qt::Key_Escape:
        return keyForPcKey(PcKey::Escape);
    case Qt::Key_Backspace:
        return keyForPcKey(PcKey::Backspace);
    case Qt::Key_Up:
        return keyForPcKey(PcKey::Up);
    case Qt::Key_Down:
        return keyForPcKey(PcKey::Down);
    case Qt::Key_F2:
        return keyForPcKey(PcKey::F2);
    case Qt::Key_F4:
        return keyForPcKey(PcKey::F4);
    default:
        break;
    }
    // Other keys go by the character they type, so layout and Shift count. Empty text, as from
    // Shift alone, gives None.
    const QString text = event.text();
    return text.size() == 1 ? keyForCharacter(text[0].unicode()) : KeyCode::None;
}

QString keyName(KeyCode code) {
    return fromView(pictureKeyName(code));
}

QString keyboardKeyName(KeyCode code) {
    return fromView(pcKeyName(code));
}

QString keyboardHelpText(const QString& heading, const QString& shortcuts) {
    QString text = heading;
    // Both texts go into one arg() call, so a "%1" within a row's text would not be replaced in
    // turn.
    for (const KeyboardHelpRow& row : KeyboardHelpRows)
        text += QStringLiteral("\n%1: %2").arg(fromView(row.keyboard), fromView(row.pictured));
    text += QLatin1Char('\n') + shortcuts;
    return text;
}

} // namespace appgen
