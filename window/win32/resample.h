// SPDX-License-Identifier: GPL-3.0-or-later
// Smooth scaling of a picture's pixels, for the picture boxes at any dpi:
// each pixel drawn is a weighted mean of the pixels it covers (a tent
// filter as wide as a source pixel or a drawn one, whichever is wider), so
// a picture is neither blocky when enlarged nor grainy when reduced. No
// Windows: pure arithmetic on 32-bit pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace velkari::win32 {

// Pixels top-down, each 0xAARRGGBB as a 32-bit DIB holds it (blue in the
// lowest byte), with premultiplied alpha.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// `from` scaled to `width` x `height` (each at least 1), premultiplied
// alpha kept: a picture of one colour stays that colour exactly.
Pixels Resample(const Pixels& from, int width, int height);

// `pixels` laid over the opaque colour `back` (0x00RRGGBB): what the box
// shows, every pixel opaque.
Pixels OverBackground(const Pixels& pixels, std::uint32_t back);

}  // namespace velkari::win32
