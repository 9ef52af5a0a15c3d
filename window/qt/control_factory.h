// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "window/control_table.h"

namespace velkari::qt {

// Makes the widget that `row` describes, as a child of `parent`, placed,
// sized, coloured and captioned as the table says, named by the row's display
// name ("Label1(3)"). Pictures are left empty.
QWidget* CreateControl(const ui::ControlRow& row, QWidget* parent);

// The colour `colour` of the table stands for, with the system's colours
// taken from `system`.
QColor ToColor(ui::Colour colour, const QPalette& system);

// Gives `widget` the accessible name and description of `row`, for screen
// readers. Kept apart from CreateControl because the first accessible name
// starts the accessibility bridge, which need not delay the window's map.
void NameControl(const ui::ControlRow& row, QWidget* widget);

}  // namespace velkari::qt
