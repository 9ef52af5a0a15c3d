// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fit_scale.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace velkari::ui {
namespace {

// The table needs its controls' extent, not just the designed client area:
// the warning's frame reaches 577 px down at 96 dpi, below the designed
// 532 px.
TEST(TableExtentTest, CoversTheDesignedAreaAndEveryControl) {
  const PixelSize at96 = TableExtent(kDesignDpi);
  EXPECT_EQ(at96.width, 794);
  EXPECT_EQ(at96.height, 577);
  // 125 %: the 721 px a 1366×768 screen with a panel cannot give.
  EXPECT_EQ(TableExtent(120).height, 721);
  for (const ControlRow& row : kControls) {
    const TwipRect place = PlaceInWindow(row);
    for (const int dpi : {kLeastLayoutDpi, 72, kDesignDpi, 120, 144, 168, 192, 288}) {
      const PixelSize extent = TableExtent(dpi);
      EXPECT_LE(TwipsToPixels(place.left + place.width, dpi), extent.width)
          << DisplayName(row) << " at " << dpi << " dpi";
      EXPECT_LE(TwipsToPixels(place.top + place.height, dpi), extent.height)
          << DisplayName(row) << " at " << dpi << " dpi";
    }
  }
}

struct FitCase {
  std::string name;
  PixelSize available;
  int display_dpi;
  int expected_dpi;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class LayoutDpiTest : public testing::TestWithParam<FitCase> {};

// The client areas of maximised windows on the screens students have, and
// inputs no window should see but a hostile or broken desktop can give.
const FitCase kFitCases[] = {
    {"FullHdAt100", {1920, 1009}, 96, 96},
    {"FullHdAt150", {1920, 1001}, 144, 144},
    {"FullHdAt175", {1920, 990}, 168, 164},
    {"Laptop1366At100WithPanel", {1366, 695}, 96, 96},
    {"Laptop1366At125WithPanel", {1366, 688}, 120, 114},
    {"Hd1280x720At100", {1280, 647}, 96, 96},
    {"Sxga1280x1024At192", {1280, 958}, 192, 154},
    {"Svga800x600", {800, 550}, 96, 91},
    {"NarrowerThanTheTable", {700, 1000}, 96, 84},
    {"ExactlyTheTable", {794, 577}, 96, 96},
    {"OnePixelShort", {794, 576}, 96, 95},
    {"EmptyClientArea", {0, 0}, 96, kLeastLayoutDpi},
    {"NegativeClientArea", {-5, -1}, 120, kLeastLayoutDpi},
    {"HugeClientArea", {INT_MAX, INT_MAX}, 96, 96},
    {"ZeroDisplayDpi", {1920, 1009}, 0, kLeastLayoutDpi},
    {"NegativeDisplayDpi", {1920, 1009}, INT_MIN, kLeastLayoutDpi},
    {"HugeDisplayDpi", {INT_MAX, INT_MAX}, INT_MAX, kMostLayoutDpi},
};

TEST_P(LayoutDpiTest, IsTheLargestThatFitsUpToTheDisplays) {
  const FitCase& c = GetParam();
  const int dpi = LayoutDpi(c.available, c.display_dpi);
  EXPECT_EQ(dpi, c.expected_dpi);
  if (dpi > kLeastLayoutDpi) {
    EXPECT_TRUE(TableFits(dpi, c.available));
  }
  if (dpi < std::clamp(c.display_dpi, kLeastLayoutDpi, kMostLayoutDpi)) {
    EXPECT_FALSE(TableFits(dpi + 1, c.available));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutDpiTest, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase>& info) {
                           return info.param.name;
                         });

// Over a grid of client areas and display dpis: never above the display's,
// always inside where it can be, and no larger dpi would be.
TEST(LayoutDpiGridTest, LargestFittingEverywhere) {
  for (int display = 72; display <= 288; display += 24) {
    for (int width = 300; width <= 2600; width += 157) {
      for (int height = 200; height <= 1700; height += 113) {
        const PixelSize available{width, height};
        const int dpi = LayoutDpi(available, display);
        ASSERT_LE(dpi, std::max(display, kLeastLayoutDpi));
        if (dpi > kLeastLayoutDpi) {
          ASSERT_TRUE(TableFits(dpi, available)) << width << "×" << height << " at " << display;
        }
        if (dpi < display) {
          ASSERT_FALSE(TableFits(dpi + 1, available)) << width << "×" << height << " at " << display;
        }
      }
    }
  }
}

}  // namespace
}  // namespace velkari::ui
