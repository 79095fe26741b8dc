// The check of a design before it reaches the terminals: mistakes that the template's own
// fields and the terminal's rules reveal, such as a lookup link to a field that does not
// exist, prefix codes that go out as text, or a form that nothing leads to.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "template/application_template.h"

namespace appgen {

enum class Severity { Error, Warning };

// One finding: `where` is "start", "form N", "form N line L", "menu item I",
// "lookup file K", "lookup file K field F", "settings" or "barcode" (numbers from 1).
struct Finding {
    Severity severity;
    std::string where;
    std::string text;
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
