// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkari {

// The most significant digits a field shows.
inline constexpr int kFieldDigits = 15;

// Reads a field's text as a number, using `separator` as the decimal
// separator (UTF-8, possibly several bytes: "." , "," or "٫").
//
// Accepted: ASCII blanks and tabs around the number, an optional "+" or "-",
// then digits with at most one separator among them. At least one digit is
// needed, and the separator may stand at either end of the digits: with ","
// as separator ",5" is 0.5 and "5," is 5, as a person would read them.
// The value is the double nearest to the decimal number; a value too small
// for a double reads as zero of the same sign.
//
// Everything else is not a number and yields nullopt: the empty text, blanks
// only, a second separator, the other common separator ("12.5" under ","),
// digit grouping, exponents ("1e3"), "nan", "inf", any other character, and
// a number too large for a double. So a result is always finite.
//
// Independent of the C and C++ global locales.
std::optional<double> ParseFieldNumber(std::string_view text, std::string_view separator);

// Writes a number as field text with `separator` as the decimal separator.
//
// The value is rounded to 15 significant digits (correctly, round half to
// even on its exact binary value), then written in positional notation:
// "-" for a negative value, the integer part ("0" when it is zero), and, when
// the rounded value has a fraction, the separator and the fraction digits
// without trailing zeros. No grouping, no "+", no blanks:
//   33.75 -> "33.75" ("33,75" with ","), 28 -> "28", -0.25 -> "-0.25",
//   1.0/3 -> "0.333333333333333", 0.1 + 0.2 -> "0.3".
// A value that rounds to zero, negative zero included, is written "0".
//
// Every magnitude stays positional, however small or large: the text has to
// read back through ParseFieldNumber, which takes no exponents. The longest
// texts are therefore about 330 characters (a 309-digit integer part, or
// "0", the separator, up to 323 zeros and 15 digits); the calculation only
// meets them when a count is typed with that many zeros.
//
// Reading the text back gives the double nearest to the 15-digit decimal.
// NaN and infinities, which the calculation never produces, are written
// "nan", "inf" and "-inf", texts that ParseFieldNumber rejects.
std::string FormatFieldNumber(double value, std::string_view separator);

}  // namespace velkari
