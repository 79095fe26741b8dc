#include "editor/character_grid_controls.h"

#include "base/language_pack.h"

namespace appgen {

namespace {

// "Resulting text :" has no id in the original window; this one only names the box after it.
constexpr int ResultLabel = 503;

constexpr Control Chart[] = {
    {.kind = ControlKind::Custom, .id = GridChartControl},
};

constexpr Control Result[] = {
    {.kind = ControlKind::Label,
     .id = ResultLabel,
     .textFrom = TextFrom::Fixed,
     .text = GridResultLabel},
    {.kind = ControlKind::Result,
     .id = GridResultControl,
     .column = 1,
     .nameRule = NameRule::Parts,
     .name = {NamePart{.control = ResultLabel}}},
};

// Clear stands apart from OK and Cancel, beyond an empty column. The grid's texts are its own
// in every language, yet its buttons keep their ids.
constexpr Control Buttons[] = {
    {.kind = ControlKind::Stretch},
    {.kind = ControlKind::Button,
     .id = GridClearButton,
     .textFrom = TextFrom::Own,
     .text = GridClearText},
    {.kind = ControlKind::Button,
     .id = OkButton,
     .column = 2,
     .textFrom = TextFrom::Own,
     .text = GridOkText},
    {.kind = ControlKind::Button,
     .id = CancelButton,
     .column = 3,
     .textFrom = TextFrom::Own,
     .text = GridCancelText},
};

constexpr Group Groups[] = {
    {.controls = Chart},
    {.spaceBefore = 4, .stretchColumns = {1, -1}, .controls = Result},
    {.spaceBefore = 4,
     .stretchColumns = {0, -1},
     .controls = Buttons,
     .gapColumns = {1, -1},
     .gapWidth = 12},
};

} // namespace

const PageDescription CharacterGridDescription{"CharacterGridDialog", {}, Groups};

ControlState CharacterGridControls::state(int id) const {
    ControlState s;
    if (id == GridResultControl) s.text = m_grid.resultText();
    return s;
}

void CharacterGridControls::choose(int id, int index) {
    (void)id;
    (void)index;
}

void CharacterGridControls::click(int id) {
    if (id == GridClearButton) m_grid.clear();
}

std::string CharacterGridControls::edit(int id, std::string_view text) {
    (void)id;
    return std::string(text);
}

} // namespace appgen
