// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "window/control_table.h"

namespace velkari::ui {

// The object name a control gets: its name, and for a member of a control
// array its index in brackets, as in "Label1(3)".
QString ControlObjectName(const ControlRow& row);

// Makes the widget that `row` describes, as a child of `parent`, placed,
// sized, coloured and captioned as the table says. Pictures are left empty.
QWidget* CreateControl(const ControlRow& row, QWidget* parent);

// Gives `widget` the accessible name and description of `row`, for screen
// readers. Kept apart from CreateControl because the first accessible name
// starts the accessibility bridge, which need not delay the window's map.
void NameControl(const ControlRow& row, QWidget* widget);

}  // namespace velkari::ui
