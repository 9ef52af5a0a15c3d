// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/single_instance.h"

#include <chrono>

#include "window/win32/control_ids.h"

namespace velkari::win32 {
namespace {

// "Local\": the namespace of the user's own session.
constexpr wchar_t kMutexName[] = L"Local\\Velkari.RunningCopy";

// The running copy may be starting too: its window is waited for this long.
constexpr auto kWindowWait = std::chrono::seconds(10);

HWND RunningWindow() {
  const auto deadline = std::chrono::steady_clock::now() + kWindowWait;
  for (;;) {
    HWND window = FindWindowW(kForm1Class, nullptr);
    if (window != nullptr && IsWindowVisible(window)) return window;
    if (std::chrono::steady_clock::now() > deadline) return window;
    Sleep(50);
  }
}

}  // namespace

bool BecomeTheRunningCopy() {
  // Held, never closed: the system releases it when the process ends, as
  // it ends, however it ends.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
  if (mutex == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return true;
  CloseHandle(mutex);
  HWND window = RunningWindow();
  if (window == nullptr) return false;
  DWORD running = 0;
  GetWindowThreadProcessId(window, &running);
  // This start has the foreground (the user just started it) and hands it
  // on; the running copy then takes it itself.
  AllowSetForegroundWindow(running);
  PostMessageW(window, ComeToFrontMessage(), 0, 0);
  SetForegroundWindow(window);
  return false;
}

UINT ComeToFrontMessage() {
  static const UINT message = RegisterWindowMessageW(L"Velkari.ComeToFront");
  return message;
}

void ComeToFront(HWND window) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  if (!IsZoomed(window)) ShowWindow(window, SW_SHOWMAXIMIZED);
  SetForegroundWindow(window);
}

}  // namespace velkari::win32
