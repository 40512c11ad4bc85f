// Every operation of the game. Each one handles one window event: it takes the FormState, changes
// it, and returns the beeps it wants. None of them draws, sounds or reads anything; the window
// carries the beeps out and redraws what changed.
#pragma once

#include "norvane/form_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

enum class Beep : std::uint8_t { Mistake, Completion };

// The beeps an operation asks for, in the order they are due (at most two).
struct Beeps {
    std::array<Beep, 2> items{};
    std::uint8_t count = 0;

    void Add(Beep b) { items[count++] = b; }
    bool empty() const { return count == 0; }
    const Beep* begin() const { return items.data(); }
    const Beep* end() const { return items.data() + count; }
    friend bool operator==(const Beeps& a, const Beeps& b) {
        return a.count == b.count && std::equal(a.begin(), a.end(), b.begin());
    }
};

// --- The clock -----------------------------------------------------------------------------

// Hours, minutes and seconds, each with a sign position (blank or "-"): " 0: 3: 12", "-1:-1:-1".
std::string FormatElapsed(std::int16_t s);

// The window has been loaded: the clock stops and the time shows "-1:-1:-1".
Beeps OpenWindow(FormState& s);

// One Timer1 event. At 32767 seconds the clock holds instead of wrapping to negative time.
Beeps Tick(FormState& s);

// --- Set-up (Command1) ---------------------------------------------------------------------

// Starts a new attempt and, if Text1 names problem 1 or 2, lays it out.
Beeps SetUpProblem(FormState& s);

// --- Play ----------------------------------------------------------------------------------

Beeps PressTile(FormState& s, int t); // MouseDown on Picture2(t), t = 0..9
Beeps ClickTile(FormState& s, int t); // Click on Picture2(t), t = 0..9
Beeps ClickCell(FormState& s, int i); // Click on board cell Picture1(i), i = 0..80

// The status message ClickCell shows when the board is complete, `timeText` the time it took.
std::string CompletionMessage(const std::string& timeText);

// --- The stepper and the answer ------------------------------------------------------------

Beeps StepUp(FormState& s);       // Command3 "▲"
Beeps StepDown(FormState& s);     // Command4 "▼"
Beeps ToggleAnswer(FormState& s); // Command2 "解答を見る"

// --- The problem number as text ------------------------------------------------------------

// Reads the text of Text1 as a decimal number: blanks (ASCII and U+3000) around it, an optional
// sign, digits with an optional fraction and exponent; full-width digits, sign and point count as
// their ASCII twins. nullopt for anything else, and for a value that is not finite.
std::optional<double> ReadNumber(std::string_view text);

// Integers as plain digits, other values as the shortest decimal that reads back the same;
// never with an exponent.
std::string WriteNumber(double value);

} // namespace norvane
