// Turns any byte string into a stream of the window's events and plays it through the rules the
// way the window would, checking the shared invariants after every operation. A broken invariant
// aborts, which libFuzzer records as a crash with the input that caused it.
//
// The input is a sequence of events, each an opcode byte (taken modulo 12) and its argument bytes;
// a missing argument byte reads as 0:
//   0 set-up          1 answer toggle      2 ▲                 3 ▼
//   4 T   press and release on palette element T % 10
//   5 T   press on palette element T % 10, released elsewhere
//   6 C   click on board cell C % 81
//   7 N   timer periods: N + 1 for N < 0xF0, else (N - 0xEF) * 2048 (up to 32,768: past the
//         clock's limit of 32,767 s in one event)
//   8 B L bytes...  text box 1 + B % 3 edited: B / 3 % 3 = 0 replaces its text with the L bytes
//         that follow, 1 appends them, 2 replaces it with them repeated 256 × (next byte + 1)
//         times, up to 64 KiB (pasting a lot)
//   9 C   the right tile pressed and released, then cell C % 81 clicked (a player who knows)
//  10 K   every empty cell but the last K % 8 filled rightly, as by opcode 9
//  11 C T a wrong tile (the right one + 1 + T % 8) pressed and released, then cell C % 81 clicked
// The typed bytes go into the text boxes unchanged: UTF-8 or not, NUL included.
#include "session.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using norvane::check::Action;
using norvane::check::Session;
using Kind = Action::Kind;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Done() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string Bytes(std::size_t n) {
        n = std::min(n, m_size - std::min(m_at, m_size));
        std::string out(reinterpret_cast<const char*>(m_data + m_at), n);
        m_at += n;
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

constexpr std::size_t MaxPaste = 64 << 10;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "invariant broken:\n%s", what.c_str());
    std::abort();
}

void Play(Session& session, const Action& e) {
    const std::string broken = session.Play(e);
    if (!broken.empty()) {
        Broken(broken);
    }
}

// The problem number is the most input-sensitive reading in the game: for plain ASCII decimal
// text, ReadNumber must agree with the C library's correctly rounded strtod.
void CompareWithStrtod(const std::string& text) {
    if (text.size() > 4096 || text.find_first_not_of("0123456789+-.eE \t") != std::string::npos) {
        return;
    }
    const std::size_t begin = text.find_first_not_of(" \t");
    const std::size_t end = text.find_last_not_of(" \t");
    std::optional<double> expected;
    bool underflow = false;
    if (begin != std::string::npos) {
        const std::string trimmed = text.substr(begin, end - begin + 1);
        char* stop = nullptr;
        errno = 0;
        const double v = std::strtod(trimmed.c_str(), &stop);
        if (stop == trimmed.c_str() + trimmed.size() && std::isfinite(v) &&
            !(errno == ERANGE && std::fabs(v) == HUGE_VAL)) {
            expected = v;
            underflow = errno == ERANGE;
        }
    }
    const std::optional<double> got = norvane::ReadNumber(text);
    const bool agree = got.has_value() == expected.has_value() &&
                       (!got || *got == *expected || (underflow && *got == 0));
    if (!agree) {
        Broken("ReadNumber(\"" + text + "\") disagrees with strtod\n");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session session;
    Input in(data, size);
    const auto cell = [&] { return in.Byte() % norvane::CellCount; };
    const auto placeRight = [&](int c) {
        const int tile = norvane::check::AnswerTileAt(session.State(), c);
        Play(session, {Kind::Tile, tile < 0 ? 0 : tile});
        Play(session, {Kind::Cell, c});
    };

    while (!in.Done()) {
        switch (in.Byte() % 12) {
        case 0:
            Play(session, {Kind::SetUp});
            break;
        case 1:
            Play(session, {Kind::Answer});
            break;
        case 2:
            Play(session, {Kind::Up});
            break;
        case 3:
            Play(session, {Kind::Down});
            break;
        case 4:
            Play(session, {Kind::Tile, in.Byte() % 10});
            break;
        case 5:
            Play(session, {Kind::TileAway, in.Byte() % 10});
            break;
        case 6:
            Play(session, {Kind::Cell, cell()});
            break;
        case 7: {
            const int n = in.Byte();
            Play(session, {Kind::Ticks, n < 0xF0 ? n + 1 : (n - 0xEF) * 2048});
            break;
        }
        case 8: {
            const int b = in.Byte();
            const int box = 1 + b % 3;
            const std::string typed = in.Bytes(in.Byte());
            const norvane::FormState& s = session.State();
            std::string text;
            switch (b / 3 % 3) {
            case 0:
                text = typed;
                break;
            case 1:
                text = (box == 1 ? s.Text1 : box == 2 ? s.Text2 : s.Text3) + typed;
                break;
            default:
                // Up to 64 KiB: beyond that a run only gets slower, not more telling (the rule
                // tests paste a megabyte).
                for (int k = 256 * (in.Byte() + 1); k > 0 && text.size() < MaxPaste; --k) {
                    text += typed;
                }
                break;
            }
            if (box == 1) {
                CompareWithStrtod(text);
            }
            Play(session, {Kind::Type, box, std::move(text)});
            break;
        }
        case 9:
            placeRight(cell());
            break;
        case 10: {
            const std::size_t leave = in.Byte() % 8;
            std::vector<int> empty;
            for (int i = 0; i < norvane::CellCount; ++i) {
                if (norvane::IsEmptyCell(session.State(), i)) {
                    empty.push_back(i);
                }
            }
            for (std::size_t k = 0; k + leave < empty.size(); ++k) {
                placeRight(empty[k]);
            }
            break;
        }
        default: {
            const int c = cell();
            const int right = norvane::check::AnswerTileAt(session.State(), c);
            Play(session, {Kind::Tile, ((right < 0 ? 0 : right) + 1 + in.Byte() % 8) % 9});
            Play(session, {Kind::Cell, c});
            break;
        }
        }
    }
    return 0;
}
