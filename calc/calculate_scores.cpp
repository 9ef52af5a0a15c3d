// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/calculate_scores.h"

#include <optional>
#include <string>

#include "calc/number_text.h"
#include "calc/score_model.h"

namespace velkari {
namespace {

// The size is fixed by kTestCount: a list left shorter than that would still compile, and its
// missing entries would be zero, which is Matematik again.
constexpr std::array<TestKind, kTestCount> kTests{TestKind::Matematik, TestKind::Fen,
                                                  TestKind::Turkce, TestKind::Sosyal};
constexpr std::array<ScoreKind, kScoreCount> kScores{ScoreKind::Sayisal, ScoreKind::Sozel,
                                                     ScoreKind::EsitAgirlik};

bool IsWrongCount(const std::optional<double>& count) {
  return !count || *count > kMaxCount || *count < kMinCount;
}

// Parses the text afresh on each call, so the answer follows whatever the field holds at that
// moment.
bool IsWrongCount(const FieldSet& fields, int field, std::string_view separator) {
  return IsWrongCount(ParseFieldNumber(fields.Text(field), separator));
}

// Once the counts have been checked every field holds a number; the fallback
// only keeps a misbehaving field from turning into NaN.
double ReadNumber(const FieldSet& fields, int field, std::string_view separator) {
  return ParseFieldNumber(fields.Text(field), separator).value_or(0.0);
}

// Covers the output fields too, although WriteNets and WriteScores overwrite those later.
void FillEmptyFields(FieldSet& fields) {
  for (int field = 1; field <= kFieldCount; ++field) {
    if (fields.Text(field).empty()) fields.SetText(field, "0");
  }
}

void WarnAboutWrongCounts(FieldSet& fields, std::string_view separator) {
  for (int field = 1; field <= kLastCountField; ++field) {
    if (IsWrongCount(fields, field, separator)) fields.ShowMessage(kWrongValueMessage);
  }
}

// Repeats the test of WarnAboutWrongCounts instead of remembering its answers, so both loops have
// to use the same predicate.
void ResetWrongCounts(FieldSet& fields, std::string_view separator) {
  for (int field = 1; field <= kLastCountField; ++field) {
    if (IsWrongCount(fields, field, separator)) fields.SetText(field, "0");
  }
}

PerTest ReadWrongCounts(const FieldSet& fields, std::string_view separator) {
  PerTest wrong{};
  for (const TestKind test : kTests) {
    // Fen, for example, has the value 1: Text6 is read into wrong[1].
    wrong[static_cast<std::size_t>(test)] = ReadNumber(fields, WrongField(test), separator);
  }
  return wrong;
}

void WriteNets(FieldSet& fields, const PerTest& wrong, std::string_view separator) {
  for (const TestKind test : kTests) {
    const double correct = ReadNumber(fields, CorrectField(test), separator);
    // For Turkce in the worked example, 35 correct and 5 wrong give 35 - 1.25 = 33.75, written
    // into Text11.
    const double net = ComputeNet(correct, wrong[static_cast<std::size_t>(test)]);
    fields.SetText(NetField(test), FormatFieldNumber(net, separator));
  }
}

// The scores use the nets as the window shows them, read back from the fields.
void WriteScores(FieldSet& fields, std::string_view separator) {
  PerTest nets{};
  for (const TestKind test : kTests) {
    nets[static_cast<std::size_t>(test)] = ReadNumber(fields, NetField(test), separator);
  }
  for (const ScoreKind score : kScores) {
    fields.SetText(ScoreField(score), FormatFieldNumber(ComputeRawScore(score, nets), separator));
  }
}

}  // namespace

// The steps pass their results on through the fields, so their order matters. Filling comes first
// because ParseFieldNumber rejects an empty text, which would otherwise raise a message. Resetting
// comes before any count is used, or ReadNumber would let a 50 through. WriteScores comes last
// because it reads the nets that WriteNets has just written.
void CalculateScores(FieldSet& fields, std::string_view separator) {
  FillEmptyFields(fields);
  WarnAboutWrongCounts(fields, separator);
  ResetWrongCounts(fields, separator);
  const PerTest wrong = ReadWrongCounts(fields, separator);
  WriteNets(fields, wrong, separator);
  WriteScores(fields, separator);
}

}  // namespace velkari
