// Play from the keyboard: what a key does on the boxes the player plays on. A key becomes the same
// events a mouse would raise, played through the same router, plus at most one focus move; it
// never calls a rule itself.
#pragma once

#include "form_design.h"
#include "norvane/events.h"

#include <Qt>
#include <optional>
#include <vector>

namespace norvane::ui {

struct KeyAction {
    std::vector<Event> events; // played in order
    // Where the focus goes afterwards: a board cell or a palette element, or nowhere.
    Role focusRole = Role::Cell;
    int focusIndex = NoIndex;

    bool MovesFocus() const { return focusIndex != NoIndex; }
};

// What `key` does on the box `box` (a board cell, an answer overlay or a palette element), or
// nothing when the key is not the box's to handle (the caller then lets it go on to the window):
// - arrows on a cell or an overlay move to the neighbouring cell and stop at the board's edge;
//   Left and Right on the palette move along its ten elements, the selection display included;
// - 1..9 (main row or keypad) press and click palette tile k-1, wherever the focus is;
// - Space or Enter clicks the cell under an overlay or a cell (the router drops it while the
//   answer is shown), and presses and clicks a palette element.
// A key with Ctrl, Alt or Meta is left to shortcuts. A held key repeats the arrows only: a held
// digit or Enter would otherwise count a mistake per repeat, which no mouse can do.
std::optional<KeyAction> KeyActionFor(const ControlDesign& box, int key,
                                      Qt::KeyboardModifiers modifiers, bool autoRepeat);

} // namespace norvane::ui
