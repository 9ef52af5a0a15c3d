// SPDX-License-Identifier: GPL-3.0-or-later
// The colours the window draws its texts in under the current theme: the
// control table's where they are readable on what is really behind them,
// else the theme's own. Read afresh at every paint, so that a change of
// theme (WM_SYSCOLORCHANGE, WM_SETTINGCHANGE) shows at the next paint.
#pragma once

#include <windows.h>

#include "window/control_table.h"

namespace velkari::win32 {

struct TextColours {
  COLORREF text;
  COLORREF back;
  int back_index;  // the system colour of the background, COLOR_*
};

// Whether the user has asked for high contrast (SPI_GETHIGHCONTRAST).
bool HighContrast();

// The colours of a text with the table's fore colour `fore` on the window's
// tooltip background (labels, frame captions).
TextColours OnInfoBackground(ui::Colour fore);

// The colours of a result: a disabled field, which takes neither focus nor
// input but is drawn as readably as one that does, in the theme's button
// text on the button face that Windows gives disabled fields.
TextColours OfResult();

}  // namespace velkari::win32
