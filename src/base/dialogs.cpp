/*
 * Resolves both string ids to texts, then returns the answer of the virtual message() overload.
 */
#include "base/dialogs.h"

#include <string>

#include "base/string_loader.h"

namespace appgen {

Answer Dialogs::message(StringLoader& strings, StringId caption, StringId text, MessageIcon icon,
                        MessageButtons buttons) {
    // Copied, so both texts stay valid whatever the loader does next.
    const std::string captionText(strings.loadString(caption, 1));
    const std::string messageText(strings.loadString(text, 2));
    return message(captionText, messageText, icon, buttons);
}

} // namespace appgen
