#include "norvane/rules.h"

namespace norvane {

namespace {
constexpr double Lowest = 1;
constexpr double Highest = 100;
} // namespace

// Text that is no number steps to the first problem: the player asked for a problem number and
// the nearest sensible one is 1.
Beeps StepUp(FormState& s) {
    const std::optional<double> n = ReadNumber(s.Text1);
    if (!n) {
        s.Text1 = WriteNumber(Lowest);
    } else if (*n >= Highest) {
        s.Text1 = WriteNumber(Highest);
    } else {
        s.Text1 = WriteNumber(*n + 1);
    }
    return {};
}

Beeps StepDown(FormState& s) {
    const std::optional<double> n = ReadNumber(s.Text1);
    if (!n || *n <= Lowest) {
        s.Text1 = WriteNumber(Lowest);
    } else {
        s.Text1 = WriteNumber(*n - 1);
    }
    return {};
}

Beeps ToggleAnswer(FormState& s) {
    const bool show = !OverlaysVisible(s);
    for (BoxState& overlay : s.Picture3) {
        overlay.visible = show;
    }
    return {};
}

} // namespace norvane
