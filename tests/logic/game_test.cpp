// Whole games through the public operations, in the order the window would run them.
#include "test_support.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

// The parameter is the problem number typed into Text1 before set-up.
class FullGame : public ::testing::TestWithParam<int> {};

TEST_P(FullGame, SolvedWithSomeMistakesAndTheClockRunning) {
    const int n = GetParam();
    FormState s = MakeFormState();
    OpenWindow(s);
    s.Text1 = std::to_string(n);
    SetUpProblem(s);

    // Running totals kept beside the game, later checked against the mistake count and the
    // completion time.
    int mistakes = 0;
    int seconds = 0;
    const std::vector<int> cells = test::EmptyCells(s);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const int cell = cells[k];
        const int right = test::SolutionTile(cell, n);
        // The wrong tile is (right + 1) % 9, which never equals right, so it always costs exactly
        // one mistake.
        if (k % 10 == 3) { // now and then a wrong tile first
            test::Select(s, (right + 1) % 9);
            ASSERT_EQ(ClickCell(s, cell).count, 1);
            ++mistakes;
        }
        Tick(s);
        ++seconds;
        test::Select(s, right);
        const Beeps beeps = ClickCell(s, cell);
        // Every right tile but the last is silent and lowers EmptyCount by one, while the last one
        // beeps completion.
        if (k + 1 < cells.size()) {
            ASSERT_TRUE(beeps.empty()) << "cell " << cell;
            ASSERT_EQ(s.EmptyCount, static_cast<int>(cells.size() - k - 1));
        } else {
            EXPECT_EQ(beeps, test::MakeBeeps({Beep::Completion}));
        }
    }
    // k % 10 == 3 picks k = 3, 13, … 53, so six mistakes for 57 or 55 empty cells, under the limit
    // of ten.
    ASSERT_LT(mistakes, 10);
    EXPECT_EQ(s.MistakeCount, mistakes);
    EXPECT_EQ(s.Text2, std::to_string(mistakes));
    EXPECT_EQ(s.Label3,
              "正解です。時間は" + FormatElapsed(static_cast<std::int16_t>(seconds)) + "でした。");
    // After completion the clock is stopped, Text3 is cleared and every cell matches its answer
    // overlay.
    EXPECT_EQ(s.Interval, 0u);
    EXPECT_EQ(s.Text3, "");
    for (int i = 0; i < CellCount; ++i) {
        EXPECT_EQ(s.Picture1[i].colour, s.Picture3[i].colour) << "cell " << i;
        EXPECT_EQ(s.Picture1[i].picture, s.Picture3[i].picture) << "cell " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Problems, FullGame, ::testing::Values(1, 2));

// Ten clicks on given cell 0 end problem 1 on mistakes; ▲ then writes 2, and set-up lays out
// problem 2 with the count reset and 55 empty cells.
TEST(Game, StepToTheSecondProblemAfterFailingTheFirst) {
    FormState s = test::StartProblem(1);
    for (int k = 0; k < 10; ++k) {
        ClickCell(s, 0);
    }
    StepUp(s);
    ASSERT_EQ(s.Text1, "2");
    SetUpProblem(s);
    EXPECT_EQ(s.MistakeCount, 0);
    EXPECT_EQ(s.Picture2[8].picture, Bank2Picture(8));
    EXPECT_EQ(test::EmptyCells(s).size(), 55u);
    EXPECT_EQ(test::SolveAllBut(s, 2), 1); // the completion beep only
}

} // namespace
} // namespace norvane
