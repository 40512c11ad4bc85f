/*
 * Tests the clock. FormatElapsed turns a signed 16-bit second count into the "h: m: s" text.
 * OpenWindow stops the clock at -1. Tick adds one second to ElapsedSeconds and rewrites TimeText
 * and Text3 from it. The tests build states with MakeFormState or test::StartProblem and compare
 * whole FormState values, which shows Tick changes nothing else. At 32767 the clock holds instead
 * of wrapping, and a completion reached afterwards still reports that held time.
 */
#include "test_support.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

// One table row: a second count and the exact text FormatElapsed must produce for it.
struct ElapsedCase {
    std::int16_t seconds;
    const char* text;
};

class FormatElapsedTest : public ::testing::TestWithParam<ElapsedCase> {};

// Each field is preceded by a space when non-negative or a minus sign otherwise, with no zero
// padding, so 59 seconds ends in " 59" and 3661 reads " 1: 1: 1".
TEST_P(FormatElapsedTest, WritesSignPositionsAndNoLeadingZeros) {
    EXPECT_EQ(FormatElapsed(GetParam().seconds), GetParam().text);
}

// Trace of -61: the seconds are -61 % 60 = -1 and the floored quotient is -2 minutes; -2 then
// gives -2 minutes and floors to -1 hour. Likewise -32768 yields -8, -7 and -10, and 32767 yields
// 7, 6 and 9.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatElapsedTest,
    ::testing::Values(ElapsedCase{-1, "-1:-1:-1"}, ElapsedCase{0, " 0: 0: 0"},
                      ElapsedCase{1, " 0: 0: 1"}, ElapsedCase{59, " 0: 0: 59"},
                      ElapsedCase{60, " 0: 1: 0"}, ElapsedCase{61, " 0: 1: 1"},
                      ElapsedCase{192, " 0: 3: 12"}, ElapsedCase{3599, " 0: 59: 59"},
                      ElapsedCase{3600, " 1: 0: 0"}, ElapsedCase{3661, " 1: 1: 1"},
                      ElapsedCase{32767, " 9: 6: 7"},
                      // floored quotient, remainder with the dividend's sign
                      ElapsedCase{-61, "-1:-2:-1"}, ElapsedCase{-32768, "-10:-7:-8"}));

// OpenWindow sets Interval to 0 and the count to -1, so both time texts show the -1 pattern until
// a set-up.
TEST(Clock, OpenWindowStopsTheClockAtMinusOne) {
    FormState s = MakeFormState();
    EXPECT_EQ(s.Interval, 100u); // as designed, before the window has loaded
    EXPECT_TRUE(OpenWindow(s).empty());
    EXPECT_EQ(s.Interval, 0u);
    EXPECT_EQ(s.ElapsedSeconds, -1);
    EXPECT_EQ(s.TimeText, "-1:-1:-1");
    EXPECT_EQ(s.Text3, "-1:-1:-1");
}

// After a start the clock shows zero; 3600 ticks carry seconds into minutes and minutes into the
// hour field.
TEST(Clock, TickAdvancesAndShowsTheTime) {
    FormState s = test::StartProblem(1);
    EXPECT_EQ(s.Text3, " 0: 0: 0");
    Tick(s);
    EXPECT_EQ(s.ElapsedSeconds, 1);
    EXPECT_EQ(s.Text3, " 0: 0: 1");
    EXPECT_EQ(s.TimeText, " 0: 0: 1");
    for (int k = 1; k < 3600; ++k) {
        Tick(s);
    }
    EXPECT_EQ(s.Text3, " 1: 0: 0");
}

// Text3 is filled with typed text first, so the comparison shows Tick overwrites it rather than
// reading it, and that only the three clock fields differ.
TEST(Clock, TickLooksAtNothingButTheClock) {
    FormState s = test::StartProblem(1);
    s.Text3 = "typed";
    FormState before = s;
    Tick(s);
    before.ElapsedSeconds = 1;
    before.TimeText = before.Text3 = " 0: 0: 1";
    EXPECT_EQ(s, before);
}

// Starting one below the limit, the first tick reaches 32767 and 200,000 more leave it there.
TEST(Clock, HoldsAtItsLimitInsteadOfWrapping) {
    FormState s = test::StartProblem(1);
    s.ElapsedSeconds = 32766;
    Tick(s);
    EXPECT_EQ(s.Text3, " 9: 6: 7");
    for (int k = 0; k < 200'000; ++k) {
        Tick(s);
    }
    EXPECT_EQ(s.ElapsedSeconds, 32767);
    EXPECT_EQ(s.Text3, " 9: 6: 7");
    // A completion after that still reports the held time.
    test::SolveAllBut(s, 1);
    EXPECT_EQ(s.Label3, "正解です。時間は 9: 6: 7でした。");
}

} // namespace
} // namespace norvane
