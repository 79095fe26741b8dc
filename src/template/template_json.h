// A lossless JSON form of the whole template, for keeping templates in version control:
// templateToJson then templateFromJson gives back every byte, reserved bytes and the bytes
// behind a text's zero included.
//
// The form: an object with the top-level blocks in storage order, "signature" to "passDown".
// Keys are in storage order and the output is stable, so a changed field changes one line.
// - Numbers, codes of choices and 16-bit numbers are JSON numbers; any byte value is kept,
//   valid code or not. An IPv4 address is a dotted string, first octet first: "10.0.0.1".
// - Byte arrays are arrays of numbers. Reserved byte arrays that are all zero are written as
//   [], and [] is read back as all zero; otherwise the full array.
// - A text whose field holds the text and then only zero bytes is a string (bytes 0x80 to
//   0xFF as \u0080 to \u00FF, control characters as \uXXXX, so the output is ASCII); any
//   other field is {"bytes": [all the field's bytes]}.
// - A form is its header fields, "lines" (eight objects of the per-line fields, line 1
//   first) and its trailer fields; a lookup record likewise with "fields".
// - "barcode" holds every named field of BarcodeFields, then "reserved": the 24 bytes with
//   only the bits that no field names.
// - "messages" holds the 24 tables by MessageTableInfos (tcpipMenu as one table of eight),
//   then "wirelessReserved", the reserved tail of the wireless block.
// - "terminal" is {"a": {...}, "b": {...}}; "passDown" is five objects.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "template/application_template.h"

namespace appgen {

// The largest dump that is read: a dump is about 100 KB, anything much larger is no template.
inline constexpr std::size_t MaxTemplateJsonSize = 4 * 1024 * 1024;

// Pretty-printed with a two-space indent and a final newline.
[[nodiscard]] std::string templateToJson(const ApplicationTemplate& tmpl);

// The same for reading and reviews (git's textconv): members that are codes of choices with a
// name are strings of the code and its name ("dataType": "11 integer", as choiceName names
// them; an array of codes stays numbers), and
// the simulator's fields (isSimulatorState) are left out of their records and listed at the end
// in "simulatorState", by their paths, so that a try on the pictured terminal shows apart from
// the design's changes. templateFromJson does not read this form.
[[nodiscard]] std::string templateToJsonStateApart(const ApplicationTemplate& tmpl);

// Strict: every field must be present, no other field may be, numbers must be integers in
// range, and the signature one that the file reader takes for the current format. On success every
// byte of `tmpl` is set; on failure `tmpl` is left as it was and `error` is one line naming the
// field path (forms[0].lines[3].maxLength: 300 is not a byte) or, for a syntax error, the line and
// column.
[[nodiscard]] bool templateFromJson(std::string_view json, ApplicationTemplate& tmpl,
                                    std::string& error);

} // namespace appgen
