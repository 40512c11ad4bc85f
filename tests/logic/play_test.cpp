/*
 * Drives the game rules through FormState and checks what the player sees. Pressing and clicking a
 * palette tile copies it into the selection display. A board click places the displayed tile only
 * on an empty cell whose answer matches; every other board click is a counted mistake with a beep.
 * Ten mistakes stop the clock and refuse further play, and filling the last cell announces the
 * time and stops the clock. Each test builds its state with the helpers from test_support.h and
 * calls the rule functions in the order a window would deliver the events.
 */
#include "test_support.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

using test::MakeBeeps;
using test::Select;
using test::StartProblem;

// Problem 1: cell 2 (row 0, column 2) starts empty and takes tile 7; cell 0 is a given (tile 4).
constexpr int EmptyCell = 2;
// RightTile is a palette index; placement is judged by the tile's palette colour, so this is the
// index whose colour matches cell 2's answer.
constexpr int RightTile = 7;
constexpr int GivenCell = 0;
constexpr int GivenTile = 4;

// PressTile alone records SelectedIndex but leaves the display unchanged; only ClickTile copies
// colour and picture into Picture2[SelectionTile].
TEST(Selection, PressRecordsTheIndexAndClickCopiesThatTile) {
    FormState s = StartProblem(1);
    PressTile(s, 3);
    EXPECT_EQ(s.SelectedIndex, 3);
    EXPECT_EQ(s.Picture2[SelectionTile].colour, SelectionDisplayColor); // not yet clicked
    ClickTile(s, 3);
    EXPECT_EQ(s.Picture2[SelectionTile].colour, PaletteColors[3]);
    EXPECT_EQ(s.Picture2[SelectionTile].picture, Bank1Picture(3));

    // Pressing and clicking the display itself copies it onto itself.
    const FormState before = s;
    // Selecting SelectionTile itself copies the display onto itself, so the whole palette array
    // must still equal the earlier copy.
    Select(s, SelectionTile);
    EXPECT_EQ(s.SelectedIndex, SelectionTile);
    EXPECT_EQ(s.Picture2, before.Picture2);
}

TEST(Placement, RightTileOnEmptyCellIsAcceptedSilently) {
    FormState s = StartProblem(1);
    Select(s, RightTile);
    EXPECT_TRUE(ClickCell(s, EmptyCell).empty());
    EXPECT_EQ(s.Picture1[EmptyCell].colour, PaletteColors[RightTile]);
    EXPECT_EQ(s.Picture1[EmptyCell].picture, Bank1Picture(RightTile));
    EXPECT_EQ(s.MistakeCount, 0);
    EXPECT_EQ(s.Text2, "0");
    // Problem 1 lays out 57 empty cells, and set-up leaves EmptyCount at 0; this first board click
    // counts the 56 left after the placement.
    EXPECT_EQ(s.EmptyCount, 56);
}

// One kind of mistake: the tile selected before the click, or none, and the cell clicked; name
// becomes the test name.
struct MistakeCase {
    const char* name;
    int tile; // -1: nothing selected since set-up
    int cell;
};

class Mistake : public ::testing::TestWithParam<MistakeCase> {};

TEST_P(Mistake, BeepsCountsAndPlacesNothing) {
    FormState s = StartProblem(1);
    if (GetParam().tile >= 0) {
        Select(s, GetParam().tile);
    }
    const BoxState cellBefore = s.Picture1[GetParam().cell];
    EXPECT_EQ(ClickCell(s, GetParam().cell), MakeBeeps({Beep::Mistake}));
    EXPECT_EQ(s.MistakeCount, 1);
    EXPECT_EQ(s.Text2, "1");
    // A mistake leaves the clicked cell exactly as it was, colour and picture.
    EXPECT_EQ(s.Picture1[GetParam().cell], cellBefore);
    // Below ten mistakes the message stays the one set-up writes.
    EXPECT_EQ(s.Label3, "お手つきは１０回までです。");
}

// A given cell is a mistake even when the selected tile is the given's own.
INSTANTIATE_TEST_SUITE_P(Cases, Mistake,
                         ::testing::Values(MistakeCase{"WrongTile", 0, EmptyCell},
                                           MistakeCase{"NothingSelectedYet", -1, EmptyCell},
                                           MistakeCase{"GivenCellWithItsOwnKanji", GivenTile,
                                                       GivenCell}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once filled, a cell no longer counts as empty, so the same right tile on it is a mistake.
TEST(Placement, FilledCellIsAMistakeEvenWithTheRightTile) {
    FormState s = StartProblem(1);
    Select(s, RightTile);
    ClickCell(s, EmptyCell);
    EXPECT_EQ(ClickCell(s, EmptyCell), MakeBeeps({Beep::Mistake}));
    EXPECT_EQ(s.MistakeCount, 1);
}

// Text2 and Text3 are boxes the player can type into; a board click overwrites both, Text3 with
// the 2 ticks formatted as hours, minutes and seconds, each two characters wide.
TEST(Placement, EveryClickShowsTheCountAndTheLastTime) {
    FormState s = StartProblem(1);
    Tick(s);
    Tick(s);
    s.Text2 = "typed";
    s.Text3 = "typed";
    Select(s, RightTile);
    ClickCell(s, EmptyCell);
    EXPECT_EQ(s.Text2, "0");
    EXPECT_EQ(s.Text3, " 0: 0: 2");
}

TEST(Failure, TenthMistakeEndsTheAttempt) {
    FormState s = StartProblem(1);
    // This one tick makes the stopped time 1 second, which later clicks show again.
    Tick(s);
    for (int k = 1; k <= 9; ++k) {
        ClickCell(s, GivenCell);
    }
    // After nine mistakes the clock is still running.
    EXPECT_EQ(s.Interval, 1000u);
    EXPECT_EQ(ClickCell(s, GivenCell), MakeBeeps({Beep::Mistake}));
    EXPECT_EQ(s.MistakeCount, 10);
    EXPECT_EQ(s.Text2, "10");
    EXPECT_EQ(s.Label3, "お手つきを１０回したのでやり直しです。");
    // The tenth mistake stops the clock by setting Interval to 0 and clears Text3.
    EXPECT_EQ(s.Interval, 0u);
    EXPECT_EQ(s.Text3, "");

    // Later clicks count nothing, place nothing, and show the stopped time again.
    Select(s, RightTile);
    // After the attempt ends, even a right tile on an empty cell places nothing and beeps nothing.
    EXPECT_TRUE(ClickCell(s, EmptyCell).empty());
    EXPECT_EQ(s.Picture1[EmptyCell].colour, EmptyCellColor);
    EXPECT_EQ(s.MistakeCount, 10);
    EXPECT_EQ(s.Text2, "10");
    EXPECT_EQ(s.Text3, " 0: 0: 1");
    EXPECT_EQ(s.Label3, "お手つきを１０回したのでやり直しです。");
}

TEST(Completion, LastCellAnnouncesTheTimeAndStopsTheClock) {
    FormState s = StartProblem(1);
    // 192 ticks are 3 minutes 12 seconds, which appear both in the completion message and in
    // TimeText.
    for (int k = 0; k < 192; ++k) {
        Tick(s);
    }
    // Leaving one cell, SolveAllBut returns 0 beeps: placing right tiles is silent until the board
    // is full.
    EXPECT_EQ(test::SolveAllBut(s, 1, 1), 0);
    EXPECT_EQ(s.EmptyCount, 1);
    const int last = test::EmptyCells(s).front();
    Select(s, test::SolutionTile(last));
    EXPECT_EQ(ClickCell(s, last), MakeBeeps({Beep::Completion}));
    EXPECT_EQ(s.EmptyCount, 0);
    EXPECT_EQ(s.Label3, "正解です。時間は 0: 3: 12でした。");
    EXPECT_EQ(s.Interval, 0u);
    EXPECT_EQ(s.Text3, "");
    EXPECT_EQ(s.TimeText, " 0: 3: 12");
}

TEST(Completion, FullBoardClicksAreMistakesThenFailureThenCompletionAgain) {
    FormState s = StartProblem(2);
    // Problem 2 solved completely: the board is full and the clock already stopped.
    test::SolveAllBut(s, 2);
    ASSERT_EQ(s.Interval, 0u);
    for (int k = 1; k <= 9; ++k) {
        // On a full board cell 40 cannot be empty, so each click is a mistake beep then a
        // completion beep, and the completion message is written again with the stopped time of 0
        // s.
        EXPECT_EQ(ClickCell(s, 40), MakeBeeps({Beep::Mistake, Beep::Completion}));
        EXPECT_EQ(s.Text2, std::to_string(k));
        EXPECT_EQ(s.Label3, "正解です。時間は 0: 0: 0でした。");
    }
    // The tenth: the failure message is written, then the full board overwrites it.
    EXPECT_EQ(ClickCell(s, 40), MakeBeeps({Beep::Mistake, Beep::Completion}));
    EXPECT_EQ(s.MistakeCount, 10);
    EXPECT_EQ(s.Label3, "正解です。時間は 0: 0: 0でした。");
    // From then on one beep a click: no mistake is counted, the board is still full.
    EXPECT_EQ(ClickCell(s, 40), MakeBeeps({Beep::Completion}));
    EXPECT_EQ(s.Text2, "10");
}

// "3" names no problem, so set-up only restarts the attempt and the clock on the already full
// board; the first click then gives mistake plus completion, with the 1 s of the new clock.
TEST(Completion, NonProblemSetUpOnFullBoardGivesTwoBeepsAtOnce) {
    FormState s = StartProblem(1);
    test::SolveAllBut(s, 1);
    s.Text1 = "3";
    SetUpProblem(s);
    EXPECT_EQ(s.Interval, 1000u);
    Tick(s);
    EXPECT_EQ(ClickCell(s, 0), MakeBeeps({Beep::Mistake, Beep::Completion}));
    EXPECT_EQ(s.Label3, "正解です。時間は 0: 0: 1でした。");
    EXPECT_EQ(s.Interval, 0u);
}

TEST(Completion, BoardBeforeAnySetUpIsAlreadyFull) {
    // Cells start in the platform's default colour, which is not the empty colour.
    FormState s = MakeFormState();
    OpenWindow(s);
    ToggleAnswer(s); // hides the overlays, so the board takes clicks
    EXPECT_EQ(ClickCell(s, 10), MakeBeeps({Beep::Mistake, Beep::Completion}));
    EXPECT_EQ(s.Text2, "1");
    // No set-up has run, so the completion message shows the time fields as they stand before any
    // set-up.
    EXPECT_EQ(s.Label3, "正解です。時間は-1:-1:-1でした。");
    EXPECT_EQ(s.Interval, 0u);
    EXPECT_EQ(s.Text3, "");
}

// The display keeps the last clicked tile while SelectedIndex follows the last press, and
// placement follows the display.
TEST(Selection, PressReleasedElsewherePlacesTheTileThatWasTested) {
    FormState s = StartProblem(1);
    Select(s, RightTile);
    PressTile(s, 0); // released outside the tile: no click
    EXPECT_EQ(s.SelectedIndex, 0);
    EXPECT_EQ(s.Picture2[SelectionTile].colour, PaletteColors[RightTile]);

    EXPECT_TRUE(ClickCell(s, EmptyCell).empty());
    EXPECT_EQ(s.Picture1[EmptyCell].colour, PaletteColors[RightTile]);
    EXPECT_EQ(s.Picture1[EmptyCell].picture, Bank1Picture(RightTile));

    // A wrong cell for the displayed tile is still a mistake, whatever was pressed last.
    EXPECT_EQ(ClickCell(s, 3), MakeBeeps({Beep::Mistake}));
}

// Indices outside 0..9 for tiles and 0..80 for cells are ignored by each of these handlers, so the
// whole FormState must equal the copy.
TEST(Selection, OutOfRangeIndicesChangeNothing) {
    FormState s = StartProblem(1);
    const FormState before = s;
    PressTile(s, -1);
    PressTile(s, 10);
    ClickTile(s, 10);
    ClickCell(s, 81);
    ClickCell(s, -1);
    EXPECT_EQ(s, before);
}

} // namespace
} // namespace norvane
