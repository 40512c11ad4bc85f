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
// Whether a folded character can stand anywhere in a number's text.
bool CanBeInNumber(char c) {
    return IsDigit(c) || IsBlank(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

} // namespace

std::optional<double> ReadNumber(std::string_view text) {
    // Fold to ASCII first; every character is looked at once, so a pasted megabyte costs one pass,
    // and pasted text stops at its first character that no number can hold.
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t width = 1;
        const char c = Fold(text, i, width);
        if (!CanBeInNumber(c)) {
            return std::nullopt;
        }
        ascii += c;
        i += width;
    }

    std::size_t begin = 0;
    std::size_t end = ascii.size();
    while (begin < end && IsBlank(ascii[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(ascii[end - 1])) {
        --end;
    }

    // [sign] digits [. [digits]] | [sign] . digits, then [e|E [sign] digits]
    std::size_t p = begin;
    bool negative = false;
    if (p < end && (ascii[p] == '+' || ascii[p] == '-')) {
        negative = ascii[p] == '-';
        ++p;
    }
    const std::size_t intBegin = p;
    while (p < end && IsDigit(ascii[p])) {
        ++p;
    }
    const std::size_t intEnd = p;
    std::size_t fracBegin = p;
    std::size_t fracEnd = p;
    if (p < end && ascii[p] == '.') {
        fracBegin = ++p;
        while (p < end && IsDigit(ascii[p])) {
            ++p;
        }
        fracEnd = p;
    }
    if (intBegin == intEnd && fracBegin == fracEnd) {
        return std::nullopt; // no digit at all
    }
    std::int64_t exponent = 0;
    if (p < end && (ascii[p] == 'e' || ascii[p] == 'E')) {
        ++p;
        bool expNegative = false;
        if (p < end && (ascii[p] == '+' || ascii[p] == '-')) {
            expNegative = ascii[p] == '-';
            ++p;
        }
        const std::size_t digitsBegin = p;
        while (p < end && IsDigit(ascii[p])) {
            // Past a billion the value is out of range either way; stop growing.
            exponent = std::min<std::int64_t>(exponent * 10 + (ascii[p] - '0'), 1'000'000'000);
            ++p;
        }
        if (p == digitsBegin) {
            return std::nullopt;
        }
        if (expNegative) {
            exponent = -exponent;
        }
    }
    if (p != end) {
        return std::nullopt;
    }

    // from_chars takes no leading '+' and reads the rest in the C locale, whatever the process's
    // locale says the decimal point is.
    const char* first = ascii.data() + (negative ? intBegin - 1 : intBegin);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, ascii.data() + end, value);
    if (ec == std::errc::result_out_of_range) {
        // Too large overflows (not a number); too small is zero.
        std::size_t lead = intBegin;
        while (lead < intEnd && ascii[lead] == '0') {
            ++lead;
        }
        std::int64_t magnitude = static_cast<std::int64_t>(intEnd - lead);
        if (magnitude == 0) {
            std::size_t f = fracBegin;
            while (f < fracEnd && ascii[f] == '0') {
                ++f;
            }
            magnitude = -static_cast<std::int64_t>(f - fracBegin);
        }
        if (magnitude + exponent > 0) {
            return std::nullopt;
        }
        return 0.0;
    }
    if (ec != std::errc() || ptr != ascii.data() + end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value + 0.0; // -0 reads as 0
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
