// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/text_contrast.h"

#include <algorithm>
#include <cmath>

namespace velkari::win32 {
namespace {

// Undoes the sRGB curve for each channel, weighs the three results into a luminance and sets two
// luminances in proportion. ReadableText tests its candidates against that ratio in a fixed order
// and returns at the first that passes, so reordering its lines changes the colour chosen.
double Linear(std::uint8_t channel) {
  const double value = channel / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(ui::Rgb colour) {
  return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
         0.0722 * Linear(colour.blue);
}

bool Readable(ui::Rgb text, ui::Rgb background) {
  return ContrastRatio(text, background) >= kLeastContrast;
}

}  // namespace

double ContrastRatio(ui::Rgb first, ui::Rgb second) {
  const double a = Luminance(first);
  const double b = Luminance(second);
  // Adding 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21, black on
  // black 1.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ui::Rgb ReadableText(std::optional<ui::Rgb> described, ui::Rgb background, ui::Rgb system_text,
                     bool high_contrast) {
  if (high_contrast) return system_text;
  if (described && Readable(*described, background)) return *described;
  if (Readable(system_text, background)) return system_text;
  constexpr ui::Rgb kBlack{0, 0, 0};
  constexpr ui::Rgb kWhite{0xFF, 0xFF, 0xFF};
  // A tie goes to black.
  return ContrastRatio(kBlack, background) >= ContrastRatio(kWhite, background) ? kBlack : kWhite;
}

}  // namespace velkari::win32
