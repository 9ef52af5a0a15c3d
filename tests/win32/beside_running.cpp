// SPDX-License-Identifier: GPL-3.0-or-later
// Runs an installer or uninstaller while velkari.exe runs, as a user would
// who forgot to close it, and reports what became of both:
//   beside_running [--hung] [--click-through] PROGRAM.exe COMMAND.exe [ARGS...]
// --hung           the program stops answering once its window is up (its
//                  main thread is suspended), so a close request goes unheard
//                  and its file stays in use
// --click-through  presses each page's default button; when a box offers
//                  Retry while the program still runs, the program is
//                  closed first, as the user would close it, then Retry; a
//                  program the finish page starts is closed
// Prints "command: exit N", "program: ended|running", and "retry: offered"
// and "finish page: started the program" when they happened. Exits with the
// command's status: that of the last started of its processes that ended
// non-zero, else 0 (an NSIS uninstaller hands its work to a copy of itself and
// ends at once). Ends with 100 and a
// message naming the step when a deadline passes. Nothing it started is left
// running.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "window/win32/control_ids.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartDeadline = std::chrono::seconds(90);
constexpr auto kCommandDeadline = std::chrono::seconds(200);
constexpr auto kCloseDeadline = std::chrono::seconds(30);

[[noreturn]] void Fail(const char* step) {
  std::printf("beside_running: %s\n", step);
  std::fflush(stdout);
  ExitProcess(100);
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

struct Found {
  DWORD process;
  HWND window = nullptr;
};

// The top-level window of class kForm1Class that `process` shows.
HWND ProgramWindow(DWORD process) {
  Found found{process};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* found = reinterpret_cast<Found*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (owner == found->process && std::wstring(name) == velkari::win32::kForm1Class) {
          found->window = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.window;
}

bool Ended(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

// The visible top-level windows of the processes in `job`.
std::vector<HWND> WindowsOf(HANDLE job) {
  struct List {
    JOBOBJECT_BASIC_PROCESS_ID_LIST head;
    ULONG_PTR more[63];
  } list{};
  list.head.NumberOfAssignedProcesses = 64;
  std::vector<HWND> windows;
  if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, &list, sizeof(list), nullptr)) {
    return windows;
  }
  struct Search {
    const List* list;
    std::vector<HWND>* windows;
  } search{&list, &windows};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        const ULONG_PTR* ids = search->list->head.ProcessIdList;
        for (DWORD i = 0; i < search->list->head.NumberOfProcessIdsInList; ++i) {
          if (ids[i] == owner && IsWindowVisible(window)) search->windows->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return windows;
}

// A button of `window` that can be pressed now.
HWND Pressable(HWND window, int id) {
  HWND button = GetDlgItem(window, id);
  return button != nullptr && IsWindowVisible(button) && IsWindowEnabled(button) ? button
                                                                                  : nullptr;
}

class Runner {
 public:
  Runner(bool hung, bool click_through) : hung_(hung), click_through_(click_through) {}
  ~Runner() {
    if (program_.hProcess != nullptr) {
      if (!Ended(program_.hProcess)) {
        TerminateProcess(program_.hProcess, 99);
        WaitForSingleObject(program_.hProcess, 10000);
      }
      CloseHandle(program_.hThread);
      CloseHandle(program_.hProcess);
    }
    if (job_ != nullptr) {
      TerminateJobObject(job_, 99);
      CloseHandle(job_);
    }
    for (HANDLE process : command_processes_) CloseHandle(process);
  }

  void StartProgram(const std::wstring& path) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring line = Quoted(path);
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program_)) {
      Fail("the program did not start");
    }
    const auto deadline = Clock::now() + kStartDeadline;
    while ((window_ = ProgramWindow(program_.dwProcessId)) == nullptr) {
      if (Ended(program_.hProcess)) Fail("the program ended before its window showed");
      if (Clock::now() > deadline) Fail("the program showed no window within 90 s");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (hung_ && SuspendThread(program_.hThread) == static_cast<DWORD>(-1)) {
      Fail("the program's thread could not be held");
    }
  }

  // Runs the command to its end and returns its status.
  DWORD RunCommand(std::wstring line) {
    job_ = CreateJobObjectW(nullptr, nullptr);
    if (job_ == nullptr) Fail("no job object for the command");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &info)) {
      Fail("the command did not start");
    }
    AssignProcessToJobObject(job_, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    command_processes_.push_back(info.hProcess);
    const auto deadline = Clock::now() + kCommandDeadline;
    for (;;) {
      Track();
      if (ActiveProcesses() == 0 && AllEnded()) break;
      if (Clock::now() > deadline) Fail("the command did not end within 200 s");
      if (click_through_) Press();
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    DWORD status = 0;
    for (HANDLE process : command_processes_) {
      DWORD code = 0;
      if (GetExitCodeProcess(process, &code) && code != 0) status = code;
    }
    return status;
  }

  bool ProgramRunning() const { return !Ended(program_.hProcess); }
  bool RetryOffered() const { return retry_offered_; }
  bool Started() const { return started_; }

 private:
  DWORD ActiveProcesses() const {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &accounting,
                                   sizeof(accounting), nullptr)) {
      Fail("the command's job could not be read");
    }
    return accounting.ActiveProcesses;
  }

  bool AllEnded() const {
    for (HANDLE process : command_processes_) {
      if (!Ended(process)) return false;
    }
    return true;
  }

  // Holds each process of the job, so that its status can be read once it
  // has ended, in the order they started.
  void Track() {
    struct List {
      JOBOBJECT_BASIC_PROCESS_ID_LIST head;
      ULONG_PTR more[63];
    } list{};
    list.head.NumberOfAssignedProcesses = 64;
    if (!QueryInformationJobObject(job_, JobObjectBasicProcessIdList, &list, sizeof(list),
                                   nullptr)) {
      return;
    }
    for (DWORD i = 0; i < list.head.NumberOfProcessIdsInList; ++i) {
      const auto id = static_cast<DWORD>(list.head.ProcessIdList[i]);
      bool known = false;
      for (HANDLE process : command_processes_) known = known || GetProcessId(process) == id;
      if (known) continue;
      if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id)) {
        command_processes_.push_back(process);
      }
    }
  }

  // The close the user makes before pressing Retry.
  void CloseProgram() {
    if (hung_) ResumeThread(program_.hThread);
    PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(program_.hProcess,
                            static_cast<DWORD>(std::chrono::milliseconds(kCloseDeadline).count())) !=
        WAIT_OBJECT_0) {
      Fail("the program did not end on WM_CLOSE within 30 s");
    }
  }

  void Press() {
    for (HWND window : WindowsOf(job_)) {
      wchar_t name[64] = {};
      GetClassNameW(window, name, 64);
      if (std::wstring(name) == velkari::win32::kForm1Class) {
        // The program the finish page starts: the user looks and closes it.
        started_ = true;
        PostMessageW(window, WM_CLOSE, 0, 0);
        continue;
      }
      if (HWND retry = Pressable(window, IDRETRY)) {
        retry_offered_ = true;
        if (ProgramRunning()) CloseProgram();
        PostMessageW(retry, BM_CLICK, 0, 0);
      } else if (HWND next = Pressable(window, IDOK)) {
        PostMessageW(next, BM_CLICK, 0, 0);
      } else {
        continue;
      }
      // One press per page: the next one comes once it has been taken.
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      return;
    }
  }

  bool hung_;
  bool click_through_;
  PROCESS_INFORMATION program_{};
  HWND window_ = nullptr;
  HANDLE job_ = nullptr;
  std::vector<HANDLE> command_processes_;
  bool retry_offered_ = false;
  bool started_ = false;
};

// Programs the finish page started: closed as the user would close them.
void CloseOtherCopies() {
  const auto deadline = Clock::now() + kCloseDeadline;
  while (HWND window = FindWindowW(velkari::win32::kForm1Class, nullptr)) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (Clock::now() > deadline) Fail("a copy the installer started did not close within 30 s");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  bool hung = false;
  bool click_through = false;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == L'-'; ++arg) {
    const std::wstring option = argv[arg];
    if (option == L"--hung") {
      hung = true;
    } else if (option == L"--click-through") {
      click_through = true;
    } else {
      break;
    }
  }
  if (argc - arg < 2) {
    std::printf("usage: beside_running [--hung] [--click-through] PROGRAM.exe COMMAND.exe [ARGS...]\n");
    return 2;
  }
  std::wstring line = Quoted(argv[arg + 1]);
  for (int i = arg + 2; i < argc; ++i) line += L" " + std::wstring(argv[i]);

  DWORD status = 0;
  bool running = false;
  bool retry = false;
  bool started = false;
  {
    Runner runner(hung, click_through);
    runner.StartProgram(argv[arg]);
    status = runner.RunCommand(line);
    running = runner.ProgramRunning();
    retry = runner.RetryOffered();
    started = runner.Started();
  }
  CloseOtherCopies();
  std::printf("command: exit %lu\n", status);
  std::printf("program: %s\n", running ? "running" : "ended");
  if (retry) std::printf("retry: offered\n");
  if (started) std::printf("finish page: started the program\n");
  return static_cast<int>(status);
}
