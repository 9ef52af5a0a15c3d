// SPDX-License-Identifier: GPL-3.0-or-later
// A frame: a group box that draws its caption in the text colour its parent
// gives it through WM_CTLCOLORSTATIC, as an unthemed group box on Windows
// does; Wine's draws it in the system's text colour whatever the parent
// says.
#pragma once

#include <windows.h>

namespace velkari::win32 {

// Makes the group box `box` draw itself so, until it is destroyed. It
// paints its inside too, in the background its parent gives it: a window
// that clips its children paints nothing there itself.
void DrawAsFrame(HWND box);

}  // namespace velkari::win32
