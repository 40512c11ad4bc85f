/*
 * Stands in for the window: a FormState driven through norvane::Apply, with each operation checked
 * by one Invariants object. The constructor runs OpenWindow and keeps any failure in m_pending,
 * which the next Play or Ticks returns instead of playing. Actions expand into events; timer runs
 * step one period at a time but are checked once.
 */
#include "session.h"

namespace norvane::check {

Session::Session(Colour defaultBackground) : m_state(MakeFormState(defaultBackground)) {
    m_pending = Checked(Op::OpenWindow, -1, OpenWindow(m_state));
}

// Counts one operation per call; Ticks adds the rest of a run itself.
std::string Session::Checked(Op op, int arg, const Beeps& beeps) {
    ++m_operations;
    m_beeps += beeps.count;
    return m_invariants.After(m_state, op, arg, beeps);
}

std::string Session::Play(const Event& e) {
    if (!m_pending.empty()) {
        return std::move(m_pending);
    }
    const Outcome outcome = Apply(m_state, e);
    return Checked(outcome.ran, e.index, outcome.beeps);
}

std::string Session::Ticks(long long n) {
    if (!m_pending.empty()) {
        return std::move(m_pending);
    }
    long long ran = 0;
    for (long long k = 0; k < n; ++k) {
        const Outcome outcome = Apply(m_state, Event::TimerPeriod());
        if (outcome.ran == Op::None) {
            break; // the clock is stopped, and no tick starts it again
        }
        ++ran;
        // Setting ran to n reports the whole run as ticked, so the operation count grows by n.
        if (m_state.ElapsedSeconds == INT16_MAX && m_state.Text3 == m_state.TimeText) {
            // The clock holds at its limit: the remaining periods would change nothing.
            ran = n;
            break;
        }
    }
    // No tick ran, so the run is checked as None and the invariants demand an unchanged state.
    if (ran == 0) {
        return Checked(Op::None, -1, {});
    }
    m_operations += ran - 1;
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
        // TileAway stops after the press; Tile clicks only when the press broke nothing.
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
        return Play(Event(Event::Kind::Type, a.index, a.text));
    }
    return "unknown action\n";
}

int AnswerTileAt(const FormState& s, int cell) {
    // The first palette colour equal to the overlay's colour wins; -1 when none matches.
    for (int t = 0; t < TileCount; ++t) {
        if (s.Picture3[cell].colour == PaletteColors[t]) {
            return t;
        }
    }
    return -1;
}

} // namespace norvane::check
