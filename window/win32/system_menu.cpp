// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/system_menu.h"

#include <windows.h>

namespace velkari::win32 {

void RemoveSystemMenuItem(std::uintptr_t hwnd, unsigned position) {
  HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(hwnd), FALSE);
  RemoveMenu(menu, position, MF_BYPOSITION);
}

}  // namespace velkari::win32
