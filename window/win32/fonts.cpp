// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/fonts.h"

#include "window/win32/dpi.h"

namespace velkari::win32 {

// Asks GDI once whether the scalable typeface is installed, keeps the answer for later calls, and
// makes fonts in the chosen face.
const wchar_t* DesignFace() {
  static const wchar_t* face = [] {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, L"Microsoft Sans Serif", LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
          *reinterpret_cast<bool*>(found) = true;
          // Zero stops the enumeration, as one match is enough; without a match this never runs
          // and the flag stays false.
          return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found ? L"Microsoft Sans Serif" : L"MS Sans Serif";
  }();
  return face;
}

HFONT MakeFont(ui::FontStyle style, UINT dpi) {
  // Negative, so GDI matches character height without internal leading: 8 points at 96 dpi gives
  // -11.
  return CreateFontW(-PointsToPixels(style.points, dpi), 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL,
                     FALSE, FALSE, FALSE, TURKISH_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, DesignFace());
}

}  // namespace velkari::win32
