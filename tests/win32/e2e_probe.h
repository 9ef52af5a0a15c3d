// SPDX-License-Identifier: GPL-3.0-or-later
// What the end-to-end test's probe reads inside velkari.exe's process and
// hands back through a named file mapping: a window's own system menu is
// readable only there.
#pragma once

#include <windows.h>

namespace velkari::win32::e2e {

inline constexpr wchar_t kProbeMapping[] = L"VelkariE2eProbe";
inline constexpr wchar_t kProbeMessage[] = L"VelkariE2eProbeSystemMenu";
inline constexpr char kProbeHookName[] = "VelkariProbeHook";

struct ProbeReport {
  LONG done;                 // set last, once the rest is written
  int item_count;            // GetMenuItemCount of GetSystemMenu(window, FALSE)
  UINT ids[64];              // GetMenuItemID of each, as far as they fit
  DWORD close_button_state;  // TITLEBARINFO.rgstate[5]
};

}  // namespace velkari::win32::e2e
