// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says about the fields, in both front ends: the
// sentence spoken after a press of "Hesapla ", and what review reads for a
// result field. No toolkit: the texts come from the control table. Commas
// and full stops only: a screen reader speaks a colon, a semicolon or a dash
// as a word at its usual punctuation level.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/field_set.h"
#include "window/control_table.h"

namespace velkari::ui {

// The texts of Text1..Text15, at positions 0..14, as the window shows them.
using FieldTexts = std::array<std::string, kFieldCount>;

inline constexpr std::string_view kNetsHeading = "Netler";
inline constexpr std::string_view kScoresHeading = "Ham puanlar";
// Said after the names of the counts a run reset for holding an invalid
// value (a "hatalı değer", not to be confused with a wrong answer).
inline constexpr std::string_view kResetTail = " hatalıydı, 0 yapıldı.";
inline constexpr std::string_view kLastNameJoint = " ve ";
// How the name of a net and of a raw score ends, after its column.
inline constexpr std::string_view kNetNameEnd = " neti";
inline constexpr std::string_view kScoreNameEnd = " ham puanı";

// The accessible name of field Text`field` (1..15): its column, then its
// row, in Turkish word order: "Matematik doğru sayısı", "Matematik neti",
// "Sayısal ham puanı".
constexpr std::string_view FieldName(int field) {
  return kControls[FieldRow(field)].accessible_name;
}

// The column of result field Text`field` (9..15): its name without the row,
// as in "Matematik" for "Matematik neti".
constexpr std::string_view ResultColumn(int field) {
  const std::string_view name = FieldName(field);
  const std::string_view end = field <= kLastCountField + 4 ? kNetNameEnd : kScoreNameEnd;
  return name.ends_with(end) ? name.substr(0, name.size() - end.size()) : name;
}

// The count fields (1..8) that a run reset to "0" for holding an invalid
// value. A run rewrites a count only when it is empty (to "0", which is no
// correction) or invalid (to "0"), so a count that had text and has other
// text now was reset.
inline std::vector<int> ResetCounts(const FieldTexts& before, const FieldTexts& after) {
  std::vector<int> reset;
  for (int field = 1; field <= kLastCountField; ++field) {
    const auto i = static_cast<std::size_t>(field - 1);
    if (!before[i].empty() && before[i] != after[i]) reset.push_back(field);
  }
  return reset;
}

// What a screen reader says after a run, given the fields' texts before and
// after it: the counts reset for an invalid value, by name, then the nets
// and the raw scores, each by its column, in table order, exactly as shown
// (so with the user's decimal separator). Each value keeps its name and
// nothing else is said: for the worked example under ",",
//   "Netler, Matematik 28, Fen 19, Türkçe 33,75, Sosyal 22,5. Ham puanlar,
//    Sayısal 226,94175, Sözel 234,853, Eşit Ağırlık 238,22525."
// With Matematik doğru sayısı reset, "Matematik doğru sayısı hatalıydı, 0
// yapıldı. " comes before it; with more, "Matematik doğru sayısı, Fen doğru
// sayısı ve Sosyal yanlış sayısı hatalıydı, 0 yapıldı. ".
inline std::string ResultAnnouncement(const FieldTexts& before, const FieldTexts& after) {
  std::string said;
  const std::vector<int> reset = ResetCounts(before, after);
  if (!reset.empty()) {
    for (std::size_t i = 0; i < reset.size(); ++i) {
      if (i != 0) said += i + 1 == reset.size() ? kLastNameJoint : ", ";
      said += FieldName(reset[i]);
    }
    said += kResetTail;
    said += ' ';
  }
  // One sentence for a row of results: the heading, then each field by its
  // column and its text.
  const auto sentence = [&](std::string_view heading, int first, int last) {
    said += heading;
    said += ", ";
    for (int field = first; field <= last; ++field) {
      if (field != first) said += ", ";
      said += ResultColumn(field);
      said += ' ';
      said += after[static_cast<std::size_t>(field - 1)];
    }
    said += '.';
  };
  sentence(kNetsHeading, kLastCountField + 1, kLastCountField + 4);
  said += ' ';
  sentence(kScoresHeading, kLastCountField + 5, kFieldCount);
  return said;
}

// What review reads for a result field (Text9..Text15): its name, then its
// text, as in "Matematik neti 28"; its name alone while it is empty.
inline std::string ReviewText(int field, std::string_view text) {
  std::string read(FieldName(field));
  if (!text.empty()) {
    read += ' ';
    read += text;
  }
  return read;
}

}  // namespace velkari::ui
