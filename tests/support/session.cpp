#include "session.h"

namespace norvane::check {

Session::Session(Colour defaultBackground) : s_(MakeFormState(defaultBackground)) {
    pending_ = Checked(Op::OpenWindow, -1, OpenWindow(s_));
}

std::string Session::Checked(Op op, int arg, const Beeps& beeps) {
    ++operations_;
    beeps_ += beeps.count;
    return invariants_.After(s_, op, arg, beeps);
}

std::string Session::Play(const Event& e) {
    if (!pending_.empty()) {
        return std::move(pending_);
    }
    switch (e.kind) {
    case Event::Kind::SetUp:
        return Checked(Op::SetUpProblem, -1, SetUpProblem(s_));
    case Event::Kind::Answer:
        return Checked(Op::ToggleAnswer, -1, ToggleAnswer(s_));
    case Event::Kind::Up:
        return Checked(Op::StepUp, -1, StepUp(s_));
    case Event::Kind::Down:
        return Checked(Op::StepDown, -1, StepDown(s_));
    case Event::Kind::Tile:
    case Event::Kind::TileAway: {
        std::string broken = Checked(Op::PressTile, e.index, PressTile(s_, e.index));
        if (broken.empty() && e.kind == Event::Kind::Tile) {
            broken = Checked(Op::ClickTile, e.index, ClickTile(s_, e.index));
        }
        return broken;
    }
    case Event::Kind::Cell:
        if (e.index < 0 || e.index >= CellCount || s_.Picture3[e.index].visible) {
            return {}; // off the board, or onto an overlay, which has no handler
        }
        return Checked(Op::ClickCell, e.index, ClickCell(s_, e.index));
    case Event::Kind::Ticks:
        for (int k = 0; k < e.index && s_.Interval == 1000; ++k) {
            std::string broken = Checked(Op::Tick, -1, Tick(s_));
            if (!broken.empty()) {
                return broken;
            }
        }
        return {};
    case Event::Kind::Type: {
        std::string* box = e.index == 1 ? &s_.Text1 : e.index == 2 ? &s_.Text2 : &s_.Text3;
        *box = e.text;
        return Checked(Op::Typing, e.index, {});
    }
    }
    return "unknown event\n";
}

int AnswerTileAt(const FormState& s, int cell) {
    for (int t = 0; t < TileCount; ++t) {
        if (s.Picture3[cell].colour == PaletteColors[t]) {
            return t;
        }
    }
    return -1;
}

} // namespace norvane::check
