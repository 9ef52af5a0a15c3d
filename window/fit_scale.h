// SPDX-License-Identifier: GPL-3.0-or-later
// The scale the control table is laid out at: the display's own, or where
// the table would not fit the window's client area at that scale, the
// largest that fits. Toolkit-free, so that both front ends fit the window by
// the same rule.
#pragma once

#include <algorithm>

#include "window/control_table.h"

namespace velkari::ui {

struct PixelSize {
  int width;
  int height;
};

// The least dpi the table is laid out at (half the design's): below it the
// 8.25 pt captions are no longer legible, so a client area smaller than the
// table at this dpi cuts the table rather than shrinking it further.
inline constexpr int kLeastLayoutDpi = kDesignDpi / 2;
// The most: ten times the design's, far beyond any display there is.
inline constexpr int kMostLayoutDpi = kDesignDpi * 10;

// The pixels, from the client area's top left, that the table covers at
// `dpi`: the designed client area, and every control as the front ends
// place it (each place and size rounded on its own by TwipsToPixels). A
// control inside a frame lies inside that frame, so the frames and the
// controls of the window decide.
constexpr PixelSize TableExtent(int dpi) {
  PixelSize extent{TwipsToPixels(kDesignedClientArea.width, dpi),
                   TwipsToPixels(kDesignedClientArea.height, dpi)};
  for (const ControlRow& row : kControls) {
    if (!row.parent.empty()) continue;
    extent.width = std::max(
        extent.width, TwipsToPixels(row.place.left, dpi) + TwipsToPixels(row.place.width, dpi));
    extent.height = std::max(
        extent.height, TwipsToPixels(row.place.top, dpi) + TwipsToPixels(row.place.height, dpi));
  }
  return extent;
}

// Whether the table laid out at `dpi` lies inside a client area of
// `available` pixels.
constexpr bool TableFits(int dpi, PixelSize available) {
  const PixelSize extent = TableExtent(dpi);
  return extent.width <= available.width && extent.height <= available.height;
}

// The dpi to lay the control table out at in a client area of `available`
// pixels on a display of `display_dpi` (96 at 100 %, 120 at 125 %): the
// display's dpi where the table fits there, else the largest dpi at which it
// fits, also below 96; never below kLeastLayoutDpi. Fonts and pictures go by
// the same dpi, so the proportions stay the design's.
//
// Any input is taken: a display dpi outside kLeastLayoutDpi..kMostLayoutDpi
// is clamped to it, and an empty or negative client area gives
// kLeastLayoutDpi.
//
// Examples: a 1920×1009 client area at 96 dpi gives 96; 1366×688 at 120 dpi
// gives 114 (the 577 px high table needs 721 px at 120 dpi).
//
// A front end whose toolkit scales by itself (Qt's device pixel ratio) asks
// with its device-independent client size and kDesignDpi, and lays out in
// device-independent pixels at the dpi it gets.
constexpr int LayoutDpi(PixelSize available, int display_dpi) {
  int dpi = std::clamp(display_dpi, kLeastLayoutDpi, kMostLayoutDpi);
  // The extent grows with the dpi, so the first that fits, counting down,
  // is the largest.
  while (dpi > kLeastLayoutDpi && !TableFits(dpi, available)) --dpi;
  return dpi;
}

}  // namespace velkari::ui
