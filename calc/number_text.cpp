// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace velkari {
namespace {

// Other white space, such as a line break, is not trimmed and makes the text no number.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// A plain range test does not depend on the locale and is false for every byte of a multi-byte
// UTF-8 character.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only narrows the view, so the result points into the caller's text. A text of blanks comes back
// empty.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A number in the plain form std::from_chars reads: "-"?, digits, and an
// optional "." with more digits. Short texts stay on the stack.
class PlainDecimal {
 public:
  // The first 64 characters go to inline_. The 65th finds heap_ empty, copies those 64 over and is
  // appended; from then on only heap_ grows. So heap_ is non-empty exactly when size_ is above 64,
  // which is how begin() picks the buffer.
  void Push(char c) {
    if (size_ < inline_.size()) {
      inline_[size_++] = c;
      return;
    }
    if (heap_.empty()) heap_.assign(inline_.data(), size_);
    heap_.push_back(c);
    ++size_;
  }
  const char* begin() const { return heap_.empty() ? inline_.data() : heap_.data(); }
  const char* end() const { return begin() + size_; }

 private:
  std::array<char, 64> inline_;  // written before it is read
  std::string heap_;
  std::size_t size_ = 0;
};

}  // namespace

std::optional<double> ParseFieldNumber(std::string_view text, std::string_view separator) {
  text = TrimBlanks(text);
  bool negative = false;
  // At most one sign is taken, and blanks are not trimmed again after it, so "--5" and "- 5" both
  // fail in the loop below. A "+" is dropped because std::from_chars does not accept one.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }

  PlainDecimal plain;
  if (negative) plain.Push('-');
  plain.Push('0');  // so that ",5" reads as "0.5"
  bool seen_separator = false;
  bool seen_digit = false;
  bool nonzero_integer_part = false;
  while (!text.empty()) {
    const char c = text.front();
    if (IsDigit(c)) {
      plain.Push(c);
      seen_digit = true;
      // Set only by a digit 1 to 9 before the separator: true for "007", false for "000.7".
      nonzero_integer_part |= !seen_separator && c != '0';
      text.remove_prefix(1);
    } else if (!seen_separator && !separator.empty() &&
               text.substr(0, separator.size()) == separator) {
      // The separator may be several bytes long; it is matched whole and becomes a single point.
      plain.Push('.');
      seen_separator = true;
      text.remove_prefix(separator.size());
    } else {
      return std::nullopt;
    }
  }
  // Without this, a lone separator would reach std::from_chars as "0." and read as zero, because
  // of the zero pushed above.
  if (!seen_digit) return std::nullopt;

  double value = 0.0;
  const auto [end, error] =
      std::from_chars(plain.begin(), plain.end(), value, std::chars_format::fixed);
  if (end != plain.end()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Too large for a double is not a number; too small is the nearest
    // double, a zero.
    if (nonzero_integer_part) return std::nullopt;
    return negative ? -0.0 : 0.0;
  }
  if (error != std::errc{} || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string FormatFieldNumber(double value, std::string_view separator) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  // "d.dddddddddddddde±x": the value correctly rounded to 15 digits.
  std::array<char, 32> buffer{};
  // The longest result, with a sign and a three-digit exponent, has 22 characters, so the buffer
  // always suffices and the error code is not looked at.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific, kFieldDigits - 1);
  std::string_view scientific(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

  const bool negative = scientific.front() == '-';
  if (negative) scientific.remove_prefix(1);
  const std::size_t e = scientific.find('e');
  int exponent = 0;
  // Steps over a "+" because std::from_chars reads only a minus sign: "e+02" gives 2 and "e-01"
  // gives -1.
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'),
                  scientific.data() + scientific.size(), exponent);

  std::string digits;
  digits.reserve(kFieldDigits);
  for (const char c : scientific.substr(0, e)) {
    if (IsDigit(c)) digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Only zero leaves a single "0" here, since any other value has a non-zero first digit.
  // Returning before the sign is written turns -0.0 into "0".
  if (digits == "0") return "0";

  std::string text;
  if (negative) text.push_back('-');
  // The number of digits before the separator: 226.94175 has exponent 2, so three of the digits
  // 22694175 belong to the integer part.
  const long integer_digits = static_cast<long>(exponent) + 1;
  const long digit_count = static_cast<long>(digits.size());
  // For 0.0025 the exponent is -3 and integer_digits is -2, so two zeros stand between the
  // separator and "25".
  if (integer_digits <= 0) {
    text += '0';
    text += separator;
    text.append(static_cast<std::size_t>(-integer_digits), '0');
    text += digits;
  } else if (integer_digits >= digit_count) {
    // The trimmed zeros of a whole number are put back: 30 has the digits "3" and integer_digits
    // 2, so one zero is added.
    text += digits;
    text.append(static_cast<std::size_t>(integer_digits - digit_count), '0');
  } else {
    // Here the split lies inside the digits, so both sides of the separator get at least one.
    const auto split = static_cast<std::size_t>(integer_digits);
    text.append(digits, 0, split);
    text += separator;
    text.append(digits, split);
  }
  return text;
}

}  // namespace velkari
