// What the simulated terminal asks the window around it to do; the shell runs its own
// command for each request.
#pragma once

namespace appgen {

enum class TerminalRequest : int {
    NewTemplate, // after "Please define your program!": start a new template
};

} // namespace appgen
