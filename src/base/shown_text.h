// Text that came from outside the program (a file's name, a text of a template, a word of a
// command line) as it is shown to a person: in a terminal, a message, a report or a page.
#pragma once

#include <string>
#include <string_view>

namespace appgen {

// How the bytes of such a text are read.
enum class TextBytes {
    Utf8OrLatin1, // a name: UTF-8 where it is well-formed, each other byte its Latin-1 character
    Latin1,       // a template's text: every byte its Latin-1 character
};

// The text as UTF-8 with every control character (C0, DEL and C1, from one byte or decoded
// from UTF-8) as \xNN, so that it can neither move a terminal's cursor, retitle its window,
// start a sequence, break an encoding nor add a line. Everything else is kept as it is.
[[nodiscard]] std::string shownText(std::string_view text,
                                    TextBytes bytes = TextBytes::Utf8OrLatin1);

} // namespace appgen
