// Builders for the lines of a form in a template, for the tests that fill a form to type into.
#pragma once

#include <cstdint>
#include <string_view>

#include "template/application_template.h"

namespace appgen::test {

struct Line {
    LineDataType type = LineDataType::Nil;
    std::string_view prompt = {};
    int maxLength = 50;
    int minLength = 0;
    std::string_view initial = {}; // sets hasInitialValue when not empty
    int link = 0;
};

// Line `line` (0 to 7) of a form.
inline void setLine(FormRecord& f, int line, const Line& l) {
    f.dataType[line] = l.type;
    f.prompt[line].assign(l.prompt);
    f.maxLength[line] = static_cast<std::uint8_t>(l.maxLength);
    f.minLength[line] = static_cast<std::uint8_t>(l.minLength);
    f.hasInitialValue[line] = l.initial.empty() ? 0 : 1;
    f.initialValue[line].assign(l.initial);
    f.lookupLink[line] = static_cast<std::uint8_t>(l.link);
}

// Line `line` (0 to 7) of form `form` (1 to 5).
inline void setLine(ApplicationTemplate& tmpl, int form, int line, const Line& l) {
    setLine(tmpl.forms[form - 1], line, l);
}

// Sets what the line's Properties dialog holds away from its defaults: an initial value,
// prefix and suffix codes, a partial read, a leading code, and no auto-enter.
inline void setLineProperties(FormRecord& f, int line) {
    f.hasInitialValue[line] = 1;
    f.initialValue[line].assign("ABC");
    f.hasPrefix[line] = 1;
    f.prefixCodes[line].assign("13 10");
    f.hasSuffix[line] = 1;
    f.suffixCodes[line].assign("9");
    f.readPartial[line] = 1;
    f.partialStart[line] = 3;
    f.partialLength[line] = 7;
    f.checkLeadCode[line] = 1;
    f.leadCode[line] = {'A', 'B', 0, 0, 0, 0};
    f.autoEnter[line] = 0;
}

// Form 1 to type into: "Qty:" text of at most 5, then "N:" integer of at least 2.
inline void textForm(ApplicationTemplate& tmpl) {
    setLine(tmpl, 1, 0, {LineDataType::Text, "Qty:", 5});
    setLine(tmpl, 1, 1, {LineDataType::Integer, "N:", 50, 2});
}

} // namespace appgen::test
