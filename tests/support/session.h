// A stand-in for the window: takes what the player and the timer do to it, plays each event
// through the same router as the window (norvane::Apply), and checks the invariants after every
// operation. The random games and the fuzzer play through it.
#pragma once

#include "invariants.h"

#include <cstdint>
#include <string>
#include <utility>

namespace norvane::check {

// What a player or the timer does, as a test script writes it; each expands into the window's
// events.
struct Action {
    enum class Kind : std::uint8_t {
        SetUp,    // Command1
        Answer,   // Command2
        Up,       // Command3
        Down,     // Command4
        Tile,     // press and release on Picture2(index): MouseDown, then Click
        TileAway, // press on Picture2(index) released elsewhere: MouseDown only
        Cell,     // click on the board at cell index
        Ticks,    // index timer periods pass
        Type,     // the player leaves Text<index> (1..3) holding text
    };
    Action(Kind k, int i = 0, std::string t = {}) : kind(k), index(i), text(std::move(t)) {}

    Kind kind;
    int index;
    std::string text;
};

class Session {
public:
    explicit Session(Colour defaultBackground = DefaultBackground);

    // Plays one action. Returns what the first operation that broke an invariant broke, or "".
    std::string Play(const Action& a);
    // Plays one event of the window.
    std::string Play(const Event& e);

    const FormState& State() const { return m_state; }
    int Problem() const { return m_invariants.Problem(); }
    long long BeepCount() const { return m_beeps; }
    long long OperationCount() const { return m_operations; }

private:
    std::string Checked(Op op, int arg, const Beeps& beeps);
    // `n` timer periods, checked once at the end.
    std::string Ticks(long long n);

    FormState m_state;
    Invariants m_invariants;
    std::string m_pending; // a failure of OpenWindow, reported by the first Play
    long long m_beeps = 0;
    long long m_operations = 0;
};

// The palette tile the answer overlay of cell i shows, or -1 before any problem is laid out.
int AnswerTileAt(const FormState& s, int cell);

} // namespace norvane::check
