/*
 * Reduces both convenience forms, texts given by id and rows of a list, to the one message box
 * each implementation supplies.
 */
#include "base/dialogs.h"

#include <string>

#include "base/string_loader.h"

namespace appgen {

Answer Dialogs::message(StringLoader& strings, StringId caption, StringId text, MessageIcon icon,
                        MessageButtons buttons) {
    const std::string captionText(strings.loadString(caption, 1));
    const std::string messageText(strings.loadString(text, 2));
    return message(captionText, messageText, icon, buttons);
}

ListAnswer Dialogs::messageWithList(std::string_view caption, std::span<const std::string> rows,
                                    std::string_view question, MessageIcon icon,
                                    MessageButtons buttons) {
    std::string text;
    for (const std::string& row : rows) {
        // Tests the text so far, not the row's position: "A", "B" give two lines, but empty
        // leading rows vanish.
        if (!text.empty()) text += '\n';
        text += row;
    }
    if (!question.empty()) text += "\n\n" + std::string(question);
    // A plain box cannot report a row, so callers get only the button.
    return {message(caption, text, icon, buttons), std::nullopt};
}

} // namespace appgen
