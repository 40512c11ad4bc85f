// The router: which operation each event of the window runs, in which state.
#include "norvane/events.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

// Four starting states for the routing table, each built in Make on top of the steps of the one
// before.
enum class Start { Opened, SetUp, AnswerShown, Finished };

// Every start opens the window. All but Opened then set up the problem, AnswerShown toggles the
// overlays on, and Finished clicks cell 2 MaxMistakes times so the game ends on mistakes.
FormState Make(Start start) {
    FormState s = MakeFormState();
    OpenWindow(s);
    if (start != Start::Opened) {
        SetUpProblem(s);
    }
    if (start == Start::AnswerShown) {
        ToggleAnswer(s);
    }
    if (start == Start::Finished) {
        for (int k = 0; k < MaxMistakes; ++k) {
            ClickCell(s, 2); // the selection display matches no answer: ten mistakes
        }
    }
    return s;
}

// name labels the generated test; ran is the operation Apply must report for event when started
// from start.
struct RouteCase {
    const char* name;
    Start start;
    Event event;
    Operation ran;
};

class Routing : public ::testing::TestWithParam<RouteCase> {};

// Operations are compared through Name so a failure prints readable text. When no handler should
// run, the state must be unchanged and no beep may be reported.
TEST_P(Routing, RunsTheOperationTheWindowWould) {
    const RouteCase& c = GetParam();
    FormState s = Make(c.start);
    const FormState before = s;
    const Outcome outcome = Apply(s, c.event);
    EXPECT_EQ(Name(outcome.ran), std::string(Name(c.ran)));
    if (c.ran == Operation::None) {
        EXPECT_TRUE(s == before) << "an event that reached no handler changed the state";
        EXPECT_TRUE(outcome.beeps.empty());
    }
}

// Palette indices 10 and -1, cell 81 and text box 4 reach nothing, while cell 80 and palette 0 and
// 9 do. After the end a cell click still reaches ClickCell but the stopped timer raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Routing,
    ::testing::Values(
        RouteCase{"SetUp", Start::Opened, Event::SetUp(), Operation::SetUpProblem},
        RouteCase{"Answer", Start::Opened, Event::Answer(), Operation::ToggleAnswer},
        RouteCase{"Up", Start::Opened, Event::StepUp(), Operation::StepUp},
        RouteCase{"Down", Start::Opened, Event::StepDown(), Operation::StepDown},
        RouteCase{"Press", Start::Opened, Event::PressTile(9), Operation::PressTile},
        RouteCase{"Click", Start::Opened, Event::ClickTile(0), Operation::ClickTile},
        RouteCase{"PressOffThePalette", Start::SetUp, Event::PressTile(10), Operation::None},
        RouteCase{"ClickOffThePalette", Start::SetUp, Event::ClickTile(-1), Operation::None},
        // Before set-up the overlays cover the board: a click there reaches no cell.
        RouteCase{"CellUnderTheOverlay", Start::Opened, Event::ClickCell(0), Operation::None},
        RouteCase{"CellUnderTheAnswer", Start::AnswerShown, Event::ClickCell(40), Operation::None},
        RouteCase{"Cell", Start::SetUp, Event::ClickCell(80), Operation::ClickCell},
        RouteCase{"CellOffTheBoard", Start::SetUp, Event::ClickCell(81), Operation::None},
        RouteCase{"CellAfterTheEnd", Start::Finished, Event::ClickCell(2), Operation::ClickCell},
        // The timer raises no event while the clock is stopped.
        RouteCase{"TimerBeforeSetUp", Start::Opened, Event::TimerPeriod(), Operation::None},
        RouteCase{"Timer", Start::SetUp, Event::TimerPeriod(), Operation::Tick},
        RouteCase{"TimerUnderTheAnswer", Start::AnswerShown, Event::TimerPeriod(), Operation::Tick},
        RouteCase{"TimerAfterTheEnd", Start::Finished, Event::TimerPeriod(), Operation::None},
        RouteCase{"TypeIntoText3", Start::SetUp, Event::Type(TextBox::Time, "x"),
                  Operation::Typing},
        RouteCase{"TypeIntoNoBox", Start::SetUp, Event(Event::Kind::Type, 4, "x"),
                  Operation::None}),
    [](const auto& info) { return std::string(info.param.name); });

// Typing "２" into the number box changes only Text1 and beeps nothing; the number is read only by
// set-up and the step buttons.
TEST(Routing, TypingWritesOnlyItsBox) {
    FormState s = Make(Start::SetUp);
    FormState expected = s;
    expected.Text1 = "２";
    EXPECT_TRUE(Apply(s, Event::Type(TextBox::ProblemNumber, "２")).beeps.empty());
    EXPECT_TRUE(s == expected);
}

// Cell 2 is empty after set-up and the selection matches no answer, so the click counts one
// mistake and Apply passes its single Mistake beep through.
TEST(Routing, ReturnsTheOperationsBeeps) {
    FormState s = Make(Start::SetUp);
    const Outcome outcome = Apply(s, Event::ClickCell(2));
    ASSERT_EQ(outcome.beeps.count, 1);
    EXPECT_EQ(outcome.beeps.items[0], Beep::Mistake);
    EXPECT_EQ(s.MistakeCount, 1);
}

} // namespace
} // namespace norvane
