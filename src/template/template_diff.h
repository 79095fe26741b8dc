// The fields in which two templates differ, named as the JSON dump names them
// (forms[0].lines[3].maxLength), for reviewing templates kept in version control.
#pragma once

#include <string>
#include <vector>

#include "template/application_template.h"

namespace appgen {

// One line per differing field, in the dump's order: "PATH (PLACE): OLD -> NEW", the place
// as pathPlace gives it and only where the path has one, codes of choices with their names
// ("11 integer"), texts quoted as the dump quotes them, byte arrays by element. The secrets (the
// WEP keys, the EAP password and the WPA passphrase) give "PATH: (changed)" and never their values.
[[nodiscard]] std::vector<std::string> templateDifferences(const ApplicationTemplate& before,
                                                           const ApplicationTemplate& after);

// Whether a line of templateDifferences is one of the simulator's fields (isSimulatorState).
[[nodiscard]] bool isSimulatorStateDifference(std::string_view line);

} // namespace appgen
