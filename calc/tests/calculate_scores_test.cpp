// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/calculate_scores.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "calc/number_text.h"
#include "recording_field_set.h"

namespace velkari {
namespace {

using testing::RecordingFieldSet;
using FieldTexts = std::map<int, std::string>;  // field number -> text

// Field numbers start at 1 and the texts at index 0. Fields that are not named stay empty, so
// CalculateScores turns them into "0" before it checks anything.
RecordingFieldSet::Texts Fill(const FieldTexts& texts) {
  RecordingFieldSet::Texts all{};
  for (const auto& [field, text] : texts) all.at(static_cast<std::size_t>(field - 1)) = text;
  return all;
}

// What the fields hold once empty ones have become "0": all a message may see.
RecordingFieldSet::Texts AfterFilling(RecordingFieldSet::Texts texts) {
  for (std::string& text : texts) {
    if (text.empty()) text = "0";
  }
  return texts;
}

// The nets follow by hand: 30 - 2 = 28, 20 - 1 = 19, 35 - 1.25 = 33.75 and 25 - 2.5 = 22.5.
const FieldTexts kWorkedExample{{1, "30"}, {2, "20"}, {3, "35"}, {4, "25"},
                                {5, "8"},  {6, "4"},  {7, "5"},  {8, "10"}};

// Works on its own copy of the texts, so kWorkedExample stays as it is for the other cases. A
// change replaces the text of a field already named or adds a new field.
FieldTexts With(FieldTexts texts, const FieldTexts& changes) {
  for (const auto& [field, text] : changes) texts[field] = text;
  return texts;
}

// The table below fills this struct by position, so a member added or moved here has to be matched
// in every row.
struct CalculateCase {
  std::string name;
  std::string separator;
  FieldTexts input;
  FieldTexts expected;  // fields not named here are not checked
  // One for each wrong count, not one for each run: TwoWrongCounts expects 2.
  int messages;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CalculateCase. A failing case is then reported by its name.
void PrintTo(const CalculateCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const FieldTexts kAllZeroResult{
    {1, "0"}, {2, "0"}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "0"}, {8, "0"},
    {9, "0"}, {10, "0"}, {11, "0"}, {12, "0"},
    {13, "133.714"}, {14, "118.113"}, {15, "130.813"}};

// The Sayisal score adds up as 133.714 + 46.536 + 25.688 + 17.04375 + 3.96 = 226.94175.
const FieldTexts kWorkedExampleResult{
    {9, "28"}, {10, "19"}, {11, "33.75"}, {12, "22.5"},
    {13, "226.94175"}, {14, "234.853"}, {15, "238.22525"}};

// Some rows pin down edges. MinusZeroCount keeps the text "-0", because negative zero is not below
// 0, yet its net is written "0". NegativeNet has a Fen net of -0.25, which takes 0.25 * 1.352 =
// 0.338 off 133.714 and gives 133.376. EveryKindOfText puts a different unreadable text into each
// of the eight counts and so expects eight messages.
const CalculateCase kCalculateCases[] = {
    {"AllEmpty", ".", {}, kAllZeroResult, 0},
    {"WorkedExample", ".", kWorkedExample, kWorkedExampleResult, 0},
    {"WorkedExampleWithComma", ",", kWorkedExample,
     {{11, "33,75"}, {12, "22,5"}, {13, "226,94175"}, {14, "234,853"}, {15, "238,22525"}}, 0},
    {"CountAboveRange", ".", {{1, "50"}}, kAllZeroResult, 1},
    {"CountBelowRange", ".", {{6, "-2"}}, kAllZeroResult, 1},
    {"UpperLimitPasses", ".", {{1, "45"}}, {{1, "45"}, {9, "45"}}, 0},
    {"FractionAboveLimit", ".", {{1, "45.5"}}, {{1, "0"}, {9, "0"}}, 1},
    {"FractionalCountsWithComma", ",", {{1, "12,5"}, {5, "1,5"}}, {{1, "12,5"}, {9, "12,125"}}, 0},
    {"PointUnderComma", ",", {{1, "12.5"}}, {{1, "0"}, {9, "0"}}, 1},
    {"TwoWrongCounts", ".", {{1, "50"}, {8, "-1"}}, {{1, "0"}, {8, "0"}}, 2},
    {"NegativeNet", ".", {{2, "0"}, {6, "1"}},
     {{10, "-0.25"}, {13, "133.376"}, {14, "118.05825"}, {15, "130.76425"}}, 0},
    {"MinusZeroCount", ".", {{1, "-0"}}, {{1, "-0"}, {9, "0"}}, 0},
    {"BlankCount", ".", {{3, " "}}, {{3, "0"}, {11, "0"}}, 1},
    {"EveryKindOfText", ".",
     {{1, "abc"}, {2, "1e3"}, {3, "nan"}, {4, "inf"}, {5, "1,000"}, {6, "1.2.3"},
      {7, "1" + std::string(400, '0')}, {8, "\xF0\x9F\x98\x80"}},
     kAllZeroResult, 8},
    {"OutputsAreRewrittenNotChecked", ".",
     With(kWorkedExample, {{9, "-7"}, {10, "99"}, {11, "abc"}, {12, " "},
                           {13, "x"}, {14, "-1"}, {15, "1e9"}}),
     kWorkedExampleResult, 0},
};
// clang-format on

class CalculateScoresTest : public ::testing::TestWithParam<CalculateCase> {};

TEST_P(CalculateScoresTest, WritesNetsAndScores) {
  const CalculateCase& c = GetParam();
  RecordingFieldSet fields(Fill(c.input));
  CalculateScores(fields, c.separator);

  for (const auto& [field, text] : c.expected) {
    EXPECT_EQ(fields.Text(field), text) << "Text" << field;
  }
  ASSERT_EQ(static_cast<int>(fields.messages().size()), c.messages);
  for (const auto& message : fields.messages()) {
    EXPECT_EQ(message.prompt, kWrongValueMessage);
    // Every message comes before any field is corrected.
    EXPECT_EQ(message.fields_when_shown, AfterFilling(Fill(c.input)));
  }
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, CalculateScoresTest, ::testing::ValuesIn(kCalculateCases),
                         [](const auto& info) { return info.param.name; });

// Text10 still holds "-0.25" when the second run starts. That would be a wrong count, but only
// Text1 to Text8 are checked, so the run must show no message and change no text.
TEST(CalculateScores, NegativeNetLeftByTheLastRunIsNotAnError) {
  RecordingFieldSet fields(Fill({{2, "0"}, {6, "1"}}));
  CalculateScores(fields, ".");
  const RecordingFieldSet::Texts first = fields.texts();
  // Index 9 is Text10, the Fen net. Without a negative net here the second run would prove
  // nothing.
  ASSERT_EQ(first[9], "-0.25");

  CalculateScores(fields, ".");
  EXPECT_TRUE(fields.messages().empty());
  EXPECT_EQ(fields.texts(), first);
}

// Whatever the fifteen texts hold, a run leaves numbers everywhere, counts in
// range, one message per wrong count, and nets and scores that follow from
// the final counts.
TEST(CalculateScores, AnyTextsEndAsConsistentNumbers) {
  // Joined pieces give both valid and wrong texts: "45", "." and "5" make 45.5, just above the
  // limit. The last piece is the two-byte separator of the third round, so it is a separator there
  // and a stray character in the other two.
  const std::string pieces[] = {"",  " ", "0", "7",  "45",       "46", "-", "+",   ".",
                                ",", "5", "e", "\t", "\xC4\xB1", "9",  "1", "nan", "\xD9\xAB"};
  // The fixed seed gives the same texts on each run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  // Zero pieces leave the field empty, which exercises the filling step.
  std::uniform_int_distribution<int> length(0, 4);
  for (const std::string separator : {".", ",", "\xD9\xAB"}) {
    for (int run = 0; run < 3000; ++run) {
      RecordingFieldSet::Texts texts{};
      for (std::string& text : texts) {
        for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
      }
      int wrong = 0;
      for (int field = 1; field <= kLastCountField; ++field) {
        const std::string& text = texts[static_cast<std::size_t>(field - 1)];
        // Empty texts are judged as "0", as CalculateScores fills them before it checks; otherwise
        // they would be counted as wrong here.
        const auto value = ParseFieldNumber(text.empty() ? "0" : text, separator);
        wrong += !value || *value < 0 || *value > 45;
      }

      RecordingFieldSet fields(texts);
      CalculateScores(fields, separator);
      ASSERT_EQ(static_cast<int>(fields.messages().size()), wrong);

      PerTest counts[2]{};
      for (int field = 1; field <= kFieldCount; ++field) {
        const auto value = ParseFieldNumber(fields.Text(field), separator);
        ASSERT_TRUE(value) << "Text" << field << " '" << fields.Text(field) << "'";
        if (field <= kLastCountField) {
          ASSERT_GE(*value, 0.0);
          ASSERT_LE(*value, 45.0);
          // Row 0 holds the correct counts and row 1 the wrong ones: field 6 goes to counts[1][1],
          // the wrong count of Fen.
          counts[(field - 1) / 4][static_cast<std::size_t>((field - 1) % 4)] = *value;
        }
      }
      PerTest nets{};
      for (std::size_t t = 0; t < kTestCount; ++t) {
        // Written out instead of calling ComputeNet, so a mistake there would show up as a
        // difference.
        const double net = counts[0][t] - counts[1][t] / 4.0;
        // Takes the net through its 15-digit text, as WriteScores does. With the unrounded net the
        // last digit of a score could differ, and the texts are compared exactly.
        nets[t] = *ParseFieldNumber(FormatFieldNumber(net, separator), separator);
        ASSERT_EQ(fields.Text(9 + static_cast<int>(t)), FormatFieldNumber(net, separator));
      }
      for (std::size_t s = 0; s < kScoreCount; ++s) {
        // Uses ComputeRawScore itself, so this checks which nets and fields are used, not the
        // weights; the fixed scores in kCalculateCases cover those.
        ASSERT_EQ(fields.Text(13 + static_cast<int>(s)),
                  FormatFieldNumber(ComputeRawScore(static_cast<ScoreKind>(s), nets), separator));
      }
    }
  }
}

}  // namespace
}  // namespace velkari
