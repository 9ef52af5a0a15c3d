// SPDX-License-Identifier: GPL-3.0-or-later
// The window's DPI, and twips to pixels at that DPI.
#pragma once

#include <windows.h>

namespace velkari::win32 {

// The DPI the window `window` is shown at: its monitor's under per-monitor
// awareness (GetDpiForWindow, Windows 10 1607 and later), the system DPI on
// older Windows.
UINT WindowDpi(HWND window);

// Twips (1/1440 inch) to pixels at `dpi`, rounded to nearest: 15 twips are
// one pixel at 96 dpi.
constexpr int TwipsToPixels(int twips, UINT dpi) {
  const long long scaled = static_cast<long long>(twips) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440 : -((-scaled + 720) / 1440));
}

// Points (1/72 inch) to a font height in pixels at `dpi`, rounded to nearest.
constexpr int PointsToPixels(double points, UINT dpi) {
  return static_cast<int>(points * dpi / 72.0 + 0.5);
}

}  // namespace velkari::win32
