// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/single_instance.h"

#include "window/win32/control_ids.h"
#include "window/win32/fit.h"

namespace velkari::win32 {
namespace {

// Milliseconds left until `deadline` (a GetTickCount time), 0 once past.
DWORD Left(DWORD deadline) {
  const auto left = static_cast<LONG>(deadline - GetTickCount());
  return left > 0 ? static_cast<DWORD>(left) : 0;
}

// Asks `window` to come to the front, waiting at most `ms` for its answer;
// true when it is the program's window and answered. Windows gives the
// foreground only to a process that has the right, and this start has it:
// it hands it to the window's process first (AllowSetForegroundWindow), so
// that the running copy may take the foreground itself; once the window is
// back on the screen it brings it forward itself too, as a process with the
// right may, should the running copy not have managed.
bool AskToComeToFront(HWND window, DWORD ms) {
  DWORD process = 0;
  if (GetWindowThreadProcessId(window, &process) == 0) return false;
  AllowSetForegroundWindow(process);
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutW(window, ComeToFrontMessage(), 0, 0,
                          SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT, ms, &answer) == 0 ||
      static_cast<LRESULT>(answer) != kComeToFrontAnswer) {
    return false;
  }
  // The window answers first and comes back after: it is given as long
  // again to be on the screen.
  const DWORD deadline = GetTickCount() + kRunningCopyAnswerMs;
  while ((!IsWindowVisible(window) || IsIconic(window)) && Left(deadline) > 0) Sleep(20);
  if (GetForegroundWindow() != window) SetForegroundWindow(window);
  return true;
}

// Whether a window of the program's in this desktop comes to the front
// within the answer time: the running copy may still be starting, so its
// window is looked for again until then. Every window of the class is
// asked in turn, so a hung copy does not hide a working one.
bool RunningCopyComesToFront() {
  const DWORD deadline = GetTickCount() + kRunningCopyAnswerMs;
  for (;;) {
    for (HWND window = FindWindowExW(nullptr, nullptr, kForm1Class, nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, kForm1Class, nullptr)) {
      if (AskToComeToFront(window, Left(deadline))) return true;
      if (Left(deadline) == 0) return false;
    }
    if (Left(deadline) == 0) return false;
    Sleep(50);
  }
}

}  // namespace

bool BecomeTheRunningCopy() {
  // Held, never closed: the system releases it when the process ends, as
  // it ends, however it ends. A name that cannot be opened (another
  // program's object of that name, not shared with this one) is no copy
  // of this program.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kRunningCopyMutex);
  if (mutex == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return true;
  if (RunningCopyComesToFront()) {
    CloseHandle(mutex);
    return false;
  }
  // No copy answered: this one opens its window, and holds the name too,
  // so that the next start finds it once the silent one is gone.
  return true;
}

UINT ComeToFrontMessage() {
  static const UINT message = RegisterWindowMessageW(L"Velkari.ComeToFront");
  return message;
}

void ComeToFront(HWND window) {
  if (IsIconic(window)) {
    // Shown again from hidden, as when it first opened, rather than
    // restored: a window manager that maximises no window of fixed size
    // (Wine's, under X11) leaves a restored window unmaximised, and Wine 10
    // then takes its state from it; a window shown maximised it keeps so.
    ShowWindow(window, SW_HIDE);
    CoverWorkArea(window);
  } else if (!IsZoomed(window)) {
    ShowWindow(window, SW_SHOWMAXIMIZED);
  }
  SetForegroundWindow(window);
}

}  // namespace velkari::win32
