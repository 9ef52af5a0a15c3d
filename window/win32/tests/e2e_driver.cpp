// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end test of velkari.exe: starts the real program, finds its
// window, reads and writes the fields with WM_GETTEXT and WM_SETTEXT,
// presses the buttons and keys, finds and dismisses the message boxes and
// checks what a user would see.
//   velkari_e2e PROGRAM.exe CASES.tsv [--separator S] [--screenshot OUT.bmp]
//   velkari_e2e PROGRAM.exe --start-only
// Paths may be Windows paths or host paths ("/..."), which Wine shows as Z:.
// Every wait has a deadline and names its step; any failed check fails the
// run, and the program is never left running.
#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calc/calculate_scores.h"
#include "calc/memory_field_set.h"
#include "window/control_table.h"
#include "window/win32/control_ids.h"
#include "window/win32/dpi.h"
#include "window/win32/tests/e2e_probe.h"
#include "window/win32/utf.h"

namespace {

using velkari::kFieldCount;
using velkari::ui::ControlKind;
using velkari::ui::kControls;
using velkari::win32::ControlId;
using velkari::win32::FieldRow;
using velkari::win32::Narrow;
using velkari::win32::RowOf;
using velkari::win32::Widen;
using Clock = std::chrono::steady_clock;

// Deadlines for a loaded two-core machine under Wine.
constexpr double kStartSeconds = 90;
// The limit for an ordinary step. Calculate allows twice this, 60 seconds, because its message
// boxes are dismissed within the same wait.
constexpr double kStepSeconds = 30;
// The limit in milliseconds for one message sent to the program, so that a stuck window cannot
// hang the test.
constexpr UINT kAnswerMs = 20000;
// Written into Text15 before each press: the calculation always ends by
// writing that field, so the press is over once it changes.
constexpr wchar_t kSentinel[] = L"(hesaplanıyor)";

// Check raises this count and wmain turns it into the exit code, so a failed check alone does not
// stop the run.
int failures = 0;
// What the test is doing, for the messages of the steps under it.
std::string current_step = "start-up";

void Check(bool condition, const std::string& what) {
  std::printf("%s %s\n", condition ? "ok  " : "FAIL", what.c_str());
  // Flushed line by line, so the output shows how far the run got even if the test is killed.
  std::fflush(stdout);
  if (!condition) ++failures;
}

// A failure after which the run cannot go on. (Its message is built before
// the call: a costly one is only built once the step has failed.)
struct Fatal {
  std::string what;
};

// Checks a step the rest depends on: reported only when it fails.
void Require(bool condition, const std::string& what) {
  if (condition) return;
  // Counted before the throw, since wmain only prints what it catches. The unwinding also runs
  // ~Program, which ends a program that is still running.
  Check(false, what);
  throw Fatal{what};
}

// Turns "/home/a.tsv" into "Z:\home\a.tsv". A path that does not start with a slash comes back
// unchanged, forward slashes inside it included.
std::wstring HostPath(const std::string& path) {
  std::wstring wide = Widen(path);
  if (!wide.empty() && wide[0] == L'/') {
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    wide = L"Z:" + wide;
  }
  return wide;
}

// Replaces each dot of a number by the decimal separator, so the table can be written with dots:
// "12.5" becomes "12,5" when the separator is a comma. The separator may be longer than one
// character.
std::string Local(std::string number, const std::string& separator) {
  std::string out;
  for (char c : number) {
    if (c == '.') {
      out += separator;
    } else {
      out += c;
    }
  }
  return out;
}

// ---- The program under test --------------------------------------------

class Program;
// The program the steps talk to, so that a message that goes unanswered can
// tell a dead program from a stuck one.
const Program* current_program = nullptr;
std::string Unanswered(const std::string& what);

// Owns one run of the program: the constructor starts it, the destructor ends it if need be and
// closes both handles. It cannot be copied, as two owners would close the same handles twice.
// Check started() before using the other methods, because the process handle and id are only valid
// after a successful start.
class Program {
 public:
  explicit Program(const std::wstring& path) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into the command line, so it needs a buffer of its own; the quotes
    // keep a path with blanks together as one argument.
    std::wstring command = L"\"" + path + L"\"";
    started_ = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &info_) != 0;
  }
  ~Program() {
    if (!started_) return;
    // A wait of zero only asks whether the process has ended. TerminateProcess does not wait for
    // the end, hence the second wait, of at most 10 seconds, before the handles are closed.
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
  bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
  // The exit code once it has ended within `seconds`.
  std::optional<DWORD> WaitForExit(double seconds) const {
    // Seconds become whole milliseconds: 30 is passed as 30000. A timeout and a failed wait both
    // give no value, so a caller cannot mistake them for an exit code.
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

std::string Unanswered(const std::string& what) {
  // A program that has crashed may take a moment to be gone.
  if (current_program != nullptr && current_program->WaitForExit(5).has_value()) {
    return current_step + ": the program ended (" + what + " went unanswered)";
  }
  // Worded as the expectation that was not met, because Require prints it after "FAIL".
  return current_step + ": the window answers " + what;
}

// Polls `ready` until it holds or `seconds` pass; a program that ends
// meanwhile ends the wait at once. Fails the run naming `step` otherwise.
template <typename Ready>
void WaitFor(const Program& program, const std::string& step, double seconds, Ready ready) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Tested before the two ways to fail, so a condition that holds is accepted even if the
    // program has just ended or the time is up. It runs at least once. Require throws, which is
    // what ends the loop on failure.
    if (ready()) return;
    if (!program.Running()) Require(false, step + ": the program ended while waiting");
    // Time spent inside `ready` counts too, but cannot interrupt it: a slow call is only noticed
    // here, after it returns.
    if (Clock::now() > deadline) {
      Require(false,
              step + ": not done within " + std::to_string(static_cast<int>(seconds)) + " s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::wstring ClassName(HWND window) {
  // Class names longer than 127 characters would be cut to fit the buffer.
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

// Collects the top-level windows of one process, hidden ones included. EnumWindows takes a plain
// function, so the process id and the result list reach the callback through a pointer to the
// local Search; this is sound because EnumWindows returns only after the last callback. Message
// boxes are found as well, since an owned window is still a top-level one.
std::vector<HWND> TopLevelWindows(DWORD pid) {
  struct Search {
    DWORD pid;
    std::vector<HWND> found;
  } search{pid, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == search->pid) search->found.push_back(window);
        // TRUE asks for the next window; FALSE would end the search at the first match.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Gives the first visible match in enumeration order, or null. Callers poll it, so null simply
// means not there yet.
HWND FindVisible(DWORD pid, const std::wstring& class_name) {
  for (HWND window : TopLevelWindows(pid)) {
    if (IsWindowVisible(window) && ClassName(window) == class_name) return window;
  }
  return nullptr;
}

// "#32770" is the system's class for dialog boxes, message boxes among them, so another visible
// dialog of the program would be taken for one too.
HWND FindMessageBox(DWORD pid) { return FindVisible(pid, L"#32770"); }

// The text of a window of the program, through WM_GETTEXT.
std::wstring GetText(HWND window) {
  DWORD_PTR length = 0;
  // A return of 0 means a timeout or failure; the length itself comes back through the last
  // argument, so an empty text is not mistaken for silence.
  if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &length) ==
      0) {
    Require(false, Unanswered("WM_GETTEXTLENGTH"));
  }
  // One extra place for the terminating null, which WM_GETTEXT counts in the size it is given.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, kAnswerMs, &copied) == 0) {
    Require(false, Unanswered("WM_GETTEXT"));
  }
  // Drops the null again. The length may be larger than what was really copied, and the text may
  // have changed between the two messages, so the smaller number holds.
  text.resize(std::min<std::size_t>(copied, length));
  return text;
}

// Ends the run when the control gives no answer and also when it answers 0, its sign that the text
// was not set. Later steps can therefore rely on the text being there.
void SetText(HWND window, const std::wstring& text) {
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                          SMTO_ABORTIFHUNG, kAnswerMs, &result) == 0 ||
      result == 0) {
    Require(false, Unanswered("WM_SETTEXT"));
  }
}

// Pastes `text` into the field `edit` through the clipboard, as a user
// would paste it (and without copying a megabyte through one message).
void Paste(HWND edit, const std::wstring& text) {
  Require(OpenClipboard(nullptr) != 0, "the clipboard opens");
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  // The clipboard requires movable memory. Its size is in bytes and includes the terminating null:
  // three characters take (3 + 1) * 2 = 8.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  // On success the system owns the memory, so it must not be freed here.
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  // Closed before WM_PASTE is sent, because the program has to open the clipboard itself to read
  // it.
  CloseClipboard();
  Require(set, "the text is on the clipboard");
  // A paste goes in at the caret and keeps the rest of the text, so the field is emptied first.
  SetText(edit, L"");
  DWORD_PTR ignored = 0;
  const bool answered =
      SendMessageTimeoutW(edit, WM_PASTE, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &ignored) != 0;
  if (!answered) Require(false, Unanswered("WM_PASTE"));
}

// GetFocus sees only the calling thread's windows, so the focus of the program is asked for
// through its window's thread. Null means no focus or a failed query; the waits that compare
// against a certain control just go on polling then.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// Sends one key press, with Shift held around it if asked. The events go out in one SendInput
// call, so no other input can come between them. They reach whichever window has the foreground,
// and the call does not wait for them to be handled; callers wait for a visible effect.
void Key(WORD key, bool shift = false) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  // Shift goes down first and comes up last: Shift+Tab is Shift down, Tab down, Tab up, Shift up.
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::string RowName(std::size_t row) {
  // The position one past the table is what RowOfWindow gives for an unknown window, so messages
  // can name it without reading out of range.
  if (row >= kControls.size()) return "(none)";
  std::string name(kControls[row].name);
  if (kControls[row].index != velkari::ui::kNoIndex)
    name += "(" + std::to_string(kControls[row].index) + ")";
  return name;
}

// ---- The window ---------------------------------------------------------

struct Form {
  HWND window = nullptr;
  // One handle for each row of the control table, at the row's position. FindForm fills them all
  // or ends the run.
  std::array<HWND, kControls.size()> controls{};

  HWND Control(std::string_view name) const { return controls[RowOf(name)]; }
  HWND Field(int field) const { return controls[FieldRow(field)]; }
  // Gives kControls.size() for a window that is not among the controls, null included; RowName
  // prints that as "(none)".
  std::size_t RowOfWindow(HWND control) const {
    return static_cast<std::size_t>(std::find(controls.begin(), controls.end(), control) -
                                    controls.begin());
  }
};

// Waits for the program's main window to be visible, then looks up its controls by the id
// belonging to each row. The handles stay good only as long as that run of the program.
Form FindForm(const Program& program) {
  Form form;
  WaitFor(program, "the window appears", kStartSeconds, [&] {
    form.window = FindVisible(program.pid(), velkari::win32::kForm1Class);
    return form.window != nullptr;
  });
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    // GetDlgItem searches direct children only, so controls that the table places in a frame must
    // still be children of the main window.
    form.controls[row] = GetDlgItem(form.window, ControlId(row));
    Require(form.controls[row] != nullptr, "the window has the control " + RowName(row));
  }
  return form;
}

// One message box, checked and dismissed.
void DismissMessageBox(const Program& program, const Form& form, HWND box,
                       const std::vector<std::wstring>& counts, const std::string& step) {
  wchar_t caption[64] = {};
  GetWindowTextW(box, caption, 64);
  Check(std::wstring(caption) == velkari::win32::kMessageCaption,
        step + ": the message box is captioned \"velkari\"");
  HWND prompt = GetDlgItem(box, 0xFFFF);
  Check(prompt != nullptr && GetText(prompt) == Widen(velkari::kWrongValueMessage),
        step + ": it says \"Yanlış Değer Girdiniz !\"");
  std::vector<HWND> buttons;
  bool icon = false;
  // Walks the direct children of the box. Hidden ones are passed over, since only what a user
  // would see counts.
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const std::wstring kind = ClassName(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (_wcsicmp(kind.c_str(), L"Button") == 0) buttons.push_back(child);
    DWORD_PTR shown = 0;
    // A static control can have the icon style and yet hold no icon, so it is asked for its handle
    // as well.
    if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
        SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &shown) != 0 &&
        shown != 0) {
      icon = true;
    }
  }
  Check(buttons.size() == 1, step + ": it has one button");
  Check(!icon, step + ": it has no icon");
  // Modal means two things here: the box is owned by the main window, and that window is disabled
  // while the box is open.
  Check(GetWindow(box, GW_OWNER) == form.window && !IsWindowEnabled(form.window),
        step + ": it is modal over the window");
  // `counts` was taken before the press. Comparing it at each box shows that the fields still hold
  // what was typed while messages are open.
  bool unchanged = true;
  for (int field = 1; field <= 8; ++field) {
    unchanged =
        unchanged && GetText(form.Field(field)) == counts[static_cast<std::size_t>(field - 1)];
  }
  Check(unchanged, step + ": no count has been reset while messages are shown");
  Require(!buttons.empty(), step + ": the message box can be dismissed");
  // Posted, so the test does not have to wait inside the click while the box closes and the
  // calculation goes on.
  PostMessageW(buttons.front(), BM_CLICK, 0, 0);
  // Waits for the box to go, as otherwise the polling in Calculate would find the same box again
  // and count it twice.
  WaitFor(program, step + ": the message box closes", kStepSeconds,
          [&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

// Starts one calculation with `press` and sees it through: every message box
// is checked and dismissed. Returns how many there were.
int Calculate(const Program& program, const Form& form, const std::string& step,
              const std::function<void()>& press) {
  current_step = step;
  std::vector<std::wstring> counts;
  // Taken before the press, for DismissMessageBox to compare with.
  for (int field = 1; field <= 8; ++field) counts.push_back(GetText(form.Field(field)));
  // Must come before the press: set later, it could overwrite the result and the wait below would
  // never see a change.
  SetText(form.Field(15), kSentinel);
  press();
  int boxes = 0;
  // The condition does work of its own: it dismisses a box if one is open, then looks at Text15. A
  // calculation with three messages takes at least three rounds, all within one limit of 60
  // seconds. The text can still be read while a box is open, because the box keeps handling the
  // thread's messages.
  WaitFor(program, step + ": the calculation ends", kStepSeconds * 2, [&] {
    if (HWND box = FindMessageBox(program.pid())) {
      ++boxes;
      DismissMessageBox(program, form, box, counts, step + ", message " + std::to_string(boxes));
    }
    return GetText(form.Field(15)) != kSentinel;
  });
  // The handler has returned once the window answers again.
  DWORD_PTR ignored = 0;
  Require(
      SendMessageTimeoutW(form.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &ignored) != 0,
      step + ": the window answers after the calculation");
  // A box that shows up only after Text15 has changed is caught here instead of disturbing the
  // next step.
  Check(FindMessageBox(program.pid()) == nullptr, step + ": no message box is left open");
  return boxes;
}

// Posted because a sent click would return only after its handler had finished, and that handler
// waits on message boxes which this same thread has to dismiss.
void PressButton(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

// ---- The checks ---------------------------------------------------------

void CheckWindow(const Form& form) {
  current_step = "the window";
  wchar_t caption[256] = {};
  GetWindowTextW(form.window, caption, 256);
  Check(std::wstring(caption) == Widen(velkari::ui::kWindowCaption), "the window's caption");

  const LONG style = GetWindowLongW(form.window, GWL_STYLE);
  const LONG ex_style = GetWindowLongW(form.window, GWL_EXSTYLE);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both are compared; a plain
  // non-zero test would accept a border alone.
  Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) != 0,
        "a title bar with the system menu");
  Check((style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0 &&
            (ex_style & WS_EX_DLGMODALFRAME) != 0,
        "a fixed dialog border, no minimise or maximise button");
  Check(IsZoomed(form.window) != 0, "the window is maximised");

  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(form.window, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT client{};
  GetClientRect(form.window, &client);
  // The client rectangle starts at 0,0 in the window's own coordinates; it is moved to screen
  // coordinates to be compared with the monitor's work area.
  MapWindowPoints(form.window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const RECT& work = monitor.rcWork;
  // Allows for borders that reach past the screen edge when maximised: with a work area 1920 by
  // 1040, the width must be at least 1904 and the height at least 780, which leaves room for the
  // title bar.
  Check(client.left >= work.left - 8 && client.right <= work.right + 8 &&
            client.right - client.left >= work.right - work.left - 16 &&
            client.bottom - client.top >= (work.bottom - work.top) * 3 / 4,
        "the client area fills the work area (" + std::to_string(client.right - client.left) + "x" +
            std::to_string(client.bottom - client.top) + ")");

  HWND owner = GetWindow(form.window, GW_OWNER);
  // A window without an owner would get a taskbar button, and WS_EX_APPWINDOW would force one. A
  // tool window would also stay off the taskbar, so that style is ruled out separately.
  Check(owner != nullptr && !IsWindowVisible(owner) && (ex_style & WS_EX_APPWINDOW) == 0 &&
            (ex_style & WS_EX_TOOLWINDOW) == 0,
        "off the taskbar: owned by a hidden window, not a tool window");
}

// Wine, which runs this test on Linux.
bool UnderWine() {
  // Wine's ntdll exports this function and that of Windows does not.
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// A window of the same kind in this process: the system menu that Windows
// gives such a window, before the program trims it.
std::vector<UINT> UntrimmedSystemMenu() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"VelkariE2eReference";
  RegisterClassW(&window_class);
  // Never shown; it exists only so that its menu can be read. The styles must match those
  // CheckWindow expects of the main window, as the comparison rests on both having started with
  // the same menu.
  HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, window_class.lpszClassName, L"",
                                WS_CAPTION | WS_SYSMENU | WS_DLGFRAME, 0, 0, 200, 100, nullptr,
                                nullptr, window_class.hInstance, nullptr);
  std::vector<UINT> ids;
  HMENU menu = GetSystemMenu(window, FALSE);
  // Separators are kept, with their id 0, so that positions in the list equal positions in the
  // menu.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
  DestroyWindow(window);
  return ids;
}

// The system menu as the program left it, read inside its process by the
// probe DLL beside this test program.
void CheckSystemMenu(const Program& program, const Form& form) {
  current_step = "the system menu";
  using velkari::win32::e2e::ProbeReport;
  // INVALID_HANDLE_VALUE asks for shared memory without a file behind it. New memory of this kind
  // starts as zeros, so `done` reads 0 until the probe has written its report.
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(ProbeReport), velkari::win32::e2e::kProbeMapping);
  Require(mapping != nullptr, "the probe's file mapping is created");
  auto* report = static_cast<ProbeReport*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ProbeReport)));
  wchar_t here[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, here, MAX_PATH);
  std::wstring probe_path = here;
  // Keeps the folder with its last separator: "C:\t\velkari_e2e.exe" gives
  // "C:\t\velkari_e2e_probe.dll".
  probe_path = probe_path.substr(0, probe_path.find_last_of(L"\\/") + 1) + L"velkari_e2e_probe.dll";
  // Loaded here to get the address of the hook procedure. A hook on a thread of another process
  // must live in a DLL, which the system then loads into that process.
  HMODULE probe = LoadLibraryW(probe_path.c_str());
  Require(probe != nullptr, "the probe DLL loads");
  auto* hook_proc = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(probe, velkari::win32::e2e::kProbeHookName)));
  // Limited to the thread of the main window, so other programs do not get the probe.
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, hook_proc, probe,
                                 GetWindowThreadProcessId(form.window, nullptr));
  Require(hook != nullptr, "the probe is hooked into the window's thread");
  // WH_GETMESSAGE sees messages as they are taken from the queue. It must therefore be posted,
  // after the hook is in place; a sent message would pass the hook by.
  PostMessageW(form.window, RegisterWindowMessageW(velkari::win32::e2e::kProbeMessage), 0, 0);
  WaitFor(program, "the probe reports the system menu", kStepSeconds,
          [&] { return InterlockedCompareExchange(&report->done, 0, 0) != 0; });
  UnhookWindowsHookEx(hook);

  // Takes at most 64 ids even if the menu reports more; the message below prints the number as
  // reported.
  std::vector<UINT> trimmed(report->ids, report->ids + std::min(report->item_count, 64));
  std::vector<UINT> expected = UntrimmedSystemMenu();
  Require(expected.size() > 6 && expected[6] == SC_CLOSE,
          "Windows gives such a window seven or more items, Close at position 6");
  // Position 6 is the seventh item. Comparing whole lists also catches a wrong item removed, one
  // too many removed, or a changed order.
  expected.erase(expected.begin() + 6);
  Check(trimmed == expected,
        "the system menu has lost its seventh item, Close, and kept the rest (" +
            std::to_string(report->item_count) + " items)");
  Check(std::find(trimmed.begin(), trimmed.end(), SC_CLOSE) == trimmed.end(), "Close is gone");
  // Windows greys the close button when Close has left the system menu.
  // Wine's GetTitleBarInfo looks only at the class style, so there the menu
  // above is the check.
  if (!UnderWine()) {
    Check((report->close_button_state & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE)) != 0,
          "the close button is not available");
  }
  UnmapViewOfFile(report);
  CloseHandle(mapping);
}

void CheckControls(const Form& form) {
  current_step = "the controls";
  const UINT dpi = velkari::win32::WindowDpi(form.window);
  bool texts = true;
  bool places = true;
  // Mismatches are printed row by row and counted once after the loop, so one run shows every
  // control that is off.
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    const auto& control = kControls[row];
    HWND window = form.controls[row];
    // Edit fields and pictures are left out: the fields are checked for being empty further down,
    // and a picture shows no text.
    if (control.kind != ControlKind::TextBox && control.kind != ControlKind::PictureBox &&
        GetText(window) != Widen(control.text)) {
      texts = false;
      std::printf("     %s reads \"%s\"\n", RowName(row).c_str(), Narrow(GetText(window)).c_str());
    }
    velkari::ui::TwipRect place = control.place;
    // Places in the table are relative to the parent, while the windows are measured from the main
    // window. A control at 120 in a frame at 600 is expected at 720 twips. One level of parents is
    // added.
    if (!control.parent.empty()) {
      place.left += kControls[RowOf(control.parent)].place.left;
      place.top += kControls[RowOf(control.parent)].place.top;
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    // From screen coordinates to those of the main window's client area, the system the expected
    // places are in.
    MapWindowPoints(nullptr, form.window, reinterpret_cast<POINT*>(&rect), 2);
    const RECT expected{velkari::win32::TwipsToPixels(place.left, dpi),
                        velkari::win32::TwipsToPixels(place.top, dpi),
                        velkari::win32::TwipsToPixels(place.left + place.width, dpi),
                        velkari::win32::TwipsToPixels(place.top + place.height, dpi)};
    // A label in a frame may have grown to show its last line whole, as far
    // as the frame reaches.
    const bool may_grow = control.kind == ControlKind::Label && !control.parent.empty();
    // One pixel of tolerance on each side, as twips seldom come out as whole pixels.
    bool bottom_fits = std::abs(rect.bottom - expected.bottom) <= 1;
    if (may_grow) {
      const auto& frame = kControls[RowOf(control.parent)].place;
      bottom_fits = rect.bottom >= expected.bottom - 1 &&
                    rect.bottom <= velkari::win32::TwipsToPixels(frame.top + frame.height, dpi);
    }
    if (std::abs(rect.left - expected.left) > 1 || std::abs(rect.top - expected.top) > 1 ||
        std::abs(rect.right - expected.right) > 1 || !bottom_fits) {
      places = false;
      std::printf("     %s at %ld,%ld-%ld,%ld, not %ld,%ld-%ld,%ld\n", RowName(row).c_str(),
                  rect.left, rect.top, rect.right, rect.bottom, expected.left, expected.top,
                  expected.right, expected.bottom);
    }
  }
  Check(texts, "every caption, label and button reads as in the control table, blanks kept");
  Check(places, "every control in its place, twips at " + std::to_string(dpi) + " dpi");

  bool fields = true;
  for (int field = 1; field <= kFieldCount; ++field) {
    HWND edit = form.Field(field);
    // Text1 to Text8 must be enabled and the others disabled; comparing the two truth values
    // checks both directions at once.
    fields = fields && ClassName(edit) == L"Edit" && GetText(edit).empty() &&
             (IsWindowEnabled(edit) != 0) == (field <= 8);
  }
  Check(fields, "fifteen empty EDIT fields, Text9 to Text15 disabled");
  DWORD_PTR limit = 0;
  SendMessageTimeoutW(form.Field(1), EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &limit);
  Check(limit >= 0x7FFFFFFE,
        "a field takes text of any length (limit " + std::to_string(limit) + ")");
  Check(FindMessageBox(GetWindowThreadProcessId(form.window, nullptr)) == nullptr,
        "no message at start");
}

// Names as a screen reader gets them, through the window's accessible
// objects.
// Names as a screen reader gets them, through the window's accessible
// objects. Wine's accessibility does not apply the program's annotations,
// so there only the controls named by their own text are checked; the
// annotations themselves are checked in the program's process by the
// win32.form1 test.
void CheckAccessibleNames(const Form& form) {
  current_step = "the accessible names";
  bool named = true;
  const bool annotations = !UnderWine();
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    const auto& control = kControls[row];
    if (!control.accessible_name.empty() && !annotations) continue;
    // The accessible name goes first, then the control's own text. With neither there is nothing
    // to expect and the row is skipped.
    std::string_view expected = control.accessible_name;
    if (expected.empty()) expected = control.text;
    if (expected.empty()) continue;
    IAccessible* accessible = nullptr;
    std::wstring name;
    // Start as failures, so that the message below shows E_FAIL for a call that was never made.
    HRESULT found = E_FAIL;
    HRESULT asked = E_FAIL;
    if (SUCCEEDED(found = AccessibleObjectFromWindow(
                      form.controls[row], static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                      reinterpret_cast<void**>(&accessible)))) {
      VARIANT self{};
      // Asks for the name of the object itself, not of one of its child elements.
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      BSTR value = nullptr;
      if (SUCCEEDED(asked = accessible->get_accName(self, &value)) && value != nullptr) {
        name = value;
        // The caller owns the returned string and the interface, so both are released here once
        // the name has been copied.
        SysFreeString(value);
      }
      accessible->Release();
    }
    // If a call failed, the name is still empty and differs from the expected one, so the failure
    // counts as a wrong name.
    if (name != Widen(expected)) {
      named = false;
      std::printf("     %s is named \"%s\" (%#lx, %#lx)\n", RowName(row).c_str(),
                  Narrow(name).c_str(), static_cast<unsigned long>(found),
                  static_cast<unsigned long>(asked));
    }
  }
  Check(named, annotations ? "every control has its accessible name"
                           : "the labels, buttons and frames are named by their text");
}

// Needs the focus where the program put it at the start, so it runs before the checks that press
// keys. It leaves the focus on b1, where CheckKeys expects it.
void CheckTabOrder(const Program& program, const Form& form) {
  current_step = "the tab order";
  Require(FocusOf(form.window) == form.Control("b1"), "the focus is on \"Hesapla \" at start");
  // SendInput types into the foreground window, whichever that is.
  if (GetForegroundWindow() != form.window) SetForegroundWindow(form.window);
  // Starts with the control after b1 and ends with b1, so the walk covers the whole ring,
  // including the step from the last control back to the first.
  const std::vector<std::string_view> order = {"Text1",    "Text2",    "Text3",    "Text4",
                                               "Text5",    "Text6",    "Text7",    "Text8",
                                               "Command1", "Picture1", "Picture2", "b1"};
  bool walked = true;
  for (std::string_view name : order) {
    HWND before = FocusOf(form.window);
    Key(VK_TAB);
    // Waits for a change of focus and not for the expected control: a wrong order is then reported
    // at once by name and does not run into the time limit.
    WaitFor(program, "Tab moves the focus from " + RowName(form.RowOfWindow(before)), kStepSeconds,
            [&] { return FocusOf(form.window) != before; });
    if (FocusOf(form.window) != form.Control(name)) {
      walked = false;
      std::printf("     Tab went to %s, not %s\n",
                  RowName(form.RowOfWindow(FocusOf(form.window))).c_str(),
                  std::string(name).c_str());
    }
  }
  Check(walked, "Tab walks b1, Doğru, Yanlış, ÇIKIŞ, the two pictures and back to b1");
  Key(VK_TAB, true);
  WaitFor(program, "Shift+Tab moves the focus", kStepSeconds,
          [&] { return FocusOf(form.window) != form.Control("b1"); });
  Check(FocusOf(form.window) == form.Control("Picture2"), "Shift+Tab goes back");
  Key(VK_TAB);
  WaitFor(program, "Tab returns to b1", kStepSeconds,
          [&] { return FocusOf(form.window) == form.Control("b1"); });
}

// Enter and Space press the focused button; Enter in a field and Escape do
// nothing. Each key is followed by a Tab, whose effect shows that the key
// before it has been handled.
void CheckKeys(const Program& program, const Form& form) {
  current_step = "the keys";
  // With this text in place, a calculation started by mistake would show, as it ends by writing
  // Text15.
  SetText(form.Field(15), kSentinel);
  Key(VK_ESCAPE);
  Key(VK_TAB);
  // From b1 the Tab leads to Text1. Keys are handled in order, so once the focus is there Escape
  // has been dealt with.
  WaitFor(program, "Tab after Escape", kStepSeconds,
          [&] { return FocusOf(form.window) == form.Field(1); });
  Check(GetText(form.Field(15)) == kSentinel && FindMessageBox(program.pid()) == nullptr &&
            IsWindowVisible(form.window),
        "Escape does nothing");
  Key(VK_RETURN);
  Key(VK_TAB);
  WaitFor(program, "Tab after Enter in Text1", kStepSeconds,
          [&] { return FocusOf(form.window) == form.Field(2); });
  Check(GetText(form.Field(15)) == kSentinel && FindMessageBox(program.pid()) == nullptr,
        "Enter in a count field does not calculate");
  // Two steps back, from Text2 over Text1 to b1, because Enter and Space act on the button that
  // has the focus.
  Key(VK_TAB, true);
  Key(VK_TAB, true);
  WaitFor(program, "Shift+Tab back to b1", kStepSeconds,
          [&] { return FocusOf(form.window) == form.Control("b1"); });
  Calculate(program, form, "Enter on \"Hesapla \"", [] { Key(VK_RETURN); });
  Check(GetText(form.Field(13)) != kSentinel && !GetText(form.Field(13)).empty(),
        "Enter on the focused \"Hesapla \" calculates");
  // Emptied so that the check after Space cannot pass on the result that Enter left behind.
  SetText(form.Field(13), L"");
  Calculate(program, form, "Space on \"Hesapla \"", [] { Key(VK_SPACE); });
  Check(!GetText(form.Field(13)).empty(), "Space on the focused \"Hesapla \" calculates");
  // Leaves all the fields empty, as they were at the start.
  for (int field = 1; field <= kFieldCount; ++field) SetText(form.Field(field), L"");
}

// One line of the table. Numbers are kept as written, with a dot, and get the user's separator
// only in RunCases.
struct Case {
  std::string name;
  std::vector<std::string> counts;    // Text1..Text8
  std::vector<std::string> expected;  // Text9..Text15
  std::vector<int> messages;          // fields reported
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  // getline gives no cell for what follows a final tab, so it is added here: "a", tab, "b", tab
  // makes three cells, the last one empty.
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

// Reads the cases in file order, passing over empty lines and those that begin with "#". A line
// with the wrong number of cells ends the run, since its columns could no longer be told apart.
std::vector<Case> ReadCases(const std::wstring& path) {
  std::ifstream in(Narrow(path));
  Require(in.good(), "the table of worked examples can be read");
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = SplitTabs(line);
    // One name, eight counts, seven results and one list of messages: 1 + 8 + 7 + 1 = 17.
    Require(cells.size() == 17, "a case has 17 cells: " + line);
    Case each{cells[0],
              {cells.begin() + 1, cells.begin() + 9},
              {cells.begin() + 9, cells.begin() + 16},
              {}};
    // "-" stands for no message; "1,5" means that Text1 and Text5 are reported.
    if (cells[16] != "-") {
      std::istringstream fields(cells[16]);
      std::string number;
      while (std::getline(fields, number, ',')) each.messages.push_back(std::stoi(number));
    }
    cases.push_back(each);
  }
  Require(!cases.empty(), "the table holds cases");
  return cases;
}

// Types each case into the window, presses "Hesapla " and compares messages, results and counts. A
// mismatch is counted and the next case still runs. Only the eight counts are set, so results of
// the case before stay in the fields until the program overwrites them.
void RunCases(const Program& program, const Form& form, const std::vector<Case>& cases,
              const std::string& separator) {
  for (const Case& each : cases) {
    current_step = each.name;
    std::vector<std::wstring> typed;
    for (int field = 1; field <= 8; ++field) {
      // Kept as typed, in the user's separator, because unreported counts must come back in
      // exactly this form.
      typed.push_back(Widen(Local(each.counts[static_cast<std::size_t>(field - 1)], separator)));
      SetText(form.Field(field), typed.back());
    }
    const int boxes = Calculate(program, form, each.name, [&] { PressButton(form.Control("b1")); });
    // Compares only how many boxes there were; which counts they were about shows in the fields
    // reset to 0 below.
    Check(boxes == static_cast<int>(each.messages.size()),
          each.name + ": " + std::to_string(boxes) + " messages, one per wrong count");
    bool results = true;
    for (int field = 9; field <= 15; ++field) {
      // Text9 is the first result, so field 9 takes entry 0 and field 15 entry 6.
      const std::wstring want =
          Widen(Local(each.expected[static_cast<std::size_t>(field - 9)], separator));
      const std::wstring got = GetText(form.Field(field));
      if (got != want) {
        results = false;
        std::printf("     Text%d is \"%s\", not \"%s\"\n", field, Narrow(got).c_str(),
                    Narrow(want).c_str());
      }
    }
    Check(results, each.name + ": the nets and scores");
    bool counts = true;
    for (int field = 1; field <= 8; ++field) {
      const bool reported =
          std::find(each.messages.begin(), each.messages.end(), field) != each.messages.end();
      const std::wstring& was = typed[static_cast<std::size_t>(field - 1)];
      // With counts "12", "" and "abc", the last one reported, the fields must read "12", "0" and
      // "0" afterwards.
      const std::wstring want = reported || was.empty() ? L"0" : was;
      counts = counts && GetText(form.Field(field)) == want;
    }
    Check(counts, each.name + ": reported counts are reset to 0, empty ones filled with 0");
  }
}

// Texts no one types: the window must hand them to the calculation and back
// unchanged, so the results are those of the calculation on the same texts.
void CheckHostileInput(const Program& program, const Form& form, const std::string& separator) {
  struct Hostile {
    const char* name;
    std::wstring text;
  };
  const std::vector<Hostile> table = {
      // Twice the EDIT control's default limit. Not a megabyte: Wine's EDIT
      // control takes over five minutes to lay out a line that long.
      {"a pasted 64 KiB of digits", std::wstring(1 << 16, L'7')},
      {"a pasted 64 KiB of letters", std::wstring(1 << 16, L'ğ')},
      {"Arabic-Indic digits", L"\u0664\u0665"},
      {"an emoji", L"\U0001F600"},
      {"a lone surrogate", std::wstring(1, static_cast<wchar_t>(0xD800))},
      {"blanks and tabs around a count", L" \t12\t "},
      {"a count with 400 zeros", L"0." + std::wstring(400, L'0') + L"1"},
  };
  for (const Hostile& each : table) {
    current_step = each.name;
    // Starts from what the window holds now, left over from the case before, so that the
    // calculation here and the one in the program work on the same fifteen texts.
    velkari::MemoryFieldSet expected;
    for (int field = 1; field <= kFieldCount; ++field) {
      expected.SetText(field, Narrow(GetText(form.Field(field))));
    }
    for (int field : {1, 5}) {
      Paste(form.Field(field), each.text);
      // The expected side goes through the same conversion as the texts read back, so a character
      // that it changes is changed on both sides.
      expected.SetText(field, Narrow(each.text));
      DWORD_PTR length = 0;
      SendMessageTimeoutW(form.Field(field), WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs,
                          &length);
      // The length is in UTF-16 units: the emoji counts as 2. A field that cut the text short
      // would make the comparison below meaningless, hence Require. No answer leaves the length 0
      // and fails as well.
      Require(length == each.text.size(),
              std::string(each.name) + ": the whole text is pasted into Text" +
                  std::to_string(field) + " (" + std::to_string(length) + " characters)");
    }
    // Run directly on the copy, without a window; it collects its messages in prompts() in place
    // of boxes.
    velkari::CalculateScores(expected, separator);
    const int boxes = Calculate(program, form, each.name, [&] { PressButton(form.Control("b1")); });
    bool same = boxes == static_cast<int>(expected.prompts().size());
    for (int field = 1; field <= kFieldCount; ++field) {
      // Text15 can be compared too, although Calculate put its own text there: the calculation has
      // overwritten it on both sides.
      same = same && Narrow(GetText(form.Field(field))) == expected.Text(field);
    }
    Check(same, std::string(each.name) + ": the same messages and fields as the calculation gives");
  }
}

void Screenshot(const std::wstring& path) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // A positive height makes the rows run from the bottom up, the usual order of a BMP file, so the
  // bits can be written out as they are.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // GDI may hold drawing back; the bits are complete only after this.
  GdiFlush();
  // Rows are padded to a multiple of 4 bytes: 1366 pixels take 4098 bytes and are stored as 4100.
  const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
  const DWORD size = stride * static_cast<DWORD>(height);
  // The pixels begin right after the two headers, 14 + 40 = 54 bytes into the file.
  BITMAPFILEHEADER file{
      0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
      sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  std::ofstream out(Narrow(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
  out.write(static_cast<const char*>(bits), size);
  Check(out.good(), "the screenshot is written");
  // The bitmap must be out of the device context before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// The program file's own resources: the icon, the version and the manifest.
void CheckProgramFile(const std::wstring& program) {
  current_step = "the program file";
  // Opened as data only: the resources can be read without running the program's code. The version
  // is read separately below, by file name.
  HMODULE file = LoadLibraryExW(program.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  Require(file != nullptr, "the program file's resources can be read");
  HICON icon = static_cast<HICON>(LoadImageW(file, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
  Check(icon != nullptr, "the program file has the 32x32 light-bulb icon");
  if (icon != nullptr) DestroyIcon(icon);

  std::string manifest;
  if (HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const auto* text = static_cast<const char*>(LockResource(LoadResource(file, found)));
    // The resource is not null-terminated, so its size must be given.
    manifest.assign(text, SizeofResource(file, found));
  }
  Check(manifest.find("PerMonitorV2") != std::string::npos,
        "its manifest declares per-monitor DPI awareness");
  Check(
      manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") != std::string::npos,
      "its manifest asks for the common controls of version 6");
  FreeLibrary(file);

  DWORD ignored = 0;
  std::vector<BYTE> version(GetFileVersionInfoSizeW(program.c_str(), &ignored));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // Each step needs the one before it, and the && chain stops at the first that fails. `fixed`
  // then points into `version`, which must outlive it.
  const bool read =
      !version.empty() &&
      GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(version.size()), version.data()) &&
      VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
      fixed != nullptr;
  // MAKELONG takes the low word first: version 1.2.3 gives 0x00010002 in the upper half and
  // 0x00030000 in the lower one.
  Check(read && fixed->dwFileVersionMS == MAKELONG(VELKARI_VERSION_MINOR, VELKARI_VERSION_MAJOR) &&
            fixed->dwFileVersionLS == MAKELONG(0, VELKARI_VERSION_PATCH),
        "its version resource carries the project's version " VELKARI_VERSION);
}

// Gives an empty string if the setting cannot be read, as the buffer starts out as zeros.
std::string UserSeparator() {
  wchar_t separator[8] = {};
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  return Narrow(separator);
}

struct Options {
  std::wstring program;
  std::wstring cases;
  std::string separator = ".";
  std::wstring screenshot;
  bool start_only = false;
};

void Run(const Options& options) {
  if (!options.start_only) {
    // Stands first because a different separator would explain many later failures; it is counted
    // but does not stop the run.
    Check(UserSeparator() == options.separator,
          "the regional settings give \"" + options.separator + "\" as decimal separator (\"" +
              UserSeparator() + "\")");
  }
  CheckProgramFile(options.program);
  {
    // Lives in a block of its own, so its destructor has ended the first run before the second one
    // starts.
    Program program(options.program);
    Require(program.started(), "the program starts");
    // Set only after the start is known to have worked, because Unanswered waits on its process
    // handle.
    current_program = &program;
    const Form form = FindForm(program);
    CheckWindow(form);
    if (!options.start_only) {
      CheckSystemMenu(program, form);
      CheckControls(form);
      CheckAccessibleNames(form);
      CheckTabOrder(program, form);
      CheckKeys(program, form);
      const std::vector<Case> cases = ReadCases(options.cases);
      RunCases(program, form, cases, options.separator);
      if (!options.screenshot.empty()) {
        // The worked example again, for the picture.
        for (const Case& each : cases) {
          if (each.name != "worked example") continue;
          RunCases(program, form, {each}, options.separator);
          SetFocus(nullptr);
          Screenshot(options.screenshot);
        }
      }
      CheckHostileInput(program, form, options.separator);
    }
    current_step = "\"ÇIKIŞ\"";
    // With something typed in, a program that asked before closing would have a reason to ask.
    for (int field = 1; field <= 8; ++field) SetText(form.Field(field), L"12");
    PressButton(form.Control("Command1"));
    const std::optional<DWORD> code = program.WaitForExit(kStepSeconds);
    Check(code.has_value(), "\"ÇIKIŞ\" ends the program");
    // If the program did not end in time, value_or(1) makes this check fail too.
    Check(code.value_or(1) == 0, "with exit code 0 (" + std::to_string(code.value_or(1)) + ")");
    // Should a question be open, the wait above has run out and this line tells why.
    Check(FindMessageBox(program.pid()) == nullptr, "without asking");
  }
  if (options.start_only) return;
  {
    // The first Program is gone, and Unanswered must not use a pointer to it.
    current_program = nullptr;
    Program program(options.program);
    Require(program.started(), "the program starts again");
    current_program = &program;
    const Form form = FindForm(program);
    // Posted, as closing from the system would be, so the test does not wait on a window that is
    // being destroyed.
    PostMessageW(form.window, WM_CLOSE, 0, 0);
    const std::optional<DWORD> code = program.WaitForExit(kStepSeconds);
    Check(code.has_value() && *code == 0,
          "closing the window from the system ends it with exit code 0");
  }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  // Comes before the first window or screen call; otherwise the system would give this process
  // scaled coordinates, and places and sizes would not match the program's pixels.
  SetProcessDPIAware();
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    // An option that needs a value counts only when one follows. Other arguments are positional:
    // the first is the program, the next the table of cases.
    if (arg == L"--separator" && i + 1 < argc) {
      options.separator = Narrow(argv[++i]);
    } else if (arg == L"--screenshot" && i + 1 < argc) {
      options.screenshot = HostPath(Narrow(argv[++i]));
    } else if (arg == L"--start-only") {
      options.start_only = true;
    } else if (options.program.empty()) {
      options.program = HostPath(Narrow(arg));
    } else {
      options.cases = HostPath(Narrow(arg));
    }
  }
  // A missing table is an error only for the full run, as --start-only returns before it would be
  // read.
  if (options.program.empty() || (options.cases.empty() && !options.start_only)) {
    std::fprintf(stderr,
                 "usage: velkari_e2e PROGRAM.exe CASES.tsv [--separator S] [--screenshot OUT.bmp]\n"
                 "       velkari_e2e PROGRAM.exe --start-only\n");
    return 2;
  }
  // The accessible objects are COM objects, so COM is set up on this thread before the checks run.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  try {
    Run(options);
  } catch (const Fatal& fatal) {
    std::printf("stopped: %s\n", fatal.what.c_str());
  }
  std::printf("%s\n", failures == 0 ? "all checks passed" : "some checks FAILED");
  // 0 when all is well, 1 for a failed check and 2, above, for wrong usage. A run cut short by
  // Fatal ends with 1, since its failure has been counted.
  return failures == 0 ? 0 : 1;
}
