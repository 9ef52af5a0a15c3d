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

// A monitor and its work area (the monitor less the taskbar and panels),
// in virtual-screen coordinates.
struct MonitorArea {
  RECT monitor;
  RECT work;
};

// Where the maximised window belongs on `on`: over its work area, with the
// side borders of the frame (`frame`: AdjustWindowRectEx of an empty
// rectangle) outside it, as a maximised window's are.
RECT MaximisedPlace(const MonitorArea& on, const RECT& frame);

// The maximised size and position for WM_GETMINMAXINFO: Windows reads them
// as the primary monitor's (`primary`), whatever monitor the window is on.
// It re-fits them to another monitor only when they are at least the
// primary monitor's size, and a work area smaller than the monitor gives a
// smaller size, so on a secondary monitor of another size or another
// taskbar they would be wrong: the window's own monitor is fitted in
// WM_WINDOWPOSCHANGING (FitMaximisedPlace).
void FillMaximisedInfo(const MonitorArea& primary, const RECT& frame, MINMAXINFO* info);

// Makes the maximised size in `info` (WM_GETMINMAXINFO) the primary
// monitor's work area rather than the monitor: a window without a maximise
// button would otherwise cover the taskbar or panel when maximised.
void MaximiseInWorkArea(HWND window, MINMAXINFO* info);

// For WM_WINDOWPOSCHANGING: when `window` is maximised, moves the place in
// `pos` over the work area of the monitor it lands on (MaximisedPlace),
// whichever monitor that is and whatever its size beside the primary's.
void FitMaximisedPlace(HWND window, WINDOWPOS* pos);

}  // namespace velkari::win32
