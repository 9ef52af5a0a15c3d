// SPDX-License-Identifier: GPL-3.0-or-later
// The window's DPI, and points to pixels at that DPI.
#pragma once

#include <windows.h>

namespace velkari::win32 {

// The DPI of the system: the primary monitor's when the program started.
UINT SystemDpi();

// The DPI the window `window` is shown at: its monitor's under per-monitor
// awareness (GetDpiForWindow, Windows 10 1607 and later), the system DPI on
// older Windows.
UINT WindowDpi(HWND window);

// Points (1/72 inch) to a font height in pixels at `dpi`, rounded to nearest.
constexpr int PointsToPixels(double points, UINT dpi) {
  return static_cast<int>(points * dpi / 72.0 + 0.5);
}

}  // namespace velkari::win32
