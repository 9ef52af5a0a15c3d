// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "window/control_table.h"

namespace velkari::qt {

// The colour to draw text of colour `wanted` in on `back`: `wanted` itself
// where it has at least kLeastContrast against `back`, else the theme's own
// text colour for that background (`theme_text`) where that has, else black
// or white, whichever has more. The table's colours assume a light theme;
// on a dark or high-contrast one its blue on the theme's tooltip colour can
// be unreadable.
QColor ReadableOn(const QColor& wanted, const QColor& back, const QColor& theme_text);

// Gives `widget`, the control of `row`, the table's colours over `theme`,
// each text colour made readable on its background by ReadableOn. Call again
// when the theme changes.
void ApplyTableColours(QWidget& widget, const ui::ControlRow& row, const QPalette& theme);

}  // namespace velkari::qt
