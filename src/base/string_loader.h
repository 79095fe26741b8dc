// Fetches user-visible texts by id into four result slots: 1 message-box captions,
// 2 message-box texts, 3 list items and labels, 4 short texts. A text stays in its slot until
// the next load into the same slot.
#pragma once

#include <string_view>

#include "base/bytes.h"
#include "base/language_pack.h"
#include "base/string_ids.h"

namespace appgen {

class StringLoader {
  public:
    static constexpr int SlotCount = 4;

    explicit StringLoader(const LanguageState& language) : m_language(language) {}

    // Replaces the slot's text by the text of `id`: the active pack's, else the built-in one,
    // cut to the slot (127 characters in slots 1 to 3, 80 in slot 4). Returns the slot's text;
    // a slot number other than 1 to 4 changes nothing and gives an empty text.
    std::string_view loadString(int id, int slot);
    std::string_view loadString(StringId id, int slot) { return loadString(int(id), slot); }

    [[nodiscard]] std::string_view slotText(int slot) const;
    // The language whose pack the texts come from.
    [[nodiscard]] const LanguageState& language() const { return m_language; }

  private:
    const LanguageState& m_language;
    Text<128> m_caption{};
    Text<128> m_message{};
    Text<128> m_label{};
    Text<81> m_short{};
};

} // namespace appgen
