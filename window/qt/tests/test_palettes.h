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

// What Qt 6.4's gtk3 platform theme gives under a dark GTK theme
// (Adwaita-dark): dark windows, fields and buttons, but the tooltip colours
// of a light theme.
inline QPalette Gtk3DarkPalette() {
  QPalette dark(QColor(0xf0, 0xf0, 0xf0), QColor(0x32, 0x32, 0x32));
  dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
  dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
  dark.setColor(QPalette::Button, QColor(0x32, 0x32, 0x32));
  dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
  dark.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
  dark.setColor(QPalette::ToolTipText, Qt::black);
  return dark;
}

// A light theme whose tooltips are dark.
inline QPalette DarkTooltipsPalette() {
  QPalette light(Qt::black, QColor(0xf6, 0xf5, 0xf4));
  light.setColor(QPalette::Base, Qt::white);
  light.setColor(QPalette::Text, Qt::black);
  light.setColor(QPalette::Button, QColor(0xf6, 0xf5, 0xf4));
  light.setColor(QPalette::ButtonText, Qt::black);
  light.setColor(QPalette::ToolTipBase, QColor(0x35, 0x35, 0x35));
  light.setColor(QPalette::ToolTipText, Qt::white);
  return light;
}

inline bool IsLight(const QColor& colour) {
  return Contrast(colour, Qt::black) >= Contrast(colour, Qt::white);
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
