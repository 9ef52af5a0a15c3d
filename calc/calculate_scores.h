// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "calc/field_set.h"

namespace velkari {

// The one message of the program, shown for every wrong count.
inline constexpr std::string_view kWrongValueMessage = "Yanlış Değer Girdiniz !";

// The lowest and highest count a test can have.
inline constexpr double kMinCount = 0.0;
inline constexpr double kMaxCount = 45.0;

// What "Hesapla " does, on the fields of `fields`, with `separator` as the
// user's decimal separator. In this order:
//   1. every empty field (length 0; blanks are not empty) becomes "0";
//   2. for each count Text1..Text8 in turn that is not a number, or is below
//      0 or above 45: one ShowMessage(kWrongValueMessage); no field changes
//      yet, so all messages come before any correction;
//   3. each of those counts becomes "0" (nothing is clamped to 45);
//   4. the wrong counts Text5..Text8 are read;
//   5. the nets, correct - wrong / 4, are written into Text9..Text12;
//   6. the nets are read back as written (15 digits) and the three raw
//      scores are written into Text13..Text15.
// The nets and scores are outputs: they are rewritten, never checked. After a
// run all fifteen fields hold finite numbers, whatever they held before.
// Example: counts 30, 20, 35, 25 / 8, 4, 5, 10 give nets "28", "19",
// "33.75", "22.5" and scores "226.94175", "234.853", "238.22525".
void CalculateScores(FieldSet& fields, std::string_view separator);

}  // namespace velkari
