// A description of a designed application for the people who deploy it and for reviews: the
// user menu, the forms with their lines, the lookup files, the start-up options, the barcode
// and terminal settings and the message texts that differ from the defaults. Secrets (the
// EAP password, the WEP keys, the WPA passphrase) are shown as set or not set only.
#pragma once

#include <string>
#include <string_view>

#include "template/application_template.h"

namespace appgen {

class StringLoader;
struct DefaultMessageTables;

// Labels of the choices come through `strings` (slot 3), so a language pack applies. The
// title is a file name: read as UTF-8 where it is, each other byte as its Latin-1 character,
// and with its control characters shown as \xNN.
[[nodiscard]] std::string designReportMarkdown(const ApplicationTemplate& tmpl,
                                               const DefaultMessageTables& defaults,
                                               StringLoader& strings, std::string_view title);

// The same as one self-contained HTML page; every text from the template is escaped.
[[nodiscard]] std::string designReportHtml(const ApplicationTemplate& tmpl,
                                           const DefaultMessageTables& defaults,
                                           StringLoader& strings, std::string_view title);

// TEXT with the characters that HTML gives a meaning (& < > " ') as entities, for element
// content and quoted attribute values alike.
[[nodiscard]] std::string htmlEscape(std::string_view text);

} // namespace appgen
