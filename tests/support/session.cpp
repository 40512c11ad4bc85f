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
    const Outcome outcome = Apply(s_, e);
    return Checked(outcome.ran, e.index, outcome.beeps);
}

std::string Session::Ticks(long long n) {
    if (!pending_.empty()) {
        return std::move(pending_);
    }
    long long ran = 0;
    for (long long k = 0; k < n; ++k) {
        const Outcome outcome = Apply(s_, Event::TimerPeriod());
        if (outcome.ran == Op::None) {
            break; // the clock is stopped, and no tick starts it again
        }
        ++ran;
        if (s_.ElapsedSeconds == INT16_MAX && s_.Text3 == s_.TimeText) {
            // The clock holds at its limit: the remaining periods would change nothing.
            ran = n;
            break;
        }
    }
    if (ran == 0) {
        return Checked(Op::None, -1, {});
    }
    operations_ += ran - 1;
    return Checked(Op::Tick, static_cast<int>(ran), {});
}

std::string Session::Play(const Action& a) {
    using K = Action::Kind;
    switch (a.kind) {
    case K::SetUp:
        return Play(Event::SetUp());
    case K::Answer:
        return Play(Event::Answer());
    case K::Up:
        return Play(Event::StepUp());
    case K::Down:
        return Play(Event::StepDown());
    case K::Tile:
    case K::TileAway: {
        std::string broken = Play(Event::PressTile(a.index));
        if (broken.empty() && a.kind == K::Tile) {
            broken = Play(Event::ClickTile(a.index));
        }
        return broken;
    }
    case K::Cell:
        return Play(Event::ClickCell(a.index));
    case K::Ticks:
        return Ticks(a.index);
    case K::Type:
        return Play(Event::Type(a.index, a.text));
    }
    return "unknown action\n";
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
