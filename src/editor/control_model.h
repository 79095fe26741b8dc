// The one face every page model shows its controls through, by control id: what each control
// shows, and the user's actions on it. The Qt builder and the browser's editor both call it,
// so neither needs to know which model method a control stands for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/character_grid_model.h"

namespace appgen {

struct ControlState {
    std::string text;               // an edit's text; an address as "a.b.c.d"
    std::vector<std::string> items; // a list's items
    int selection = -1;             // a list's chosen item; -1: none
    bool checked = false;           // a check box or radio button
    bool enabled = true;
    int limit = 0;    // the characters an edit takes now, for a limit that comes from the model
    std::string name; // with NameRule::Model: the accessible name; empty: the label's
};

class ControlModel {
  public:
    virtual ~ControlModel() = default;

    [[nodiscard]] virtual ControlState state(int id) const = 0;
    // A list's item `index` was chosen.
    virtual void choose(int id, int index) = 0;
    // A check box, radio button or push button was clicked.
    virtual void click(int id) = 0;
    // The user typed `text`; returns what the edit must show, the model's correction of it.
    virtual std::string edit(int id, std::string_view text) = 0;
    // An up-down control, or the Up or Down key in a step edit, moved by `steps`.
    virtual void step(int id, int steps) {
        (void)id;
        (void)steps;
    }
    // The grid a grid field opens with, and what it composed once accepted.
    [[nodiscard]] virtual std::optional<CharacterGridModel> openGrid(int id) const {
        (void)id;
        return std::nullopt;
    }
    virtual void acceptGrid(int id, const CharacterGridModel& grid) {
        (void)id;
        (void)grid;
    }
};

// An address control's text: "192.168.1.2", the first octet first.
[[nodiscard]] std::string addressText(const std::array<std::uint8_t, 4>& octets);
// The octets of "a.b.c.d" (each 0 to 255); nothing for any other text.
[[nodiscard]] std::optional<std::array<std::uint8_t, 4>> addressOctets(std::string_view text);

} // namespace appgen
