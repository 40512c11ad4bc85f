/*
 * Turns each incoming Event into a call to one handler on the shared FormState and reports it as
 * an Outcome: the Operation that ran plus the beeps that handler returned. Events whose index is
 * out of range, or that the form would not deliver (a click on a cell under a shown overlay, a
 * timer period while the interval is 0), return an empty Outcome and change nothing. Name gives
 * each Operation's label.
 */
#include "norvane/events.h"

namespace norvane {

const char* Name(Operation op) {
    switch (op) {
    case Operation::None:
        return "nothing";
    case Operation::OpenWindow:
        return "OpenWindow";
    case Operation::Tick:
        return "Tick";
    case Operation::SetUpProblem:
        return "SetUpProblem";
    case Operation::PressTile:
        return "PressTile";
    case Operation::ClickTile:
        return "ClickTile";
    case Operation::ClickCell:
        return "ClickCell";
    case Operation::StepUp:
        return "StepUp";
    case Operation::StepDown:
        return "StepDown";
    case Operation::ToggleAnswer:
        return "ToggleAnswer";
    case Operation::Typing:
        return "typing";
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an integer.
    return "?";
}

namespace {

// Both ends count: with hi at 5, InRange(5, 0, 5) is true.
bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

} // namespace

Outcome Apply(FormState& s, const Event& e) {
    using K = Event::Kind;
    switch (e.kind) {
    case K::SetUp:
        return {Operation::SetUpProblem, SetUpProblem(s)};
    case K::Answer:
        return {Operation::ToggleAnswer, ToggleAnswer(s)};
    case K::StepUp:
        return {Operation::StepUp, StepUp(s)};
    case K::StepDown:
        return {Operation::StepDown, StepDown(s)};
    case K::PressTile:
        if (!InRange(e.index, 0, SelectionTile)) {
            return {};
        }
        return {Operation::PressTile, PressTile(s, e.index)};
    case K::ClickTile:
        if (!InRange(e.index, 0, SelectionTile)) {
            return {};
        }
        return {Operation::ClickTile, ClickTile(s, e.index)};
    case K::ClickCell:
        // A shown overlay lies over its cell and takes the click itself; it has no handler.
        if (!InRange(e.index, 0, CellCount - 1) || s.Picture3[e.index].visible) {
            return {};
        }
        return {Operation::ClickCell, ClickCell(s, e.index)};
    case K::TimerPeriod:
        // Timer1 raises no event while its interval is 0.
        if (s.Interval == 0) {
            return {};
        }
        return {Operation::Tick, Tick(s)};
    case K::Type: {
        // The event's index names a text box. A null result means no such box, and the text is
        // dropped.
        std::string* box = TextOfBox(s, static_cast<TextBox>(e.index));
        if (box == nullptr) {
            return {};
        }
        *box = e.text;
        return {Operation::Typing, {}};
    }
    }
    // Reached only for a kind the switch does not list.
    return {};
}

} // namespace norvane
