// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/text_contrast.h"

#include <gtest/gtest.h>

#include <string>

namespace velkari::win32 {
namespace {

using ui::Rgb;

// Runs two tables of cases, one through ContrastRatio and one through ReadableText. The first pins
// the arithmetic to known ratios; the second has cases for the described colour, the theme's
// colour, and black or white as the last resort. Both draw on the colours below, so changing one
// of these shifts the expected ratios too.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr Rgb kBlue{0, 0, 0xFF};
constexpr Rgb kTooltipYellow{0xFF, 0xFF, 0xE1};
constexpr Rgb kDarkGrey{0x2B, 0x2B, 0x2B};
constexpr Rgb kDisabledGrey{0x6D, 0x6D, 0x6D};
constexpr Rgb kFace{0xF0, 0xF0, 0xF0};

struct RatioCase {
  std::string name;
  Rgb first;
  Rgb second;
  double ratio;
};

class ContrastRatioTest : public testing::TestWithParam<RatioCase> {};

// Reference values of WCAG 2's formula.
TEST_P(ContrastRatioTest, IsWcagsRatioEitherWayRound) {
  const RatioCase& c = GetParam();
  // The table gives ratios to two decimals, hence the tolerance of 0.01.
  EXPECT_NEAR(ContrastRatio(c.first, c.second), c.ratio, 0.01);
  EXPECT_NEAR(ContrastRatio(c.second, c.first), c.ratio, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ContrastRatioTest,
    testing::Values(RatioCase{"BlackOnWhite", kBlack, kWhite, 21.0},
                    RatioCase{"Same", kBlue, kBlue, 1.0},
                    RatioCase{"BlueOnWhite", kBlue, kWhite, 8.59},
                    RatioCase{"BlueOnTooltipYellow", kBlue, kTooltipYellow, 8.45},
                    RatioCase{"BlueOnDarkGrey", kBlue, kDarkGrey, 1.65},
                    RatioCase{"GreyOnFace", kDisabledGrey, kFace, 4.54}),
    [](const auto& info) { return info.param.name; });

struct ChoiceCase {
  std::string name;
  std::optional<Rgb> described;
  Rgb background;
  Rgb system_text;
  bool high_contrast;
  Rgb expected;
};

class ReadableTextTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ReadableTextTest, KeepsTheDescribedColourOnlyWhereItIsReadable) {
  const ChoiceCase& c = GetParam();
  const Rgb chosen = ReadableText(c.described, c.background, c.system_text, c.high_contrast);
  EXPECT_EQ(chosen, c.expected);
  // High contrast returns the theme's colour unmeasured, so the minimum is promised only without
  // it.
  if (!c.high_contrast) {
    EXPECT_GE(ContrastRatio(chosen, c.background), kLeastContrast);
  }
}

// In the two unreadable cases both earlier choices fail. Blue on dark grey reaches only 1.65 as
// described and as system text, while white reaches about 14.2 and black 1.5. White on kFace
// reaches about 1.1, so black wins with about 18.4.
INSTANTIATE_TEST_SUITE_P(
    Themes, ReadableTextTest,
    testing::Values(
        ChoiceCase{"BlueOnTheDefaultTooltip", kBlue, kTooltipYellow, kBlack, false, kBlue},
        ChoiceCase{"BlueOnADarkTooltipTakesTheThemes", kBlue, kDarkGrey, kWhite, false, kWhite},
        ChoiceCase{"HighContrastTakesTheThemesEvenWhereBlueIsReadable", kBlue, kWhite, kBlack,
                   true, kBlack},
        ChoiceCase{"NoDescribedColourTakesTheThemes", std::nullopt, kFace, kBlack, false, kBlack},
        ChoiceCase{"AnUnreadableThemeTakesBlackOrWhite", kBlue, kDarkGrey, kBlue, false, kWhite},
        ChoiceCase{"AnUnreadableLightThemeTakesBlack", std::nullopt, kFace, kWhite, false,
                   kBlack}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velkari::win32
