// SPDX-License-Identifier: GPL-3.0-or-later
// What the end-to-end test of velkari.exe drives the program with: checks
// that count failures, the program under test, its window and fields, keys,
// the clipboard, and a calculation seen through to its last message box.
// Every wait has a deadline and names its step; a stuck or dead program fails
// the step instead of hanging the test.
#pragma once

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "window/control_table.h"

namespace velkari::win32::e2e {

using Clock = std::chrono::steady_clock;
using ui::kControls;

// Deadlines for a loaded two-core machine under Wine.
constexpr double kStartSeconds = 90;
constexpr double kStepSeconds = 30;
constexpr UINT kAnswerMs = 20000;
// Written into Text15 before each press: the calculation always ends by
// writing that field, so the press is over once it changes.
constexpr wchar_t kSentinel[] = L"(hesaplanıyor)";

// ---- Checks ---------------------------------------------------------------

// How many checks have failed so far.
inline int failures = 0;
// What the test is doing, for the messages of the steps under it.
inline std::string current_step = "start-up";

// Reports a check; a failed one fails the run.
void Check(bool condition, const std::string& what);

// A failure after which the run cannot go on. (Its message is built before
// the call: a costly one is only built once the step has failed.)
struct Fatal {
  std::string what;
};

// Checks a step the rest depends on: reported only when it fails.
void Require(bool condition, const std::string& what);

// A host path ("/...") as Wine shows it (Z:\...); Windows paths unchanged.
std::wstring HostPath(const std::string& path);
// `number` with its point written as `separator`.
std::string Local(std::string number, const std::string& separator);

// ---- The program under test --------------------------------------------

class Program {
 public:
  explicit Program(const std::wstring& path) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring command = L"\"" + path + L"\"";
    started_ = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &info_) != 0;
  }
  ~Program() {
    if (!started_) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info_.hProcess, 99);
      WaitForSingleObject(info_.hProcess, 10000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return started_; }
  DWORD pid() const { return info_.dwProcessId; }
  // Its main thread, the one with its window.
  HANDLE thread() const { return info_.hThread; }
  bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
  // The exit code once it has ended within `seconds`.
  std::optional<DWORD> WaitForExit(double seconds) const {
    if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(seconds * 1000)) != WAIT_OBJECT_0)
      return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// The program the steps talk to, so that a message that goes unanswered can
// tell a dead program from a stuck one.
inline const Program* current_program = nullptr;
// The failure message for `what` sent to the window and not answered.
std::string Unanswered(const std::string& what);

// Polls `ready` until it holds or `seconds` pass; a program that ends
// meanwhile ends the wait at once. Fails the run naming `step` otherwise.
template <typename Ready>
void WaitFor(const Program& program, const std::string& step, double seconds, Ready ready) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (ready()) return;
    if (!program.Running()) Require(false, step + ": the program ended while waiting");
    if (Clock::now() > deadline) {
      Require(false,
              step + ": not done within " + std::to_string(static_cast<int>(seconds)) + " s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// ---- Windows and input ------------------------------------------------------

std::wstring ClassName(HWND window);
std::vector<HWND> TopLevelWindows(DWORD pid);
HWND FindVisible(DWORD pid, const std::wstring& class_name);
HWND FindMessageBox(DWORD pid);
// The text of a window of the program, through WM_GETTEXT.
std::wstring GetText(HWND window);
void SetText(HWND window, const std::wstring& text);
// Pastes `text` into the field `edit` through the clipboard, as a user
// would paste it (and without copying a megabyte through one message).
void Paste(HWND edit, const std::wstring& text);
// The window with the keyboard focus in `window`'s thread.
HWND FocusOf(HWND window);
// Presses and releases `key`, with Shift held when `shift`.
void Key(WORD key, bool shift = false);
void PressButton(HWND button);
// Writes the whole screen to `path` as a 24-bit BMP.
void Screenshot(const std::wstring& path);

// ---- The window ---------------------------------------------------------

struct Form {
  HWND window = nullptr;
  std::array<HWND, kControls.size()> controls{};

  HWND Control(std::string_view name) const { return controls[ui::RowOf(name)]; }
  HWND Field(int field) const { return controls[ui::FieldRow(field)]; }
  std::size_t RowOfWindow(HWND control) const {
    return static_cast<std::size_t>(std::find(controls.begin(), controls.end(), control) -
                                    controls.begin());
  }
  // The control's name as in "Label1(3)", or "(none)" for a window that is
  // none of the form's controls.
  std::string NameOf(HWND control) const {
    const std::size_t row = RowOfWindow(control);
    return row < kControls.size() ? ui::DisplayName(kControls[row]) : "(none)";
  }
};

// Waits for the window, finds every control of the table in it, and checks
// that Space on the focused "Hesapla " calculates; leaves the fields empty.
Form FindForm(const Program& program);

// Starts one calculation with `press` and sees it through: every message box
// is checked and dismissed. Returns how many there were.
int Calculate(const Program& program, const Form& form, const std::string& step,
              const std::function<void()>& press);

}  // namespace velkari::win32::e2e
