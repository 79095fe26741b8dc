// Any template bytes, valid codes or not, are checked, described and compared without
// reading past a field, and a scan of any data on any form line stays within the line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>

#include "cli/simulate_script.h"
#include "fuzz_support.h"
#include "shell/design_check.h"
#include "shell/design_report.h"
#include "simulator/simulator.h"
#include "template/template_diff.h"

namespace {

// `tmpl` is the new template each input starts from.
struct State : appgen::test::DefaultTemplate {
    fuzz::FixedDialogs dialogs;
    appgen::cli::FixedClock clock{std::tm{}};
};

} // namespace

// The template's bytes come first; what follows them is scanned on every line of form 1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto state = std::make_unique<State>();
    appgen::ApplicationTemplate tmpl = state->tmpl;
    const std::size_t used = std::min(size, sizeof tmpl);
    std::memcpy(&tmpl, data, used);
    const std::string_view rest(reinterpret_cast<const char*>(data) + used, size - used);

    const auto findings = appgen::checkDesign(tmpl);
    for (const auto& f : findings)
        if (appgen::formatFinding(f).empty()) std::abort();
    if (appgen::findingsToJson(findings).empty()) std::abort();
    if (appgen::designReportMarkdown(tmpl, state->defaults, state->strings, "f").empty())
        std::abort();
    if (appgen::designReportHtml(tmpl, state->defaults, state->strings, "f").empty()) std::abort();
    if (!appgen::templateDifferences(tmpl, tmpl).empty()) std::abort();
    (void)appgen::templateDifferences(state->tmpl, tmpl);

    tmpl.startFrom = 0;
    appgen::Simulator sim(tmpl, state->clock, state->dialogs, state->strings);
    sim.pressKey(appgen::KeyCode::Key1);
    for (int line = 0; line < appgen::LinesPerForm; ++line) {
        sim.scan(rest);
        sim.pressKey(appgen::KeyCode::LeftEnter);
    }
    return 0;
}
