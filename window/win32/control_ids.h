// SPDX-License-Identifier: GPL-3.0-or-later
// How the window's controls are told apart: each one's control identifier
// (GetDlgCtrlID) comes from its position in the control table, never from
// its text. The program and its end-to-end test both use this.
#pragma once

#include <cstddef>
#include "window/control_table.h"

namespace velkari::win32 {

// The window class of Form1.
inline constexpr wchar_t kForm1Class[] = L"VelkariForm1";

// Clear of IDOK and IDCANCEL, which the dialog keys send.
inline constexpr int kFirstControlId = 1000;

constexpr int ControlId(std::size_t row) { return kFirstControlId + static_cast<int>(row); }

// The window's one control beyond the table: the live region the results
// are said in for screen readers, with nothing on the screen.
inline constexpr int kLiveRegionId = ControlId(ui::kControls.size());

}  // namespace velkari::win32
