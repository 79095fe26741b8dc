/*
 * Keeps undo and redo as a list of whole snapshots, with m_current marking the one in force.
 * record() takes a snapshot after an action and compares what OK would write with the current
 * step's, to decide whether to add, grow, remove or just refresh a step. undo() and redo() move
 * the mark and put that snapshot back into the template and the parts. RecordedControls stands in
 * front of a page's model and calls record() once the model has acted.
 */
#include "editor/edit_history.h"

#include <cstring>
#include <utility>

namespace appgen {

namespace {

// Compares raw bytes, so a member holding a pointer would be compared by address, not by what it
// points to.
bool sameTemplate(const ApplicationTemplate& a, const ApplicationTemplate& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// At least two steps are kept, the state before a change and the state after it; with one, undo
// would have nothing to go back to.
EditHistory::EditHistory(ApplicationTemplate& tmpl, std::size_t mostSteps)
    : m_tmpl(tmpl), m_mostSteps(mostSteps < 2 ? 2 : mostSteps) {
    m_steps.push_back(take({}, false));
}

int EditHistory::addPart(Part part) {
    m_initial.push_back(part.save());
    m_parts.push_back(std::move(part));
    // What OK would write now includes the new part; it has not changed it yet.
    for (Step& s : m_steps)
        m_parts.back().write(s.written);
    return int(m_parts.size()) - 1;
}

EditHistory::Step EditHistory::take(Place place, bool typing) const {
    Step s{m_tmpl, {}, m_tmpl, std::move(place), typing};
    for (const Part& part : m_parts) {
        s.parts.push_back(part.save());
        part.write(s.written);
    }
    return s;
}

bool EditHistory::record(Place place, bool typing) {
    Step now = take(place, typing);
    Step& current = m_steps[m_current];
    // Step 0 is never grown: it has no step before it to compare with.
    const bool grows = typing && m_current > 0 && current.typing &&
                       current.place.part == place.part && current.place.control == place.control;
    if (grows) {
        // Typing back to what the step started from leaves no step.
        if (sameTemplate(now.written, m_steps[m_current - 1].written)) {
            m_steps.erase(m_steps.begin() + std::ptrdiff_t(m_current), m_steps.end());
            --m_current;
            return true;
        }
        m_steps.erase(m_steps.begin() + std::ptrdiff_t(m_current) + 1, m_steps.end());
        m_steps[m_current] = std::move(now);
        return true;
    }
    if (sameTemplate(now.written, current.written)) {
        // Nothing OK writes changed: the step keeps what is shown now, and typing that
        // follows starts a step of its own.
        current.tmpl = now.tmpl;
        current.parts = std::move(now.parts);
        current.typing = false;
        return false;
    }
    // A new change after an undo drops the steps that redo could have reached.
    m_steps.erase(m_steps.begin() + std::ptrdiff_t(m_current) + 1, m_steps.end());
    m_steps.push_back(std::move(now));
    // Erasing the oldest step shifts the rest down by one, so m_current is set only after this.
    if (m_steps.size() > m_mostSteps) m_steps.erase(m_steps.begin());
    m_current = m_steps.size() - 1;
    return true;
}

void EditHistory::apply(const Step& step) {
    m_tmpl = step.tmpl;
    // Parts are only appended, so a step taken with one part and restored with two gives part 1
    // the state saved when it was added.
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        m_parts[i].restore(i < step.parts.size() ? step.parts[i] : m_initial[i]);
}

std::optional<EditHistory::Place> EditHistory::undo() {
    if (!canUndo()) return std::nullopt;
    Place place = m_steps[m_current].place;
    // With the flag cleared on both steps, typing after an undo starts a new step and does not
    // grow an old one.
    m_steps[m_current].typing = false;
    --m_current;
    apply(m_steps[m_current]);
    m_steps[m_current].typing = false;
    return place;
}

std::optional<EditHistory::Place> EditHistory::redo() {
    if (!canRedo()) return std::nullopt;
    ++m_current;
    apply(m_steps[m_current]);
    m_steps[m_current].typing = false;
    return m_steps[m_current].place;
}

std::string EditHistory::undoName() const {
    return canUndo() ? m_steps[m_current].place.name : std::string();
}

std::string EditHistory::redoName() const {
    return canRedo() ? m_steps[m_current + 1].place.name : std::string();
}

RecordedControls::RecordedControls(ControlModel& inner, EditHistory* history, int part,
                                   std::function<std::string(int)> nameOf)
    : m_inner(inner), m_history(history), m_part(part), m_nameOf(std::move(nameOf)) {}

// Without a history nothing is recorded; without nameOf the step's name is empty.
void RecordedControls::recorded(int id, bool typing) {
    if (!m_history) return;
    m_history->record({m_part, id, m_nameOf ? m_nameOf(id) : std::string()}, typing);
}

void RecordedControls::choose(int id, int index) {
    m_inner.choose(id, index);
    recorded(id, false);
}

void RecordedControls::click(int id) {
    m_inner.click(id);
    recorded(id, false);
}

std::string RecordedControls::edit(int id, std::string_view text) {
    std::string shown = m_inner.edit(id, text);
    recorded(id, true);
    return shown;
}

void RecordedControls::step(int id, int steps) {
    m_inner.step(id, steps);
    recorded(id, false);
}

void RecordedControls::acceptGrid(int id, const CharacterGridModel& grid) {
    m_inner.acceptGrid(id, grid);
    recorded(id, false);
}

void RecordedControls::recordAction(int id) {
    recorded(id, false);
}

} // namespace appgen
