// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/system_menu.h"

namespace velkari::win32 {

// Takes one item out of a window's system menu; later items move up one place.
void RemoveSystemMenuItem(HWND window, unsigned position) {
  HMENU menu = GetSystemMenu(window, FALSE);
  RemoveMenu(menu, position, MF_BYPOSITION);
}

}  // namespace velkari::win32
