// SPDX-License-Identifier: GPL-3.0-or-later
// Round trips checked against a second, independent path: the C library's
// printf and strtod in the "C" locale, which the program itself never uses.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "calc/number_text.h"

namespace velkari {
namespace {

// Draws pseudo-random numbers, passes them through FormatFieldNumber and ParseFieldNumber, and
// compares the outcome with snprintf and strtod. One property starts from arbitrary finite doubles
// and expects the 15-digit neighbour; the other starts from 15-digit decimals spelled out by
// Positional and expects no loss. Both run once per separator and stop at the first mismatch.
constexpr int kSamples = 100000;

// The double nearest to `value` rounded to 15 significant digits.
double ReferenceRoundTrip(double value) {
  // "%.14e" prints one digit before the point and 14 after it; with a sign and a three-digit
  // exponent that is 22 characters plus the terminator.
  char text[64];
  std::snprintf(text, sizeof text, "%.14e", value);
  return std::strtod(text, nullptr);
}

// Raw 64-bit patterns spread the samples over all magnitudes and both signs; patterns that mean
// infinity or NaN are drawn again.
double RandomFiniteDouble(std::mt19937_64& random) {
  for (;;) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) return value;
  }
}

class RoundTripTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RoundTripTest, AnyDoubleReadsBackAsItsFifteenDigitNeighbour) {
  const std::string separator = GetParam();
  std::mt19937_64 random(20261222);
  for (int i = 0; i < kSamples; ++i) {
    const double value = RandomFiniteDouble(random);
    const std::string text = FormatFieldNumber(value, separator);
    const std::optional<double> back = ParseFieldNumber(text, separator);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(*back, ReferenceRoundTrip(value)) << std::hexfloat << value << " " << text;
  }
}

// A 15-digit decimal m * 10^e written out positionally by hand.
std::string Positional(std::uint64_t mantissa, int exponent, const std::string& separator) {
  std::string digits = std::to_string(mantissa);
  // Number of digits before the separator. With 15 digits, exponent -12 gives 3 and splits after
  // the third digit, -40 gives -25 and puts 25 zeros after the separator, and 25 gives 40 and
  // appends 25 zeros.
  const int point = static_cast<int>(digits.size()) + exponent;
  if (point <= 0)
    return "0" + separator + std::string(static_cast<std::size_t>(-point), '0') + digits;
  if (point >= static_cast<int>(digits.size()))
    return digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  return digits.substr(0, static_cast<std::size_t>(point)) + separator +
         digits.substr(static_cast<std::size_t>(point));
}

TEST_P(RoundTripTest, FifteenDigitDecimalsPassThroughUnchanged) {
  const std::string separator = GetParam();
  std::mt19937_64 random(15);
  std::uniform_int_distribution<std::uint64_t> mantissas(100000000000000ULL, 999999999999999ULL);
  std::uniform_int_distribution<int> exponents(-40, 25);
  for (int i = 0; i < kSamples; ++i) {
    const std::uint64_t mantissa = mantissas(random);
    const int exponent = exponents(random);
    const std::string scientific = std::to_string(mantissa) + "e" + std::to_string(exponent);
    const double nearest = std::strtod(scientific.c_str(), nullptr);

    const std::optional<double> parsed =
        ParseFieldNumber(Positional(mantissa, exponent, separator), separator);
    ASSERT_TRUE(parsed) << scientific;
    ASSERT_EQ(*parsed, nearest) << scientific;

    // A double preserves 15 significant digits in this range, so the formatted text must lead back
    // to the very same double.
    const std::optional<double> back =
        ParseFieldNumber(FormatFieldNumber(nearest, separator), separator);
    ASSERT_TRUE(back) << scientific;
    ASSERT_EQ(*back, nearest) << scientific;
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, RoundTripTest, ::testing::Values(".", ","),
                         [](const auto& info) {
                           // GoogleTest names allow no punctuation, hence the words; std::string
                           // makes == compare characters, not pointers.
                           return std::string(info.param) == "." ? "Point" : "Comma";
                         });

}  // namespace
}  // namespace velkari
