// SPDX-License-Identifier: GPL-3.0-or-later
// Values that the window manager, or any other X client, has put in a
// window's properties, made safe to compute with. Any client may set any
// property of any window, with any type, length and numbers.
#pragma once

#include <QRect>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velkari::qt::xvalues {

// X places and sizes are 16-bit on the wire: nothing on a screen lies
// further out than this, and twice it still fits an int.
inline constexpr int kMostCoordinate = 32767;

// An unsigned 32-bit item as an int no larger than kMostCoordinate.
constexpr int Clamped(uint32_t item) {
  return static_cast<int>(std::min<uint32_t>(item, kMostCoordinate));
}

// The work area of the current desktop from _NET_WORKAREA (x, y, width,
// height per desktop) and _NET_CURRENT_DESKTOP, or none when the two name
// none: too few items, a desktop beyond the list, an empty area.
inline std::optional<QRect> WorkArea(const std::vector<uint32_t>& areas,
                                     const std::vector<uint32_t>& current_desktop) {
  const std::size_t index = current_desktop.empty() ? 0 : current_desktop[0];
  if (index >= areas.size() / 4) return std::nullopt;
  const uint32_t* area = &areas[4 * index];
  const QRect rect(Clamped(area[0]), Clamped(area[1]), Clamped(area[2]), Clamped(area[3]));
  if (rect.isEmpty()) return std::nullopt;
  return rect;
}

struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// _NET_FRAME_EXTENTS (left, right, top, bottom), none when it has fewer
// than four items.
inline FrameExtents FrameExtentsOf(const std::vector<uint32_t>& items) {
  if (items.size() < 4) return {};
  return {Clamped(items[0]), Clamped(items[1]), Clamped(items[2]), Clamped(items[3])};
}

}  // namespace velkari::qt::xvalues
