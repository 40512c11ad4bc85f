// What must hold after every operation of the game, whatever the player did before: the rule
// tests, the random games, the fuzzer and the window tests all check it with the same function.
#pragma once

#include "norvane/events.h"
#include "norvane/rules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace norvane::check {

// The operations of the game as the event router names them: Operation::None for an event that
// reached no handler, after which nothing may have changed.
using Op = Operation;

// Follows one window from OpenWindow on. Besides the state itself it needs a little history:
// which problem the board was last laid out for (to tell the givens from the player's tiles, also
// across set-ups of 3..100 that keep the board), the board as it stood (so an operation that is
// not allowed to touch it provably did not), and what the last board click counted.
class Invariants {
public:
    // Checks `s` right after `op` ran on it, with its argument where it takes one and the beeps it
    // asked for, then remembers what the next check needs. For Tick the argument is how many ticks
    // ran since the last check (one when it is negative), so a long run is checked once at its end.
    // Returns the broken invariants, one per line, or "" when all hold. The first call of a window
    // is for OpenWindow.
    std::string After(const FormState& s, Op op, int arg = -1, const Beeps& beeps = {});

    // The problem the board is laid out for: 0 before the first layout, else 1 or 2.
    int Problem() const { return m_problem; }

private:
    // Everything on screen that only set-up, placement and the answer toggle may change. Boxes
    // are packed as colour << 16 | picture << 8 | visible: comparing boards, which happens after
    // every tick, is then comparing plain integers.
    struct Board {
        std::array<std::uint64_t, CellCount> cells{};
        std::array<std::uint64_t, CellCount> overlays{};
        std::array<Picture, TileCount> palette{};
        std::array<Colour, 4> vbars{};
        std::array<Colour, 4> hbars{};

        friend bool operator==(const Board&, const Board&) = default;
    };
    static Board BoardOf(const FormState& s);

    bool m_opened = false;
    bool m_setUp = false;
    int m_problem = 0;
    Board m_board;
    Board m_opening; // the board as the window opened, for as long as nothing is laid out
    std::int16_t m_counted = 0;
    std::int16_t m_mistakes = 0;
    std::int16_t m_elapsed = 0;
    std::uint32_t m_interval = 0;
    std::optional<double> m_number = 1; // Text1 read as a number, refreshed whenever it changes
    int m_formattedSeconds = INT32_MIN; // FormatElapsed(m_formattedSeconds) is m_formatted
    std::string m_formatted;
};

} // namespace norvane::check
