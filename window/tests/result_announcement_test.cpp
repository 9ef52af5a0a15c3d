// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/result_announcement.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calculate_scores.h"
#include "calc/memory_field_set.h"
#include "window/control_table.h"

namespace velkari::ui {
namespace {

using Counts = std::map<int, std::string>;  // count field (1..8) -> typed text

// Counts 1 to 4 are the right answers and 5 to 8 the wrong ones, in the same column order. A net
// takes off a quarter of the wrong answers: 30 - 8/4 = 28, 20 - 4/4 = 19, 35 - 5/4 = 33.75, 25 -
// 10/4 = 22.5. It has to stay above kAnnouncementCases, which copies it while both are initialised
// at run time, in order of definition.
const Counts kWorkedExample{{1, "30"}, {2, "20"}, {3, "35"}, {4, "25"},
                            {5, "8"},  {6, "4"},  {7, "5"},  {8, "10"}};

// Takes its base by value, so kWorkedExample stays as it is for the other cases. A change replaces
// a count or adds a missing one, but can't take one out.
Counts With(Counts counts, const Counts& changes) {
  for (const auto& [field, text] : changes) counts[field] = text;
  return counts;
}

// A count left out of `typed` stays an empty text, which is not the same as a blank: " " is a
// text, so its change to "0" is announced as a reset. `said` is compared whole, to the last full
// stop.
struct AnnouncementCase {
  std::string name;
  std::string separator;
  Counts typed;
  std::string said;
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const AnnouncementCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const AnnouncementCase kAnnouncementCases[] = {
    {"WorkedExampleUnderComma", ",", kWorkedExample,
     "Netler, Matematik 28, Fen 19, Türkçe 33,75, Sosyal 22,5. Ham puanlar, Sayısal 226,94175, "
     "Sözel 234,853, Eşit Ağırlık 238,22525."},
    {"WorkedExampleUnderPoint", ".", kWorkedExample,
     "Netler, Matematik 28, Fen 19, Türkçe 33.75, Sosyal 22.5. Ham puanlar, Sayısal 226.94175, "
     "Sözel 234.853, Eşit Ağırlık 238.22525."},
    // Empty counts become "0" and are no correction: nothing was reset.
    {"AllEmpty", ".", {},
     "Netler, Matematik 0, Fen 0, Türkçe 0, Sosyal 0. Ham puanlar, Sayısal 133.714, "
     "Sözel 118.113, Eşit Ağırlık 130.813."},
    {"OneReset", ",", With(kWorkedExample, {{1, "50"}}),
     "Matematik doğru sayısı hatalıydı, 0 yapıldı. Netler, Matematik -2, Fen 19, Türkçe 33,75, "
     "Sosyal 22,5. Ham puanlar, Sayısal 177,08175, Sözel 183,613, Eşit Ağırlık 224,51525."},
    {"TwoResets", ".", {{2, "x"}, {8, " "}},
     "Fen doğru sayısı ve Sosyal yanlış sayısı hatalıydı, 0 yapıldı. Netler, Matematik 0, Fen 0, "
     "Türkçe 0, Sosyal 0. Ham puanlar, Sayısal 133.714, Sözel 118.113, Eşit Ağırlık 130.813."},
    {"ThreeResetsInFieldOrder", ".", {{8, "-1"}, {1, "45.5"}, {3, "12,5"}, {4, "0"}},
     "Matematik doğru sayısı, Türkçe doğru sayısı ve Sosyal yanlış sayısı hatalıydı, 0 yapıldı. "
     "Netler, "
     "Matematik 0, Fen 0, Türkçe 0, Sosyal 0. Ham puanlar, Sayısal 133.714, Sözel 118.113, "
     "Eşit Ağırlık 130.813."},
};
// clang-format on

class ResultAnnouncementTest : public ::testing::TestWithParam<AnnouncementCase> {};

// The fields as a run of the real calculation leaves them, from the counts
// typed; the results hold what an earlier run wrote.
TEST_P(ResultAnnouncementTest, SaysTheResultsOfARun) {
  const AnnouncementCase& c = GetParam();
  FieldTexts before{};
  // Fields count from 1 and the array from 0. at() throws on a field outside the array, so a
  // mistyped case fails instead of writing past it.
  for (const auto& [field, text] : c.typed) before.at(static_cast<std::size_t>(field - 1)) = text;
  // Text9 to Text15 start with a stale "1". The run changes them too, yet they must not be named
  // as resets, and the sentence must take its values from after the run.
  for (std::size_t i = kLastCountField; i < before.size(); ++i) before.at(i) = std::string(1, '1');
  MemoryFieldSet fields(before);
  CalculateScores(fields, c.separator);
  // `before` still holds what was typed. In OneReset, "50" has become "0", so the count is named
  // and the net is 0 - 8/4 = -2; in ThreeResetsInFieldOrder, the typed "0" is unchanged and goes
  // unnamed.
  EXPECT_EQ(ResultAnnouncement(before, fields.texts()), c.said);
}

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Runs, ResultAnnouncementTest, ::testing::ValuesIn(kAnnouncementCases),
                         [](const auto& info) { return info.param.name; });

// The names read column first, as Turkish says them, and the wrong-answer
// row is never called what an invalid value is called.
TEST(FieldNameTest, ColumnThenRow) {
  // In field order, Text1 first: four right counts, four wrong counts, four nets, three scores.
  const std::string_view names[] = {"Matematik doğru sayısı",
                                    "Fen doğru sayısı",
                                    "Türkçe doğru sayısı",
                                    "Sosyal doğru sayısı",
                                    "Matematik yanlış sayısı",
                                    "Fen yanlış sayısı",
                                    "Türkçe yanlış sayısı",
                                    "Sosyal yanlış sayısı",
                                    "Matematik neti",
                                    "Fen neti",
                                    "Türkçe neti",
                                    "Sosyal neti",
                                    "Sayısal ham puanı",
                                    "Sözel ham puanı",
                                    "Eşit Ağırlık ham puanı"};
  for (int field = 1; field <= kFieldCount; ++field) {
    EXPECT_EQ(FieldName(field), names[field - 1]) << "Text" << field;
  }
  EXPECT_EQ(ResultColumn(9), "Matematik");
  // Only the ending " ham puanı" is cut, so a column name that itself holds a space stays whole.
  EXPECT_EQ(ResultColumn(15), "Eşit Ağırlık");
  EXPECT_EQ(kResetTail.find("yanlış"), std::string_view::npos);
}

TEST(ReviewTextTest, NamesEachResultBeforeItsValue) {
  EXPECT_EQ(ReviewText(9, "28"), "Matematik neti 28");
  EXPECT_EQ(ReviewText(11, "33,75"), "Türkçe neti 33,75");
  EXPECT_EQ(ReviewText(15, "238.22525"), "Eşit Ağırlık ham puanı 238.22525");
  // An empty result reads as its name alone, with no blank after it.
  EXPECT_EQ(ReviewText(13, ""), "Sayısal ham puanı");
}

// Every text a screen reader gets from the table reads aloud without a
// punctuation mark spoken as a word, at the screen reader's usual level.
TEST(ScreenReaderTextTest, NoPunctuationSpokenAsAWord) {
  std::vector<std::string_view> texts{kWindowAccessibleName, kCountHint, kNetsHeading,
                                      kScoresHeading, kResetTail};
  for (const ControlRow& row : kControls) {
    texts.push_back(row.accessible_name);
    texts.push_back(row.accessible_description);
  }
  // Only the fixed texts are checked here. A minus sign in a value, as in "Matematik -2", is part
  // of the result and is meant to be spoken.
  for (const std::string_view text : texts) {
    // The marks are strings, not single characters, because the two long dashes take several bytes
    // each in UTF-8.
    for (const std::string_view mark : {":", ";", "-", "—", "–", "(", ")", "\""}) {
      EXPECT_EQ(text.find(mark), std::string_view::npos) << text << " holds " << mark;
    }
  }
}

TEST(ScreenReaderTextTest, CountsAndCloseTellWhatTheyDo) {
  for (int field = 1; field <= kFieldCount; ++field) {
    const ControlRow& row = kControls[FieldRow(field)];
    // The web page writes this hint once and points every enabled text box at it, so the counts
    // must all share one text. Results have none.
    EXPECT_EQ(row.accessible_description, field <= kLastCountField ? kCountHint : "") << row.name;
  }
  // The loop above compares the table with the constant, so only this line pins the wording
  // itself.
  EXPECT_EQ(kCountHint, "En çok 45, boşsa 0.");
  EXPECT_EQ(kControls[RowOf("Command1")].accessible_description,
            "Programı hemen kapatır, yazılan sayılar kaybolur.");
}

}  // namespace
}  // namespace velkari::ui
