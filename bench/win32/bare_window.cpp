// SPDX-License-Identifier: GPL-3.0-or-later
// The floors for velkari.exe's start-up: a Win32 window of the same style,
// maximised, with no controls, fonts, pictures or logic.
// Built twice: as is, the bare window; with VELKARI_FAIR_FLOOR, the fair
// floor, which also carries velkari.exe's manifest (comctl32 version 6, DPI
// awareness), loads the common controls as velkari.exe does and is given
// the size velkari.exe gives itself, the work area, before it is shown.
#include <windows.h>

#ifdef VELKARI_FAIR_FLOOR
#include <commctrl.h>
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
#ifdef VELKARI_FAIR_FLOOR
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
#endif
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = [](HWND window, UINT message, WPARAM wparam,
                                LPARAM lparam) -> LRESULT {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wparam, lparam);
  };
  window_class.hInstance = instance;
  window_class.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  window_class.lpszClassName = L"VelkariBareWindow";
  RegisterClassExW(&window_class);
  // velkari.exe's designed client area, 11910 x 7980 twips at 96 dpi.
  RECT frame{0, 0, 794, 532};
  AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU | WS_DLGFRAME, FALSE, WS_EX_DLGMODALFRAME);
  HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, window_class.lpszClassName, L"bare",
                                WS_CAPTION | WS_SYSMENU | WS_DLGFRAME, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, instance, nullptr);
#ifdef VELKARI_FAIR_FLOOR
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    const RECT& work = monitor.rcWork;
    SetWindowPos(window, nullptr, work.left, work.top, work.right - work.left,
                 work.bottom - work.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
#endif
  ShowWindow(window, SW_SHOWMAXIMIZED);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return static_cast<int>(message.wParam);
}
