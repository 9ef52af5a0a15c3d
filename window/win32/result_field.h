// SPDX-License-Identifier: GPL-3.0-or-later
// A result field: an EDIT control that stays disabled (no focus, no input)
// but, while disabled, is drawn in the colours its parent gives it through
// WM_CTLCOLORSTATIC instead of the system's faint disabled grey.
#pragma once

#include <windows.h>

namespace velkari::win32 {

// Makes the EDIT control `edit` draw itself so; it keeps doing so until it
// is destroyed.
void DrawAsResult(HWND edit);

}  // namespace velkari::win32
