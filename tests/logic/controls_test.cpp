/*
 * Tests the buttons that leave the board alone. ▲ and ▼ (StepUp, StepDown) read the problem-number
 * box Text1 and write back a neighbouring number. ToggleAnswer shows or hides every answer overlay
 * in Picture3 together. Each test saves the whole FormState first. Where a button writes Text1,
 * the test restores Text1 before comparing, so any other change fails. Text that reads as no
 * number steps to 1 in both directions.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace norvane {
namespace {

// What ▲ and ▼ write for whatever the problem-number box holds. Which texts read as which numbers
// is tested with ReadNumber.
struct StepCase {
    // Typed straight into Text1, so it may hold full-width digits, blanks, fractions or invalid
    // bytes.
    std::string text;
    // ▲ adds one but writes no more than 100: 150 becomes 100, while -5 becomes -4, since the low
    // side is not raised.
    const char* up;
    // ▼ subtracts one but writes no less than 1: 0.1 gives 1 and -5 gives 1, while 150 gives 149,
    // since the high side is not lowered.
    const char* down;
};

class Stepper : public ::testing::TestWithParam<StepCase> {};

// The clock is ticked to 1 s so the state is a game in progress rather than a fresh one.
TEST_P(Stepper, StepsWithinOneToHundredAndTouchNothingElse) {
    const StepCase& c = GetParam();
    FormState s = test::StartProblem(1); // a game in progress, the clock at 1 s
    Tick(s);
    s.Text1 = c.text;
    const FormState before = s;

    EXPECT_TRUE(StepUp(s).empty());
    EXPECT_EQ(s.Text1, c.up);
    s.Text1 = c.text;
    EXPECT_TRUE(s == before) << "▲ changed more than the number box";

    EXPECT_TRUE(StepDown(s).empty());
    EXPECT_EQ(s.Text1, c.down);
    s.Text1 = c.text;
    EXPECT_TRUE(s == before) << "▼ changed more than the number box";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Stepper,
    ::testing::Values(
        StepCase{"1", "2", "1"}, StepCase{"100", "100", "99"}, StepCase{"0", "1", "1"},
        StepCase{"-5", "-4", "1"}, StepCase{"150", "100", "149"}, StepCase{"2.5", "3.5", "1.5"},
        StepCase{"99", "100", "98"}, StepCase{"0.1", "1.1", "1"}, StepCase{"１２", "13", "11"},
        StepCase{"\u3000１００", "100", "99"}, StepCase{" 7 ", "8", "6"},
        StepCase{"－３．５", "-2.5", "1"}, StepCase{"-1e20", "-100000000000000000000", "1"},
        StepCase{std::string(999'999, '0') + "1", "2", "1"},
        StepCase{test::Repeat(" ", 1 << 19) + "2" + test::Repeat("\u3000", 1 << 17), "3", "1"},
        // text that is no number steps to the first problem
        StepCase{"", "1", "1"}, StepCase{"abc", "1", "1"}, StepCase{"nan", "1", "1"},
        StepCase{"1e400", "1", "1"}, StepCase{std::string(1'000'000, '9'), "1", "1"},
        StepCase{"1\xFF", "1", "1"}));

// The starting box must read as 1, because the first ▲ writes 2. After 99 presses a 100th stays at
// 100, and ▼ walks back down to 1.
TEST(Stepper, ReachesEveryNumberUpToHundredAndBack) {
    FormState s = MakeFormState();
    for (int n = 2; n <= 100; ++n) {
        StepUp(s);
        ASSERT_EQ(s.Text1, std::to_string(n));
    }
    StepUp(s);
    EXPECT_EQ(s.Text1, "100");
    for (int n = 99; n >= 1; --n) {
        StepDown(s);
        ASSERT_EQ(s.Text1, std::to_string(n));
    }
}

// Two toggles return the exact starting state, so the toggle flips overlay visibility and nothing
// else.
TEST(AnswerToggle, ShowsAndHidesAllOverlaysTogether) {
    FormState s = test::StartProblem(1);
    const FormState hidden = s;
    EXPECT_TRUE(ToggleAnswer(s).empty());
    for (const BoxState& overlay : s.Picture3) {
        EXPECT_TRUE(overlay.visible);
    }
    ToggleAnswer(s);
    EXPECT_EQ(s, hidden); // the board underneath, the clock and the count are untouched
}

// Right after OpenWindow every overlay is visible over the board, and one toggle hides them all.
TEST(AnswerToggle, BeforeSetUpHidesTheCoveringOverlays) {
    FormState s = MakeFormState();
    OpenWindow(s);
    for (const BoxState& overlay : s.Picture3) {
        ASSERT_TRUE(overlay.visible);
    }
    ToggleAnswer(s);
    for (const BoxState& overlay : s.Picture3) {
        EXPECT_FALSE(overlay.visible);
    }
}

} // namespace
} // namespace norvane
