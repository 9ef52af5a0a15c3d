// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/fit.h"

#include "window/fit_scale.h"

namespace velkari::win32 {

UINT FittingDpi(HWND window, UINT display_dpi) {
  RECT client{};
  GetClientRect(window, &client);
  return static_cast<UINT>(ui::LayoutDpi({client.right - client.left, client.bottom - client.top},
                                         static_cast<int>(display_dpi)));
}

void SizeToTable(HWND window, UINT dpi) {
  const ui::PixelSize table = ui::TableExtent(static_cast<int>(dpi));
  RECT frame{0, 0, table.width, table.height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
  RECT now{};
  GetWindowRect(window, &now);
  // Made at this size already (the usual case): nothing to do.
  if (now.right - now.left == frame.right - frame.left &&
      now.bottom - now.top == frame.bottom - frame.top) {
    return;
  }
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CoverWorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
  const RECT& work = monitor.rcWork;
  if (IsWindowVisible(window)) {
    // Already shown: a maximised window moves over the new work area, its
    // borders outside it as when it was maximised, without taking the
    // foreground from whatever the user is doing.
    if (!IsZoomed(window)) return;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, work.left - frame.right, work.top - frame.bottom,
                 work.right - work.left + 2 * frame.right,
                 work.bottom - work.top + 2 * frame.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // The size it would be restored to is the work area too: where the window
  // manager draws the window and does not maximise a window of fixed size
  // (Wine's, under X11), it still covers the screen.
  SetWindowPos(window, nullptr, work.left, work.top, work.right - work.left,
               work.bottom - work.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOWMAXIMIZED);
}

void MaximiseInWorkArea(HWND window, MINMAXINFO* info) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const RECT& screen = monitor.rcMonitor;
  // The borders that lie outside the monitor when maximised stay outside
  // the work area.
  info->ptMaxPosition.x += work.left - screen.left;
  info->ptMaxPosition.y += work.top - screen.top;
  info->ptMaxSize.x -= (screen.right - screen.left) - (work.right - work.left);
  info->ptMaxSize.y -= (screen.bottom - screen.top) - (work.bottom - work.top);
}

}  // namespace velkari::win32
