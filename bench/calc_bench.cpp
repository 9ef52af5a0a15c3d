// SPDX-License-Identifier: GPL-3.0-or-later
// Each measurement stands beside a floor measured in the same run: the bare
// standard conversion that our function wraps.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <string>

#include "calc/calculate_scores.h"
#include "calc/memory_field_set.h"
#include "calc/number_text.h"

namespace {

// Times a whole calculation in memory. The field set outlives the loop, so only the first
// iteration finds Text9 to Text15 empty; later ones start from the last results and overwrite
// them. The eight string assignments that put the counts back are part of the measured time.
void CalculateScoresWorkedExample(benchmark::State& state) {
  const std::array<std::string, 8> counts{"30", "20", "35", "25", "8", "4", "5", "10"};
  velkari::MemoryFieldSet fields;
  for (auto _ : state) {
    for (std::size_t i = 0; i < counts.size(); ++i) fields.texts()[i] = counts[i];
    velkari::CalculateScores(fields, ".");
    benchmark::DoNotOptimize(fields.texts());
  }
}
BENCHMARK(CalculateScoresWorkedExample);

void FormatFieldNumberScore(benchmark::State& state) {
  // Rounds to 226.941750000000 at 15 digits, so the zero trimming is timed too and the text is
  // "226,94175".
  double value = 226.94174999999998;
  for (auto _ : state) {
    // Makes the compiler assume the value may have changed, so it cannot convert once and reuse
    // the text.
    benchmark::DoNotOptimize(value);
    std::string text = velkari::FormatFieldNumber(value, ",");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(FormatFieldNumberScore);

void FloorToCharsScore(benchmark::State& state) {
  double value = 226.94174999999998;
  std::array<char, 32> buffer{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    // Precision 14 means one digit before the point and 14 after, the same 15 digits
    // FormatFieldNumber asks for.
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::scientific, 14);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(FloorToCharsScore);

void ParseFieldNumberScore(benchmark::State& state) {
  std::string text = "226,94175";
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    auto value = velkari::ParseFieldNumber(text, ",");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(ParseFieldNumberScore);

void FloorFromCharsScore(benchmark::State& state) {
  // The digits of ParseFieldNumberScore with a point, the only decimal separator std::from_chars
  // reads.
  std::string text = "226.94175";
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(FloorFromCharsScore);

}  // namespace
