// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

namespace velkari::win32 {

// Gets the system menu of `window` (its own copy, GetSystemMenu with bRevert
// FALSE) and removes the item at zero-based `position` with RemoveMenu and
// MF_BYPOSITION. The result is ignored: with fewer items nothing is removed.
void RemoveSystemMenuItem(HWND window, unsigned position);

}  // namespace velkari::win32
