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
inline constexpr std::string_view kOneResetHeading = "Yanlış değer 0 yapıldı";
inline constexpr std::string_view kResetsHeading = "Yanlış değerler 0 yapıldı";
inline constexpr std::string_view kLastNameJoint = " ve ";

// The accessible name of field Text`field` (1..15): its row and column, as
// in "Net Matematik".
constexpr std::string_view FieldName(int field) {
  return kControls[FieldRow(field)].accessible_name;
}

// The count fields (1..8) that a run reset to "0" for holding a wrong value.
// A run rewrites a count only when it is empty (to "0", which is no
// correction) or wrong (to "0"), so a count that had text and has other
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
// after it: the counts reset for a wrong value, by name, then the nets and
// the raw scores, each by its column, in table order, exactly as shown (so
// with the user's decimal separator). For the worked example under ",":
//   "Netler, Matematik 28, Fen 19, Türkçe 33,75, Sosyal 22,5. Ham puanlar,
//    Sayısal 226,94175, Sözel 234,853, Eşit Ağırlık 238,22525."
// With Doğru Matematik reset, "Yanlış değer 0 yapıldı, Doğru Matematik. "
// comes before it; with two or more, "Yanlış değerler 0 yapıldı, Doğru
// Matematik, Doğru Fen ve Yanlış Sosyal. ".
inline std::string ResultAnnouncement(const FieldTexts& before, const FieldTexts& after) {
  std::string said;
  const std::vector<int> reset = ResetCounts(before, after);
  if (!reset.empty()) {
    said += reset.size() == 1 ? kOneResetHeading : kResetsHeading;
    said += ", ";
    for (std::size_t i = 0; i < reset.size(); ++i) {
      if (i != 0) said += i + 1 == reset.size() ? kLastNameJoint : ", ";
      said += FieldName(reset[i]);
    }
    said += ". ";
  }
  // One sentence for a row of results: the heading, then each field by its
  // column (its name without the row) and its text.
  const auto sentence = [&](std::string_view heading, int first, int last) {
    said += heading;
    said += ", ";
    for (int field = first; field <= last; ++field) {
      const std::string_view name = FieldName(field);
      if (field != first) said += ", ";
      said += name.substr(name.find(' ') + 1);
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
// text, as in "Net Matematik 28"; its name alone while it is empty.
inline std::string ReviewText(int field, std::string_view text) {
  std::string read(FieldName(field));
  if (!text.empty()) {
    read += ' ';
    read += text;
  }
  return read;
}

}  // namespace velkari::ui
