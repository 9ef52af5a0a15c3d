// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/resample.h"

#include <algorithm>
#include <cmath>

namespace velkari::win32 {
namespace {

// One source pixel's share in a drawn pixel along one axis; `from` is clamped into the picture, so
// it can index without a check.
struct Tap {
  int from;
  float weight;
};

// For each of `to` positions along one axis of `from` pixels, the source
// pixels it is made of and their weights, which sum to 1.
std::vector<std::vector<Tap>> Taps(int from, int to) {
  // Source pixels per drawn pixel: 8 to 2 gives 4, so the tent reaches 4 pixels each side;
  // enlarging 2 to 8 gives 0.25, and the radius stays at 1 so that neighbours still blend.
  const double scale = static_cast<double>(from) / to;
  const double radius = std::max(1.0, scale);
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    // Pixel centres lie at half positions: for 2 to 8, i = 3 gives 0.375, so pixels 0 and 1 weigh
    // 0.625 and 0.375.
    const double centre = (i + 0.5) * scale - 0.5;
    const int first = static_cast<int>(std::floor(centre - radius)) + 1;
    const int last = static_cast<int>(std::ceil(centre + radius)) - 1;
    double total = 0;
    std::vector<Tap>& row = taps[static_cast<std::size_t>(i)];
    for (int j = first; j <= last; ++j) {
      const double weight = 1.0 - std::abs(j - centre) / radius;
      if (weight <= 0) continue;
      // Past an edge the border pixel stands in, so one index may occur several times in a row;
      // its weights simply add up.
      row.push_back({std::clamp(j, 0, from - 1), static_cast<float>(weight)});
      total += weight;
    }
    if (row.empty()) {
      row.push_back({std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1), 1.0F});
      total = 1;
    }
    for (Tap& tap : row) tap.weight = static_cast<float>(tap.weight / total);
  }
  return taps;
}

// Rounds and clamps, since float sums can stray slightly outside 0 to 255 and would spill into the
// next byte.
std::uint32_t Pack(const float channel[4]) {
  std::uint32_t pixel = 0;
  for (int c = 0; c < 4; ++c) {
    const auto value = static_cast<std::uint32_t>(std::clamp(std::lround(channel[c]), 0L, 255L));
    pixel |= value << (8 * c);
  }
  return pixel;
}

}  // namespace

Pixels Resample(const Pixels& from, int width, int height) {
  Pixels to{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  // An empty source gives a fully transparent picture; going on would clamp to an upper bound of
  // -1.
  if (from.width <= 0 || from.height <= 0) return to;
  const auto across = Taps(from.width, width);
  const auto down = Taps(from.height, height);
  // Across first, into floats, then down.
  std::vector<float> rows(static_cast<std::size_t>(width) * from.height * 4);
  for (int y = 0; y < from.height; ++y) {
    for (int x = 0; x < width; ++x) {
      float* out = &rows[(static_cast<std::size_t>(y) * width + x) * 4];
      for (const Tap& tap : across[static_cast<std::size_t>(x)]) {
        const std::uint32_t pixel =
            from.argb[static_cast<std::size_t>(y) * from.width + tap.from];
        // Alpha is averaged like the colours; being premultiplied, transparent pixels add no
        // colour of their own.
        for (int c = 0; c < 4; ++c) out[c] += tap.weight * static_cast<float>(pixel >> (8 * c) & 0xFF);
      }
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[4] = {};
      for (const Tap& tap : down[static_cast<std::size_t>(y)]) {
        // `tap.from` is a source row here, but the stride is already the new width.
        const float* in = &rows[(static_cast<std::size_t>(tap.from) * width + x) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += tap.weight * in[c];
      }
      to.argb[static_cast<std::size_t>(y) * width + x] = Pack(sum);
    }
  }
  return to;
}

Pixels OverBackground(const Pixels& pixels, std::uint32_t back) {
  Pixels shown = pixels;
  for (std::uint32_t& pixel : shown.argb) {
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t out = 0xFF000000U;
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t over = pixel >> (8 * c) & 0xFF;
      const std::uint32_t under = back >> (8 * c) & 0xFF;
      // `over` already carries its alpha, so only `under` is scaled, with 127 added to round: 0x40
      // at alpha 0x80 over 255 gives 64 + 127 = 191. The cap stops a carry into the next channel.
      out |= std::min<std::uint32_t>(255, over + (under * (255 - alpha) + 127) / 255) << (8 * c);
    }
    pixel = out;
  }
  return shown;
}

}  // namespace velkari::win32
