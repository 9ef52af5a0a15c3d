// SPDX-License-Identifier: GPL-3.0-or-later
// Runs an installer or uninstaller while velkari.exe runs, as a user would
// who forgot to close it, and reports what became of both:
//   beside_running [OPTIONS] PROGRAM.exe|- COMMAND.exe [ARGS...]
// PROGRAM.exe      started first, its window awaited; "-" starts none
// --hung           the program stops answering once its window is up (its
//                  main thread is suspended), so a close request goes unheard
//                  and its file stays in use
// --click-through  presses each page's default button; when a box offers
//                  Retry while the program still runs, the program is
//                  closed first, as the user would close it, then Retry; a
//                  program the finish page starts is closed
// --answer yes|no  presses Yes or No in a box that asks (with --click-through)
// --at-exit PATH   reports whether PATH exists the moment the command's own
//                  process has ended (repeatable)
// --space          reports the space NSIS's folder page says the install needs
// --picture        reports, on the page with a picture (NSIS's finish page),
//                  the size of the picture's control and of the bitmap file
//                  the installer loaded into it (modern-wizard.bmp in its
//                  folder under %TEMP%)
// COMMAND's arguments go on its command line as given, with no quotes added.
// Prints "command: exit N after T ms", "at exit: present|absent PATH",
// "program: ended|running|none", and "retry: offered", "asked: yes|no",
// "space: TEXT", "picture: WxH bitmap in a WxH control" and "finish page:
// started the program" when they happened. Exits with the
// status of the command's own process, once every process it started has
// ended too. Ends with 100 and a message naming the step when a deadline
// passes. Nothing it started is left running.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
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

std::string Narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) {
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
  }
  return narrow;
}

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

// The visible picture control (a static control showing a bitmap) among the
// descendants of `window`, else null.
HWND PictureControl(HWND window) {
  HWND found = nullptr;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        if (std::wstring(name) == L"Static" && (style & SS_TYPEMASK) == SS_BITMAP &&
            IsWindowVisible(child)) {
          *reinterpret_cast<HWND*>(data) = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The text of the visible descendant of `window` with the control id `id`.
std::wstring DescendantText(HWND window, int id) {
  struct Search {
    int id;
    std::wstring text;
  } search{id, {}};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (GetDlgCtrlID(child) != search->id || !IsWindowVisible(child)) return TRUE;
        wchar_t text[256] = {};
        GetWindowTextW(child, text, 256);
        search->text = text;
        return search->text.empty();
      },
      reinterpret_cast<LPARAM>(&search));
  return search.text;
}

// The width and height a BMP file gives, or 0 x 0.
std::pair<long, long> BitmapSize(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE |
                            FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {0, 0};
  unsigned char header[26] = {};
  DWORD read = 0;
  const bool whole = ReadFile(file, header, sizeof(header), &read, nullptr) && read == sizeof(header);
  CloseHandle(file);
  if (!whole || header[0] != 'B' || header[1] != 'M') return {0, 0};
  auto le32 = [&](int at) {
    return static_cast<long>(static_cast<std::int32_t>(
        header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
        static_cast<std::uint32_t>(header[at + 3]) << 24));
  };
  const long height = le32(22);
  return {le32(18), height < 0 ? -height : height};
}

// The picture file an NSIS installer unpacked for its finish page: in the
// newest of its folders in %TEMP%.
std::wstring UnpackedPicture() {
  wchar_t temp[MAX_PATH] = {};
  if (GetTempPathW(MAX_PATH, temp) == 0) return {};
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW((std::wstring(temp) + L"ns*.tmp").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return {};
  std::wstring newest;
  FILETIME newest_time{};
  do {
    const std::wstring path = std::wstring(temp) + data.cFileName + L"\\modern-wizard.bmp";
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info) &&
        CompareFileTime(&info.ftLastWriteTime, &newest_time) >= 0) {
      newest = path;
      newest_time = info.ftLastWriteTime;
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return newest;
}

class Runner {
 public:
  Runner(bool hung, bool click_through, int answer, std::vector<std::wstring> at_exit,
         bool picture, bool space)
      : hung_(hung),
        click_through_(click_through),
        answer_(answer),
        at_exit_(std::move(at_exit)),
        picture_(picture),
        space_(space) {}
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

  // Runs the command, and every process it starts, to their end and returns
  // the status of the command's own process.
  DWORD RunCommand(std::wstring line) {
    job_ = CreateJobObjectW(nullptr, nullptr);
    if (job_ == nullptr) Fail("no job object for the command");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    const auto started = Clock::now();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &info)) {
      Fail("the command did not start");
    }
    AssignProcessToJobObject(job_, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    command_processes_.push_back(info.hProcess);
    const HANDLE own = info.hProcess;
    bool own_ended = false;
    const auto deadline = Clock::now() + kCommandDeadline;
    for (;;) {
      Track();
      if (!own_ended && WaitForSingleObject(own, 0) == WAIT_OBJECT_0) {
        // What the caller finds the moment the command returns to it.
        own_ended = true;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                                started);
        for (const std::wstring& path : at_exit_) {
          const bool present = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
          at_exit_report_ += std::string("at exit: ") + (present ? "present " : "absent ") +
                             Narrow(path) + "\n";
        }
        own_ms_ = ms.count();
      }
      if (own_ended && ActiveProcesses() == 0 && AllEnded()) break;
      if (Clock::now() > deadline) Fail("the command did not end within 200 s");
      if (click_through_) Press();
      if (!own_ended) {
        WaitForSingleObject(own, 150);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
      }
    }
    DWORD status = 0;
    if (!GetExitCodeProcess(own, &status)) Fail("the command's exit code could not be read");
    return status;
  }

  long long OwnMilliseconds() const { return own_ms_; }
  const std::string& AtExitReport() const { return at_exit_report_; }
  const char* Answered() const { return answered_; }
  const std::string& PictureReport() const { return picture_report_; }
  const std::string& SpaceReport() const { return space_report_; }
  bool HasProgram() const { return program_.hProcess != nullptr; }

  bool ProgramRunning() const { return HasProgram() && !Ended(program_.hProcess); }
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
      if (space_ && space_report_.empty()) {
        // NSIS's folder page: "<Space required: >N.N KB|MB".
        const std::wstring text = DescendantText(window, 1023);
        if (!text.empty()) space_report_ = "space: " + Narrow(text) + "\n";
      }
      if (picture_ && picture_report_.empty()) {
        if (HWND control = PictureControl(window)) {
          RECT client{};
          GetClientRect(control, &client);
          const auto [width, height] = BitmapSize(UnpackedPicture());
          picture_report_ = "picture: " + std::to_string(width) + "x" + std::to_string(height) +
                            " bitmap in a " + std::to_string(client.right) + "x" +
                            std::to_string(client.bottom) + " control\n";
        }
      }
      if (HWND yes_or_no = answer_ != 0 ? Pressable(window, answer_) : nullptr) {
        answered_ = answer_ == IDYES ? "yes" : "no";
        PostMessageW(yes_or_no, BM_CLICK, 0, 0);
      } else if (HWND retry = Pressable(window, IDRETRY)) {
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
  int answer_;
  std::vector<std::wstring> at_exit_;
  std::string at_exit_report_;
  long long own_ms_ = 0;
  const char* answered_ = nullptr;
  bool picture_;
  std::string picture_report_;
  bool space_;
  std::string space_report_;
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
  // Sizes are read as the installer draws them. The installer is DPI-aware;
  // a caller that is not is given every window's size scaled back to 96 dpi
  // (Windows does so, and so does Wine 10; Wine 8 does not).
  SetProcessDPIAware();
  bool hung = false;
  bool click_through = false;
  int answer = 0;
  std::vector<std::wstring> at_exit;
  bool picture = false;
  bool space = false;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == L'-' && argv[arg][1] != L'\0'; ++arg) {
    const std::wstring option = argv[arg];
    if (option == L"--hung") {
      hung = true;
    } else if (option == L"--click-through") {
      click_through = true;
    } else if (option == L"--answer" && arg + 1 < argc) {
      const std::wstring value = argv[++arg];
      answer = value == L"yes" ? IDYES : value == L"no" ? IDNO : 0;
      if (answer == 0) Fail("--answer takes yes or no");
    } else if (option == L"--space") {
      space = true;
    } else if (option == L"--picture") {
      picture = true;
    } else if (option == L"--at-exit" && arg + 1 < argc) {
      at_exit.emplace_back(argv[++arg]);
    } else {
      Fail("an unknown option");
    }
  }
  if (argc - arg < 2) {
    std::printf("usage: beside_running [OPTIONS] PROGRAM.exe|- COMMAND.exe [ARGS...]\n");
    return 2;
  }
  std::wstring line = Quoted(argv[arg + 1]);
  for (int i = arg + 2; i < argc; ++i) line += L" " + std::wstring(argv[i]);

  DWORD status = 0;
  bool had_program = false;
  bool running = false;
  bool retry = false;
  bool started = false;
  long long own_ms = 0;
  std::string at_exit_report;
  const char* answered = nullptr;
  std::string picture_report;
  std::string space_report;
  {
    Runner runner(hung, click_through, answer, at_exit, picture, space);
    if (std::wstring(argv[arg]) != L"-") runner.StartProgram(argv[arg]);
    status = runner.RunCommand(line);
    had_program = runner.HasProgram();
    running = runner.ProgramRunning();
    retry = runner.RetryOffered();
    started = runner.Started();
    own_ms = runner.OwnMilliseconds();
    at_exit_report = runner.AtExitReport();
    answered = runner.Answered();
    picture_report = runner.PictureReport();
    space_report = runner.SpaceReport();
  }
  CloseOtherCopies();
  std::printf("command: exit %lu after %lld ms\n", status, own_ms);
  std::printf("%s", at_exit_report.c_str());
  std::printf("program: %s\n", !had_program ? "none" : running ? "running" : "ended");
  if (retry) std::printf("retry: offered\n");
  if (answered != nullptr) std::printf("asked: %s\n", answered);
  std::printf("%s", space_report.c_str());
  std::printf("%s", picture_report.c_str());
  if (started) std::printf("finish page: started the program\n");
  return static_cast<int>(status);
}
