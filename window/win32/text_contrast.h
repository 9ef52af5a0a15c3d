// SPDX-License-Identifier: GPL-3.0-or-later
// How readable a text colour is on its background, and which colour the
// window draws a text in so that it stays readable in every theme. Plain
// C++, so that the rule is tested without a window.
#pragma once

#include <optional>

#include "window/control_table.h"

namespace velkari::win32 {

// The least contrast between a text and what is behind it that the window
// draws (WCAG's level for normal text).
inline constexpr double kLeastContrast = 4.5;

// The contrast ratio of two colours as WCAG 2 defines it, from sRGB relative
// luminance: 1 for the same luminance up to 21 for black on white.
double ContrastRatio(ui::Rgb first, ui::Rgb second);

// The colour a text is drawn in on `background`:
// - the theme's own `system_text` when the user has asked for high
//   contrast (they chose those colours to read by);
// - else the colour the table describes for it, where it has one and that
//   reaches kLeastContrast against `background`;
// - else `system_text`, the colour the theme pairs with that background,
//   where that reaches kLeastContrast;
// - else black or white, whichever contrasts more.
// Examples: blue #0000FF on the default tooltip yellow #FFFFE1 stays blue
// (8.4:1); on a dark tooltip grey #2B2B2B it becomes the theme's white.
ui::Rgb ReadableText(std::optional<ui::Rgb> described, ui::Rgb background, ui::Rgb system_text,
                     bool high_contrast);

}  // namespace velkari::win32
