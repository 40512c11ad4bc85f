/*
 * Builds the whole window design at compile time. Small makers fill ControlDesign rows, and Build
 * adds them to a Builder in creation order, from the bottom of the stacking order up. Static
 * asserts check the finished table for whole pixels, distinct tab indices and named text boxes,
 * and only then is it exported as Form1Design. Any row count other than ControlCount makes Build
 * throw during constant evaluation, so such a table does not compile. FindRow and ObjectName look
 * rows up and name them at run time.
 */
#include "form_design.h"

#include <algorithm>

namespace norvane::ui {
namespace {

using C = ControlDesign;

// Sizes are in hundredths of a point: 1125 is 11.25 pt, which FontDesign::PixelSize turns into
// 1125*96/7200 = 15 px; DefaultFont, at 0, keeps the control's own font.
constexpr FontDesign Pt1125{1125};
constexpr FontDesign Pt1125Bold{1125, true};
constexpr FontDesign Pt1425{1425};
constexpr FontDesign Pt1425Bold{1425, true};
constexpr FontDesign Pt1425Italic{1425, false, true};
constexpr FontDesign Pt1575{1575};
constexpr FontDesign Pt1800{1800};
constexpr FontDesign Pt1800Bold{1800, true};
constexpr FontDesign DefaultFont{};

constexpr int CellTwips = 615; // 41 px: neighbours inside a block overlap by one pixel
constexpr int BankTwips = 135; // 9 px

// Board rows and columns: 40 px apart inside a block, 48 px across a block boundary.
constexpr int CellOffset(int k) {
    // Worked: k=0 gives 360, k=2 gives 1560 and k=3 gives 360+1800+120 = 2280, so 1560 to 2280 is
    // 720 twips (48 px), while neighbours inside a block differ by 600 (40 px).
    return 360 + 600 * k + 120 * (k / 3);
}

// The palette's first four tiles come in the tab order (and in the design table) right after
// Command1, before the board; the other five and the selection display after the board.
constexpr int TilesBeforeTheBoard = 4;

// Tab indices that follow a formula.
constexpr int CellTab(int i) {
    // Cell 0 takes tab 0 and cell i takes 2i+25; overlay 0 takes 9 and overlay i takes 2i+26.
    // Cells and overlays 1..80 therefore interleave over 27..186, for example cell 1 at 27 and
    // overlay 1 at 28.
    return i == 0 ? 0 : 2 * i + 25;
}
constexpr int OverlayTab(int i) {
    return i == 0 ? 9 : 2 * i + 26;
}
constexpr int PaletteTab(int t) {
    // Worked: tiles 0..3 get tabs 2..5, and tiles 4..9 get 187..192, right after overlay 80's 186.
    return t < TilesBeforeTheBoard ? 2 + t : 183 + t;
}

struct Builder {
    std::array<ControlDesign, ControlCount> rows{};
    int count = 0;

    // Returns the new row's number, which AddCell stores as the overlay's parent.
    constexpr int Add(const ControlDesign& c) {
        rows[count] = c;
        return count++;
    }
};

// The font, caption, visibility and told flag stay at their defaults; an empty background leaves
// the colour to the toolkit.
constexpr ControlDesign Box(std::string_view name, Role role, int index, TwipRect r, int tab,
                            std::optional<Colour> back = std::nullopt,
                            Picture picture = Picture::Empty) {
    C c;
    c.name = name;
    c.index = index;
    c.role = role;
    c.rect = r;
    c.background = back;
    c.picture = picture;
    c.tabIndex = tab;
    return c;
}

// Whether a screen reader is told when the control shows something new (ControlDesign::told).
constexpr bool Told = true;
constexpr bool Quiet = false;

// Every text box is centred, whatever its font.
constexpr ControlDesign Text(std::string_view name, TextBox box, TwipRect r, std::string_view text,
                             FontDesign font, int tab, bool told) {
    C c;
    c.name = name;
    c.role = Role::TextBox;
    c.box = box;
    c.rect = r;
    c.caption = text;
    c.font = font;
    c.alignment = Alignment::Centre;
    c.tabIndex = tab;
    c.told = told;
    return c;
}

constexpr ControlDesign Button(std::string_view name, Event::Kind command, TwipRect r,
                               std::string_view caption, std::optional<Colour> back,
                               FontDesign font, int tab) {
    C c;
    c.name = name;
    c.role = Role::Button;
    c.command = command;
    c.rect = r;
    c.caption = caption;
    c.background = back;
    c.font = font;
    c.tabIndex = tab;
    return c;
}

constexpr ControlDesign Label(std::string_view name, TwipRect r, std::optional<Colour> back,
                              std::optional<Colour> fore, FontDesign font, Alignment align,
                              std::string_view caption, int tab) {
    C c;
    c.name = name;
    c.role = Role::Label;
    c.rect = r;
    c.background = back;
    c.textColour = fore;
    c.font = font;
    c.alignment = align;
    c.caption = caption;
    c.tabIndex = tab;
    return c;
}

// The spaces leave the first line to the title and push "ルール" and the rules onto the lines
// below it.
constexpr std::string_view Label6Caption =
    "\u3000Norvane\u3000（ＨＰ公開版\u3000全２問）"
    "              "
    "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
    "ルール\u3000\u3000"
    "９Ｘ９のワクに９個の漢字が縦９列・横９列のおよび太線で囲まれた３Ｘ３の各ブロックに重複しないよ"
    "う"
    "に１文字ずつ入ります。";

// The nine palette colours come first and the selection display's colour fills the last slot, so
// Picture2(t) can index by the tile number alone.
constexpr std::array<Colour, PaletteCount> Picture2Colours = {
    PaletteColors[0], PaletteColors[1], PaletteColors[2], PaletteColors[3], PaletteColors[4],
    PaletteColors[5], PaletteColors[6], PaletteColors[7], PaletteColors[8], SelectionDisplayColor,
};

constexpr ControlDesign Picture2(int t) {
    const bool tile = t != SelectionTile;
    // Tiles step 600 twips from 360 (tile 3 sits at 2160); the selection display stands apart at
    // 6240 and shows no picture.
    const int left = tile ? 360 + 600 * t : 6240;
    const Picture picture = tile ? Bank1Picture(t) : Picture::Empty;
    return Box("Picture2", Role::PaletteTile, t, {left, 6600, CellTwips, CellTwips}, PaletteTab(t),
               Picture2Colours[t], picture);
}

// A board cell and its answer overlay, which lies inside the cell and covers it.
constexpr void AddCell(Builder& b, int i) {
    // The cell's row number comes back from Add so that the overlay, added right after it, can
    // name it as its parent.
    const int cell = b.Add(
        Box("Picture1", Role::Cell, i,
            {CellOffset(CellColumn(i)), CellOffset(CellRow(i)), CellTwips, CellTwips}, CellTab(i)));
    // At 0,0 inside the cell and the same size, the overlay covers the whole cell.
    ControlDesign overlay =
        Box("Picture3", Role::Overlay, i, {0, 0, CellTwips, CellTwips}, OverlayTab(i));
    overlay.parent = cell;
    overlay.told = Quiet;
    b.Add(overlay);
}

// The order follows the array index, not the position. Each bar is 135 twips thick (9 px) and 5895
// twips long (393 px).
constexpr std::array<TwipRect, 4> VerticalBars = {{
    {2160, 240, 135, 5895}, // between block columns 0 and 1
    {240, 240, 135, 5895},  // left edge of the board
    {4080, 240, 135, 5895}, // between block columns 1 and 2
    {6000, 240, 135, 5895}, // right edge of the board
}};
constexpr std::array<TwipRect, 4> HorizontalBars = {{
    {360, 240, 5655, 135},  // top edge of the board
    {360, 2160, 5655, 135}, // between block rows 0 and 1
    {360, 4080, 5655, 135}, // between block rows 1 and 2
    {360, 6000, 5655, 135}, // bottom edge of the board
}};

// Labels come first so that they lie beneath every other control. Cell 0, Command1 and the first
// four tiles come before the rest of the board, in step with their low tab indices.
constexpr FormDesign Build() {
    Builder b;

    // The labels lie beneath everything else.
    constexpr auto L = Alignment::Left;
    constexpr auto Centre = Alignment::Centre;
    // An empty optional: the control keeps the toolkit's standard colour.
    constexpr std::optional<Colour> Default;
    b.Add(Label("Label1", {6240, 750, 1695, 495}, Default, Default, Pt1575, L,
                "第\u3000\u3000\u3000\u3000問", 6));
    ControlDesign status =
        Label("Label3", {6240, 2160, 3495, 735}, 0x00FFC0C0, 0x000000C0, Pt1125Bold, Centre, "", 7);
    // Made as a label and then retagged, so its kind stays Label while ShownOf fills its text from
    // state.Label3.
    status.role = Role::Status;
    b.Add(status);
    b.Add(Label("Label4", {6240, 1680, 2295, 495}, Default, Default, Pt1125, L,
                "お手つき回数\u3000\u3000\u3000\u3000回", 8));
    b.Add(Label("Label2", {1800, 6240, 2295, 255}, Default, Default, Pt1125, Centre, "使用する漢字",
                15));
    b.Add(Label("Label5", {5640, 6240, 1455, 375}, Default, Default, Pt1125, L,
                "\u3000選択した漢字", 16));
    b.Add(Label("Label6", {120, 8160, 9735, 975}, 0x00C0FFC0, 0x00FF8080, Pt1425Bold, L,
                Label6Caption, 17));
    b.Add(Label("Label7", {6240, 3240, 855, 495}, Default, Default, Pt1575, Centre, "時間", 19));
    b.Add(Label("Label8", {1200, 7680, 6855, 375}, 0x0000C0C0, 0x0000C000, Pt1800, Centre,
                "Tovelinギャラリー\u3000パズルコーナー", 20));
    b.Add(Label("Label9", {6240, 120, 3495, 375}, 0x0000C0C0, 0x000000FF, Pt1425Italic, Centre,
                "Norvane", 21));
    b.Add(Label("Label10", {360, 7320, 9615, 375}, Default, 0x0000C000, Pt1125, L,
                "Tovelinギャラリーでは、漢字で遊ぶパズルを次々に公開しています。", 23));
    b.Add(Label("Label11", {2880, 9120, 7095, 375}, Default, 0x00008000, Pt1125, L,
                "HP https://norvane.example/\u3000メール norvane@norvane.example", 24));
    b.Add(Label("Label12", {120, 9120, 2655, 375}, Default, 0x000080FF, Pt1125, Centre,
                "ご意見ご感想はこちらまで", 25));
    b.Add(Label("Label13", {0, 9480, 9855, 495}, Default, 0x00008080, Pt1125, L,
                "このゲームは無料で自由に遊べます。MITライセンスのもと、改変も再配布も自由です。",
                26));

    // Cell 0 and its overlay go here; cells 1..80 follow Picture4 below.
    AddCell(b, 0);
    b.Add(Button("Command1", Event::Kind::SetUp, {8400, 600, 1335, 735}, "問題セット", 0x00008080,
                 Pt1125, 1));
    for (int t = 0; t < TilesBeforeTheBoard; ++t) {
        b.Add(Picture2(t));
    }
    b.Add(Button("Command2", Event::Kind::Answer, {8400, 1440, 1335, 615}, "解答を見る",
                 std::nullopt, Pt1125, 10));
    b.Add(Button("Command3", Event::Kind::StepUp, {7800, 600, 375, 375}, "▲", std::nullopt,
                 DefaultFont, 11));
    b.Add(Button("Command4", Event::Kind::StepDown, {7800, 960, 375, 375}, "▼", std::nullopt,
                 DefaultFont, 12));
    b.Add(Text("Text1", TextBox::ProblemNumber, {6600, 720, 735, 420}, "1", Pt1425, 13, Told));
    b.Add(Text("Text2", TextBox::Mistakes, {7560, 1560, 375, 375}, "", Pt1125, 14, Told));
    b.Add(Text("Text3", TextBox::Time, {7080, 3120, 2295, 495}, "", Pt1800Bold, 18, Quiet));
    b.Add(Box("Picture4", Role::Cover, NoIndex, {7320, 3840, 2055, 2895}, 22, std::nullopt,
              Picture::Cover));
    // Starts at 1 because cell 0 was added above.
    for (int i = 1; i < CellCount; ++i) {
        AddCell(b, i);
    }
    for (int t = TilesBeforeTheBoard; t < PaletteCount; ++t) {
        b.Add(Picture2(t));
    }
    // Bars take tabs 193..200, after the last palette tile's 192.
    for (int j = 0; j < 4; ++j) {
        b.Add(Box("Picture5", Role::VerticalBar, j, VerticalBars[j], 193 + j));
    }
    for (int j = 0; j < 4; ++j) {
        b.Add(Box("Picture6", Role::HorizontalBar, j, HorizontalBars[j], 197 + j));
    }
    for (int k = 0; k < 9; ++k) {
        // The boxes sit 120 twips (8 px) apart but are 9 px wide, so neighbours overlap by one
        // pixel. Bank 1 takes tabs 201..209 and bank 2 takes 210..218.
        b.Add(Box("Picture7", Role::Bank1Box, k, {7320 + 120 * k, 6840, BankTwips, BankTwips},
                  201 + k, std::nullopt, Bank1Picture(k)));
    }
    for (int k = 0; k < 9; ++k) {
        b.Add(Box("Picture8", Role::Bank2Box, k, {8400 + 120 * k, 6840, BankTwips, BankTwips},
                  210 + k, std::nullopt, Bank2Picture(k)));
    }
    // Its tab, 219, is the highest, and it ends just inside bank 1's first box (7200+135 = 7335
    // against 7320).
    b.Add(Box("Picture9", Role::BlankBox, NoIndex, {7200, 6840, BankTwips, BankTwips}, 219));

    // The timer has no rectangle and keeps NoTabIndex; it runs at 100 ms.
    C timer;
    timer.name = "Timer1";
    timer.role = Role::Timer;
    timer.interval = 100;
    b.Add(timer);

    // The window sits at 1245,1395 twips with a client area of 10215 x 10035 twips, or 681 x 669
    // px.
    FormDesign form{"Form1", "Tovelinギャラリー\u3000Norvane", {1245, 1395, 10215, 10035}, {}};
    form.controls = b.rows;
    if (b.count != ControlCount) {
        // A short count would leave value-initialised rows at the end of the table; this throw
        // turns either mismatch into a compile error.
        throw "the design must list every control exactly once"; // stops the constant evaluation
    }
    return form;
}

constexpr FormDesign Design = Build();

// Every length is a whole number of pixels, and every control but the timer has its own tab index.
constexpr bool WholePixels() {
    // The timer's all-zero rectangle passes this check.
    for (const ControlDesign& c : Design.controls) {
        const TwipRect& r = c.rect;
        if (r.left % TwipsPerPixel || r.top % TwipsPerPixel || r.width % TwipsPerPixel ||
            r.height % TwipsPerPixel) {
            return false;
        }
    }
    return true;
}
static_assert(WholePixels());

constexpr bool TabIndicesAreDistinct() {
    // The 220 non-timer controls must each take a distinct tab in 0..219. Distinct and in range
    // therefore means every index is used exactly once; a control left at NoTabIndex fails the
    // negative test.
    std::array<bool, ControlCount - 1> seen{};
    for (const ControlDesign& c : Design.controls) {
        if (c.Kind() == ControlKind::Timer) {
            continue;
        }
        if (c.tabIndex < 0 || c.tabIndex >= ControlCount - 1 || seen[c.tabIndex]) {
            return false;
        }
        seen[c.tabIndex] = true;
    }
    return true;
}
static_assert(TabIndicesAreDistinct());

constexpr bool TextBoxesAreNumbered() {
    for (const ControlDesign& c : Design.controls) {
        // ShownOf reads the text of row.box for every text box row, so each such row must name one
        // of the three boxes.
        const bool named =
            c.box == TextBox::ProblemNumber || c.box == TextBox::Mistakes || c.box == TextBox::Time;
        if (c.role == Role::TextBox && !named) {
            return false;
        }
    }
    return true;
}
static_assert(TextBoxesAreNumbered());

} // namespace

// constinit makes the exported table statically initialised, so code in other files may read it
// during their own static initialisation.
constinit const FormDesign Form1Design = Design;

// A linear search that returns the first row matching both name and index. Element rows need their
// index: FindRow(d, "Picture1") gives -1, because every Picture1 row has one.
int FindRow(const FormDesign& design, std::string_view name, int index) {
    const auto& rows = design.controls;
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const ControlDesign& c) {
        return c.name == name && c.index == index;
    });
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// ObjectName("Picture1", 0) gives "Picture1(0)", while ObjectName("Label3") gives "Label3".
std::string ObjectName(std::string_view name, int index) {
    std::string object(name);
    if (index != NoIndex) {
        object += '(' + std::to_string(index) + ')';
    }
    return object;
}

} // namespace norvane::ui
