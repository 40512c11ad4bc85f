/*
 * Reads a script of window events line by line and applies each to one FormState opened at start.
 * Each beep prints a line "beep", and "dump" prints a full text snapshot of the state. Dump writes
 * each field as name=value: text as a JSON string, colours as eight hex digits, pictures as a bank
 * letter and index, with a final "end" line. Blank lines and lines starting with # are skipped.
 * The first malformed line stops the run with exit code 2 and a message naming that line.
 */
#include "replay.h"

#include "norvane/events.h"

#include <charconv>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

namespace norvane::replay {

namespace {

void AppendJson(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                // Eight bytes hold the six characters of the escape plus the terminator.
                std::snprintf(buf, sizeof buf, "\\u%04X", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void AppendColour(std::string& out, Colour c) {
    // Room for eight zero-padded hex digits and the terminator.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(c));
    out += buf;
}

// Bank 0 is written as '-' with no index. Bank 1 is written as 'A' and any other bank as 'B', each
// followed by its index counted from '0', so bank 2, index 3 gives "B3".
void AppendPicture(std::string& out, Picture p) {
    switch (PictureBank(p)) {
    case 0:
        out += '-';
        return;
    case 1:
        out += 'A';
        break;
    default:
        out += 'B';
        break;
    }
    out += static_cast<char>('0' + PictureIndex(p));
}

template <std::size_t N>
void AppendBoxes(std::string& out, const char* name, const std::array<BoxState, N>& boxes) {
    out += name;
    out += '=';
    for (std::size_t i = 0; i < N; ++i) {
        if (i) {
            out += ' ';
        }
        AppendColour(out, boxes[i].colour);
        out += ':';
        AppendPicture(out, boxes[i].picture);
    }
    out += '\n';
}

void AppendColours(std::string& out, const char* name, const std::array<Colour, 4>& colours) {
    out += name;
    out += '=';
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (i) {
            out += ' ';
        }
        AppendColour(out, colours[i]);
    }
    out += '\n';
}

void AppendField(std::string& out, const char* name, std::string_view text) {
    out += name;
    out += '=';
    AppendJson(out, text);
    out += '\n';
}

void AppendField(std::string& out, const char* name, long long value) {
    out += name;
    out += '=';
    out += std::to_string(value);
    out += '\n';
}

// from_chars accepts a numeric prefix, so the end-pointer check rejects trailing text such as "3x"
// and the range check rejects values outside lo..hi. It also takes no '+' sign and no blanks.
std::optional<long long> ParseInt(std::string_view text, long long lo, long long hi) {
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || v < lo || v > hi) {
        return std::nullopt;
    }
    return v;
}

// The largest tick count one command takes: far beyond the clock's limit of 32767 seconds.
constexpr long long MaxTicks = 100'000'000;

} // namespace

// Fields come in a fixed order ending with "end", so equal states dump as equal text; overlay
// visibility is written after Picture3 as one '0' or '1' per box.
std::string Dump(const FormState& s) {
    std::string out;
    out.reserve(4096);
    AppendField(out, "Text1", s.Text1);
    AppendField(out, "Text2", s.Text2);
    AppendField(out, "Text3", s.Text3);
    AppendField(out, "Label3", s.Label3);
    AppendField(out, "Interval", s.Interval);
    AppendField(out, "SelectedIndex", s.SelectedIndex);
    AppendField(out, "MistakeCount", s.MistakeCount);
    AppendField(out, "EmptyCount", s.EmptyCount);
    AppendField(out, "ElapsedSeconds", s.ElapsedSeconds);
    AppendField(out, "TimeText", s.TimeText);
    AppendBoxes(out, "Picture1", s.Picture1);
    AppendBoxes(out, "Picture3", s.Picture3);
    out += "Picture3Visible=";
    for (const BoxState& overlay : s.Picture3) {
        out += overlay.visible ? '1' : '0';
    }
    out += '\n';
    AppendBoxes(out, "Picture2", s.Picture2);
    AppendColours(out, "Picture5", s.Picture5);
    AppendColours(out, "Picture6", s.Picture6);
    out += "end\n";
    return out;
}

// Returns 0 when the input runs out and 2 at the first bad line; changes made by earlier lines
// stay in place, but nothing more is read.
int Run(std::istream& in, std::ostream& out, std::ostream& err) {
    FormState s = MakeFormState();
    OpenWindow(s);

    const auto play = [&](const Event& e) {
        // Only the number of beeps is printed, not their kind.
        for ([[maybe_unused]] Beep b : Apply(s, e).beeps) {
            out << "beep\n";
        }
    };

    std::string line;
    long long lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Reports the current line number and yields 2, which Run returns at once.
        const auto fail = [&](std::string_view why) {
            err << "error: line " << lineNo << ": " << why << '\n';
            return 2;
        };
        const std::string_view text(line);
        // The command runs up to the first space. With no space rest is empty, and the
        // argument-free commands use this to refuse "setup " or "setup x".
        const std::size_t space = text.find(' ');
        const std::string_view command = text.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : text.substr(space + 1);

        if (command == "type") {
            // After the box name, everything past the next single space is typed as is, spaces
            // included; "type Text1" alone types an empty string.
            const std::size_t gap = rest.find(' ');
            const std::string_view name = rest.substr(0, gap);
            const std::string_view typed =
                gap == std::string_view::npos ? std::string_view() : rest.substr(gap + 1);
            const TextBox box = name == "Text1"   ? TextBox::ProblemNumber
                                : name == "Text2" ? TextBox::Mistakes
                                : name == "Text3" ? TextBox::Time
                                                  : TextBox{};
            if (box == TextBox{}) {
                return fail("type takes Text1, Text2 or Text3");
            }
            play(Event::Type(box, std::string(typed)));
            continue;
        }

        if (command == "setup" || command == "answer" || command == "up" || command == "down" ||
            command == "dump") {
            if (space != std::string_view::npos) {
                return fail("this command takes no argument");
            }
            if (command == "setup") {
                play(Event::SetUp());
            } else if (command == "answer") {
                play(Event::Answer());
            } else if (command == "up") {
                play(Event::StepUp());
            } else if (command == "down") {
                play(Event::StepDown());
            } else {
                out << Dump(s);
            }
        } else if (command == "press" || command == "release" || command == "tile") {
            // press sends only PressTile, release only ClickTile, and tile sends both in that
            // order, a full selection; the index may be SelectionTile itself.
            const auto t = ParseInt(rest, 0, SelectionTile);
            if (!t) {
                return fail("expected a tile index 0..9");
            }
            const int tile = static_cast<int>(*t);
            if (command != "release") {
                play(Event::PressTile(tile));
            }
            if (command != "press") {
                play(Event::ClickTile(tile));
            }
        } else if (command == "cell") {
            const auto i = ParseInt(rest, 0, CellCount - 1);
            if (!i) {
                return fail("expected a cell index 0..80");
            }
            play(Event::ClickCell(static_cast<int>(*i)));
        } else if (command == "tick") {
            // tick with no argument advances one second, and tick 0 does nothing.
            const auto n = space == std::string_view::npos ? std::optional<long long>(1)
                                                           : ParseInt(rest, 0, MaxTicks);
            if (!n) {
                return fail("expected a number of seconds 0..100000000");
            }
            // A stopped clock raises no more periods, and no tick starts it again.
            for (long long k = 0; k < *n; ++k) {
                // Apply reports Operation::None once the clock has stopped, so the loop ends early
                // instead of spinning through a large count.
                if (Apply(s, Event::TimerPeriod()).ran == Operation::None) {
                    break;
                }
            }
        } else {
            return fail("unknown command");
        }
    }
    // Flushes the beep and dump lines before reporting success.
    out.flush();
    return 0;
}

} // namespace norvane::replay
