// Thousands of games in one window left open, by players of every skill and habit: right and
// wrong tiles, presses released elsewhere, the answer shown and hidden, the stepper, junk typed
// into the text boxes, set-ups in the middle of a game, clicks after the end. The seed is fixed,
// so a failure replays exactly; every operation is followed by the shared invariant check.
#include "session.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace norvane {
namespace {

using check::Action;
using test::EmptyCells;
using Kind = Action::Kind;

class Player {
public:
    explicit Player(unsigned seed) : m_rng(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_rng); }

    // Something a player might type: digits, signs, blanks, letters, full-width characters,
    // stray bytes.
    std::string Junk() {
        static const std::vector<std::string> pieces = {
            "1", "2", "3",  "0",  "9",  ".",  "-",      "+",  "e",    " ",        "\t",
            "a", "x", "１", "２", "－", "．", "\u3000", "一", "\xFF", "\xEF\xBC", "\xC0\xB1"};
        std::string text;
        for (int k = Below(6); k > 0; --k) {
            text += pieces[Below(static_cast<int>(pieces.size()))];
        }
        return text;
    }

private:
    std::mt19937 m_rng;
};

struct Tally {
    int completed = 0;
    int failed = 0;
    int unfinished = 0;
};

TEST(RandomGames, InvariantsHoldThroughThousandsOfGames) {
    constexpr int Games = 3000;
    Player player(20240611);
    check::Session session;
    Tally tally;
    std::string broken;
    long long moves = 0;

    const auto play = [&](const Action& e) {
        if (broken.empty()) {
            ++moves;
            broken = session.Play(e);
        }
    };

    for (int game = 0; game < Games && broken.empty(); ++game) {
        // The problem number, typed in one of the ways a Japanese keyboard allows, or stepped.
        const int n = 1 + player.Below(2);
        static const char* const typed[2][3] = {{"1", "１", " 1.0 "}, {"2", "２", "2e0"}};
        if (player.Chance(0.2)) {
            play({Kind::Type, 1, "junk"});
            play({Kind::Down}); // not a number: steps to 1
            if (n == 2) {
                play({Kind::Up});
            }
        } else {
            play({Kind::Type, 1, typed[n - 1][player.Below(3)]});
        }
        play({Kind::SetUp});
        if (session.Problem() != n) {
            broken =
                "game " + std::to_string(game) + " did not lay out problem " + std::to_string(n);
            break;
        }

        // Skill: how often the player picks the right kanji.
        const double skill = 0.6 + 0.4 * player.Below(101) / 100.0;
        for (int step = 0; step < 600 && broken.empty(); ++step) {
            const FormState& s = session.State();
            const std::vector<int> empty = EmptyCells(s);
            if (s.MistakeCount == MaxMistakes || empty.empty()) {
                break;
            }
            const int r = player.Below(100);
            if (r < 70) {
                const int cell = empty[player.Below(static_cast<int>(empty.size()))];
                const int right = check::AnswerTileAt(s, cell);
                const int tile = player.Chance(skill) ? right : (right + 1 + player.Below(8)) % 9;
                if (player.Chance(0.05)) {
                    // Pressed another tile but let go elsewhere: the display still shows `tile`.
                    play({Kind::Tile, tile});
                    play({Kind::TileAway, player.Below(10)});
                } else {
                    play({Kind::Tile, tile});
                }
                play({Kind::Cell, cell});
            } else if (r < 80) {
                play({Kind::Ticks, 1 + player.Below(8)});
            } else if (r < 84) {
                play({Kind::Answer}); // shown: the next board clicks land on the overlays
            } else if (r < 87) {
                play({Kind::TileAway, player.Below(10)});
            } else if (r < 91) {
                play({Kind::Type, 2 + player.Below(2), player.Junk()});
            } else if (r < 94) {
                play({player.Chance(0.5) ? Kind::Up : Kind::Down});
            } else if (r < 95) {
                // Set-up with whatever the box holds: mostly no problem number, so the attempt
                // restarts on the same board.
                play({Kind::Type, 1, player.Chance(0.5) ? "3" : player.Junk()});
                play({Kind::SetUp});
            } else {
                play({Kind::Cell, player.Below(CellCount)}); // anywhere, often a filled cell
            }
        }

        const FormState& s = session.State();
        if (EmptyCells(s).empty()) {
            ++tally.completed;
        } else if (s.MistakeCount == MaxMistakes) {
            ++tally.failed;
        } else {
            ++tally.unfinished;
        }
        // Now and then clicks after the end: mistakes on a full board, nothing after the tenth.
        if (player.Chance(0.2)) {
            if (s.Picture3[0].visible) {
                play({Kind::Answer});
            }
            for (int k = player.Below(12); k > 0; --k) {
                play({Kind::Cell, player.Below(CellCount)});
            }
        }
    }

    ASSERT_EQ(broken, "") << "after " << moves << " events";
    // The mix must really reach both ends of a game, many times.
    EXPECT_GT(tally.completed, Games / 10) << tally.failed << " failed";
    EXPECT_GT(tally.failed, Games / 10) << tally.completed << " completed";
    EXPECT_LT(tally.unfinished, Games / 10);
    EXPECT_GT(session.OperationCount(), 100'000);
}

} // namespace
} // namespace norvane
