// Pass-down links between forms: a form whose record action is "pass down" hands its record
// to the form its Next names. The rules keep the links, the Next targets and the lookup files
// of the Form page's working copy consistent: a sender's Next is another form that does not
// pass down itself, a receiver cannot pass down, and a sender and its receiver share their
// lookup file.
#pragma once

#include <array>
#include <string_view>

#include "template/application_template.h"

namespace appgen {

class Dialogs;
class StringLoader;

// The Form page's message boxes take its built-in tab title as caption in every language.
inline constexpr std::string_view FormPageCaption = "Form";

// The Form page's working copy.
struct FormWorkingCopy {
    std::array<FormRecord, FormCount> forms{};
    std::array<PassDownRecord, FormCount> links{};
};

// The Form page state the pass-down rules read and write.
struct PassDownState {
    int currentForm = 0;       // 0 to 4
    int nextSelection = 1;     // the Next value last read: 0 main menu, 1 to 5 a form, 6 user menu
    int passDownPartner = 1;   // the form (1 to 5) the current form passes down to, as last applied
    bool sharesTarget = false; // another form passes down to the same form as the current one
    bool recordShowsPassDown = false; // the Record list's selection is "pass down"
    bool lookupFileLocked = false;    // the Lookup file list offers only the current file
    bool recordLocked = false;        // the Record list offers only its first item
};

[[nodiscard]] constexpr bool isFormTarget(int target) {
    return target >= 1 && target <= FormCount;
}

// Clears every receive flag, then sets it on each form that some form's target names.
void recomputeReceiveFlags(FormWorkingCopy& copy);

// Brings the links up to date after the current form's Record or Next choice (or, while it
// passes down, its lookup file) changed.
void applyPassDown(FormWorkingCopy& copy, PassDownState& state);

// Decides what the current form's Lookup file and Record lists offer and select.
void refreshPassDownLists(const FormWorkingCopy& copy, PassDownState& state);

// A changed selection of the Next list (target code 0 to 6). A sending form may not lead to
// a menu, to itself or to another sender: the choice is refused with a message and the list
// goes back to the stored target. Returns false when refused.
bool chooseNextTarget(FormWorkingCopy& copy, PassDownState& state, int target, Dialogs& dialogs,
                      StringLoader& strings);

// A selection of the Record list (0 the first item, 1 "pass down"). Ignored while the list
// offers only one item or the selection did not change. Returns false when refused.
bool chooseRecordAction(FormWorkingCopy& copy, PassDownState& state, int index, Dialogs& dialogs,
                        StringLoader& strings);

} // namespace appgen
