// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/readable_text.h"

#include <algorithm>
#include <cmath>

namespace velkari::qt {
namespace {

// Picks a disabled text colour that stands out from the disabled base. Each colour channel is made
// linear and weighted into a luminance, two luminances give a contrast ratio, and the first
// candidate that reaches kLeastContrast wins.
double Linear(double channel) {
  return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
  return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
         0.0722 * Linear(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  // The lighter colour goes on top, so argument order does not matter; 0.05 keeps the divisor
  // above zero for black.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette WithReadableDisabledText(QPalette palette) {
  const QColor base = palette.color(QPalette::Disabled, QPalette::Base);
  const QColor candidates[] = {palette.color(QPalette::Disabled, QPalette::Text),
                               palette.color(QPalette::Active, QPalette::Text)};
  for (const QColor& text : candidates) {
    if (ContrastRatio(text, base) >= kLeastContrast) {
      palette.setColor(QPalette::Disabled, QPalette::Text, text);
      return palette;
    }
  }
  // One of the two always has more than 4.5:1, whatever the base.
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  // On a base of 128, 128, 128 black gives about 5.3 and white about 3.9, so black is taken.
  palette.setColor(QPalette::Disabled, QPalette::Text,
                   ContrastRatio(black, base) >= ContrastRatio(white, base) ? black : white);
  return palette;
}

}  // namespace velkari::qt
