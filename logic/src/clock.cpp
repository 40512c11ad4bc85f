#include "norvane/rules.h"

#include <cstdint>
#include <string>

namespace norvane {

namespace {

// Division rounded towards minus infinity, as the real quotient floored.
int FloorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A number with its sign position: a blank for zero and above, "-" below. Written digit by digit:
// the clock formats once a second, but a test or the fuzzer runs it hundreds of thousands of times.
char* PutSigned(char* out, int v) {
    *out++ = v < 0 ? '-' : ' ';
    unsigned magnitude = static_cast<unsigned>(v < 0 ? -v : v);
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0) {
        *out++ = digits[--n];
    }
    return out;
}

constexpr std::int16_t ClockLimit = INT16_MAX;

} // namespace

std::string FormatElapsed(std::int16_t s) {
    // The remainders keep the sign of the dividend (-1 mod 60 = -1), which is what makes the
    // start-up value -1 read "-1:-1:-1".
    const int hours = FloorDiv(s, 3600);
    const int minutes = FloorDiv(s, 60) % 60;
    const int seconds = s % 60;
    char text[32];
    char* end = PutSigned(text, hours);
    *end++ = ':';
    end = PutSigned(end, minutes);
    *end++ = ':';
    end = PutSigned(end, seconds);
    return std::string(text, end);
}

Beeps OpenWindow(FormState& s) {
    s.Interval = 0;
    s.ElapsedSeconds = -1;
    s.TimeText = FormatElapsed(s.ElapsedSeconds);
    s.Text3 = s.TimeText;
    return {};
}

Beeps Tick(FormState& s) {
    // A 16-bit counter would wrap to -32768 after about nine hours; the clock holds at its last
    // value instead, so the time shown never runs backwards.
    if (s.ElapsedSeconds < ClockLimit) {
        ++s.ElapsedSeconds;
    }
    s.TimeText = FormatElapsed(s.ElapsedSeconds);
    s.Text3 = s.TimeText;
    return {};
}

} // namespace norvane
