// SPDX-License-Identifier: GPL-3.0-or-later
// Fifteen arbitrary texts through the calculate command: it never crashes;
// afterwards every field is a finite number, the counts lie in 0..45, the
// nets and scores equal a recomputation from the final counts made here with
// the table written out again, and one message was shown per wrong count.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/calculate_scores.h"
#include "calc/memory_field_set.h"
#include "calc/number_text.h"
#include "fuzz_separators.h"

namespace {

using velkari::fuzz::Fail;

// Bases and weights as published, kept apart from the program's own table.
constexpr double kBase[3] = {133.714, 118.113, 130.813};
constexpr double kWeight[3][4] = {
    {1.662, 1.352, 0.505, 0.176}, {1.708, 0.219, 1.522, 0.595}, {0.457, 0.195, 1.867, 1.24}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string_view separator = input.PickValueInArray(velkari::fuzz::kSeparators);
  velkari::MemoryFieldSet fields;
  for (std::string& text : fields.texts()) text = input.ConsumeRandomLengthString(64);

  int wrong = 0;
  for (int field = 1; field <= velkari::kLastCountField; ++field) {
    const std::string& text = fields.texts()[static_cast<std::size_t>(field - 1)];
    const auto count = velkari::ParseFieldNumber(text.empty() ? "0" : text, separator);
    wrong += !count || *count < 0 || *count > 45;
  }

  velkari::CalculateScores(fields, separator);
  if (static_cast<int>(fields.prompts().size()) != wrong) Fail("not one message per wrong count");
  for (const std::string& prompt : fields.prompts()) {
    if (prompt != velkari::kWrongValueMessage) Fail("an unexpected message");
  }

  std::array<double, velkari::kFieldCount> value{};
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto number = velkari::ParseFieldNumber(fields.texts()[i], separator);
    if (!number || !std::isfinite(*number)) Fail("a field is not a finite number");
    value[i] = *number;
  }
  for (std::size_t i = 0; i < 8; ++i) {
    if (value[i] < 0 || value[i] > 45) Fail("a count outside 0..45");
  }
  double shown_net[4];
  for (std::size_t t = 0; t < 4; ++t) {
    const double net = value[t] - value[4 + t] / 4.0;
    shown_net[t] = velkari::fuzz::FifteenDigitReference(net);
    if (value[8 + t] != shown_net[t]) Fail("a net differs from the recomputation");
  }
  for (std::size_t s = 0; s < 3; ++s) {
    double score = kBase[s];
    for (std::size_t t = 0; t < 4; ++t) score = score + shown_net[t] * kWeight[s][t];
    if (value[12 + s] != velkari::fuzz::FifteenDigitReference(score))
      Fail("a score differs from the recomputation");
  }
  return 0;
}
