// The one binding between the game's state and the window's controls: which part of FormState
// each control of the design shows, and which event each raises. The window's redraw and the tests
// read it from here. Plain data like the design: nothing here knows the window toolkit.
#pragma once

#include "form_design.h"
#include "norvane/events.h"
#include "norvane/form_state.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace norvane::ui {

// What a control shows. A picture box shows `box`: its background colour, picture and visibility;
// a text box or a label shows `text`; the timer runs at `interval` (0: stopped). A button shows its
// caption, and the answer button whether the answer is shown (`answerShown`), which its name tells
// a screen reader. The value-initialised Shown is what a newly made control shows: the default
// background, no picture, visible, no text, no timer events.
struct Shown {
    BoxState box;
    std::string_view text;
    std::uint32_t interval = 0;
    bool answerShown = false;

    friend bool operator==(const Shown&, const Shown&) = default;
};

// What the control of `row` shows when the game is in `state`. The fields the state does not model
// (a bank box's colour, a label's caption, the cover) show as designed. `text` points into `state`
// or into the design.
Shown ShownOf(const ControlDesign& row, const FormState& state);

// What the control of `row` shows as the design describes it, before any event.
Shown DesignedOf(const ControlDesign& row);

// Whether the answer overlays show the answer (before the first set-up they show nothing).
bool AnswerShown(const FormState& state);

// The event the control raises when the mouse clicks it (Command1..Command4, a board cell, a
// palette element), or none.
std::optional<Event> ClickEventOf(const ControlDesign& row);
// The event the control raises when a mouse button goes down on it (a palette element), or none.
std::optional<Event> PressEventOf(const ControlDesign& row);

} // namespace norvane::ui
