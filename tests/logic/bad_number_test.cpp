// Whatever lands in the problem-number box, typed or pasted, has one defined outcome for each of
// the three buttons that read it: set-up lays out problem 1 or 2 or only restarts the attempt on
// the board as it is, and both step buttons write a number. How single texts read as numbers is
// tested with ReadNumber itself; this table plays each text through a window in the middle of a
// game, with the shared invariant check after every operation.
#include "session.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace norvane {
namespace {

using check::Action;
using Kind = Action::Kind;

struct BadNumber {
    const char* name;
    std::string text;
    int problem;    // what set-up lays out: 0 = nothing, the attempt restarts on the same board
    const char* up; // Text1 after ▲
    const char* down;
};

// The texts can be a megabyte long; name them instead of printing them.
void PrintTo(const BadNumber& c, std::ostream* os) {
    *os << c.name;
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t k = 0; k < times; ++k) {
        out += piece;
    }
    return out;
}

class BadProblemNumber : public ::testing::TestWithParam<BadNumber> {
protected:
    // A window in the middle of a game of problem 2: a tile placed, a mistake, the clock at 5 s.
    void SetUp() override {
        ASSERT_EQ(session_.Play({Kind::Type, 1, "2"}), "");
        ASSERT_EQ(session_.Play({Kind::SetUp}), "");
        // Cell 2 starts empty, cell 3 holds a given.
        for (const Action& e : {Action{Kind::Tile, check::AnswerTileAt(session_.State(), 2)},
                               Action{Kind::Cell, 2}, Action{Kind::Cell, 3}, Action{Kind::Ticks, 5}}) {
            ASSERT_EQ(session_.Play(e), "");
        }
        ASSERT_EQ(session_.State().MistakeCount, 1);
        ASSERT_EQ(test::EmptyCells(session_.State()).size(), 54u);
    }

    check::Session session_;
};

TEST_P(BadProblemNumber, SetUpAndBothStepsHaveADefinedOutcome) {
    const BadNumber& c = GetParam();
    const FormState& s = session_.State();

    ASSERT_EQ(session_.Play({Kind::Type, 1, c.text}), "");
    ASSERT_EQ(session_.Play({Kind::SetUp}), "");
    // The attempt restarts whatever the text says; the board follows the number.
    EXPECT_EQ(s.MistakeCount, 0);
    EXPECT_EQ(s.Interval, 1000u);
    EXPECT_EQ(s.Text3, " 0: 0: 0");
    EXPECT_EQ(session_.Problem(), c.problem == 0 ? 2 : c.problem);
    EXPECT_EQ(test::EmptyCells(s).size(), c.problem == 0 ? 54u : c.problem == 1 ? 57u : 55u);
    EXPECT_EQ(s.Text1.size(), c.text.size()); // set-up reads the box, never rewrites it

    ASSERT_EQ(session_.Play({Kind::Up}), "");
    EXPECT_EQ(s.Text1, c.up);
    ASSERT_EQ(session_.Play({Kind::Type, 1, c.text}), "");
    ASSERT_EQ(session_.Play({Kind::Down}), "");
    EXPECT_EQ(s.Text1, c.down);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadProblemNumber,
    ::testing::Values(
        BadNumber{"Empty", "", 0, "1", "1"}, BadNumber{"BlanksOnly", " \t\u3000 ", 0, "1", "1"},
        BadNumber{"Letters", "abc", 0, "1", "1"}, BadNumber{"Kanji", "一", 0, "1", "1"},
        BadNumber{"DigitThenLetters", "1abc", 0, "1", "1"},
        BadNumber{"Hexadecimal", "0x10", 0, "1", "1"},
        BadNumber{"BeyondDouble", "1e400", 0, "1", "1"},
        BadNumber{"NegativeZero", "-0", 0, "1", "1"}, BadNumber{"NotANumber", "nan", 0, "1", "1"},
        BadNumber{"Infinity", "inf", 0, "1", "1"}, BadNumber{"FullWidthTwo", "２", 2, "3", "1"},
        BadNumber{"FullWidthHundred", "\u3000１００", 0, "100", "99"},
        BadNumber{"FullWidthSignedFraction", "－３．５", 0, "-2.5", "1"},
        BadNumber{"MillionNines", std::string(1'000'000, '9'), 0, "1", "1"},
        BadNumber{"MillionDigitsMeaningOne", std::string(999'999, '0') + "1", 1, "2", "1"},
        BadNumber{"MillionDigitFraction", "2." + std::string(999'998, '0'), 2, "3", "1"},
        BadNumber{"MegabyteOfText", Repeat("問題セット ", 1 << 16), 0, "1", "1"},
        BadNumber{"MegabyteOfBlanksAroundTwo",
                  Repeat(" ", 1 << 19) + "2" + Repeat("\u3000", 1 << 17), 2, "3", "1"},
        BadNumber{"InvalidByte", "\xFF", 0, "1", "1"},
        BadNumber{"DigitThenInvalidByte", "1\xFF", 0, "1", "1"},
        BadNumber{"OverlongOne", "\xC0\xB1", 0, "1", "1"},
        BadNumber{"TruncatedFullWidthDigit", "\xEF\xBC", 0, "1", "1"},
        BadNumber{"FullWidthOneThenStrayByte", "\xEF\xBC\x91\x80", 0, "1", "1"},
        BadNumber{"EncodedSurrogate", "\xED\xA0\x80", 0, "1", "1"},
        BadNumber{"EmbeddedNul", std::string("1\0", 2), 0, "1", "1"}),
    [](const ::testing::TestParamInfo<BadNumber>& info) { return info.param.name; });

} // namespace
} // namespace norvane
