#include "editor/pass_down.h"

#include <string>

#include "base/dialogs.h"
#include "base/string_loader.h"

namespace appgen {

namespace {

FormRecord& formNumbered(FormWorkingCopy& copy, int number) {
    return copy.forms[static_cast<std::size_t>(number - 1)];
}

bool sends(const PassDownRecord& link) {
    return link.passDownSend == RecordAction::PassDown;
}

// Whether a form other than `self` (0-based) passes down to form `target` (1 to 5).
bool othersPassDownTo(const FormWorkingCopy& copy, int self, int target) {
    if (!isFormTarget(target)) return false;
    for (int g = 0; g < FormCount; ++g)
        if (g != self && copy.links[std::size_t(g)].passDownTarget == target) return true;
    return false;
}

bool sharesTargetOf(const FormWorkingCopy& copy, int self) {
    return othersPassDownTo(copy, self, copy.links[std::size_t(self)].passDownTarget);
}

void refuse(Dialogs& dialogs, StringLoader& strings, StringId text) {
    const std::string message(strings.loadString(text, 2));
    dialogs.message(FormPageCaption, message, MessageIcon::Question, MessageButtons::Ok);
}

// A new target for a form that would pass down to itself: the next form in cyclic order that
// neither passes down nor receives; when only the form itself qualifies it joins the
// lowest-numbered receiver instead; with no candidate at all it stays on itself.
int chooseNewTarget(const FormWorkingCopy& copy, int self) {
    const int own = self + 1;
    for (int step = 1; step <= FormCount; ++step) {
        const int g = (self + step) % FormCount;
        const PassDownRecord& link = copy.links[std::size_t(g)];
        if (link.passDownTarget != 0 || link.passDownReceive != 0) continue;
        if (g != self) return g + 1;
        for (int r = 0; r < FormCount; ++r)
            if (copy.links[std::size_t(r)].passDownReceive != 0) return r + 1;
        return own;
    }
    return own;
}

} // namespace

void recomputeReceiveFlags(FormWorkingCopy& copy) {
    for (PassDownRecord& link : copy.links)
        link.passDownReceive = 0;
    for (const PassDownRecord& link : copy.links)
        if (isFormTarget(link.passDownTarget))
            copy.links[std::size_t(link.passDownTarget - 1)].passDownReceive = 1;
}

void applyPassDown(FormWorkingCopy& copy, PassDownState& state) {
    const int self = state.currentForm;
    const int own = self + 1;
    FormRecord& form = copy.forms[std::size_t(self)];
    PassDownRecord& link = copy.links[std::size_t(self)];

    if (!state.recordShowsPassDown) {
        state.sharesTarget = false;
        // The record action is what the list shows, even when no link was set up.
        link.passDownSend = RecordAction::UpdateOrSave;
        if (link.passDownTarget == 0) {
            state.passDownPartner = state.nextSelection;
            return;
        }
        const int oldTarget = link.passDownTarget;
        if (!othersPassDownTo(copy, self, oldTarget)) {
            if (isFormTarget(oldTarget))
                formNumbered(copy, oldTarget).lookupFile = LookupFileChoice::First;
        } else {
            form.lookupFile = LookupFileChoice::First;
        }
        link.passDownTarget = 0;
        recomputeReceiveFlags(copy);
        state.nextSelection = own;
        form.nextTarget = static_cast<std::uint8_t>(own);
        state.passDownPartner = own;
        return;
    }

    link.passDownSend = RecordAction::PassDown;
    // A sender's Next must name another form; a menu can only come from an inconsistent file.
    if (state.nextSelection == own || !isFormTarget(state.nextSelection)) {
        state.nextSelection = chooseNewTarget(copy, self);
        form.nextTarget = static_cast<std::uint8_t>(state.nextSelection);
    }
    link.passDownTarget = static_cast<std::uint8_t>(state.nextSelection);
    recomputeReceiveFlags(copy);
    state.sharesTarget = sharesTargetOf(copy, self);

    // The first sender gives the receiver its lookup file; later senders take the receiver's.
    FormRecord& target = formNumbered(copy, state.nextSelection);
    if (state.sharesTarget)
        form.lookupFile = target.lookupFile;
    else
        target.lookupFile = form.lookupFile;
    state.passDownPartner = state.nextSelection;
}

void refreshPassDownLists(const FormWorkingCopy& copy, PassDownState& state) {
    const int self = state.currentForm;
    const PassDownRecord& link = copy.links[std::size_t(self)];
    const bool receives = link.passDownReceive != 0;
    state.sharesTarget = sends(link) && sharesTargetOf(copy, self);
    state.lookupFileLocked = receives || state.sharesTarget;
    state.recordLocked = receives;
    state.recordShowsPassDown = !receives && sends(link);
}

bool chooseNextTarget(FormWorkingCopy& copy, PassDownState& state, int target, Dialogs& dialogs,
                      StringLoader& strings) {
    const int self = state.currentForm;
    FormRecord& form = copy.forms[std::size_t(self)];
    if (target < TargetMainMenu || target > TargetUserMenu) return false;
    if (target == form.nextTarget) return true;

    state.nextSelection = target;
    if (sends(copy.links[std::size_t(self)])) {
        const bool refused = !isFormTarget(target) || target == self + 1;
        if (refused || sends(copy.links[std::size_t(target - 1)])) {
            refuse(dialogs, strings,
                   refused ? StringId::PassDownToMenuOrSelf : StringId::PassDownSenderAndReceiver);
            // The list goes back, and so does the value read from it.
            state.nextSelection = form.nextTarget;
            return false;
        }
    }
    form.nextTarget = static_cast<std::uint8_t>(target);

    if (state.recordShowsPassDown) {
        // The old target loses the lookup file it was given, unless another sender still
        // passes down to it.
        const int old = state.passDownPartner;
        if (isFormTarget(old) && !othersPassDownTo(copy, self, old))
            formNumbered(copy, old).lookupFile = LookupFileChoice::First;
        applyPassDown(copy, state);
        refreshPassDownLists(copy, state);
    }
    return true;
}

bool chooseRecordAction(FormWorkingCopy& copy, PassDownState& state, int index, Dialogs& dialogs,
                        StringLoader& strings) {
    if (state.recordLocked || index < 0 || index > 1) return false;
    const bool passDown = index == 1;
    if (passDown == state.recordShowsPassDown) return true;

    const int self = state.currentForm;
    const PassDownRecord& link = copy.links[std::size_t(self)];
    state.nextSelection = copy.forms[std::size_t(self)].nextTarget;
    const int next = state.nextSelection;

    StringId refusal{};
    if (passDown && !isFormTarget(next))
        refusal = StringId::PassDownToMenuOrSelf;
    else if (isFormTarget(next) && sends(copy.links[std::size_t(next - 1)]))
        refusal = StringId::PassDownSenderAndReceiver;
    if (refusal != StringId{}) {
        refuse(dialogs, strings, refusal);
        state.recordShowsPassDown = sends(link);
        return false;
    }

    state.recordShowsPassDown = passDown;
    applyPassDown(copy, state);
    refreshPassDownLists(copy, state);
    return true;
}

} // namespace appgen
