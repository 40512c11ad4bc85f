// Everything that can happen to the game window, as plain values, and the one function that
// routes each to the operation the window runs for it. The window, the headless driver, the test
// sessions and the fuzzer all play through Apply, so what the window decides by stacking and
// timing (an overlay takes the clicks on its cell; a stopped timer raises no event) is decided in
// one place.
#pragma once

#include "norvane/rules.h"

#include <cstdint>
#include <string>
#include <utility>

namespace norvane {

struct Event {
    enum class Kind : std::uint8_t {
        SetUp,       // Command1 clicked
        Answer,      // Command2 clicked
        StepUp,      // Command3 clicked
        StepDown,    // Command4 clicked
        PressTile,   // a mouse button went down on Picture2(index)
        ClickTile,   // Picture2(index) clicked
        ClickCell,   // a click on the board at cell index, whatever lies on top of it there
        TimerPeriod, // one period of Timer1 has passed
        Type,        // the player left Text<index> (1..3) holding `text`
    };

    explicit Event(Kind k, int i = 0, std::string t = {}) : kind(k), index(i), text(std::move(t)) {}

    Kind kind;
    int index;
    std::string text;

    static Event SetUp() { return Event(Kind::SetUp); }
    static Event Answer() { return Event(Kind::Answer); }
    static Event StepUp() { return Event(Kind::StepUp); }
    static Event StepDown() { return Event(Kind::StepDown); }
    static Event PressTile(int t) { return Event(Kind::PressTile, t); }
    static Event ClickTile(int t) { return Event(Kind::ClickTile, t); }
    static Event ClickCell(int i) { return Event(Kind::ClickCell, i); }
    static Event TimerPeriod() { return Event(Kind::TimerPeriod); }
    static Event Type(TextBox box, std::string text) {
        return Event(Kind::Type, static_cast<int>(box), std::move(text));
    }
};

// The operations of the game, the player's editing of a text box (which runs none of them), and
// None for an event that reaches no handler.
enum class Operation : std::uint8_t {
    None,
    OpenWindow,
    Tick,
    SetUpProblem,
    PressTile,
    ClickTile,
    ClickCell,
    StepUp,
    StepDown,
    ToggleAnswer,
    Typing,
};

const char* Name(Operation op);

struct Outcome {
    Operation ran = Operation::None;
    Beeps beeps;
};

// Plays one event on the state the way the window does and says which operation it ran:
// - a click on a cell whose answer overlay is shown lands on the overlay, which has no handler;
// - a timer period arrives only while the clock runs;
// - typing writes the box's text and runs no operation;
// - an index outside its range (tile 0..9, cell 0..80, text box 1..3) reaches no control.
Outcome Apply(FormState& s, const Event& e);

} // namespace norvane
