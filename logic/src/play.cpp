#include "norvane/rules.h"

namespace norvane {

namespace {

bool IsTile(int t) {
    return t >= 0 && t <= SelectionTile;
}

// The palette tile a colour identifies, or -1.
int TileOfColour(const FormState& s, Colour c) {
    for (int t = 0; t < TileCount; ++t) {
        if (s.Picture2[t].colour == c) {
            return t;
        }
    }
    return -1;
}

} // namespace

Beeps PressTile(FormState& s, int t) {
    if (IsTile(t)) {
        s.SelectedIndex = static_cast<std::int16_t>(t);
    }
    return {};
}

Beeps ClickTile(FormState& s, int t) {
    // What is copied is always the tile last pressed, not the one clicked: the two agree except
    // when a press was released elsewhere and a later click came without a press of its own.
    if (IsTile(t)) {
        CopyTile(s.Picture2[SelectionTile], s.Picture2[s.SelectedIndex]);
    }
    return {};
}

Beeps ClickCell(FormState& s, int i) {
    Beeps beeps;
    if (i < 0 || i >= CellCount) {
        return beeps;
    }
    s.Text2 = std::to_string(s.MistakeCount);
    s.Text3 = s.TimeText;

    if (s.MistakeCount < MaxMistakes) {
        const BoxState& display = s.Picture2[SelectionTile];
        if (s.Picture3[i].colour == display.colour && IsEmptyCell(s, i)) {
            // The selection is held twice: the pressed index and the displayed tile. They differ
            // only after a press released outside its tile; the displayed tile is the one the
            // answer was tested against, so that is the kanji the cell receives.
            const int tile = TileOfColour(s, display.colour);
            CopyTile(s.Picture1[i], tile >= 0 ? s.Picture2[tile] : display);
        } else {
            beeps.Add(Beep::Mistake);
            ++s.MistakeCount;
            s.Text2 = std::to_string(s.MistakeCount);
        }
        if (s.MistakeCount >= MaxMistakes) {
            s.Label3 = "お手つきを１０回したのでやり直しです。";
            s.Interval = 0;
            s.Text3.clear();
        }
    }

    std::int16_t empty = 0;
    for (int k = 0; k < CellCount; ++k) {
        if (IsEmptyCell(s, k)) {
            ++empty;
        }
    }
    s.EmptyCount = empty;
    if (empty != 0) {
        return beeps;
    }

    s.TimeText = FormatElapsed(s.ElapsedSeconds);
    s.Label3 = CompletionMessage(s.TimeText);
    s.Interval = 0;
    s.Text3.clear();
    beeps.Add(Beep::Completion);
    return beeps;
}

std::string CompletionMessage(const std::string& timeText) {
    return "正解です。時間は" + timeText + "でした。";
}

} // namespace norvane
