/*
 * Checks a game form's state after each operation against the game's rules and returns one line
 * per broken rule, or an empty string when all held. The first call to Invariants::After must be
 * for Op::OpenWindow, which resets the object and records a baseline; without it every call
 * returns a single failure. Each later call compares the new FormState with the board, mistake
 * count, clock and problem number stored by the previous call, then stores the new values. BoardOf
 * packs every box into a 64-bit word so whole boards compare with ==.
 */
#include "invariants.h"

#include "norvane/problems.h"
#include "solutions.h"

#include <algorithm>
#include <string_view>

namespace norvane::check {

namespace {

constexpr std::string_view StartMessage = "お手つきは１０回までです。";
constexpr std::string_view FailureMessage = "お手つきを１０回したのでやり直しです。";
// Elapsed seconds stop growing at this value; the tick check expects them to hold there.
constexpr std::int16_t ClockLimit = INT16_MAX;
constexpr std::uint64_t Visible = 1; // the visible bit of a packed box

// The label must be exactly head, then the given time text, then tail; the length check rules out
// extra characters around the time.
bool IsCompletionMessage(std::string_view label, std::string_view timeText) {
    constexpr std::string_view head = "正解です。時間は";
    constexpr std::string_view tail = "でした。";
    return label.size() == head.size() + timeText.size() + tail.size() && label.starts_with(head) &&
           label.ends_with(tail) && label.substr(head.size(), timeText.size()) == timeText;
}

// Problem 1 uses the first bank; any other number uses the second.
Picture BankPicture(int problem, int tile) {
    return problem == 1 ? Bank1Picture(tile) : Bank2Picture(tile);
}

// The tile that belongs in cell i of problem p: what its answer overlay shows and what a right
// placement puts there.
bool HoldsSolution(const BoxState& box, int p, int i) {
    // Only colour and picture are compared, so a hidden overlay can still hold its solution.
    const int t = SolutionTile(i, p);
    return box.colour == PaletteColors[t] && box.picture == BankPicture(p, t);
}

// A blank cell has the empty colour and the same picture as the form's blank picture, Picture9.
bool IsBlankCell(const FormState& s, int i) {
    return s.Picture1[i].colour == EmptyCellColor && s.Picture1[i].picture == s.Picture9;
}

int CountEmpty(const FormState& s) {
    int n = 0;
    for (int i = 0; i < CellCount; ++i) {
        n += IsEmptyCell(s, i) ? 1 : 0;
    }
    return n;
}

// The board exactly as a set-up of problem p leaves it.
bool IsFreshLayout(const FormState& s, int p) {
    // p must be 1 or 2, because Problems is indexed from 0.
    const Problem& problem = Problems[p - 1];
    for (int k = 0; k < 4; ++k) {
        if (s.Picture5[k] != BarColor || s.Picture6[k] != BarColor) {
            return false;
        }
    }
    for (int t = 0; t < TileCount; ++t) {
        if (s.Picture2[t].picture != BankPicture(p, t)) {
            return false;
        }
    }
    for (int i = 0; i < CellCount; ++i) {
        // On a fresh layout the overlays are hidden but already carry the solution.
        if (s.Picture3[i].visible || !HoldsSolution(s.Picture3[i], p, i)) {
            return false;
        }
        // Given cells show their solution tile; every other cell must be blank.
        if (problem.givens[i] != 0 ? !HoldsSolution(s.Picture1[i], p, i) : !IsBlankCell(s, i)) {
            return false;
        }
    }
    return true;
}

class Failures {
public:
    explicit Failures(Op op) : m_op(op) {}
    // Adds a line "<op name>: what" only when ok is false, so passing checks leave the text
    // untouched.
    void operator()(bool ok, std::string_view what) {
        if (!ok) {
            m_text += Name(m_op);
            m_text += ": ";
            m_text += what;
            m_text += '\n';
        }
    }
    // Moves the collected text out; an empty result means every check passed.
    std::string Take() { return std::move(m_text); }

private:
    Op m_op;
    std::string m_text;
};

} // namespace

Invariants::Board Invariants::BoardOf(const FormState& s) {
    const auto pack = [](const BoxState& box) {
        // Colour sits from bit 16 up, the picture in bits 8–15 and visibility in bit 0, which the
        // Visible mask and the later >> 16 rely on; colour 5, picture 3, shown packs to 0x50301.
        return std::uint64_t{box.colour} << 16 |
               std::uint64_t{static_cast<std::uint8_t>(box.picture)} << 8 |
               std::uint64_t{box.visible};
    };
    Board b;
    for (int i = 0; i < CellCount; ++i) {
        b.cells[i] = pack(s.Picture1[i]);
        b.overlays[i] = pack(s.Picture3[i]);
    }
    for (int t = 0; t < TileCount; ++t) {
        b.palette[t] = s.Picture2[t].picture;
    }
    b.vbars = s.Picture5;
    b.hbars = s.Picture6;
    return b;
}

std::string Invariants::After(const FormState& s, Op op, int arg, const Beeps& beeps) {
    Failures check(op);
    const Board now = BoardOf(s);

    if (op == Op::OpenWindow) {
        *this = Invariants();
        // The opening board, counters, clock and number become the baseline the next call compares
        // against.
        m_opened = true;
        m_opening = m_board = now;
        m_counted = s.EmptyCount;
        m_mistakes = s.MistakeCount;
        m_elapsed = s.ElapsedSeconds;
        m_interval = s.Interval;
        m_number = ReadNumber(s.Text1);
        check(s.Interval == 0, "the clock runs before any set-up");
        check(s.ElapsedSeconds == -1 && s.Text3 == "-1:-1:-1", "the time does not read -1:-1:-1");
        check(s.Picture3[0].visible, "the answer does not cover the board");
    } else if (!m_opened) {
        return "checked before the window opened\n";
    }

    // --- What always holds ----------------------------------------------------------------
    check(s.MistakeCount >= 0 && s.MistakeCount <= MaxMistakes, "MistakeCount outside 0..10");
    check(s.SelectedIndex >= 0 && s.SelectedIndex <= SelectionTile, "SelectedIndex outside 0..9");
    for (int t = 0; t < TileCount; ++t) {
        check(s.Picture2[t].colour == PaletteColors[t], "a palette colour changed");
        check(s.Picture7[t] == Bank1Picture(t) && s.Picture8[t] == Bank2Picture(t),
              "an image bank changed");
    }
    check(s.Picture9 == Picture::Empty, "the blank picture changed");
    const Colour display = s.Picture2[SelectionTile].colour;
    check(display == SelectionDisplayColor ||
              std::find(PaletteColors.begin(), PaletteColors.end(), display) != PaletteColors.end(),
          "the selection display shows no tile");
    const bool shown = s.Picture3[0].visible;
    check(std::all_of(s.Picture3.begin(), s.Picture3.end(),
                      [&](const BoxState& o) { return o.visible == shown; }),
          "the answer overlays are neither all shown nor all hidden");
    check(s.Interval == 0 || s.Interval == 1000, "the clock interval is neither 0 nor 1000");
    // The elapsed time is reformatted only when the seconds change; otherwise the cached text is
    // reused.
    if (s.ElapsedSeconds != m_formattedSeconds) {
        m_formattedSeconds = s.ElapsedSeconds;
        m_formatted = FormatElapsed(s.ElapsedSeconds);
    }
    check(s.TimeText == m_formatted, "TimeText is not the elapsed time");
    check(s.Label3.empty() || s.Label3 == StartMessage || s.Label3 == FailureMessage ||
              IsCompletionMessage(s.Label3, s.TimeText),
          "Label3 holds no message of the game");
    if (op != Op::ClickCell) {
        check(beeps.empty(), "only a board click beeps");
    }

    // --- The board: who may change it, and how --------------------------------------------
    const bool cellArg = op == Op::ClickCell && arg >= 0 && arg < CellCount;
    // tileArg covers the palette tiles and the selection slot, 0..SelectionTile.
    const bool tileArg = arg >= 0 && arg <= SelectionTile;
    if (op == Op::SetUpProblem) {
        // Only the numbers 1 and 2 lay out a problem; anything else leaves the board alone.
        const std::optional<double> n = ReadNumber(s.Text1);
        if (n && (*n == 1.0 || *n == 2.0)) {
            m_problem = static_cast<int>(*n);
            check(IsFreshLayout(s, m_problem), "set-up did not lay out the problem");
        } else {
            check(now == m_board, "set-up without a problem number changed the board");
        }
    } else if (op == Op::ToggleAnswer) {
        Board expected = m_board;
        // All overlays must end with the flipped visibility of overlay 1: if it was shown, shown
        // becomes 0 and every overlay is expected hidden.
        const std::uint64_t shown = (m_board.overlays[1] & Visible) ^ Visible;
        for (std::uint64_t& o : expected.overlays) {
            o = (o & ~Visible) | shown;
        }
        check(now == expected, "the answer toggle changed more than the overlays' visibility");
    } else if (cellArg) {
        Board expected = m_board;
        // Copying the clicked cell from the new board means any other difference fails the
        // comparison.
        expected.cells[arg] = now.cells[arg];
        check(now == expected, "a board click changed something besides its cell");
        const bool placed = now.cells[arg] != m_board.cells[arg];
        if (placed) {
            // The old word shifted by 16 leaves only the cell's previous colour, which must have
            // been the empty colour.
            check(m_board.cells[arg] >> 16 == EmptyCellColor, "a tile went onto a filled cell");
            check(!(m_board.overlays[arg] & Visible), "a tile went onto a cell under the answer");
        }
        // Below the limit, a click must do exactly one thing: place a tile or beep a mistake,
        // never both or neither.
        if (m_mistakes < MaxMistakes) {
            const bool mistake = std::count(beeps.begin(), beeps.end(), Beep::Mistake) > 0;
            check(placed != mistake, "a click neither placed a tile nor counted a mistake");
        } else {
            check(!placed, "a tile was placed after the tenth mistake");
        }
    } else {
        check(now == m_board, "the board changed");
    }
    // Until a problem is laid out, the board must equal the opening board, apart from the
    // overlays' visibility, which the answer toggle may flip.
    if (m_problem == 0) {
        Board unshown = now;
        for (int i = 0; i < CellCount; ++i) {
            unshown.overlays[i] =
                (unshown.overlays[i] & ~Visible) | (m_opening.overlays[i] & Visible);
        }
        check(unshown == m_opening, "the board changed before any problem was laid out");
    } else if (!(now == m_board)) {
        // Givens in place, every other cell empty or holding its solution tile in colour and
        // picture, the answer holding the solution. Checked when the board changes; an unchanged
        // board passed it when it last changed.
        const norvane::Problem& problem = Problems[m_problem - 1];
        // Each cell may hold its solution tile; a cell that is not a given may also be blank.
        for (int i = 0; i < CellCount; ++i) {
            check(HoldsSolution(s.Picture3[i], m_problem, i),
                  "an answer overlay is not the solution");
            check(HoldsSolution(s.Picture1[i], m_problem, i) ||
                      (problem.givens[i] == 0 && IsBlankCell(s, i)),
                  "a filled cell does not hold its solution tile");
        }
    }

    // --- Counters, texts and the clock -----------------------------------------------------
    if (op == Op::SetUpProblem) {
        m_setUp = true;
        check(s.MistakeCount == 0 && s.Text2 == "0", "set-up did not reset the mistakes");
        check(s.Label3 == StartMessage, "set-up did not show the rule");
        check(s.ElapsedSeconds == 0 && s.Interval == 1000 && s.Text3 == " 0: 0: 0",
              "set-up did not start the clock from 0");
    } else if (cellArg) {
        const int mistakesAdded =
            static_cast<int>(std::count(beeps.begin(), beeps.end(), Beep::Mistake));
        const bool completed = std::count(beeps.begin(), beeps.end(), Beep::Completion) > 0;
        // At most two beeps; when there are two, the first must be a mistake, as when the final
        // click both beeps and completes.
        check(beeps.count <= 2 && (beeps.count < 2 || beeps.items[0] == Beep::Mistake),
              "the beeps are not a mistake then a completion");
        check(mistakesAdded <= 1 && s.MistakeCount == m_mistakes + mistakesAdded,
              "MistakeCount did not follow the mistake beeps");
        check(s.Text2 == std::to_string(s.MistakeCount), "Text2 does not show MistakeCount");
        // Only a board click recounts empty cells; other ops must leave EmptyCount at the last
        // count.
        m_counted = static_cast<std::int16_t>(CountEmpty(s));
        // Completion beeps exactly when no cell is left empty.
        check(completed == (m_counted == 0),
              "completion beep without a full board, or the reverse");
        // The attempt fails on the click that adds the tenth mistake, not on later clicks.
        const bool failedNow = mistakesAdded > 0 && s.MistakeCount == MaxMistakes;
        if (completed) {
            check(IsCompletionMessage(s.Label3, s.TimeText), "no completion message");
        } else if (failedNow) {
            check(s.Label3 == FailureMessage, "no failure message at the tenth mistake");
        }
        // The clock stops on completion or the tenth mistake and otherwise keeps its previous
        // interval.
        check(s.Interval == (completed || failedNow ? 0 : m_interval),
              "the clock did not stop exactly at the end of the attempt");
        check(s.Text3 == (completed || failedNow ? std::string() : s.TimeText),
              "Text3 is not the time (or empty at the end of the attempt)");
        check(s.ElapsedSeconds == m_elapsed, "a board click changed the clock");
    } else {
        check(s.MistakeCount == m_mistakes, "MistakeCount changed");
        check(s.Interval == m_interval, "the clock was started or stopped");
        if (op == Op::Tick) {
            // A negative arg stands for a single tick; from 32766, five ticks give min(32771,
            // 32767) = 32767.
            const int ticks = arg < 0 ? 1 : arg;
            check(m_interval == 1000, "a tick arrived while the clock was stopped");
            check(s.ElapsedSeconds == std::min<int>(m_elapsed + ticks, ClockLimit),
                  "the clock did not advance by one second a tick or hold at its limit");
            check(s.Text3 == s.TimeText, "Text3 does not show the time");
        } else if (op != Op::OpenWindow) {
            check(s.ElapsedSeconds == m_elapsed, "the clock changed");
        }
    }
    // The opening time of -1 is allowed only until the first set-up.
    check(!m_setUp || s.ElapsedSeconds >= 0, "negative time after a set-up");
    // m_counted comes from the opening state or from the last board click.
    check(s.EmptyCount == m_counted, "EmptyCount is not what the last board click counted");

    // --- The selection and the problem number ----------------------------------------------
    if (op == Op::PressTile && tileArg) {
        check(s.SelectedIndex == arg, "the pressed tile was not recorded");
    }
    if (op == Op::ClickTile && tileArg) {
        // After a tile click, the selection slot must match the selected tile's box in colour,
        // picture and visibility.
        check(s.Picture2[SelectionTile] == s.Picture2[s.SelectedIndex],
              "the selection display does not show the pressed tile");
    }
    if (op == Op::StepUp || op == Op::StepDown) {
        // A step always leaves a number that reads back exactly; text that was no number steps
        // to the first problem.
        const std::optional<double> after = ReadNumber(s.Text1);
        double expected = 1;
        if (m_number) {
            // Steps are clamped to 1..100: 100 up stays 100, 1 down stays 1, 5 up gives 6, 0.5
            // down gives 1.
            expected = op == Op::StepUp ? (*m_number >= 100 ? 100 : *m_number + 1)
                                        : (*m_number <= 1 ? 1 : *m_number - 1);
        }
        check(after && *after == expected, "the step did not write the next number");
        m_number = after;
    } else if (op == Op::Typing && arg == 1) {
        // Only typing with arg 1 refreshes the remembered number; other typing leaves it for the
        // next step check.
        m_number = ReadNumber(s.Text1);
    }

    // The new state becomes the baseline, so After must see every op in the order it happened.
    m_board = now;
    m_mistakes = s.MistakeCount;
    m_elapsed = s.ElapsedSeconds;
    m_interval = s.Interval;
    return check.Take();
}

} // namespace norvane::check
