// A window left open for more than two days with a game going on: 200,000 timer periods with play
// in between. The 16-bit clock reaches its limit twice and holds there instead of wrapping to
// negative time; every operation, every tick included, is followed by the shared invariant check.
#include "session.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

using check::Action;
using Kind = Action::Kind;

TEST(LongSession, TwoDaysOfPlayEndWithTheClockHeldAtItsLimit) {
    constexpr int Total = 200'000;
    constexpr int Period = 2'000; // seconds between two of the player's visits
    check::Session session;
    std::string broken;
    const auto play = [&](const Action& e) {
        if (broken.empty()) {
            broken = session.Play(e);
        }
    };
    const FormState& s = session.State();

    play({Kind::SetUp});
    std::vector<int> cells = test::EmptyCells(s);
    ASSERT_EQ(cells.size(), 57u);
    const auto place = [&](int cell) {
        play({Kind::Tile, check::AnswerTileAt(s, cell)});
        play({Kind::Cell, cell});
    };

    int since = 0; // seconds since the last set-up
    for (int ticks = 0, visit = 0; ticks < Total; ++visit) {
        play({Kind::Ticks, Period});
        ticks += Period;
        since += Period;
        ASSERT_EQ(broken, "") << "at " << ticks << " s";
        ASSERT_EQ(s.ElapsedSeconds, std::min(since, 32767)) << "at " << ticks << " s";
        ASSERT_EQ(s.Interval, 1000u);

        if (ticks == Total / 2) {
            // Half-way the player restarts the attempt on the same board ("3" names no problem),
            // which starts the clock from 0 again.
            play({Kind::Type, 1, "3"});
            play({Kind::SetUp});
            play({Kind::Type, 1, "1"});
            since = 0;
            continue;
        }
        switch (visit % 5) {
        case 0:
            place(cells.back()); // one more right tile; the last few stay for the end
            cells.pop_back();
            break;
        case 1:
            if (s.MistakeCount < 5) {
                play({Kind::Tile, (check::AnswerTileAt(s, cells[0]) + 1) % 9});
                play({Kind::Cell, cells[0]});
            }
            break;
        case 2:
            play({Kind::Answer});
            play({Kind::Cell, cells[0]}); // lands on the overlay
            play({Kind::Answer});
            break;
        case 3:
            play({Kind::Type, 2, "99"});
            play({Kind::Type, 3, "typed over the clock"});
            play({Kind::TileAway, 5});
            break;
        default:
            play({Kind::Up});
            play({Kind::Down});
            break;
        }
    }
    ASSERT_EQ(broken, "");
    EXPECT_EQ(s.ElapsedSeconds, 32767);
    EXPECT_EQ(s.Text3, " 9: 6: 7");
    EXPECT_LT(s.MistakeCount, MaxMistakes);
    ASSERT_FALSE(cells.empty());

    for (const int cell : cells) {
        place(cell);
    }
    ASSERT_EQ(broken, "");
    EXPECT_EQ(s.Label3, "正解です。時間は 9: 6: 7でした。");
    EXPECT_EQ(s.Interval, 0u);
    EXPECT_GT(session.OperationCount(), Total);
}

} // namespace
} // namespace norvane
