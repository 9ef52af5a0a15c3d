// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/result_field.h"

#include <commctrl.h>

#include <string>

namespace velkari::win32 {
namespace {

// Paints a disabled EDIT control with the brush and text colour its parent gives in answer to
// WM_CTLCOLORSTATIC. DrawAsResult installs ResultProc, which looks at the enabled state at each
// message: while the control is disabled, painting goes to Draw, and once it is enabled the
// control paints itself again. Draw fetches text, font and brush anew each time.
constexpr UINT_PTR kSubclassId = 1;

// The text where the EDIT control itself draws it: in its formatting
// rectangle, from the left, one line.
void Draw(HWND edit, HDC dc) {
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(edit), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
      reinterpret_cast<LPARAM>(edit)));
  if (brush == nullptr) brush = GetSysColorBrush(COLOR_BTNFACE);
  RECT client{};
  GetClientRect(edit, &client);
  FillRect(dc, &client, brush);
  // The client area is the starting value; the control then overwrites it with its own text
  // rectangle.
  RECT format = client;
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &format,
            DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
  SelectObject(dc, old);
}

LRESULT CALLBACK ResultProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                            DWORD_PTR) {
  if (!IsWindowEnabled(edit)) {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint;
        Draw(edit, BeginPaint(edit, &paint));
        EndPaint(edit, &paint);
        return 0;
      }
      case WM_PRINTCLIENT:
        Draw(edit, reinterpret_cast<HDC>(wparam));
        return 0;
      case WM_ERASEBKGND:
        // Draw fills the whole client area, so a separate erase would only add flicker.
        return 1;
      default:
        break;
    }
  }
  // Stands outside the disabled branch so that the subclass is removed whichever state the control
  // ends in.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, ResultProc, kSubclassId);
  return DefSubclassProc(edit, message, wparam, lparam);
}

}  // namespace

void DrawAsResult(HWND edit) {
  SetWindowSubclass(edit, ResultProc, kSubclassId, 0);
  InvalidateRect(edit, nullptr, TRUE);
}

}  // namespace velkari::win32
