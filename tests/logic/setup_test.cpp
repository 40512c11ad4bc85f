#include "session.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace norvane {
namespace {

using check::Action;
using Kind = Action::Kind;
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
        const int v = test::SolutionTile(i, n);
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

// What set-up does with whatever the problem-number box holds, typed or pasted: the numbers 1 and
// 2 (by value) lay out their problem; any other number, or text that is no number, restarts the
// attempt on the board as it is. Which texts read as which numbers is tested with ReadNumber.
struct SetUpCase {
    const char* name;
    std::string text;
    int problem; // 0: none, the attempt restarts on the same board
};

// Some texts are a megabyte long; name them instead of printing them.
void PrintTo(const SetUpCase& c, std::ostream* os) {
    *os << c.name;
}

class SetUpReadsTheNumber : public ::testing::TestWithParam<SetUpCase> {
protected:
    // The middle of a game of problem 2: a tile placed, a mistake, the clock at 5 s, the answer
    // shown. Played through the session, which checks the invariants after every operation.
    void SetUp() override {
        ASSERT_EQ(m_session.Play({Kind::Type, 1, "2"}), "");
        ASSERT_EQ(m_session.Play({Kind::SetUp}), "");
        // Cell 2 starts empty, cell 3 holds a given.
        for (const Action& a :
             {Action{Kind::Tile, test::SolutionTile(2, 2)}, Action{Kind::Cell, 2},
              Action{Kind::Cell, 3}, Action{Kind::Ticks, 5}, Action{Kind::Answer}}) {
            ASSERT_EQ(m_session.Play(a), "");
        }
        ASSERT_EQ(m_session.State().MistakeCount, 1);
        ASSERT_EQ(test::EmptyCells(m_session.State()).size(), 54u);
        ASSERT_TRUE(m_session.State().Picture3[0].visible);
    }

    check::Session m_session;
};

TEST_P(SetUpReadsTheNumber, LaysOutProblemOneOrTwoOrOnlyRestartsTheAttempt) {
    const SetUpCase& c = GetParam();
    ASSERT_EQ(m_session.Play({Kind::Type, 1, c.text}), "");
    const FormState& s = m_session.State();
    FormState expected = s;
    if (c.problem != 0) {
        // As if the window had just laid it out, but the selection is the player's, the box keeps
        // the text and the empty cells are counted only by a board click.
        expected = StartProblem(c.problem);
        expected.Text1 = c.text;
        expected.SelectedIndex = s.SelectedIndex;
        expected.Picture2[SelectionTile] = s.Picture2[SelectionTile];
        expected.EmptyCount = s.EmptyCount;
    } else {
        // The answer stays shown, palette and board untouched.
        expected.MistakeCount = 0;
        expected.Text2 = "0";
        expected.Label3 = "お手つきは１０回までです。";
        expected.ElapsedSeconds = 0;
        expected.Interval = 1000;
        expected.TimeText = expected.Text3 = " 0: 0: 0";
    }
    ASSERT_EQ(m_session.Play({Kind::SetUp}), "");
    EXPECT_TRUE(s == expected); // whole: printing a megabyte of text would help nobody
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetUpReadsTheNumber,
    ::testing::Values(
        SetUpCase{"One", "1", 1}, SetUpCase{"Two", "2", 2}, SetUpCase{"TwoPointZero", "2.0", 2},
        SetUpCase{"FullWidthTwoInBlanks", " ２ ", 2}, SetUpCase{"PlusTwo", "+2", 2},
        SetUpCase{"TwoWithExponent", "2e0", 2}, SetUpCase{"FractionWithExponent", "0.2e1", 2},
        SetUpCase{"FullWidthTwoPointZero", "２．０", 2},
        SetUpCase{"MillionDigitsMeaningOne", std::string(999'999, '0') + "1", 1},
        SetUpCase{"MillionDigitFraction", "2." + std::string(999'998, '0'), 2},
        SetUpCase{"MegabyteOfBlanksAroundTwo",
                  test::Repeat(" ", 1 << 19) + "2" + test::Repeat("\u3000", 1 << 17), 2},
        // Other numbers
        SetUpCase{"Three", "3", 0}, SetUpCase{"Hundred", "100", 0},
        SetUpCase{"FullWidthHundred", "\u3000１００", 0}, SetUpCase{"Zero", "0", 0},
        SetUpCase{"NegativeZero", "-0", 0}, SetUpCase{"MinusOne", "-1", 0},
        SetUpCase{"OneAndAHalf", "1.5", 0}, SetUpCase{"FullWidthSignedFraction", "－３．５", 0},
        // No number
        SetUpCase{"Empty", "", 0}, SetUpCase{"BlanksOnly", " \t\u3000 ", 0},
        SetUpCase{"Letters", "abc", 0}, SetUpCase{"Kanji", "一", 0},
        SetUpCase{"DigitThenLetters", "1abc", 0}, SetUpCase{"Hexadecimal", "0x1", 0},
        SetUpCase{"BeyondDouble", "1e400", 0}, SetUpCase{"NotANumber", "nan", 0},
        SetUpCase{"Infinity", "inf", 0}, SetUpCase{"MillionNines", std::string(1'000'000, '9'), 0},
        SetUpCase{"MegabyteOfText", test::Repeat("問題セット ", 1 << 16), 0},
        SetUpCase{"DigitThenInvalidByte", "1\xFF", 0}, SetUpCase{"OverlongOne", "\xC0\xB1", 0},
        SetUpCase{"EmbeddedNul", std::string("1\0", 2), 0}),
    [](const ::testing::TestParamInfo<SetUpCase>& info) { return info.param.name; });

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
        if (test::SolutionTile(i, 2) == 4) {
            EXPECT_TRUE(ClickCell(s, i).empty());
            EXPECT_EQ(s.Picture1[i].picture, Bank2Picture(4));
            return;
        }
    }
    FAIL() << "problem 2 has no empty cell for tile 4";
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
