// The editor sheet's undo and redo. After each action of the user the sheet's working state is
// kept as one step: every open page's working copy and the template, which the parameter
// dialogs and the Reset buttons write at once. A step is made only when what OK would write
// changed, so choosing which form or lookup file to show is none; consecutive typing in one
// edit is one step. Each step is named after the control it was made on, for a screen reader.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/control_model.h"
#include "template/application_template.h"

namespace appgen {

class EditHistory {
  public:
    // One page's working copy: how it is taken and put back, and how OK writes it.
    struct Part {
        std::function<std::any()> save;
        std::function<void(const std::any&)> restore;
        std::function<void(ApplicationTemplate&)> write;
    };
    // Where a step was made: the part (in the order added), the control and its name.
    struct Place {
        int part = -1;
        int control = -1;
        std::string name;
    };

    // `tmpl` is the template the sheet edits; its state now is the first step's.
    explicit EditHistory(ApplicationTemplate& tmpl, std::size_t mostSteps = 200);

    // A page opened later: its working copy now stands for every step before. Returns its
    // part number.
    int addPart(Part part);

    // After the user's action on `place`: a new step when what OK would write changed, else
    // the current step takes the working state as it is now (what is shown). `typing`: the
    // action was typing in an edit, one step with the typing just before in the same edit.
    // True when a step was made or grown.
    bool record(Place place, bool typing);

    // Puts the state before the last step back (redo: after the next step); returns the
    // step's place, or nothing when there is none.
    std::optional<Place> undo();
    std::optional<Place> redo();

    [[nodiscard]] int partCount() const { return int(m_parts.size()); }
    [[nodiscard]] bool canUndo() const { return m_current > 0; }
    [[nodiscard]] bool canRedo() const { return m_current + 1 < m_steps.size(); }
    // The name of the step undo (redo) would take back (make again).
    [[nodiscard]] std::string undoName() const;
    [[nodiscard]] std::string redoName() const;

  private:
    struct Step {
        ApplicationTemplate tmpl;    // the template, with what was written at once
        std::vector<std::any> parts; // the parts' states; a part added later has none
        ApplicationTemplate written; // what OK would write: tmpl and every part written
        Place place;
        bool typing = false;
    };
    [[nodiscard]] Step take(Place place, bool typing) const;
    void apply(const Step& step);

    ApplicationTemplate& m_tmpl;
    std::size_t m_mostSteps;
    std::vector<Part> m_parts;
    std::vector<std::any> m_initial; // each part's state when added
    std::vector<Step> m_steps;       // m_steps[0]: as the sheet opened
    std::size_t m_current = 0;
};

// A page's face with every action recorded in the history: the action goes to `inner`, then
// the history gets the step, named by `nameOf` (what a screen reader calls the control).
class RecordedControls : public ControlModel {
  public:
    RecordedControls(ControlModel& inner, EditHistory* history, int part,
                     std::function<std::string(int)> nameOf);

    [[nodiscard]] ControlState state(int id) const override { return m_inner.state(id); }
    void choose(int id, int index) override;
    void click(int id) override;
    std::string edit(int id, std::string_view text) override;
    void step(int id, int steps) override;
    [[nodiscard]] std::optional<CharacterGridModel> openGrid(int id) const override {
        return m_inner.openGrid(id);
    }
    void acceptGrid(int id, const CharacterGridModel& grid) override;

    // After an action the page ran itself (a dialog behind a button).
    void recordAction(int id);

  private:
    void recorded(int id, bool typing);

    ControlModel& m_inner;
    EditHistory* m_history;
    int m_part;
    std::function<std::string(int)> m_nameOf;
};

} // namespace appgen
