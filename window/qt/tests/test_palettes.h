// SPDX-License-Identifier: GPL-3.0-or-later
// The themes the window tests switch to, and WCAG's contrast ratio, worked
// out here rather than taken from the program.
#pragma once

#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace velkari::testing {

inline double Luminance(const QColor& colour) {
  const auto linear = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

inline double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline QPalette DarkPalette() {
  QPalette dark(QColor(53, 53, 53), QColor(53, 53, 53));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(35, 35, 35));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
  dark.setColor(QPalette::ToolTipText, Qt::white);
  dark.setColor(QPalette::Disabled, QPalette::Base, QColor(53, 53, 53));
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 110, 110));
  return dark;
}

// Strong colours, with the disabled text dimmed as such themes dim it.
inline QPalette HighContrastPalette(const QColor& ink, const QColor& paper, const QColor& dimmed) {
  QPalette palette(ink, paper, paper, ink, ink, ink, paper, paper, paper);
  palette.setColor(QPalette::ToolTipBase, paper);
  palette.setColor(QPalette::ToolTipText, ink);
  palette.setColor(QPalette::Disabled, QPalette::Text, dimmed);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, dimmed);
  return palette;
}

}  // namespace velkari::testing
