// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

namespace velkari {

// The four tests, in the column order of the window. Every per-test list
// (counts, nets, weights) is indexed in this order.
enum class TestKind : std::size_t { Matematik, Fen, Turkce, Sosyal };
inline constexpr std::size_t kTestCount = 4;

// The three raw scores, in the order the window shows them.
enum class ScoreKind : std::size_t { Sayisal, Sozel, EsitAgirlik };
inline constexpr std::size_t kScoreCount = 3;

using PerTest = std::array<double, kTestCount>;

struct ScoreWeights {
  double base;
  PerTest weights;  // in TestKind order
};

// Bases and weights of the fixed estimate. Each literal is
// compiled to its nearest double; nothing changes them at run time.
inline constexpr std::array<ScoreWeights, kScoreCount> ScoreTable{{
    {133.714, {1.662, 1.352, 0.505, 0.176}},  // Sayısal
    {118.113, {1.708, 0.219, 1.522, 0.595}},  // Sözel
    {130.813, {0.457, 0.195, 1.867, 1.24}},   // Eşit Ağırlık
}};

// Four wrong answers cancel one correct answer.
inline constexpr double kWrongDivisor = 4.0;

// The quarter of a wrong count that a net loses: wrong / 4.0, one rounding.
constexpr double WrongQuarter(double wrong) { return wrong / kWrongDivisor; }

// Net of one test: correct - wrong / 4.0, with the quotient rounded to double
// before the subtraction. Nothing is clamped: ComputeNet(0, 1) is -0.25.
constexpr double ComputeNet(double correct, double wrong) { return correct - WrongQuarter(wrong); }

// Raw score of one kind from the four nets (TestKind order):
// (((base + n0*w0) + n1*w1) + n2*w2) + n3*w3, each product and each sum
// rounded to double in exactly that order, so results are reproducible to
// the last bit. Example: nets 28, 19, 33.75, 22.5 give a Sayısal score that
// prints as 226.94175.
constexpr double ComputeRawScore(ScoreKind kind, const PerTest& nets) {
  const ScoreWeights& row = ScoreTable[static_cast<std::size_t>(kind)];
  double score = row.base;
  for (std::size_t test = 0; test < kTestCount; ++test) {
    const double product = nets[test] * row.weights[test];
    score = score + product;
  }
  return score;
}

}  // namespace velkari
