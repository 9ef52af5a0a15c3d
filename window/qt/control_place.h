// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "window/control_table.h"

namespace velkari::qt {

// Places and sizes `widget`, the control of `row`, as the table lays it out
// at `dpi`, in device-independent pixels (kDesignDpi is the design as
// drawn; Qt scales by the display's device pixel ratio on top). Its font,
// and a picture box's picture, are scaled by the same dpi, so the
// proportions stay the design's.
void PlaceControl(const ui::ControlRow& row, QWidget& widget, int dpi);

// The font of a control whose row asks for `style`, at `dpi`.
QFont ControlFont(ui::FontStyle style, int dpi);

}  // namespace velkari::qt
