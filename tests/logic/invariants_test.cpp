// The shared invariant check must not pass vacuously: each row breaks one invariant the way a
// faulty operation would, and the check must name it.
#include "invariants.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace norvane {
namespace {

using check::Op;

// One table row: the operation the check is told ran, its argument (-1 where it takes none), and a
// function that runs it and then breaks a single invariant.
struct Fault {
    const char* name;
    Op op;
    int arg;
    // Runs the operation and then spoils its result; returns the beeps it reports.
    Beeps (*faulty)(FormState&);
    const char* report; // part of the line the check must write
};

// Rows print by name only in test output.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

// Problem 1: cell 2 starts empty and takes tile 7; cell 0 is a given.
class InvariantsCatch : public ::testing::TestWithParam<Fault> {};

// Four operations, each checked as clean, leave problem 1 with one mistake and the clock at 1 s,
// so the check has earlier state to compare with. The faulty run is then reported as f.op, and its
// report must contain f.report.
TEST_P(InvariantsCatch, TheBrokenInvariant) {
    FormState s = MakeFormState();
    check::Invariants invariants;
    ASSERT_EQ(invariants.After(s, Op::OpenWindow, -1, OpenWindow(s)), "");
    ASSERT_EQ(invariants.After(s, Op::SetUpProblem, -1, SetUpProblem(s)), "");
    ASSERT_EQ(invariants.After(s, Op::ClickCell, 0, ClickCell(s, 0)), ""); // a mistake
    ASSERT_EQ(invariants.After(s, Op::Tick, -1, Tick(s)), "");

    const Fault& f = GetParam();
    const std::string report = invariants.After(s, f.op, f.arg, f.faulty(s));
    EXPECT_NE(report.find(f.report), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InvariantsCatch,
    ::testing::Values(Fault{"PaletteColour", Op::Tick, -1,
                            [](FormState& s) {
                                // Palette colours stay fixed for the whole session, so recolouring
                                // palette entry 3 after a tick must be flagged.
                                Tick(s);
                                s.Picture2[3].colour = PaletteColors[4];
                                return Beeps{};
                            },
                            "a palette colour changed"},
                      Fault{"ImageBank", Op::Tick, -1,
                            [](FormState& s) {
                                Tick(s);
                                // Overwriting the first entry of Picture8 after a tick must be
                                // reported as a change to an image bank.
                                s.Picture8[0] = Bank1Picture(0);
                                return Beeps{};
                            },
                            "an image bank changed"},
                      Fault{"HalfTheAnswer", Op::ToggleAnswer, -1,
                            [](FormState& s) {
                                ToggleAnswer(s);
                                // After a toggle all 81 overlays must share one visibility, and
                                // hiding overlay 40 alone leaves them mixed.
                                s.Picture3[40].visible = false;
                                return Beeps{};
                            },
                            "neither all shown nor all hidden"},
                      Fault{"WrongPicture", Op::ClickCell, 2,
                            [](FormState& s) {
                                // Tile 7 is right for cell 2, so this click fills the cell.
                                test::Select(s, 7);
                                const Beeps b = ClickCell(s, 2);
                                // The filled cell's picture is then swapped for Bank2Picture(7),
                                // which the check must not accept as the solution tile.
                                s.Picture1[2].picture = Bank2Picture(7);
                                return b;
                            },
                            "a filled cell does not hold its solution tile"},
                      Fault{"WrongColour", Op::ClickCell, 2,
                            [](FormState& s) {
                                test::Select(s, 7);
                                const Beeps b = ClickCell(s, 2);
                                // Same fill, but the colour is changed to palette colour 6, which
                                // must also fail the solution-tile test.
                                s.Picture1[2].colour = PaletteColors[6];
                                return b;
                            },
                            "a filled cell does not hold its solution tile"},
                      Fault{"SecondCell", Op::ClickCell, 2,
                            [](FormState& s) {
                                test::Select(s, 7);
                                const Beeps b = ClickCell(s, 2);
                                // A click on cell 2 may change only cell 2, so copying cell 3's
                                // overlay onto cell 3 must be caught.
                                s.Picture1[3] = s.Picture3[3];
                                return b;
                            },
                            "changed something besides its cell"},
                      Fault{"StaleEmptyCount", Op::Tick, -1,
                            [](FormState& s) {
                                Tick(s);
                                // EmptyCount must equal what the last board click left, 57 here,
                                // and a tick never changes it, so 56 is stale.
                                s.EmptyCount = 56;
                                return Beeps{};
                            },
                            "EmptyCount is not what the last board click counted"},
                      Fault{"OddInterval", Op::Tick, -1,
                            [](FormState& s) {
                                Tick(s);
                                // While the clock runs Interval must be 1000, and 100 fits neither
                                // 0 nor 1000.
                                s.Interval = 100;
                                return Beeps{};
                            },
                            "neither 0 nor 1000"},
                      Fault{"ElevenMistakes", Op::ClickCell, 0,
                            [](FormState& s) {
                                const Beeps b = ClickCell(s, 0);
                                // The count may never pass MaxMistakes, so 11 is out of range.
                                s.MistakeCount = 11;
                                return b;
                            },
                            "MistakeCount outside 0..10"},
                      Fault{"Text2Behind", Op::ClickCell, 0,
                            [](FormState& s) {
                                const Beeps b = ClickCell(s, 0);
                                // Text2 must always show the current MistakeCount.
                                s.Text2 = std::to_string(s.MistakeCount - 1); // one behind
                                return b;
                            },
                            "Text2 does not show MistakeCount"},
                      Fault{"SilentMistake", Op::ClickCell, 0,
                            [](FormState& s) {
                                // The click on given cell 0 counts a mistake, but the returned
                                // beeps are dropped, so the reported outcome shows neither a
                                // placement nor a mistake.
                                ClickCell(s, 0);
                                return Beeps{};
                            },
                            "neither placed a tile nor counted a mistake"},
                      Fault{"ClockWrapped", Op::Tick, -1,
                            [](FormState& s) {
                                Tick(s);
                                // INT16_MIN with matching texts imitates a 16-bit counter that
                                // wrapped, and time may not go negative once a set-up has run.
                                s.ElapsedSeconds = INT16_MIN;
                                s.TimeText = s.Text3 = FormatElapsed(s.ElapsedSeconds);
                                return Beeps{};
                            },
                            "negative time after a set-up"},
                      Fault{"StepStoodStill", Op::StepUp, -1, [](FormState&) { return Beeps{}; },
                            "the step did not write the next number"},
                      Fault{"GivenLost", Op::SetUpProblem, -1,
                            [](FormState& s) {
                                // Set-up must restore every given, so clearing given cell 0 right
                                // after it must be flagged.
                                SetUpProblem(s);
                                s.Picture1[0] = {EmptyCellColor, Picture::Empty, true};
                                return Beeps{};
                            },
                            "set-up did not lay out the problem"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

} // namespace
} // namespace norvane
