// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end test's probe: a DLL that the test loads into velkari.exe's
// process with a message hook on the window's thread. When the test posts
// kProbeMessage to the window, it reports the window's system menu and
// close button, as the program left them, into the test's file mapping.
#include "tests/win32/e2e_probe.h"

namespace {

void Report(HWND window) {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, velkari::win32::e2e::kProbeMapping);
  if (mapping == nullptr) return;
  auto* report = static_cast<velkari::win32::e2e::ProbeReport*>(
      MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(velkari::win32::e2e::ProbeReport)));
  if (report != nullptr) {
    HMENU menu = GetSystemMenu(window, FALSE);
    report->item_count = GetMenuItemCount(menu);
    for (int i = 0; i < report->item_count && i < 64; ++i) report->ids[i] = GetMenuItemID(menu, i);
    TITLEBARINFO title{};
    title.cbSize = sizeof(title);
    GetTitleBarInfo(window, &title);
    report->close_button_state = title.rgstate[5];
    InterlockedExchange(&report->done, 1);
    UnmapViewOfFile(report);
  }
  CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    VelkariProbeHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && wparam == PM_REMOVE) {
    const MSG* message = reinterpret_cast<const MSG*>(lparam);
    static const UINT probe = RegisterWindowMessageW(velkari::win32::e2e::kProbeMessage);
    if (message->message == probe) Report(message->hwnd);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}
