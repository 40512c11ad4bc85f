#include "test_support.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

using test::StartProblem;

class SetUpLaysOut : public ::testing::TestWithParam<int> {};

TEST_P(SetUpLaysOut, GivensPaletteHiddenAnswerAndARunningClock) {
    const int n = GetParam();
    const Problem& p = Problems[n - 1];
    const FormState s = StartProblem(n);

    EXPECT_EQ(s.MistakeCount, 0);
    EXPECT_EQ(s.Text2, "0");
    EXPECT_EQ(s.Label3, "お手つきは１０回までです。");
    EXPECT_EQ(s.ElapsedSeconds, 0);
    EXPECT_EQ(s.Interval, 1000u);
    EXPECT_EQ(s.Text3, " 0: 0: 0");
    EXPECT_EQ(s.TimeText, " 0: 0: 0");
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(s.Picture5[k], BarColor);
        EXPECT_EQ(s.Picture6[k], BarColor);
    }
    for (int t = 0; t < TileCount; ++t) {
        EXPECT_EQ(s.Picture2[t].colour, PaletteColors[t]);
        EXPECT_EQ(s.Picture2[t].picture, n == 1 ? Bank1Picture(t) : Bank2Picture(t));
    }
    int empty = 0;
    for (int i = 0; i < CellCount; ++i) {
        const int v = p.solution[i] - 1;
        EXPECT_FALSE(s.Picture3[i].visible);
        EXPECT_EQ(s.Picture3[i].colour, PaletteColors[v]);
        EXPECT_EQ(s.Picture3[i].picture, s.Picture2[v].picture);
        if (p.givens[i] == 0) {
            ++empty;
            EXPECT_EQ(s.Picture1[i].colour, EmptyCellColor);
            EXPECT_EQ(s.Picture1[i].picture, Picture::Empty);
        } else {
            EXPECT_EQ(s.Picture1[i].colour, s.Picture3[i].colour);
            EXPECT_EQ(s.Picture1[i].picture, s.Picture3[i].picture);
        }
    }
    EXPECT_EQ(empty, n == 1 ? 57 : 55);
    EXPECT_EQ(s.EmptyCount, 0); // set-up does not count
}

INSTANTIATE_TEST_SUITE_P(Problems, SetUpLaysOut, ::testing::Values(1, 2));

// Texts that name no problem: the attempt restarts, the board stays as it was.
class SetUpWithoutProblem : public ::testing::TestWithParam<const char*> {};

TEST_P(SetUpWithoutProblem, ResetsTheAttemptButKeepsTheBoard) {
    FormState s = StartProblem(2);
    test::Select(s, 0);
    ClickCell(s, 2); // a mistake (cell 2 is given)
    for (int k = 0; k < 5; ++k) {
        Tick(s);
    }
    ToggleAnswer(s); // show the answer
    s.Text1 = GetParam();
    FormState expected = s;
    SetUpProblem(s);

    expected.MistakeCount = 0;
    expected.Text2 = "0";
    expected.Label3 = "お手つきは１０回までです。";
    expected.ElapsedSeconds = 0;
    expected.Interval = 1000;
    expected.TimeText = expected.Text3 = " 0: 0: 0";
    EXPECT_EQ(s, expected); // answer still shown, palette and board untouched
}

INSTANTIATE_TEST_SUITE_P(Texts, SetUpWithoutProblem,
                         ::testing::Values("3", "100", "0", "-1", "1.5", "", "abc", "1abc", "0x1",
                                           "1e400"));

TEST(SetUp, NumbersAreComparedByValue) {
    for (const char* text : {"2.0", " ２ ", "+2", "2e0", "0.2e1", "２．０"}) {
        FormState s = MakeFormState();
        OpenWindow(s);
        s.Text1 = text;
        SetUpProblem(s);
        EXPECT_EQ(s.Picture2[0].picture, Bank2Picture(0)) << text;
        EXPECT_FALSE(s.Picture3[0].visible) << text;
    }
}

TEST(SetUp, KeepsTheSelectionFromBefore) {
    FormState s = StartProblem(1);
    test::Select(s, 4);
    s.Text1 = "2";
    SetUpProblem(s);
    EXPECT_EQ(s.SelectedIndex, 4);
    EXPECT_EQ(s.Picture2[SelectionTile].colour, PaletteColors[4]);
    EXPECT_EQ(s.Picture2[SelectionTile].picture, Bank1Picture(4)); // problem 1's kanji still

    // Judged and placed by colour, i.e. by palette index: the cell gets problem 2's kanji.
    const std::vector<int> cells = test::EmptyCells(s);
    for (int i : cells) {
        if (test::AnswerTile(2, i) == 4) {
            EXPECT_TRUE(ClickCell(s, i).empty());
            EXPECT_EQ(s.Picture1[i].picture, Bank2Picture(4));
            return;
        }
    }
    FAIL() << "problem 2 has no empty cell for tile 4";
}

TEST(SetUp, HidesAShownAnswer) {
    FormState s = StartProblem(1);
    ToggleAnswer(s);
    ASSERT_TRUE(s.Picture3[40].visible);
    SetUpProblem(s);
    for (const BoxState& overlay : s.Picture3) {
        EXPECT_FALSE(overlay.visible);
    }
}

TEST(SetUp, RestartsAnEndedAttempt) {
    FormState s = StartProblem(1);
    for (int k = 0; k < 10; ++k) {
        ClickCell(s, 0);
    }
    ASSERT_EQ(s.Interval, 0u);
    SetUpProblem(s);
    EXPECT_EQ(s.MistakeCount, 0);
    EXPECT_EQ(s.Interval, 1000u);
    EXPECT_EQ(test::EmptyCells(s).size(), 57u);
}

} // namespace
} // namespace norvane
