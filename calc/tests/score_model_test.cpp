// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/score_model.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "calc/number_text.h"

namespace velkari {
namespace {

// Checks the path from correct and wrong counts to nets and from nets to scores against fixed
// expected results. Each row supplies the counts of one case; the test computes all nets first,
// then feeds those same unformatted doubles to every score. Nets are compared as text, scores both
// as text and as exact doubles. Two compile-time checks at the end cover a negative net and a
// score with all nets zero.
struct ScoreCase {
  std::string name;
  PerTest correct;
  PerTest wrong;
  std::array<std::string, kTestCount> nets;
  std::array<std::string, kScoreCount> scores;
  // The exact doubles, from an independent evaluation of the same order of
  // roundings; the 15-digit texts alone would hide a last-bit difference.
  std::array<double, kScoreCount> score_bits;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

// A net is correct minus a quarter of wrong: in WorkedExample 30 - 8/4 = 28, 20 - 4/4 = 19, 35 -
// 5/4 = 33.75 and 25 - 10/4 = 22.5. AllCorrectAndAllWrong gives 45 - 11.25 = 33.75, so the two
// counts of a test may add up to more than 45.
const ScoreCase kScoreCases[] = {
    {"AllZero",
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     {"0", "0", "0", "0"},
     {"133.714", "118.113", "130.813"},
     {0x1.0b6d916872b02p+7, 0x1.d873b645a1cacp+6, 0x1.05a04189374bcp+7}},
    {"AllCorrect",
     {45, 45, 45, 45},
     {0, 0, 0, 0},
     {"45", "45", "45", "45"},
     {"299.989", "300.093", "299.968"},
     {0x1.2bfd2f1a9fbe8p+8, 0x1.2c17ced916872p+8, 0x1.2bf7ced916873p+8}},
    {"AllWrong",
     {0, 0, 0, 0},
     {45, 45, 45, 45},
     {"-11.25", "-11.25", "-11.25", "-11.25"},
     {"92.14525", "72.618", "88.52425"},
     {0x1.7094bc6a7ef9dp+6, 0x1.2278d4fdf3b64p+6, 0x1.6218d4fdf3b64p+6}},
    {"AllCorrectAndAllWrong",
     {45, 45, 45, 45},
     {45, 45, 45, 45},
     {"33.75", "33.75", "33.75", "33.75"},
     {"258.42025", "254.598", "257.67925"},
     {0x1.026b95810624ep+8, 0x1.fd322d0e56042p+7, 0x1.01ade353f7ceep+8}},
    {"WorkedExample",
     {30, 20, 35, 25},
     {8, 4, 5, 10},
     {"28", "19", "33.75", "22.5"},
     {"226.94175", "234.853", "238.22525"},
     {0x1.c5e22d0e56041p+7, 0x1.d5b4bc6a7ef9ep+7, 0x1.dc7353f7ced91p+7}},
    {"NegativeFenNet",
     {10, 0, 0, 0},
     {0, 1, 0, 0},
     {"10", "-0.25", "0", "0"},
     {"149.996", "135.13825", "135.33425"},
     {0x1.2bfdf3b645a1dp+7, 0x1.0e46c8b439580p+7, 0x1.0eab22d0e5603p+7}},
};

class ScoreModelTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreModelTest, NetsAndScoresAreExact) {
  const ScoreCase& c = GetParam();
  PerTest nets{};
  for (std::size_t t = 0; t < kTestCount; ++t) {
    nets[t] = ComputeNet(c.correct[t], c.wrong[t]);
    EXPECT_EQ(FormatFieldNumber(nets[t], "."), c.nets[t]) << "test " << t;
  }
  for (std::size_t s = 0; s < kScoreCount; ++s) {
    // The cast relies on the ScoreKind values running from 0 in the same order as the score
    // columns of the table.
    const double score = ComputeRawScore(static_cast<ScoreKind>(s), nets);
    // EXPECT_EQ on doubles allows no tolerance, so changing the order of the additions in the
    // score can fail here.
    EXPECT_EQ(score, c.score_bits[s]) << "score " << s;
    EXPECT_EQ(FormatFieldNumber(score, "."), c.scores[s]) << "score " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ScoreModelTest, ::testing::ValuesIn(kScoreCases),
                         [](const auto& info) { return info.param.name; });

// The table is usable at compile time, and a net is never clamped.
static_assert(ComputeNet(0.0, 1.0) == -0.25);
// With zero nets the weighted terms vanish and only the constant part of the score remains.
static_assert(ComputeRawScore(ScoreKind::Sozel, {0, 0, 0, 0}) == 118.113);

}  // namespace
}  // namespace velkari
