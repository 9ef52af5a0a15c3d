// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "window/control_table.h"

namespace velkari::qt {

// The background the table calls the tooltip colour (the form's, the
// labels' and the frames'), and the theme's text colour on it.
struct InfoColours {
  QColor back;
  QColor text;
};

// The theme's ToolTipBase and ToolTipText where that background is as light,
// or as dark, as the theme's window colour (the fields and buttons look like
// the window); else the window colour and its text. One theme at a time: a
// theme that darkens its windows but keeps a pale tooltip colour (Qt 6.4's
// gtk3 theme under a dark GTK theme keeps #ffffdc), or keeps light windows
// with dark tooltips, would otherwise put a sheet of the other kind behind
// the fields and buttons.
InfoColours InfoColoursOf(const QPalette& theme);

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
