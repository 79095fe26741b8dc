// The rules the simulated terminal applies to the lines of a form: which lines take input,
// which characters each data type accepts, how wide a form's rows are.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

#include "template/application_template.h"

namespace appgen {

// Lines that take input and count for the simulator's lastInputLine. Extension lines
// continue the line above them and are not counted.
[[nodiscard]] constexpr bool isInputLine(LineDataType type) {
    switch (type) {
    case LineDataType::Text:
    case LineDataType::AutoPlusMinus:
    case LineDataType::Real:
    case LineDataType::Letter:
    case LineDataType::Boolean:
    case LineDataType::Integer:
        return true;
    default:
        return false;
    }
}

// Each character is checked on its own: a real line takes "1.2.3" and "--5".
[[nodiscard]] constexpr bool acceptsCharacter(LineDataType type, char ch) {
    const bool digit = ch >= '0' && ch <= '9';
    switch (type) {
    case LineDataType::Text:
    case LineDataType::Extension:
        return true;
    case LineDataType::AutoPlusMinus:
    case LineDataType::Integer:
        return digit || ch == '-';
    case LineDataType::Real:
        return digit || ch == '.' || ch == '-';
    case LineDataType::Letter:
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    case LineDataType::Boolean:
        switch (ch) {
        case '0':
        case '1':
        case 'Y':
        case 'N':
        case 'T':
        case 'F':
        case 't':
        case 'f':
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// 16 columns in the small font, 12 in the large one.
[[nodiscard]] constexpr int columnsFor(FontSize size) {
    return size == FontSize::Large ? 12 : 16;
}

// An auto(+/-) line linked to a "-field " or "+field " shows a sign in front of its input.
[[nodiscard]] constexpr bool hasSign(const FormRecord& form, int line) {
    return form.dataType[line] == LineDataType::AutoPlusMinus &&
           form.lookupLink[line] >= LookupLinkMinusFirst;
}

// The column (from 0) where a line's input begins when its form starts: behind its prompt,
// or for a signed line centred in the room the prompt leaves, behind the sign.
[[nodiscard]] constexpr int inputStartColumn(const FormRecord& form, int line) {
    const int c = columnsFor(form.fontSize);
    const int prompt = std::min<int>(static_cast<int>(form.prompt[line].length()), c);
    return hasSign(form, line) ? prompt + (c - prompt) / 2 + 1 : prompt;
}

// The most a line stores: its maxLength, never more than the 50 characters of an entry.
inline constexpr int MaxInputLength = 50;
[[nodiscard]] constexpr int inputLimit(const FormRecord& form, int line) {
    return std::min<int>(form.maxLength[line], MaxInputLength);
}

// A user-menu item Take data counts: one with a character above the blank within the menu's
// columns.
[[nodiscard]] constexpr bool isVisibleItem(const UserMenu& menu, std::size_t item) {
    const std::string_view text =
        menu.itemText[item].view().substr(0, static_cast<std::size_t>(columnsFor(menu.fontSize)));
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

[[nodiscard]] constexpr int visibleItemCount(const UserMenu& menu) {
    int count = 0;
    for (std::size_t i = 0; i < std::size(menu.itemText); ++i)
        if (isVisibleItem(menu, i)) ++count;
    return count;
}

[[nodiscard]] constexpr bool hasInputLine(const FormRecord& form) {
    return std::any_of(std::begin(form.dataType), std::end(form.dataType),
                       [](LineDataType t) { return isInputLine(t); });
}

// Whether Take data has something to run: form 1 with an input line when the program starts
// from form 1, a user menu with an item when it starts from the user menu.
[[nodiscard]] constexpr bool hasProgramToRun(const ApplicationTemplate& tmpl) {
    if (tmpl.startFrom != 0) return visibleItemCount(tmpl.userMenu) != 0;
    return hasInputLine(tmpl.forms[0]);
}

} // namespace appgen
