// The template's defaults, the form consistency rules and the normalisation that runs before
// every save and download.
#pragma once

#include <span>

#include "template/application_template.h"

namespace appgen {

class StringLoader;

// The terminal's default menu and message texts, in the shape of the template's tables. They
// are loaded at start-up and after a language change; resetTemplate copies them.
struct DefaultMessageTables {
    MessageTables texts;
};

// Fetches every default text through slot 4 of the loader (the active pack's text or the
// built-in one) and cuts it to its table's load limit.
void loadDefaultMessages(DefaultMessageTables& defaults, StringLoader& strings);

// A line's defaults: the longest entry (also the most a line's maximum length may be) and the
// length of a partial read; Auto ENTER is on.
inline constexpr std::uint8_t LineLengthMax = 50;
inline constexpr std::uint8_t DefaultPartialLength = 20;

// The line's properties (those of the line properties dialog) back to their defaults.
void resetLineProperties(FormRecord& form, int line);
// Form `index` (0 to 4) with all its lines to their defaults; its Next goes to the next form.
void resetForm(FormRecord& form, int index);
void resetPassDown(PassDownRecord& link);

// Sets the whole template except the barcode settings and `reservedWord` to its defaults.
// Reserved bytes of the user menu and the lookup records are left as they are.
void resetTemplate(ApplicationTemplate& tmpl, const DefaultMessageTables& defaults);

// The 24 default barcode bytes and zero GS1 formatting codes.
void resetBarcodeSettings(ApplicationTemplate& tmpl);

// A new template, as New and the start make it: the barcode settings and the rest reset.
void resetNewTemplate(ApplicationTemplate& tmpl, const DefaultMessageTables& defaults);

// Both terminal-settings blocks: zero, then the defaults (this also clears the GS1 codes).
void resetTerminalSettings(TerminalSettings& settings);

// Makes every line consistent with its data type and its form's lookup file.
void applyFormRules(FormRecord& form);
void applyFormRules(std::span<FormRecord> forms);

// applyFormRules on all forms, then the user menu's blank padding, `itemCount` and every
// form's `lastInputLine`.
void normaliseTemplate(ApplicationTemplate& tmpl);

// Types 1 to 5 and 9 to 11 count as input lines for lastInputLine.
[[nodiscard]] constexpr bool countsForLastInputLine(LineDataType t) {
    const auto v = static_cast<unsigned>(t);
    return (v >= 1 && v <= 5) || (v >= 9 && v <= 11);
}

} // namespace appgen
