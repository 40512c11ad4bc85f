/*
 * Checks the two conversions between text and double: ReadNumber, which turns a decimal string
 * (ASCII or full-width digits, signs and point, with blanks around it) into a value or refuses it,
 * and WriteNumber, which formats a double as a plain decimal with no exponent. Table-driven cases
 * fix which texts read as which values. Other cases feed inputs of a megabyte or more. Each write
 * case is read back, so the two functions must round-trip.
 */
#include "norvane/rules.h"
#include "test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace norvane {
namespace {

// One row of the read table: the text given to ReadNumber and the value expected, or nullopt when
// the text must be refused.
struct ReadCase {
    std::string text;
    std::optional<double> value;
};

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsDecimalTextOrRefusesIt) {
    const std::optional<double> got = ReadNumber(GetParam().text);
    // Presence is asserted first, so a refused read never dereferences an empty optional below.
    ASSERT_EQ(got.has_value(), GetParam().value.has_value());
    if (got) {
        EXPECT_EQ(*got, *GetParam().value);
        // Exact equality cannot tell -0 from 0, so the sign bit is checked on its own: "-0" must
        // come back as positive zero.
        EXPECT_FALSE(std::signbit(*got) && *got == 0) << "negative zero";
    }
}

// Underflow such as 1e-400 reads as 0, while overflow such as 1e400 is refused. Ideographic spaces
// count as blanks, and full-width digits, sign and point read like their ASCII forms. A kanji
// numeral does not read as a number.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadNumberTest,
    ::testing::Values(ReadCase{"1", 1}, ReadCase{"2.0", 2}, ReadCase{"1.5", 1.5},
                      ReadCase{".5", 0.5}, ReadCase{"5.", 5}, ReadCase{"+3", 3}, ReadCase{"-4", -4},
                      ReadCase{"-0", 0}, ReadCase{"007", 7}, ReadCase{"1e2", 100},
                      ReadCase{"2E-1", 0.2}, ReadCase{"1e-400", 0}, ReadCase{"  12\t", 12},
                      // 1e-391: the zeros after the point make it too small, not too large
                      ReadCase{"0." + std::string(400, '0') + "1e10", 0},
                      ReadCase{"\u3000２\u3000", 2}, ReadCase{"１００", 100},
                      ReadCase{"０１２３４５６７８９", 123456789}, ReadCase{"９", 9},
                      ReadCase{"－３．５", -3.5}, ReadCase{"＋1", 1}, ReadCase{"", std::nullopt},
                      ReadCase{"   ", std::nullopt}, ReadCase{" \t\u3000 ", std::nullopt},
                      ReadCase{"abc", std::nullopt}, ReadCase{"1abc", std::nullopt},
                      ReadCase{"0x10", std::nullopt}, ReadCase{"1e400", std::nullopt},
                      ReadCase{"nan", std::nullopt}, ReadCase{"inf", std::nullopt},
                      ReadCase{"infinity", std::nullopt}, ReadCase{".", std::nullopt},
                      ReadCase{"-", std::nullopt}, ReadCase{"1e", std::nullopt},
                      ReadCase{"1 2", std::nullopt}, ReadCase{"1,5", std::nullopt},
                      ReadCase{"--1", std::nullopt}, ReadCase{"一", std::nullopt},
                      // Bytes that are not UTF-8 read as no number, also after a digit
                      ReadCase{"\xFF", std::nullopt}, ReadCase{"1\xFF", std::nullopt},
                      ReadCase{"\xC0\xB1", std::nullopt},         // an overlong "1"
                      ReadCase{"\xEF\xBC", std::nullopt},         // a full-width digit cut short
                      ReadCase{"\xEF\xBC\x91\x80", std::nullopt}, // "１" and a stray byte
                      ReadCase{"\xED\xA0\x80", std::nullopt},     // an encoded surrogate
                      ReadCase{std::string("1\0", 2), std::nullopt}));

// Each input is at least a megabyte. A million leading zeros still read as 2 and a million 9s
// overflow and are refused. An exponent of a million 9s is refused when positive but underflows to
// 0 when negative.
TEST(ReadNumber, HandlesHugeInputInOnePass) {
    EXPECT_EQ(ReadNumber(std::string(1'000'000, '0') + "2"), 2.0);
    EXPECT_EQ(ReadNumber("0." + std::string(1'000'000, '0') + "1"), 0.0);
    EXPECT_EQ(ReadNumber(std::string(1'000'000, '9')), std::nullopt); // overflows
    EXPECT_EQ(ReadNumber("1e" + std::string(1'000'000, '9')), std::nullopt);
    EXPECT_EQ(ReadNumber("1e-" + std::string(1'000'000, '9')), 0.0);
    EXPECT_EQ(ReadNumber(std::string(1 << 20, 'x')), std::nullopt);
    EXPECT_EQ(ReadNumber("2." + std::string(1'000'000, '0')), 2.0);
    // Half a megabyte of ASCII spaces before the digit and 1 << 17 ideographic spaces after it are
    // all trimmed as blanks.
    EXPECT_EQ(ReadNumber(std::string(1 << 19, ' ') + "2" + test::Repeat("\u3000", 1 << 17)), 2.0);
    // Repeated text with spaces between the repetitions holds no number, so the whole megabyte is
    // refused.
    EXPECT_EQ(ReadNumber(test::Repeat("問題セット ", 1 << 16)), std::nullopt);
}

// One row of the write table: the value and the exact text WriteNumber must produce.
struct WriteCase {
    double value;
    const char* text;
};

class WriteNumberTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteNumberTest, PlainDecimalWithoutExponent) {
    EXPECT_EQ(WriteNumber(GetParam().value), GetParam().text);
    // Whatever is written reads back as the same value.
    EXPECT_EQ(ReadNumber(WriteNumber(GetParam().value)), GetParam().value);
}

// -0.0 writes as "0" with no sign, and 1e20 and 1e-7 are spelled out in full rather than with an
// exponent; the round-trip check above requires each text to read back as the same double.
INSTANTIATE_TEST_SUITE_P(Table, WriteNumberTest,
                         ::testing::Values(WriteCase{3, "3"}, WriteCase{3.5, "3.5"},
                                           WriteCase{1.5, "1.5"}, WriteCase{-4, "-4"},
                                           WriteCase{0, "0"}, WriteCase{-0.0, "0"},
                                           WriteCase{1e20, "100000000000000000000"},
                                           WriteCase{1.1, "1.1"}, WriteCase{1e-7, "0.0000001"},
                                           WriteCase{0.1 + 1, "1.1"}));

// 1e308 lies between 10^308 and 10^309, so written without an exponent it takes 309 digits and no
// sign or point. 5e-324, the smallest positive subnormal double, must start with "0.000" and still
// read back exactly.
TEST(WriteNumber, ExtremesStayPlainDecimal) {
    const std::string big = WriteNumber(1e308);
    EXPECT_EQ(big.size(), 309u);
    EXPECT_EQ(big.find_first_not_of("0123456789"), std::string::npos);
    const std::string tiny = WriteNumber(5e-324);
    // rfind from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(tiny.rfind("0.000", 0), 0u);
    EXPECT_EQ(ReadNumber(tiny), 5e-324);
}

} // namespace
} // namespace norvane
