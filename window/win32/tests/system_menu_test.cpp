// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the system menu against a real user32 (Wine's, when
// run on Linux): an overlapped window loses exactly the item at position 6.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "window/win32/system_menu.h"

namespace {

// Removes an item from a real window's system menu and compares the item ids before and after.
// main collects the ids with MenuIds, calls RemoveSystemMenuItem for position 6 and then for a
// position past the end, and hands each finding to Check, which prints it and counts failures
// here. The order matters, since each later list is judged against an earlier one.
int failures = 0;

void Check(bool condition, const char* what) {
  std::printf("%s %s\n", condition ? "ok  " : "FAIL", what);
  if (!condition) ++failures;
}

std::vector<UINT> MenuIds(HMENU menu) {
  std::vector<UINT> ids;
  const int count = GetMenuItemCount(menu);
  // GetMenuItemCount gives -1 on failure, which skips the loop and leaves the list empty.
  for (int i = 0; i < count; ++i) ids.push_back(GetMenuItemID(menu, i));
  return ids;
}

bool Contains(const std::vector<UINT>& ids, UINT id) {
  for (const UINT each : ids) {
    if (each == id) return true;
  }
  return false;
}

HWND MakeOverlappedWindow() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"VelkariSystemMenuTest";
  RegisterClassW(&window_class);
  return CreateWindowExW(0, window_class.lpszClassName, L"velkari", WS_OVERLAPPEDWINDOW,
                         CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr, nullptr,
                         window_class.hInstance, nullptr);
}

}  // namespace

int main() {
  const HWND window = MakeOverlappedWindow();
  Check(window != nullptr, "an overlapped window is created");
  if (window == nullptr) return 1;

  // FALSE asks for the window's current menu; TRUE would reset it to the default and so undo a
  // removal.
  const std::vector<UINT> before = MenuIds(GetSystemMenu(window, FALSE));
  std::printf("system menu before:");
  for (const UINT id : before) std::printf(" %#x", id);
  std::printf("\n");
  // Windows builds seven items; Wine adds its own after them.
  Check(before.size() >= 7, "the system menu has at least seven items");
  Check(before.size() > 6 && before[6] == SC_CLOSE, "Close stands at position 6");

  velkari::win32::RemoveSystemMenuItem(window, 6);
  const std::vector<UINT> after = MenuIds(GetSystemMenu(window, FALSE));
  Check(after.size() + 1 == before.size(), "exactly one item is gone");
  Check(!Contains(after, SC_CLOSE), "Close is gone");
  std::vector<UINT> expected = before;
  if (expected.size() > 6) expected.erase(expected.begin() + 6);
  Check(after == expected, "the items before it keep their places, those after move up");

  // If seven items stood there before, six are left at positions 0 to 5, and this passes 6.
  velkari::win32::RemoveSystemMenuItem(window,
                                       static_cast<unsigned>(after.size()));
  Check(MenuIds(GetSystemMenu(window, FALSE)) == after, "a position past the end removes nothing");

  DestroyWindow(window);
  // 7 is the number of Check calls in main and has to change with them.
  std::printf("%d passed, %d failed\n", 7 - failures, failures);
  return failures == 0 ? 0 : 1;
}
