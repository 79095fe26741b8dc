// A scan on the current line of a form: the line's partial read and leading-code check, then
// the same length and data-type rules as typed input, and Auto ENTER.
#include <algorithm>
#include <string>

#include "simulator/line_rules.h"
#include "simulator/simulator.h"

namespace appgen {

namespace {

// The kinds of showMessage: entries of errorMessages.
constexpr int WrongDataType = 1;
constexpr int DataTooLong = 3;
constexpr int WrongLeadCode = 4;

// The line properties dialog stores a start of at least 1 and a length of 1 to 50; a file
// may hold anything, read here as the dialog would correct it.
[[nodiscard]] std::string partialRead(std::string_view data, std::uint8_t start,
                                      std::uint8_t length) {
    const std::size_t from = std::max<std::size_t>(start, 1) - 1;
    const std::size_t count = length == 0 || length > MaxInputLength ? MaxInputLength : length;
    if (from >= data.size()) return {};
    return std::string(data.substr(from, count));
}

} // namespace

std::optional<ScanTarget> Simulator::scanTarget() const {
    if (m_state != SimulatorState::FormEntry) return std::nullopt;
    const int b = fieldLine(currentLine());
    const auto line = static_cast<std::size_t>(b);
    return ScanTarget{currentScreen(), b, std::string(form().prompt[line].view()),
                      form().inputSource[line] == InputSource::Keypad};
}

void Simulator::scan(std::string_view data) {
    if (m_state != SimulatorState::FormEntry) return;
    const FormRecord& f = form();
    // An extension line is part of the field it continues: the scan goes to that field.
    const int b = fieldLine(currentLine());
    const auto line = static_cast<std::size_t>(b);
    if (f.inputSource[line] == InputSource::Keypad) return;

    std::string read = f.readPartial[line] != 0
                           ? partialRead(data, f.partialStart[line], f.partialLength[line])
                           : std::string(data);
    if (f.checkLeadCode[line] != 0) {
        const std::string lead = leadCodeText(f.leadCode[line]);
        if (read.compare(0, lead.size(), lead) != 0) {
            showMessage(WrongLeadCode);
            return;
        }
    }
    if (static_cast<int>(read.size()) > inputLimit(f, b)) {
        showMessage(DataTooLong);
        return;
    }
    if (!std::all_of(read.begin(), read.end(),
                     [&](char ch) { return acceptsCharacter(f.dataType[line], ch); })) {
        showMessage(WrongDataType);
        return;
    }

    // The data replaces the input: the field and its extension lines are emptied, then the
    // characters go in as typed ones do, continuing on the extension lines.
    discardLetter();
    if (b != currentLine()) {
        setCurrentLine(b);
        drawForm(m_currentScreen);
    }
    emptyField(b);
    for (const char ch : read)
        storeCharacter(ch);
    if (f.autoEnter[line] != 0) finishLine();
}

} // namespace appgen
