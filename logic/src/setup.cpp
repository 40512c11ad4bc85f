#include "norvane/problems.h"
#include "norvane/rules.h"

namespace norvane {

Beeps SetUpProblem(FormState& s) {
    // A new attempt starts whatever the number says.
    s.MistakeCount = 0;
    s.Text2 = '0'; // a character: see MakeFormState on GCC 12's false -Wrestrict warning
    s.Label3 = "お手つきは１０回までです。";
    s.ElapsedSeconds = 0;
    s.Interval = 1000;
    s.TimeText = FormatElapsed(0);
    s.Text3 = s.TimeText;

    // Only the numbers 1 and 2 name a problem; any other number, or text that is no number at
    // all, leaves the board as it was (with the clock running).
    const std::optional<double> n = ReadNumber(s.Text1);
    if (!n || (*n != 1.0 && *n != 2.0)) {
        return {};
    }
    const bool first = *n == 1.0;
    const Problem& problem = Problems[first ? 0 : 1];

    for (Colour& bar : s.Picture6) {
        bar = BarColor;
    }
    for (Colour& bar : s.Picture5) {
        bar = BarColor;
    }
    for (int t = 0; t < TileCount; ++t) {
        s.Picture2[t].picture = first ? s.Picture7[t] : s.Picture8[t];
    }
    for (BoxState& overlay : s.Picture3) {
        overlay.visible = false;
    }
    // Overlays and given cells are copied from the palette after it took the new pictures, so
    // they show this problem's kanji.
    for (int i = 0; i < CellCount; ++i) {
        CopyTile(s.Picture3[i], s.Picture2[problem.solution[i] - 1]);
    }
    for (int i = 0; i < CellCount; ++i) {
        const int g = problem.givens[i];
        if (g != 0) {
            CopyTile(s.Picture1[i], s.Picture2[g - 1]);
        } else {
            s.Picture1[i].colour = EmptyCellColor;
            s.Picture1[i].picture = s.Picture9;
        }
    }
    return {};
}

} // namespace norvane
