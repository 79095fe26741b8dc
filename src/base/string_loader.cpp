/*
 * Copies the text that packTextOr chooses into one of four fixed buffers and returns a view of
 * that copy, which slotText can give again without another lookup.
 */
#include "base/string_loader.h"

#include "base/string_table.h"

namespace appgen {

std::string_view StringLoader::loadString(int id, int slot) {
    std::span<char> buffer;
    switch (slot) {
    case 1:
        buffer = m_caption.span();
        break;
    case 2:
        buffer = m_message.span();
        break;
    case 3:
        buffer = m_label.span();
        break;
    case 4:
        buffer = m_short.span();
        break;
    default:
        return {};
    }
    // The built-in text is looked up even when the pack's text wins, since it is passed along as
    // the fallback.
    assignText(buffer, packTextOr(m_language, id, builtinString(id)));
    return textView(buffer);
}

std::string_view StringLoader::slotText(int slot) const {
    switch (slot) {
    case 1:
        return m_caption.view();
    case 2:
        return m_message.view();
    case 3:
        return m_label.view();
    case 4:
        return m_short.view();
    default:
        return {};
    }
}

} // namespace appgen
