// SPDX-License-Identifier: GPL-3.0-or-later
// The window's client area and the scale the control table is laid out at
// in it (window/fit_scale.h).
#pragma once

#include <windows.h>

namespace velkari::win32 {

// The dpi to lay the table out at in `window`'s client area as it is now,
// on a display of `display_dpi`: the display's where the table fits, else
// the largest at which it does.
UINT FittingDpi(HWND window, UINT display_dpi);

// Sizes `window`, not yet shown, so that its client area holds the whole
// table at `dpi`.
void SizeToTable(HWND window, UINT dpi);

// Shows `window` maximised over its monitor's work area; once shown, moves
// it, if it is still maximised, over the work area as it is now (after a
// change of the work area or the screen), keeping the foreground where it
// is.
void CoverWorkArea(HWND window);

// Makes the maximised size in `info` (WM_GETMINMAXINFO, filled in by
// DefWindowProc) the work area's rather than the monitor's: a window without
// a maximise button would otherwise cover the taskbar or panel when
// maximised.
void MaximiseInWorkArea(HWND window, MINMAXINFO* info);

}  // namespace velkari::win32
