// SPDX-License-Identifier: GPL-3.0-or-later
// The window's fonts: the design's face at a dpi.
#pragma once

#include <windows.h>

#include "window/control_table.h"

namespace velkari::win32 {

// The design's "MS Sans Serif" is a bitmap face that does not scale; where
// its TrueType successor "Microsoft Sans Serif" is installed (every Windows
// since 2000), that one.
const wchar_t* DesignFace();

// A font of `style` in the design face, with Turkish characters, `dpi`
// pixels to the inch. The caller deletes it.
HFONT MakeFont(ui::FontStyle style, UINT dpi);

}  // namespace velkari::win32
