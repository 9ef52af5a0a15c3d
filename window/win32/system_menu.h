// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the system menu. Needs only <windows.h>, so it can be
// built and tested without Qt.
#pragma once

#include <cstdint>

namespace velkari::win32 {

// Gets the system menu of the window `hwnd` (its own copy, GetSystemMenu with
// bRevert FALSE) and removes the item at zero-based `position` with
// RemoveMenu and MF_BYPOSITION. The result is ignored: with fewer items
// nothing is removed. `hwnd` is the native handle at its full width.
void RemoveSystemMenuItem(std::uintptr_t hwnd, unsigned position);

}  // namespace velkari::win32
