#include "norvane/rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace norvane {

namespace {

// Maps one character at text[i] to its ASCII reading and says how many bytes it took. Japanese
// input methods type digits, sign and point full width; they read as their ASCII twins. U+3000,
// the ideographic space, reads as a blank. Anything else keeps its first byte, which the grammar
// below then rejects unless it is ASCII.
char Fold(std::string_view text, std::size_t i, std::size_t& width) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    width = 1;
    if (byte(i) == 0xE3 && i + 2 < text.size() && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {
        width = 3;
        return ' ';
    }
    if (byte(i) == 0xEF && i + 2 < text.size() && byte(i + 1) == 0xBC) {
        const unsigned char c = byte(i + 2);
        width = 3;
        if (c >= 0x90 && c <= 0x99) {
            return static_cast<char>('0' + (c - 0x90));
        }
        switch (c) {
        case 0x8B:
            return '+';
        case 0x8D:
            return '-';
        case 0x8E:
            return '.';
        default:
            break;
        }
        width = 1;
    }
    return text[i];
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSign(char c) {
    return c == '+' || c == '-';
}

// The text one character at a time, each folded to ASCII once as it is reached; '\0' past the
// end. A pasted megabyte costs one pass, and reading stops at its first character that does not
// fit a number.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) { Load(); }

    char Next() const { return m_next; }
    bool AtEnd() const { return m_at == m_text.size(); }
    void Skip() {
        m_at += m_width;
        Load();
    }

private:
    void Load() { m_next = AtEnd() ? '\0' : Fold(m_text, m_at, m_width); }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_width = 0;
    char m_next = '\0';
};

// What one pass over a number's text finds: the characters from_chars reads, and what tells an
// overflow from an underflow when the value lies beyond a double's range.
struct Number {
    std::string chars; // [-] digits [. digits] [e [sign] digits] in ASCII: no blank, no leading '+'
    // The power of ten of the first significant digit, plus one: the count of digits before the
    // point from the first that is not 0; without any, minus the count of 0s after the point that
    // come before the first that is not.
    std::int64_t magnitude = 0;
    std::int64_t exponent = 0; // past a billion either way the value is out of range anyway
};

void SkipBlanks(Reader& in) {
    while (IsBlank(in.Next())) {
        in.Skip();
    }
}

// [sign] digits [. [digits]] | [sign] . digits; false when there is no digit at all.
bool ReadSignificand(Reader& in, Number& n) {
    if (IsSign(in.Next())) {
        if (in.Next() == '-') {
            n.chars += '-'; // from_chars takes no '+'
        }
        in.Skip();
    }
    bool digits = false;
    bool significant = false;
    std::int64_t zerosAfterPoint = 0;
    for (bool afterPoint = false;; in.Skip()) {
        const char c = in.Next();
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (IsDigit(c)) {
            digits = true;
            significant = significant || c != '0';
            if (!afterPoint && significant) {
                ++n.magnitude;
            } else if (afterPoint && !significant) {
                ++zerosAfterPoint;
            }
        } else {
            break;
        }
        n.chars += c;
    }
    if (n.magnitude == 0) {
        n.magnitude = -zerosAfterPoint;
    }
    return digits;
}

// [e|E [sign] digits]; false for an exponent mark without digits.
bool ReadExponent(Reader& in, Number& n) {
    if (in.Next() != 'e' && in.Next() != 'E') {
        return true;
    }
    n.chars += in.Next();
    in.Skip();
    const char sign = in.Next();
    if (IsSign(sign)) {
        n.chars += sign;
        in.Skip();
    }
    bool digits = false;
    for (; IsDigit(in.Next()); in.Skip()) {
        n.exponent = std::min<std::int64_t>(n.exponent * 10 + (in.Next() - '0'), 1'000'000'000);
        n.chars += in.Next();
        digits = true;
    }
    if (sign == '-') {
        n.exponent = -n.exponent;
    }
    return digits;
}

// The number a whole text holds, blanks around it allowed, or nothing.
std::optional<Number> Scan(std::string_view text) {
    Reader in(text);
    Number n;
    n.chars.reserve(text.size());
    SkipBlanks(in);
    if (!ReadSignificand(in, n) || !ReadExponent(in, n)) {
        return std::nullopt;
    }
    SkipBlanks(in);
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return n;
}

// from_chars reads in the C locale, whatever the process's locale says the decimal point is.
std::optional<double> Value(const Number& n) {
    const char* end = n.chars.data() + n.chars.size();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(n.chars.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
        // Too large overflows (not a number); too small is zero.
        if (n.magnitude + n.exponent > 0) {
            return std::nullopt;
        }
        return 0.0;
    }
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value + 0.0; // -0 reads as 0
}

} // namespace

std::optional<double> ReadNumber(std::string_view text) {
    const std::optional<Number> number = Scan(text);
    return number ? Value(*number) : std::nullopt;
}

std::string WriteNumber(double value) {
    if (value == 0 || !std::isfinite(value)) {
        return "0";
    }
    // Fixed notation with the fewest digits that read back as the same value: "3", "3.5",
    // "100000000000000000000"; never an exponent. The longest double needs about 330 characters.
    char buffer[400];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) {
        return "0";
    }
    return std::string(buffer, ptr);
}

} // namespace norvane
