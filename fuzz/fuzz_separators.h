// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velkari::fuzz {

// The separators the program meets: a point, a comma, and the two-byte
// Arabic decimal separator.
inline constexpr std::array<std::string_view, 3> kSeparators{".", ",", "\xD9\xAB"};

// The double nearest to `value` rounded to 15 significant digits, by way of
// the C library (the program itself never uses it).
inline double FifteenDigitReference(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.14e", value);
  return std::strtod(text, nullptr);
}

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

}  // namespace velkari::fuzz
