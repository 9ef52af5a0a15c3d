// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace velkari {
namespace {

// Pins down the exact text FormatFieldNumber writes and the exact set of texts ParseFieldNumber
// accepts. Two tables feed parameterized tests, one row per test, and each row carries its own
// separator, so the same number appears under a point, a comma and the two-byte Arabic separator.
// Two further tests cover what the tables cannot show: the sign of a zero, and independence from
// the process-wide C locale.
constexpr const char* kArabicSeparator = "\xD9\xAB";  // U+066B, "٫"

std::string Zeros(std::size_t count) { return std::string(count, '0'); }

// One row of the formatting table; `name` becomes the test's suffix, so it must be unique within
// the table and made of letters, digits or underscores.
struct FormatCase {
  std::string name;
  double value;
  std::string separator;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase; without it a failure would print the row's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Long rows follow from 15 significant digits padded with zeros: 123456789012345678 keeps
// 123456789012346 and gains 3 zeros, and the largest double has 309 digits, 15 kept and 294 zeros.
// Rounding can also carry into a new digit, as 999999999999999.9 becomes 1 followed by 15 zeros.
// The Arabic literals are split after \xAB because a hex escape would otherwise swallow the digits
// 75.
const FormatCase kFormatCases[] = {
    {"FractionWithPoint", 33.75, ".", "33.75"},
    {"FractionWithComma", 33.75, ",", "33,75"},
    {"FractionWithArabicSeparator", 33.75, kArabicSeparator,
     "33\xD9\xAB"
     "75"},
    {"NegativeQuarter", -0.25, ".", "-0.25"},
    {"NegativeQuarterWithComma", -0.25, ",", "-0,25"},
    {"Half", 0.5, ".", "0.5"},
    {"Score", 226.94175, ".", "226.94175"},
    {"ScoreWithComma", 226.94175, ",", "226,94175"},
    {"WholeNumber", 28.0, ",", "28"},
    {"Maximum", 45.0, ".", "45"},
    {"Zero", 0.0, ".", "0"},
    {"NegativeZero", -0.0, ".", "0"},
    {"OneThirdShortened", 1.0 / 3.0, ".", "0.333333333333333"},
    {"TwoThirdsRoundedUp", 2.0 / 3.0, ".", "0.666666666666667"},
    {"SumNearShortDecimal", 0.1 + 0.2, ".", "0.3"},
    {"RoundsUpToWhole", 44.9999999999999999, ".", "45"},
    {"RoundsUpIntoNewDigit", 999999999999999.9, ".", "1000000000000000"},
    {"TinyNegativeRoundsToZeroDigits", -1e-5, ",", "-0,00001"},
    {"SmallPositional", 1e-20, ".", "0." + Zeros(19) + "1"},
    {"LargeIntegerPadded", 123456789012345678.0, ".", "123456789012346" + Zeros(3)},
    {"LargestDouble", std::numeric_limits<double>::max(), ".", "179769313486232" + Zeros(294)},
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), ".",
     "0." + Zeros(323) + "494065645841247"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), ".", "nan"},
    {"Infinity", std::numeric_limits<double>::infinity(), ".", "inf"},
    {"NegativeInfinity", -std::numeric_limits<double>::infinity(), ".", "-inf"},
};

class FormatFieldNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFieldNumberTest, WritesPositionalText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatFieldNumber(c.value, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatFieldNumberTest, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return info.param.name; });

// One row of the parsing table; an empty `expected` means the text must be rejected, which differs
// from reading as zero.
struct ParseCase {
  std::string name;
  std::string text;
  std::string separator;
  std::optional<double> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// The two ends of the range are treated differently: 1 followed by 400 zeros is rejected, while a
// fraction too small for a double is accepted as 0. EmbeddedNul passes its length of 3, since a
// plain C string would end at the NUL and leave a valid "1"; its literal is split so that \0 and 2
// do not merge into one octal escape.
const ParseCase kParseCases[] = {
    {"Plain", "12", ".", 12.0},
    {"BlanksAround", " 12 ", ".", 12.0},
    {"TabsAround", "\t7\t", ",", 7.0},
    {"PointFraction", "12.5", ".", 12.5},
    {"CommaFraction", "12,5", ",", 12.5},
    {"ArabicSeparatorFraction",
     "33\xD9\xAB"
     "75",
     kArabicSeparator, 33.75},
    {"PlusSign", "+3", ".", 3.0},
    {"MinusSign", "-2", ".", -2.0},
    {"LeadingZeros", "0045", ".", 45.0},
    {"NearestDouble", "0.1", ".", 0.1},
    {"SeparatorFirst", ",5", ",", 0.5},
    {"SeparatorLast", "5,", ",", 5.0},
    {"SignedSeparatorFirst", "-.25", ".", -0.25},
    {"ManyDigits", "1" + Zeros(300), ".", 1e300},
    {"SmallestSubnormal", "0." + Zeros(323) + "494065645841247", ".",
     std::numeric_limits<double>::denorm_min()},
    {"UnderflowIsZero", "0." + Zeros(400) + "1", ".", 0.0},
    {"Empty", "", ".", std::nullopt},
    {"BlankOnly", " ", ".", std::nullopt},
    {"TabOnly", "\t", ".", std::nullopt},
    {"Letters", "abc", ".", std::nullopt},
    {"TrailingLetter", "12a", ".", std::nullopt},
    {"CommaUnderPoint", "12,5", ".", std::nullopt},
    {"PointUnderComma", "12.5", ",", std::nullopt},
    {"PointUnderArabicSeparator", "33.75", kArabicSeparator, std::nullopt},
    {"HalfOfArabicSeparator",
     "33\xD9"
     "75",
     kArabicSeparator, std::nullopt},
    {"SecondSeparator", "1.2.3", ".", std::nullopt},
    {"Grouping", "1,000.5", ".", std::nullopt},
    {"GroupingWithBlank", "1 000", ".", std::nullopt},
    {"Exponent", "1e3", ".", std::nullopt},
    {"UpperExponent", "1E3", ".", std::nullopt},
    {"Hexadecimal", "0x10", ".", std::nullopt},
    {"NanWord", "nan", ".", std::nullopt},
    {"NanMixedCase", "NaN", ".", std::nullopt},
    {"InfWord", "inf", ".", std::nullopt},
    {"InfinityWord", "-infinity", ".", std::nullopt},
    {"SignOnly", "-", ".", std::nullopt},
    {"PlusOnly", "+", ".", std::nullopt},
    {"SeparatorOnly", ".", ".", std::nullopt},
    {"SignAndSeparator", "-,", ",", std::nullopt},
    {"TwoSigns", "+-1", ".", std::nullopt},
    {"BlankAfterSign", "- 1", ".", std::nullopt},
    {"NewlineAround", "\n12", ".", std::nullopt},
    {"NoBreakSpace", "12\xC2\xA0", ".", std::nullopt},
    {"ArabicIndicDigits", "\xD9\xA1\xD9\xA2", ".", std::nullopt},
    {"FullwidthDigit", "\xEF\xBC\x91", ".", std::nullopt},
    {"EmbeddedNul",
     std::string("1\0"
                 "2",
                 3),
     ".", std::nullopt},
    {"TooLargeForDouble", "1" + Zeros(400), ".", std::nullopt},
};

class ParseFieldNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFieldNumberTest, ReadsOnlyPlainDecimals) {
  const ParseCase& c = GetParam();
  const std::optional<double> value = ParseFieldNumber(c.text, c.separator);
  // Ends the test on a mismatch, so below this line either both optionals hold a number or neither
  // does, and `*c.expected` is read only when it exists.
  ASSERT_EQ(value.has_value(), c.expected.has_value());
  if (value) {
    EXPECT_EQ(*value, *c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ParseFieldNumberTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return info.param.name; });

// -0.0 compares equal to 0.0, so the table's equality check would miss a lost sign; signbit tells
// them apart. Formatting goes the other way and writes -0.0 as "0".
TEST(ParseFieldNumber, MinusZeroAndNegativeUnderflowKeepTheirSign) {
  for (const std::string& text : {std::string("-0"), "-0." + Zeros(400) + "1"}) {
    const std::optional<double> value = ParseFieldNumber(text, ".");
    ASSERT_TRUE(value) << text;
    EXPECT_EQ(*value, 0.0);
    EXPECT_TRUE(std::signbit(*value)) << text;
  }
}

TEST(ParseFieldNumber, IgnoresTheGlobalLocale) {
  // A German C locale would make strtod read "12,5"; ours must not care.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string that the query
  // returned.
  const std::string saved = previous ? previous : "C";
  // A null result means the locale is not installed and nothing was changed, so skipping here
  // leaves nothing to restore.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
  // EXPECT rather than ASSERT lets a failed check still reach the restoring call below. An empty
  // optional compares unequal to 12.5, so a rejected text fails here too.
  EXPECT_EQ(ParseFieldNumber("12.5", "."), 12.5);
  EXPECT_FALSE(ParseFieldNumber("12,5", "."));
  EXPECT_EQ(FormatFieldNumber(12.5, "."), "12.5");
  // The locale belongs to the whole process; left as German, it would carry over into tests that
  // run later.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace velkari
