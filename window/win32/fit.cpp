// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/fit.h"

#include "window/fit_scale.h"

namespace velkari::win32 {

namespace {

RECT FrameOf(HWND window) {
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
  return frame;
}

bool AreaOf(HMONITOR handle, MonitorArea* area) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (handle == nullptr || !GetMonitorInfoW(handle, &monitor)) return false;
  *area = {monitor.rcMonitor, monitor.rcWork};
  return true;
}

}  // namespace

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
    const RECT place = MaximisedPlace({monitor.rcMonitor, work}, FrameOf(window));
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // The size it would be restored to is the work area too: where the window
  // manager draws the window and does not maximise a window of fixed size
  // (Wine's, under X11), it still covers the screen.
  SetWindowPos(window, nullptr, work.left, work.top, work.right - work.left,
               work.bottom - work.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOWMAXIMIZED);
}

RECT MaximisedPlace(const MonitorArea& on, const RECT& frame) {
  const RECT& work = on.work;
  return {work.left - frame.right, work.top - frame.bottom, work.right + frame.right,
          work.bottom + frame.bottom};
}

void FillMaximisedInfo(const MonitorArea& primary, const RECT& frame, MINMAXINFO* info) {
  // Relative to the primary monitor's top left, as Windows reads them.
  const RECT place = MaximisedPlace(primary, frame);
  info->ptMaxPosition = {place.left - primary.monitor.left, place.top - primary.monitor.top};
  info->ptMaxSize = {place.right - place.left, place.bottom - place.top};
}

void MaximiseInWorkArea(HWND window, MINMAXINFO* info) {
  MonitorArea primary{};
  if (!AreaOf(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary)) return;
  FillMaximisedInfo(primary, FrameOf(window), info);
}

void FitMaximisedPlace(HWND window, WINDOWPOS* pos) {
  if (!IsZoomed(window) || IsIconic(window) || (pos->flags & SWP_NOMOVE && pos->flags & SWP_NOSIZE)) {
    return;
  }
  RECT now{};
  GetWindowRect(window, &now);
  RECT landing = now;
  if (!(pos->flags & SWP_NOMOVE)) OffsetRect(&landing, pos->x - now.left, pos->y - now.top);
  if (!(pos->flags & SWP_NOSIZE)) {
    landing.right = landing.left + pos->cx;
    landing.bottom = landing.top + pos->cy;
  }
  MonitorArea on{};
  if (!AreaOf(MonitorFromRect(&landing, MONITOR_DEFAULTTONEAREST), &on)) return;
  const RECT place = MaximisedPlace(on, FrameOf(window));
  pos->x = place.left;
  pos->y = place.top;
  pos->cx = place.right - place.left;
  pos->cy = place.bottom - place.top;
  pos->flags &= ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace velkari::win32
