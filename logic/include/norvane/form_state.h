// The whole mutable state of the game window as plain data.
//
// The game keeps no separate model of the board: a cell's content *is* the colour and picture of
// its picture box, and every rule decides by comparing colours. The field names are the window's
// control names so that a rule reads like the window it drives.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace norvane {

// 0x00BBGGRR: red in the low byte. Colours are compared as whole 32-bit values.
using Colour = std::uint32_t;

inline constexpr Colour EmptyCellColor = 0x00C0C0C0;
inline constexpr Colour BarColor = 0x00FFC0C0;

// The colour a picture box has when the design gives it none. The real value belongs to the
// windowing toolkit, so the logic stands it in with a value no designed colour can have (the top
// byte of every designed colour is 0). It never equals EmptyCellColor, so before the first set-up
// every cell counts as filled; the window draws it as the toolkit's standard background.
inline constexpr Colour DefaultBackground = 0xFF000000;

// The nine tile colours. A tile's colour is its identity in every comparison.
inline constexpr std::array<Colour, 9> PaletteColors = {
    0x000000FF, // 0 red
    0x00FF0000, // 1 blue
    0x0000FFFF, // 2 yellow
    0x00008000, // 3 dark green
    0x00FFFF00, // 4 cyan
    0x00000080, // 5 dark red
    0x0000FF00, // 6 green
    0x00FF80FF, // 7 pink
    0x000080FF, // 8 orange
};

// The selection display starts lavender, equal to no palette colour.
inline constexpr Colour SelectionDisplayColor = 0x00FFC0C0;

inline constexpr int BoardSide = 9; // cells in a row of the board, and in a column
inline constexpr int CellCount = BoardSide * BoardSide;
inline constexpr int TileCount = 9;                // palette tiles Picture2(0..8)
inline constexpr int SelectionTile = 9;            // the selection display Picture2(9)
inline constexpr int PaletteCount = TileCount + 1; // the palette tiles and the selection display

// Cells are numbered row by row from the top-left: cell i lies in row CellRow(i) and column
// CellColumn(i), each counted from 0.
constexpr int CellRow(int cell) {
    return cell / BoardSide;
}
constexpr int CellColumn(int cell) {
    return cell % BoardSide;
}

// The text boxes Text1, Text2 and Text3 by the number in their names, which the design and
// Event::Type use. An event from outside may carry any number; one that names no box reaches none.
enum class TextBox : int {
    ProblemNumber = 1, // Text1
    Mistakes = 2,      // Text2
    Time = 3,          // Text3
};

inline constexpr int MaxMistakes = 10;

// An image handle: one of the stored pictures, or the empty picture. Images are never edited, so
// a handle is just a name.
enum class Picture : std::uint8_t {
    Empty = 0,
    // Bank1(k) = 1 + k: the kanji of problem 1 (Picture7)
    // Bank2(k) = 10 + k: the kanji of problem 2 (Picture8)
    Cover = 19, // the cover picture of Picture4, which no rule touches
};

constexpr Picture Bank1Picture(int k) {
    return static_cast<Picture>(1 + k);
}
constexpr Picture Bank2Picture(int k) {
    return static_cast<Picture>(10 + k);
}
// 1 or 2 for a kanji image, 0 for the empty picture and the cover.
constexpr int PictureBank(Picture p) {
    const int v = static_cast<int>(p);
    return v == 0 || v > 18 ? 0 : (v <= 9 ? 1 : 2);
}
// 0..8 within its bank; meaningless for the empty picture.
constexpr int PictureIndex(Picture p) {
    return (static_cast<int>(p) - 1) % 9;
}

struct BoxState {
    Colour colour = DefaultBackground;
    Picture picture = Picture::Empty;
    bool visible = true;

    friend bool operator==(const BoxState&, const BoxState&) = default;
};

struct FormState {
    std::array<BoxState, CellCount> Picture1{};    // board cells, row-major
    std::array<BoxState, CellCount> Picture3{};    // answer overlays, one inside each cell
    std::array<BoxState, PaletteCount> Picture2{}; // palette tiles 0..8 and the selection display 9
    std::array<Picture, 9> Picture7{};             // image bank of problem 1 (read-only)
    std::array<Picture, 9> Picture8{};             // image bank of problem 2 (read-only)
    Picture Picture9 = Picture::Empty;             // the blank picture for empty cells
    std::array<Colour, 4> Picture5{};              // vertical block bars
    std::array<Colour, 4> Picture6{};              // horizontal block bars

    std::string Text1;  // problem number; the player may type into it
    std::string Text2;  // mistake count as shown
    std::string Text3;  // elapsed time as shown
    std::string Label3; // status message

    std::uint32_t Interval = 100; // Timer1, milliseconds: 0 stopped, 1000 one Tick a second

    std::int16_t SelectedIndex = 0;
    std::int16_t MistakeCount = 0;
    std::int16_t EmptyCount = 0;
    std::int16_t ElapsedSeconds = 0;
    std::string TimeText;

    friend bool operator==(const FormState&, const FormState&) = default;
};

// The state as the window design leaves it, before OpenWindow has run. `defaultBackground` is the
// colour of picture boxes the design leaves at the platform's default.
FormState MakeFormState(Colour defaultBackground = DefaultBackground);

// The text of the text box `box` in `state`, or null for a number that names none.
constexpr auto* TextOfBox(auto& state, TextBox box) {
    return box == TextBox::ProblemNumber ? &state.Text1
           : box == TextBox::Mistakes    ? &state.Text2
           : box == TextBox::Time        ? &state.Text3
                                         : nullptr;
}

// The answer overlays are always shown and hidden together, so overlay 1 stands for all of them.
inline bool OverlaysVisible(const FormState& s) {
    return s.Picture3[1].visible;
}

// Board cell i is empty exactly when its colour is EmptyCellColor.
inline bool IsEmptyCell(const FormState& s, int i) {
    return s.Picture1[i].colour == EmptyCellColor;
}

// Copies a tile into a box: the colour first, then the picture, from the same source.
inline void CopyTile(BoxState& to, const BoxState& from) {
    to.colour = from.colour;
    to.picture = from.picture;
}

} // namespace norvane
