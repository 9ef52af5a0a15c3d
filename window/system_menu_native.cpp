// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the real system menu.
#include <QWidget>

#include "window/system_menu.h"
#include "window/system_menu_win32.h"

namespace velkari::ui {

void SystemMenu::RemoveItemByPosition(unsigned position) {
  win32::RemoveSystemMenuItem(static_cast<std::uintptr_t>(window_.winId()), position);
}

}  // namespace velkari::ui
