// The check of a design before it reaches the terminals: mistakes that the template's own
// fields and the terminal's rules reveal, such as a lookup link to a field that does not
// exist, prefix codes that go out as text, or a form that nothing leads to.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "template/application_template.h"

namespace appgen {

enum class Severity { Error, Warning };

// One thing the check looks for. `name` is stable (the tests and the README's table of
// findings key on it); `where` is the kind of place it reports ("form N line L"); each
// {hole} of `text` is filled from the template, with a number, a quoted text or a name.
struct CheckRule {
    std::string_view name;
    std::string_view where;
    Severity severity;
    std::string_view text;
};

// Every rule, in the order the check applies them to one place.
[[nodiscard]] std::span<const CheckRule> checkRules();

// One finding: `where` is "start", "form N", "form N line L", "menu item I",
// "lookup file K", "lookup file K field F", "settings" or "barcode" (numbers from 1);
// `rule` is the name of the rule that found it.
struct Finding {
    Severity severity;
    std::string where;
    std::string text;
    std::string_view rule;
    friend bool operator==(const Finding&, const Finding&) = default;
};

// Every finding on the template as it stands, sorted by where (stable, so the findings of
// one place keep the order of the rules). The template is not changed.
[[nodiscard]] std::vector<Finding> checkDesign(const ApplicationTemplate& tmpl);

[[nodiscard]] bool hasErrors(std::span<const Finding> findings);

// "error: WHERE: TEXT" or "warning: WHERE: TEXT".
[[nodiscard]] std::string formatFinding(const Finding& finding);

// The findings as a JSON array of {"severity", "where", "text"} objects, with a final newline.
[[nodiscard]] std::string findingsToJson(std::span<const Finding> findings);

} // namespace appgen
