// SPDX-License-Identifier: GPL-3.0-or-later
// The same-controls floor for velkari.exe's start-up: the fair floor's
// window (velkari.exe's manifest, the common controls of version 6, the
// work area's size, maximised, owned by a hidden window as velkari.exe's
// is) with the same child windows velkari.exe makes: one for each row of
// the control table, of the same class, styles, text and font in the same
// place, and the results' live region, and nothing else: no colours, no
// pictures drawn, no calculation, no accessibility, no fit.
#include <windows.h>

#include <commctrl.h>

#include <utility>
#include <vector>

#include "window/control_table.h"
#include "window/fit_scale.h"
#include "window/win32/dpi.h"
#include "window/win32/fonts.h"
#include "window/win32/utf.h"

namespace {

using velkari::ui::ControlKind;
using velkari::ui::kControls;

// Used for both the AdjustWindowRectEx call and the window itself; if the two differed, the client
// area would miss its computed size. WS_CLIPCHILDREN keeps the background erase from painting over
// the controls.
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

struct Kind {
  const wchar_t* name;
  DWORD style;
  DWORD ex_style;
};

// velkari.exe's classes and styles for each kind of row (form1.cpp).
Kind KindOf(const velkari::ui::ControlRow& row) {
  // Starts as a label, so the Label case has nothing to set. SS_NOPREFIX shows an "&" in the text
  // as it is instead of underlining the next letter.
  Kind kind{L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
  switch (row.kind) {
    case ControlKind::PictureBox:
      // Must match the class name registered in wWinMain before the first control is made.
      kind = {L"VelkariFloorPicture", 0, WS_EX_CLIENTEDGE};
      break;
    case ControlKind::Frame:
      // The frame is a sibling of the controls inside it, not their parent, so it must clip
      // siblings above it or it could paint over them.
      kind = {L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, 0};
      break;
    case ControlKind::Label:
      break;
    case ControlKind::PushButton:
      kind = {L"BUTTON", BS_PUSHBUTTON, 0};
      break;
    case ControlKind::TextBox:
      kind = {L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
      break;
  }
  // Only a text box is disabled when it takes no focus; the other kinds just go without the tab
  // stop.
  if (velkari::ui::TakesFocus(row)) {
    kind.style |= WS_TABSTOP;
  } else if (row.kind == ControlKind::TextBox) {
    kind.style |= WS_DISABLED;
  }
  return kind;
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Ends the message loop with exit code 0. The picture and owner classes use DefWindowProcW
  // directly, so destroying one of their windows does not quit.
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = FloorProc;
  window_class.hInstance = instance;
  // A class brush given as a system colour is the colour's index plus one, as zero means no brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
  window_class.lpszClassName = L"VelkariSameControls";
  RegisterClassExW(&window_class);
  WNDCLASSEXW picture_class = window_class;
  picture_class.lpfnWndProc = DefWindowProcW;
  // With no brush the default procedure erases nothing, so the client area stays unpainted.
  picture_class.hbrBackground = nullptr;
  picture_class.lpszClassName = L"VelkariFloorPicture";
  RegisterClassExW(&picture_class);
  WNDCLASSEXW owner_class = picture_class;
  owner_class.lpszClassName = L"VelkariFloorOwner";
  RegisterClassExW(&owner_class);

  // Never given WS_VISIBLE nor shown.
  HWND owner = CreateWindowExW(0, owner_class.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, instance, nullptr);
  const UINT dpi = velkari::win32::SystemDpi();
  const velkari::ui::PixelSize table = velkari::ui::TableExtent(static_cast<int>(dpi));
  RECT frame{0, 0, table.width, table.height};
  // Grows the client rectangle to the outer one; left and top go negative, hence the subtractions
  // below.
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  HWND window = CreateWindowExW(kWindowExStyle, window_class.lpszClassName,
                                velkari::win32::Widen(velkari::ui::kWindowCaption).c_str(),
                                kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                                instance, nullptr);
  // One font of each style, as velkari.exe makes them.
  std::vector<std::pair<velkari::ui::FontStyle, HFONT>> fonts;
  // A new child goes to the bottom of the Z order, which dialog navigation follows, so creation
  // order decides where Tab goes.
  for (const std::size_t row : velkari::ui::TabOrder()) {
    const velkari::ui::ControlRow& control = kControls[row];
    const Kind kind = KindOf(control);
    const velkari::ui::TwipRect place = velkari::ui::PlaceInWindow(control);
    const int scale = static_cast<int>(dpi);
    // The parent is the main window even for controls within a frame, so places are
    // window-relative. For a child the menu argument is its ID: table row 3 gets 1003 whatever its
    // tab position, well clear of IDOK and IDCANCEL.
    HWND child = CreateWindowExW(
        kind.ex_style, kind.name, velkari::win32::Widen(control.text).c_str(),
        WS_CHILD | WS_VISIBLE | kind.style, velkari::ui::TwipsToPixels(place.left, scale),
        velkari::ui::TwipsToPixels(place.top, scale), velkari::ui::TwipsToPixels(place.width, scale),
        velkari::ui::TwipsToPixels(place.height, scale), window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(1000 + row)), instance, nullptr);
    HFONT font = nullptr;
    for (const auto& [style, each] : fonts) {
      if (style.points == control.font.points && style.bold == control.font.bold) font = each;
    }
    // Rows with 8 regular, 8 bold and 8 regular points make two fonts; the third row finds the
    // first one's.
    if (font == nullptr) {
      font = velkari::win32::MakeFont(control.font, dpi);
      fonts.emplace_back(control.font, font);
    }
    // The control does not take ownership of the font, so the handle must outlive it.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  // Takes the first ID after the table's rows.
  CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 1, 1, window,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(1000 + kControls.size())),
                  instance, nullptr);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    const RECT& work = monitor.rcWork;
    // Done before showing, so this is also the size the window restores to. SWP_NOZORDER makes the
    // null second argument ignored.
    SetWindowPos(window, nullptr, work.left, work.top, work.right - work.left,
                 work.bottom - work.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(window, SW_SHOWMAXIMIZED);
  MSG message{};
  // GetMessageW returns 0 for WM_QUIT and -1 on an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Handles Tab and arrow keys and dispatches what it processes, so such a message must not be
    // dispatched again.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  for (const auto& [style, font] : fonts) DeleteObject(font);
  return static_cast<int>(message.wParam);
}
