// SPDX-License-Identifier: GPL-3.0-or-later
// How the window's controls are told apart: each one's control identifier
// (GetDlgCtrlID) comes from its position in the control table, never from
// its text. The program and its end-to-end test both use this.
#pragma once

#include <cstddef>
#include <string_view>

#include "window/control_table.h"

namespace velkari::win32 {

// The window class of Form1 and the caption of its message boxes.
inline constexpr wchar_t kForm1Class[] = L"VelkariForm1";
inline constexpr wchar_t kMessageCaption[] = L"velkari";

// Clear of IDOK and IDCANCEL, which the dialog keys send.
inline constexpr int kFirstControlId = 1000;

constexpr int ControlId(std::size_t row) { return kFirstControlId + static_cast<int>(row); }

// The row of the control called `name` (with `index` for an array member),
// or kControls.size() when there is none.
constexpr std::size_t RowOf(std::string_view name, int index = ui::kNoIndex) {
  for (std::size_t row = 0; row < ui::kControls.size(); ++row) {
    if (ui::kControls[row].name == name && ui::kControls[row].index == index) return row;
  }
  return ui::kControls.size();
}

// The row of field Text`field` (1..15).
constexpr std::size_t FieldRow(int field) {
  constexpr std::string_view kNames[] = {"Text1",  "Text2",  "Text3",  "Text4",  "Text5",
                                         "Text6",  "Text7",  "Text8",  "Text9",  "Text10",
                                         "Text11", "Text12", "Text13", "Text14", "Text15"};
  return RowOf(kNames[field - 1]);
}

}  // namespace velkari::win32
