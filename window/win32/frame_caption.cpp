// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/frame_caption.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace velkari::win32 {
namespace {

// Takes over the painting of a group box through a window subclass: DrawAsFrame installs
// FrameProc, which hands both WM_PAINT and WM_PRINTCLIENT to Draw and answers WM_ERASEBKGND
// itself. Nothing is kept between paints: the brush, font and caption are asked of the parent and
// the box each time, so a change to them shows at the next repaint. FrameProc and this id together
// identify the subclass, so installing and removing must use the same pair.
constexpr UINT_PTR kSubclassId = 1;

// The inside in the background its parent gives it, the etched line from
// half the caption's height down, and the caption over the line, half a
// line in from the left.
void Draw(HWND box, HDC dc) {
  // The parent can also set the text colour in dc while answering, and the caption is drawn with
  // it, so this comes before DrawTextW.
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(box), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
      reinterpret_cast<LPARAM>(box)));
  if (brush == nullptr) brush = GetSysColorBrush(COLOR_BTNFACE);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT client{};
  GetClientRect(box, &client);
  FillRect(dc, &client, brush);
  RECT line = client;
  line.top += metrics.tmHeight / 2;
  DrawEdge(dc, &line, EDGE_ETCHED, BF_RECT);

  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
  if (!text.empty()) {
    const int indent = metrics.tmHeight / 2;
    RECT caption{client.left + indent, client.top, client.right - indent,
                 client.top + metrics.tmHeight};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // DT_CALCRECT has shrunk the rectangle to the text. Two more pixels, with the text then
    // starting one in, leave a one-pixel gap in the line on either side.
    caption.right = std::min(caption.right + 2, client.right - indent);
    FillRect(dc, &caption, brush);
    caption.left += 1;
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption,
              DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
  }
  SelectObject(dc, old);
}

LRESULT CALLBACK FrameProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      Draw(box, BeginPaint(box, &paint));
      EndPaint(box, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Draw(box, reinterpret_cast<HDC>(wparam));
      return 0;
    // Draw fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, FrameProc, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(box, message, wparam, lparam);
}

}  // namespace

void DrawAsFrame(HWND box) {
  SetWindowSubclass(box, FrameProc, kSubclassId, 0);
  InvalidateRect(box, nullptr, TRUE);
}

}  // namespace velkari::win32
