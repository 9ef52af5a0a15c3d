// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "calc/score_model.h"

namespace velkari {

// The fifteen fields Text1 to Text15, numbered 1 to 15 as the window names
// them. Their roles, by row:
//   Doğru   Text1..Text4    correct answers, TestKind order (user input)
//   Yanlış  Text5..Text8    wrong answers, TestKind order   (user input)
//   Net     Text9..Text12   nets, TestKind order            (output)
//   Ham     Text13..Text15  raw scores, ScoreKind order     (output)
inline constexpr int kFieldCount = 15;
inline constexpr int kLastCountField = 8;

constexpr int CorrectField(TestKind test) { return 1 + static_cast<int>(test); }
constexpr int WrongField(TestKind test) { return 5 + static_cast<int>(test); }
constexpr int NetField(TestKind test) { return 9 + static_cast<int>(test); }
constexpr int ScoreField(ScoreKind score) { return 13 + static_cast<int>(score); }

// What the calculate command needs from the window: the fields themselves
// (no copy is kept, so every write is seen by the next read) and a modal
// message box.
class FieldSet {
 public:
  virtual ~FieldSet() = default;

  // The current text of field `field` (1..15), UTF-8.
  virtual std::string Text(int field) const = 0;
  virtual void SetText(int field, std::string_view text) = 0;

  // Shows `prompt` in a modal box captioned "velkari" with one OK button and
  // no icon, and returns once the user has dismissed it.
  virtual void ShowMessage(std::string_view prompt) = 0;

 protected:
  FieldSet() = default;
  FieldSet(const FieldSet&) = default;
  FieldSet& operator=(const FieldSet&) = default;
};

}  // namespace velkari
