/*
 * Maps each design row to what its control shows and which events it raises. DesignedOf gives the
 * look the design describes. ShownOf starts from that look and overwrites only the part of
 * FormState that the row's role picks, indexed by the row's index. AnswerShown feeds the answer
 * button's flag. The two event functions turn a mouse click or press on a row into the game's
 * Event.
 */
#include "binding.h"

namespace norvane::ui {

// The box takes the designed background, or DefaultBackground where the design leaves the colour
// to the toolkit, along with the designed picture and visibility; the text is the caption and the
// interval is the timer's.
Shown DesignedOf(const ControlDesign& row) {
    return {{row.background.value_or(DefaultBackground), row.picture, row.visible},
            row.caption,
            row.interval};
}

Shown ShownOf(const ControlDesign& row, const FormState& state) {
    Shown shown = DesignedOf(row);
    // Only the array roles read this index, and every one of their rows carries its element
    // number; the BlankBox, TextBox, Status, Timer and Button cases ignore it, so NoIndex never
    // reaches a subscript.
    const auto i = static_cast<std::size_t>(row.index);
    switch (row.role) {
    case Role::Cell:
        shown.box = state.Picture1[i];
        break;
    case Role::Overlay:
        shown.box = state.Picture3[i];
        break;
    case Role::PaletteTile:
        shown.box = state.Picture2[i];
        break;
    case Role::VerticalBar:
        // Bars take only their colour from the state and bank boxes only their picture; the rest
        // of the box stays as designed.
        shown.box.colour = state.Picture5[i];
        break;
    case Role::HorizontalBar:
        shown.box.colour = state.Picture6[i];
        break;
    case Role::Bank1Box:
        shown.box.picture = state.Picture7[i];
        break;
    case Role::Bank2Box:
        shown.box.picture = state.Picture8[i];
        break;
    case Role::BlankBox:
        shown.box.picture = state.Picture9;
        break;
    case Role::TextBox:
        // Relies on row.box naming one of the three text boxes, which TextBoxesAreNumbered in
        // form_design.cpp checks at compile time.
        shown.text = *TextOfBox(state, row.box);
        break;
    case Role::Status:
        shown.text = state.Label3;
        break;
    case Role::Timer:
        shown.interval = state.Interval;
        break;
    case Role::Button:
        // Only Command2's row has the Answer command, so it is the only button that can report
        // answerShown.
        shown.answerShown = row.command == Event::Kind::Answer && AnswerShown(state);
        break;
    case Role::Cover:
    case Role::Label:
        break; // as designed
    }
    return shown;
}

bool AnswerShown(const FormState& state) {
    // Both conditions are needed: overlays that are visible but whose overlay 1 still holds no
    // picture do not count as showing the answer.
    return OverlaysVisible(state) && state.Picture3[1].picture != Picture::Empty;
}

std::optional<Event> ClickEventOf(const ControlDesign& row) {
    switch (row.role) {
    case Role::Button:
        return Event(row.command);
    case Role::Cell:
        return Event::ClickCell(row.index);
    case Role::PaletteTile:
        return Event::ClickTile(row.index);
    default:
        return std::nullopt;
    }
}

// Only palette rows raise a press, and they also raise a click through ClickEventOf; the selection
// display is a PaletteTile row too, so it raises both with its own index.
std::optional<Event> PressEventOf(const ControlDesign& row) {
    if (row.role == Role::PaletteTile) {
        return Event::PressTile(row.index);
    }
    return std::nullopt;
}

} // namespace norvane::ui
