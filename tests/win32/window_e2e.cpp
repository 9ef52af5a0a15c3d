// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end test of velkari.exe: starts the real program, finds its
// window, reads and writes the fields with WM_GETTEXT and WM_SETTEXT,
// presses the buttons and keys, finds and dismisses the message boxes and
// checks what a user would see.
//   velkari_e2e PROGRAM.exe CASES.tsv [--separator S] [--screenshot OUT.bmp]
//   velkari_e2e PROGRAM.exe --start-only
//   velkari_e2e PROGRAM.exe --fit       (the window, its controls and the fit only)
// Paths may be Windows paths or host paths ("/..."), which Wine shows as Z:.
// The checks are here, in the order the run makes them; harness.h holds what
// they drive the program with. Any failed check fails the run, and the
// program is never left running.
#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/calculate_scores.h"
#include "calc/memory_field_set.h"
#include "harness.h"
#include "screen_checks.h"
#include "tests/win32/e2e_probe.h"
#include "window/control_table.h"
#include "window/win32/control_ids.h"
#include "window/win32/dpi.h"
#include "window/win32/single_instance.h"
#include "window/win32/utf.h"

namespace {

using namespace velkari::win32::e2e;
using velkari::kFieldCount;
using velkari::ui::ControlKind;
using velkari::ui::DisplayName;
using velkari::ui::TwipsToPixels;
using velkari::win32::Narrow;
using velkari::win32::Widen;

// Everything here is read from outside through window queries, so the check changes nothing in the
// program and later checks find the form as it started.
void CheckWindow(const Form& form) {
  current_step = "the window";
  wchar_t caption[256] = {};
  GetWindowTextW(form.window, caption, 256);
  Check(std::wstring(caption) == Widen(velkari::ui::kWindowCaption), "the window's caption");

  const LONG style = GetWindowLongW(form.window, GWL_STYLE);
  const LONG ex_style = GetWindowLongW(form.window, GWL_EXSTYLE);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the result is compared with the
  // whole mask. A test for nonzero would also pass for a window that has only a border.
  Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) != 0,
        "a title bar with the system menu");
  Check((style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0 &&
            (ex_style & WS_EX_DLGMODALFRAME) != 0,
        "a fixed dialog border, no minimise or maximise button");
  Check(IsZoomed(form.window) != 0, "the window is maximised");

  MONITORINFO monitor{};
  // GetMonitorInfoW reads cbSize to learn which structure it was given and fails if it is not set.
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(form.window, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT client{};
  GetClientRect(form.window, &client);
  // GetClientRect answers in client coordinates, with the top left at 0,0. Mapping both corners to
  // the screen puts them in the same coordinates as rcWork, which the comparison below needs.
  MapWindowPoints(form.window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const RECT& work = monitor.rcWork;
  std::printf("     screen %dx%d, work area %ldx%ld\n", GetSystemMetrics(SM_CXSCREEN),
              GetSystemMetrics(SM_CYSCREEN), work.right - work.left, work.bottom - work.top);
  // The left, right and bottom edges may pass the work area by 8 pixels, but the top may not pass
  // it at all. The height is held only to three quarters, because the title bar takes its share.
  // For a work area of 1920x1040 the client area must be at least 1904 wide and 780 high.
  Check(client.left >= work.left - 8 && client.right <= work.right + 8 &&
            client.top >= work.top && client.bottom <= work.bottom + 8 &&
            client.right - client.left >= work.right - work.left - 16 &&
            client.bottom - client.top >= (work.bottom - work.top) * 3 / 4,
        "the client area fills the work area, and no more (" + std::to_string(client.right - client.left) + "x" +
            std::to_string(client.bottom - client.top) + ")");

  // An owned window gets no taskbar button unless it has WS_EX_APPWINDOW. The owner must be hidden
  // as well, since a visible one could show a button of its own.
  HWND owner = GetWindow(form.window, GW_OWNER);
  Check(owner != nullptr && !IsWindowVisible(owner) && (ex_style & WS_EX_APPWINDOW) == 0 &&
            (ex_style & WS_EX_TOOLWINDOW) == 0,
        "off the taskbar: owned by a hidden window, not a tool window");
}

// Wine, which runs this test on Linux.
bool UnderWine() {
  // Wine's ntdll exports this name and the one in Windows does not. The module is loaded in every
  // process, so asking for its handle is enough and there is nothing to free.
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
  // Without WS_VISIBLE the window never appears on the screen. Its styles matter, because Windows
  // builds the system menu to suit them.
  HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, window_class.lpszClassName, L"",
                                WS_CAPTION | WS_SYSMENU | WS_DLGFRAME, 0, 0, 200, 100, nullptr,
                                nullptr, window_class.hInstance, nullptr);
  std::vector<UINT> ids;
  HMENU menu = GetSystemMenu(window, FALSE);
  // Separators are counted too and give the id 0, so an index in this list is also a position in
  // the menu. The ids are copied out before DestroyWindow, which takes the menu with it.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
  DestroyWindow(window);
  return ids;
}

// The system menu as the program left it, read inside its process by the
// probe DLL beside this test program.
void CheckSystemMenu(const Program& program, const Form& form) {
  // The order of steps matters: the shared memory has to exist and the hook has to be in place
  // before the message is posted, and the hook stays until the report is complete.
  current_step = "the system menu";

  // INVALID_HANDLE_VALUE asks for memory backed by the paging file instead of a file on disk. Such
  // memory starts as zeros, so `done` reads 0 until the probe sets it.
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(ProbeReport), kProbeMapping);
  Require(mapping != nullptr, "the probe's file mapping is created");
  auto* report = static_cast<ProbeReport*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ProbeReport)));
  wchar_t here[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, here, MAX_PATH);
  std::wstring probe_path = here;
  // The cut keeps the last separator: C:\out\velkari_e2e.exe gives C:\out\velkari_e2e_probe.dll.
  // With no separator, npos + 1 wraps to 0 and the bare DLL name remains.
  probe_path = probe_path.substr(0, probe_path.find_last_of(L"\\/") + 1) + L"velkari_e2e_probe.dll";
  HMODULE probe = LoadLibraryW(probe_path.c_str());
  Require(probe != nullptr, "the probe DLL loads");
  auto* hook_proc = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(probe, kProbeHookName)));
  // Hooking a thread of another process makes Windows load the DLL into that process, which is how
  // the probe comes to run there. The hook is limited to the thread that owns the window.
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, hook_proc, probe,
                                 GetWindowThreadProcessId(form.window, nullptr));
  Require(hook != nullptr, "the probe is hooked into the window's thread");
  // A WH_GETMESSAGE hook sees messages as the thread takes them from its queue, so this one must
  // be posted, not sent. RegisterWindowMessageW gives the same number for the same string in both
  // processes.
  PostMessageW(form.window, RegisterWindowMessageW(kProbeMessage), 0, 0);
  // Exchanging 0 for 0 never changes the value; it serves as an atomic read with a full memory
  // barrier. The ids and the count are read only after it has shown `done` set.
  WaitFor(program, "the probe reports the system menu", kStepSeconds,
          [&] { return InterlockedCompareExchange(&report->done, 0, 0) != 0; });
  UnhookWindowsHookEx(hook);

  std::vector<UINT> trimmed(report->ids, report->ids + std::min(report->item_count, 64));
  std::vector<UINT> expected = UntrimmedSystemMenu();
  // Positions count from 0, so index 6 is the seventh item. This is required before the erase
  // below, which would otherwise remove some other item, or go past the end of a shorter menu, and
  // compare the program with a wrong list.
  Require(expected.size() > 6 && expected[6] == SC_CLOSE,
          "Windows gives such a window seven or more items, Close at position 6");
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

// Whether every control is in its place in twips at `dpi`; prints the ones
// that are not when `report`.
bool EveryControlInPlace(const Form& form, int dpi, bool report) {
  // Each edge is converted from its own sum in twips, so the rounding happens once for each edge.
  // A twip is 1/1440 inch: at 96 dpi 15 twips make a pixel, and an edge at 1500 twips belongs at
  // pixel 100.
  bool places = true;
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    const auto& control = kControls[row];
    const velkari::ui::TwipRect place = velkari::ui::PlaceInWindow(control);
    RECT rect{};
    GetWindowRect(form.controls[row], &rect);
    // GetWindowRect gives screen coordinates, while the control table describes places inside the
    // window. Mapping the two corners into the form's client area makes them comparable wherever
    // the window stands.
    MapWindowPoints(nullptr, form.window, reinterpret_cast<POINT*>(&rect), 2);
    const RECT expected{TwipsToPixels(place.left, dpi),
                        TwipsToPixels(place.top, dpi),
                        TwipsToPixels(place.left + place.width, dpi),
                        TwipsToPixels(place.top + place.height, dpi)};
    // A label in a frame may have grown to show its last line whole, as far
    // as the frame reaches.
    const bool may_grow = control.kind == ControlKind::Label && !control.parent.empty();
    // One pixel either way is allowed for rounding, as for the other three edges. Labels in a
    // frame replace this answer with a wider range below.
    bool bottom_fits = std::abs(rect.bottom - expected.bottom) <= 1;
    if (may_grow) {
      // The frame's own `place` is used without PlaceInWindow, so this limit holds for frames that
      // lie directly on the window. The label may end anywhere from one pixel above its table
      // position to the frame's bottom edge.
      const auto& frame = kControls[velkari::ui::RowOf(control.parent)].place;
      bottom_fits = rect.bottom >= expected.bottom - 1 &&
                    rect.bottom <= TwipsToPixels(frame.top + frame.height, dpi);
    }
    if (std::abs(rect.left - expected.left) > 1 || std::abs(rect.top - expected.top) > 1 ||
        std::abs(rect.right - expected.right) > 1 || !bottom_fits) {
      places = false;
      if (report) {
        std::printf("     %s at %ld,%ld-%ld,%ld, not %ld,%ld-%ld,%ld\n",
                    DisplayName(kControls[row]).c_str(), rect.left, rect.top, rect.right,
                    rect.bottom, expected.left, expected.top, expected.right, expected.bottom);
      }
    }
  }
  return places;
}

// This must run before any check that types or calculates, because it expects all the fields to be
// empty and no message box to be open.
void CheckControls(const Form& form) {
  current_step = "the controls";
  bool texts = true;
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    const auto& control = kControls[row];
    HWND window = form.controls[row];
    // The table's text is not compared for text boxes and picture boxes. The text boxes get their
    // own check further down, where they must be empty.
    if (control.kind != ControlKind::TextBox && control.kind != ControlKind::PictureBox &&
        GetText(window) != Widen(control.text)) {
      texts = false;
      std::printf("     %s reads \"%s\"\n", DisplayName(kControls[row]).c_str(), Narrow(GetText(window)).c_str());
    }
  }
  // The window may still be settling into its maximised size; the layout
  // follows each size it is given.
  const auto deadline = Clock::now() + std::chrono::duration<double>(kStepSeconds);
  // The polling passes print nothing, as a control may be out of place only for a moment. The dpi
  // is asked for again on each pass, since it may change while the window settles. The one pass
  // after the loop prints what is still wrong.
  while (!EveryControlInPlace(form, LayoutDpi(form), false) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const int dpi = LayoutDpi(form);
  const bool places = EveryControlInPlace(form, dpi, true);
  Check(texts, "every caption, label and button reads as in the control table, blanks kept");
  Check(places, "every control in its place, twips at " + std::to_string(dpi) + " dpi");

  bool fields = true;
  for (int field = 1; field <= kFieldCount; ++field) {
    HWND edit = form.Field(field);
    // The enabled state is compared with the expected one for equality, so a mistake either way
    // fails: Text8 must accept input and Text9 must not.
    fields = fields && ClassName(edit) == L"Edit" && GetText(edit).empty() &&
             (IsWindowEnabled(edit) != 0) == (field <= 8);
  }
  Check(fields, "fifteen empty EDIT fields, Text9 to Text15 disabled");
  DWORD_PTR limit = 0;
  // The timeout keeps a program that hangs from holding up the test. If no answer comes, `limit`
  // stays 0 and the check below fails.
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
    // An annotated control would appear under Wine with its plain name and fail for no fault of
    // the program, so it is passed over there.
    if (!control.accessible_name.empty() && !annotations) continue;
    // The annotation wins where there is one, and the control's text is the fallback. A control
    // with neither has no expected name and is skipped.
    std::string_view expected = control.accessible_name;
    if (expected.empty()) expected = control.text;
    if (expected.empty()) continue;
    IAccessible* accessible = nullptr;
    std::wstring name;
    HRESULT found = E_FAIL;
    HRESULT asked = E_FAIL;
    // This needs COM, which wmain initialises before the run. Both results start as E_FAIL, so the
    // line printed on a mismatch shows whether finding the object or asking for its name went
    // wrong.
    if (SUCCEEDED(found = AccessibleObjectFromWindow(
                      form.controls[row], static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                      reinterpret_cast<void**>(&accessible)))) {
      VARIANT self{};
      // CHILDID_SELF asks for the name of the object itself, not of one of its children.
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      BSTR value = nullptr;
      // get_accName may succeed with S_FALSE and no string, hence the null test. The caller owns
      // the BSTR and frees it once it is copied. On any failure `name` stays empty and counts as a
      // mismatch.
      if (SUCCEEDED(asked = accessible->get_accName(self, &value)) && value != nullptr) {
        name = value;
        SysFreeString(value);
      }
      accessible->Release();
    }
    if (name != Widen(expected)) {
      named = false;
      std::printf("     %s is named \"%s\" (%#lx, %#lx)\n", DisplayName(kControls[row]).c_str(),
                  Narrow(name).c_str(), static_cast<unsigned long>(found),
                  static_cast<unsigned long>(asked));
    }
  }
  Check(named, annotations ? "every control has its accessible name"
                           : "the labels, buttons and frames are named by their text");
}

// It starts and ends with the focus on b1. CheckKeys relies on that: its first Tab has to land in
// Text1.
void CheckTabOrder(const Program& program, const Form& form) {
  current_step = "the tab order";
  Require(FocusOf(form.window) == form.Control("b1"), "the focus is on \"Hesapla \" at start");
  if (GetForegroundWindow() != form.window) SetForegroundWindow(form.window);
  // These are the stops after b1, in order, and the last closes the circle. Text9 to Text15 are
  // absent because Tab passes over disabled fields.
  const std::vector<std::string_view> order = {"Text1",    "Text2",    "Text3",    "Text4",
                                               "Text5",    "Text6",    "Text7",    "Text8",
                                               "Command1", "Picture1", "Picture2", "b1"};
  bool walked = true;
  for (std::string_view name : order) {
    HWND before = FocusOf(form.window);
    Key(VK_TAB);
    // The wait is for any change of focus, not for the expected control, so a wrong stop is
    // printed by name instead of ending in a timeout. The walk goes on from wherever the focus
    // went, so one wrong stop can lead to several printed lines.
    WaitFor(program, "Tab moves the focus from " + form.NameOf(before), kStepSeconds,
            [&] { return FocusOf(form.window) != before; });
    if (FocusOf(form.window) != form.Control(name)) {
      walked = false;
      std::printf("     Tab went to %s, not %s\n",
                  form.NameOf(FocusOf(form.window)).c_str(),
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
  // A calculation writes Text15, so the sentinel still being there shows that none has run. The
  // field is disabled, but that stops only the user's input, not WM_SETTEXT.
  SetText(form.Field(15), kSentinel);
  Key(VK_ESCAPE);
  Key(VK_TAB);
  // The focus was on b1, so the Tab after Escape leads to Text1. Keys are handled in order: once
  // the focus is there, Escape has had its chance to act.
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
  // The focus is in Text2 by now, so two steps back, over Text1, reach b1.
  Key(VK_TAB, true);
  Key(VK_TAB, true);
  WaitFor(program, "Shift+Tab back to b1", kStepSeconds,
          [&] { return FocusOf(form.window) == form.Control("b1"); });
  Calculate(program, form, "Enter on \"Hesapla \"", [] { Key(VK_RETURN); });
  Check(GetText(form.Field(13)) != kSentinel && !GetText(form.Field(13)).empty(),
        "Enter on the focused \"Hesapla \" calculates");
  // Text13 still holds the result of the press of Enter. Emptying it means that only the press of
  // Space can fill it again.
  SetText(form.Field(13), L"");
  Calculate(program, form, "Space on \"Hesapla \"", [] { Key(VK_SPACE); });
  Check(!GetText(form.Field(13)).empty(), "Space on the focused \"Hesapla \" calculates");
  // The results are cleared along with the counts, so nothing typed or calculated here is left for
  // the checks that follow.
  for (int field = 1; field <= kFieldCount; ++field) SetText(form.Field(field), L"");
}

// One row of the table. The cells stay text because the fields are compared character by
// character, so "9" and "9.0" would be different results.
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
  // getline gives no cell for what follows a final tab, so the empty last cell is added here.
  // "a\tb\t" makes three cells, as a row with an empty last column should. An empty line makes
  // none.
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

std::vector<Case> ReadCases(const std::wstring& path) {
  std::ifstream in(Narrow(path));
  Require(in.good(), "the table of worked examples can be read");
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    // A carriage return left from a Windows line end would stick to the last cell, and "-\r" would
    // no longer compare equal to "-".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = SplitTabs(line);
    // The 17 cells are the name, eight counts, seven results and the list of reported fields. The
    // fixed indices below depend on this number, so a row of another length stops the run.
    Require(cells.size() == 17, "a case has 17 cells: " + line);
    // The ranges are half open: cells 1 to 8 are the counts and cells 9 to 15 the results. Cell 16
    // is taken apart below.
    Case each{cells[0],
              {cells.begin() + 1, cells.begin() + 9},
              {cells.begin() + 9, cells.begin() + 16},
              {}};
    // A "-" stands for no messages. Otherwise the cell lists field numbers, so "1,5" means that
    // Text1 and Text5 are reported.
    if (cells[16] != "-") {
      std::istringstream fields(cells[16]);
      std::string number;
      while (std::getline(fields, number, ',')) each.messages.push_back(std::stoi(number));
    }
    cases.push_back(each);
  }
  // With no cases the loop in RunCases would check nothing and the run would still pass.
  Require(!cases.empty(), "the table holds cases");
  return cases;
}

// Each case sets all eight counts, so nothing from the case before it takes part. The cases can
// therefore run in any order, and one can be run again alone, as Run does for the worked example.
void RunCases(const Program& program, const Form& form, const std::vector<Case>& cases,
              const std::string& separator) {
  for (const Case& each : cases) {
    current_step = each.name;
    std::vector<std::wstring> typed;
    for (int field = 1; field <= 8; ++field) {
      // The text is kept as it was put in, with the local decimal separator, because the counts
      // are compared with it after the calculation.
      typed.push_back(Widen(Local(each.counts[static_cast<std::size_t>(field - 1)], separator)));
      SetText(form.Field(field), typed.back());
    }
    const int boxes = Calculate(program, form, each.name, [&] { PressButton(form.Control("b1")); });
    Check(boxes == static_cast<int>(each.messages.size()),
          each.name + ": " + std::to_string(boxes) + " messages, one per wrong count");
    bool results = true;
    for (int field = 9; field <= 15; ++field) {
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
      // The messages list holds field numbers from 1, the same numbering as `field`, so no shift
      // is needed here, unlike in the vectors, where Text1 is at index 0.
      const bool reported =
          std::find(each.messages.begin(), each.messages.end(), field) != each.messages.end();
      const std::wstring& was = typed[static_cast<std::size_t>(field - 1)];
      // The condition covers both cases before the choice is made: a reported count or an empty
      // one must now read "0". With "" in Text3 and an accepted "12" in Text4, the fields must
      // show "0" and "12".
      const std::wstring want = reported || was.empty() ? L"0" : was;
      counts = counts && GetText(form.Field(field)) == want;
    }
    Check(counts, each.name + ": reported counts are reset to 0, empty ones filled with 0");
  }
}

// Texts no one types, each pasted into Doğru and Yanlış Matematik (Text1 and
// Text5, the other counts 0), with what the fields must show after
// "Hesapla ": the window hands the text to the calculation unchanged, so a
// text that only looks like a number once a conversion has dropped or
// replaced a character is still reported. The outcomes are written out, not
// computed.
void CheckHostileInput(const Program& program, const Form& form, const std::string& separator) {
  struct Hostile {
    const char* name;
    std::wstring text;
    // What the field holds once pasted: the clipboard's text ends at U+0000.
    std::wstring held;
    // Both counts reported, reset to "0", and a net of 0; else both kept.
    bool reported;
    // Text9, the Matematik net, with "." as separator.
    const char* net;
  };
  const std::wstring sep = Widen(separator);
  // This is 1 after 400 zeros, or 10 to the power -401, far below the smallest positive double,
  // which is about 4.9e-324. It counts as zero, so the net is 0 - 0/4 = 0, yet the text itself
  // must stay in the field.
  const std::wstring zeros = L"0" + sep + std::wstring(400, L'0') + L"1";
  // 65536 sevens make a number of about 7.8e65535, while a double ends near 1.8e308.
  const std::wstring digits(1 << 16, L'7');
  const std::wstring letters(1 << 16, L'ğ');
  const std::wstring surrogate_between = std::wstring(L"4") + wchar_t(0xD800) + L"5";
  const std::wstring surrogate(1, wchar_t(0xD800));
  const std::wstring nul_inside(L"1\u00002", 3);
  const std::vector<Hostile> table = {
      // Twice the EDIT control's default limit. Not a megabyte: Wine's EDIT
      // control takes over five minutes to lay out a line that long. Too
      // large for a double: not a number.
      {"a pasted 64 KiB of digits", digits, digits, true, "0"},
      {"a pasted 64 KiB of letters", letters, letters, true, "0"},
      {"Arabic-Indic digits", L"\u0664\u0665", L"\u0664\u0665", true, "0"},
      {"fullwidth digits", L"\uFF11\uFF12", L"\uFF11\uFF12", true, "0"},
      {"an emoji", L"\U0001F600", L"\U0001F600", true, "0"},
      {"a lone surrogate", surrogate, surrogate, true, "0"},
      // "45" if the surrogate were dropped on the way, a count in range.
      {"a lone surrogate between digits", surrogate_between, surrogate_between, true, "0"},
      // The field holds "1": 1 - 1/4.
      {"U+0000 inside a number", nul_inside, L"1", false, "0.75"},
      // 12 - 12/4.
      {"blanks and tabs around a count", L" \t12\t ", L" \t12\t ", false, "9"},
      // Too small for a double: zero.
      {"a count with 400 zeros", zeros, zeros, false, "0"},
  };
  for (const Hostile& each : table) {
    current_step = each.name;
    // All eight counts go back to "0" first, so only the two pasted ones can cause a message or
    // change the Matematik net.
    for (int field = 1; field <= 8; ++field) SetText(form.Field(field), L"0");
    for (int field : {1, 5}) {
      Paste(form.Field(field), each.text);
      const std::wstring held = GetText(form.Field(field));
      // The checks after this one make sense only if the text really arrived in the field. A paste
      // that failed or was cut short therefore stops the run here, with both lengths, instead of
      // looking like a wrong calculation.
      Require(held == each.held, std::string(each.name) + ": Text" + std::to_string(field) +
                                     " holds the pasted text (" + std::to_string(held.size()) +
                                     " characters, " + std::to_string(each.held.size()) +
                                     " expected)");
    }
    const int boxes = Calculate(program, form, each.name, [&] { PressButton(form.Control("b1")); });
    // The same text is in both Text1 and Text5, so a text that is not a number brings two
    // messages, one for each.
    Check(boxes == (each.reported ? 2 : 0),
          std::string(each.name) + (each.reported ? ": both counts reported" : ": no message") +
              " (" + std::to_string(boxes) + " messages)");
    const std::wstring count = each.reported ? L"0" : each.held;
    Check(GetText(form.Field(1)) == count && GetText(form.Field(5)) == count,
          std::string(each.name) + (each.reported ? ": both counts reset to 0" : ": both kept"));
    const std::wstring net = Widen(Local(each.net, separator));
    Check(GetText(form.Field(9)) == net,
          std::string(each.name) + ": the Matematik net is " + Local(each.net, separator));
  }
}
// The sizes of icon group `id` in `file`, as "16 20 ..." ("32x16" for a
// 32 px image of 16 colours).
std::string IconSizes(HMODULE file, int id) {
  // The group resource is a directory of images, not the images themselves: a header of 6 bytes
  // whose last two are the count, low byte first, and then 14 bytes for each image.
  HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  if (found == nullptr) return "none";
  // The pointer leads into the loaded file and needs no freeing, but it is good only until the
  // caller's FreeLibrary.
  const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(file, found)));
  const DWORD bytes = SizeofResource(file, found);
  if (group == nullptr || bytes < 6) return "unreadable";
  const int count = group[4] | (group[5] << 8);
  std::string sizes;
  // Each entry: width, height, colours, reserved, planes, bits per pixel, ...
  for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(bytes); ++i) {
    const BYTE* entry = group + 6 + 14 * i;
    // The width has a single byte, in which 256 does not fit, so the format writes 256 as 0.
    const int width = entry[0] == 0 ? 256 : entry[0];
    const int bits = entry[6] | (entry[7] << 8);
    if (!sizes.empty()) sizes += ' ';
    sizes += std::to_string(width);
    // The colours may be given as a count of 16 or as 4 bits per pixel, and either one marks the
    // image. The sizes are listed in the order of the directory, so the callers' comparisons fix
    // that order as well.
    if (entry[2] == 16 || bits == 4) sizes += "x16";
  }
  return sizes;
}

// The program file's own resources: the icons, the version and the manifest.
void CheckProgramFile(const std::wstring& program) {
  current_step = "the program file";
  // The file is loaded as data only: its resources can be read, but none of its code runs.
  HMODULE file = LoadLibraryExW(program.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  Require(file != nullptr, "the program file's resources can be read");
  HICON icon = static_cast<HICON>(LoadImageW(file, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
  Check(icon != nullptr, "the program file has the 32x32 light-bulb icon");
  if (icon != nullptr) DestroyIcon(icon);
  Check(IconSizes(file, 1) == "16 20 24 32 48 64 256",
        "the program file's icon has each size from 16 to 256 px (" + IconSizes(file, 1) + ")");
  Check(IconSizes(file, 2) == "32x16",
        "the window's icon is the 32x32 16-colour one (" + IconSizes(file, 2) + ")");

  std::string manifest;
  // Type 24 is RT_MANIFEST. If the resource is missing, `manifest` stays empty and each of the
  // searches below fails with its own message.
  if (HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const auto* text = static_cast<const char*>(LockResource(LoadResource(file, found)));
    // Resource data has no terminating zero, so the length has to come from SizeofResource.
    manifest.assign(text, SizeofResource(file, found));
  }
  Check(manifest.find("PerMonitorV2") != std::string::npos,
        "its manifest declares per-monitor DPI awareness");
  Check(
      manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") != std::string::npos,
      "its manifest asks for the common controls of version 6");
  const std::pair<const char*, const char*> systems[] = {
      {"7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
      {"8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
      {"8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
      {"10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}};
  for (const auto& [name, id] : systems) {
    Check(manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>") != std::string::npos,
          std::string("its manifest names Windows ") + name + " as supported");
  }
  FreeLibrary(file);

  DWORD ignored = 0;
  std::vector<BYTE> version(GetFileVersionInfoSizeW(program.c_str(), &ignored));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // Each step runs only if the one before it succeeded; without a version resource the size is 0
  // and the vector empty. `fixed` and the strings found later point into `version`, so that vector
  // must stay alive and unchanged.
  const bool read =
      !version.empty() &&
      GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(version.size()), version.data()) &&
      VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
      fixed != nullptr;
  // MAKELONG takes the low word first. For a version 1.2.3 the first value is 0x00010002 and the
  // second 0x00030000, with the patch number in the high word and 0 in the low one. Testing `read`
  // first keeps `fixed` from being used while it is null.
  Check(read && fixed->dwFileVersionMS == MAKELONG(VELKARI_VERSION_MINOR, VELKARI_VERSION_MAJOR) &&
            fixed->dwFileVersionLS == MAKELONG(0, VELKARI_VERSION_PATCH),
        "its version resource carries the project's version " VELKARI_VERSION);
  for (const wchar_t* name : {L"CompanyName", L"ProductName", L"FileDescription", L"FileVersion"}) {
    wchar_t* value = nullptr;
    UINT chars = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041F04B0\\") + name;
    // The length includes the terminating zero, so a string that is present but empty gives 1 and
    // does not count as found.
    const bool found = read && VerQueryValueW(version.data(), path.c_str(),
                                              reinterpret_cast<void**>(&value), &chars) &&
                       chars > 1;
    Check(found, "its version resource has a " + Narrow(name) +
                     (found ? " (\"" + Narrow(value) + "\")" : std::string()));
  }
}

std::string UserSeparator() {
  wchar_t separator[8] = {};
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  return Narrow(separator);
}

// A second start while the program runs, minimised, with the keyboard last
// in a count: it raises the running window, restored, maximised and with
// the keyboard on "Hesapla ", and ends with status 0 without a window of
// its own. The start has the foreground right (this test, which has it,
// starts it) and must pass it on by the platform's rules.
void CheckSecondStart(const std::wstring& path, const Program& first, const Form& form) {
  current_step = "a second start";
  SetForegroundWindow(form.window);
  WaitFor(first, "the window has the keyboard first", kStepSeconds,
          [&] { return GetForegroundWindow() == form.window; });
  // If the keyboard were already on "Hesapla ", finding it there at the end would prove nothing,
  // so it is moved away first.
  if (FocusOf(form.window) == form.Control("b1")) Key(VK_TAB);
  // The second condition also rules out having no focus at all, or a focus on something that is
  // not in the control table.
  WaitFor(first, "the keyboard is on another control than \"Hesapla \" first", kStepSeconds, [&] {
    HWND focus = FocusOf(form.window);
    return focus != form.Control("b1") && form.RowOfWindow(focus) < kControls.size();
  });
  ShowWindow(form.window, SW_MINIMIZE);
  WaitFor(first, "the window is minimised", kStepSeconds,
          [&] { return IsIconic(form.window) != 0; });
  Program second(path);
  Require(second.started(), "the program starts a second time");
  bool windowless = true;
  const auto deadline = Clock::now() + std::chrono::duration<double>(kStartSeconds);
  // The second process is watched for as long as it runs, because a window that showed up briefly
  // and closed again would be gone by the time it exits.
  while (second.Running() && Clock::now() < deadline) {
    if (FindVisible(second.pid(), velkari::win32::kForm1Class) != nullptr) windowless = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::optional<DWORD> code = second.WaitForExit(1);
  Check(code.has_value() && *code == 0,
        "the second start ends with status 0 (" +
            (code ? std::to_string(*code) : std::string("still running")) + ")");
  Check(windowless, "without a window of its own");
  const auto back = [&] {
    return IsIconic(form.window) == 0 && IsZoomed(form.window) != 0 &&
           GetForegroundWindow() == form.window;
  };
  const auto back_by = Clock::now() + std::chrono::duration<double>(kStepSeconds);
  // This loop stands in for WaitFor so that a failure can say which of the three conditions is
  // missing and which process has the foreground window instead. It also ends early if the first
  // copy exits.
  while (!back() && first.Running() && Clock::now() < back_by) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  HWND front = GetForegroundWindow();
  DWORD front_pid = 0;
  GetWindowThreadProcessId(front, &front_pid);
  Require(back(), "the running window comes back within " +
                      std::to_string(static_cast<int>(kStepSeconds)) + " s (minimised " +
                      std::to_string(IsIconic(form.window) != 0) + ", maximised " +
                      std::to_string(IsZoomed(form.window) != 0) + ", in front: " +
                      (front == form.window ? std::string("it")
                                            : Narrow(ClassName(front)) + " of process " +
                                                  std::to_string(front_pid)) +
                      ")");
  // Require prints the state only for the failure, so this line records the success in the report,
  // as the similar one below does.
  Check(true, "the running window is restored, maximised and in front");
  WaitFor(first, "the keyboard is on \"Hesapla \"", kStepSeconds,
          [&] { return FocusOf(form.window) == form.Control("b1"); });
  Check(true, "with the keyboard on " + form.NameOf(FocusOf(form.window)));
  // Comparing the handle shows that the window was brought back, not closed and made anew.
  Check(TopLevelWindows(first.pid()).size() >= 1 && FindVisible(first.pid(), velkari::win32::kForm1Class) == form.window,
        "one window, the same as before");
}

// Where the session's mutex is held but no copy of the program answers, a
// start still opens a working window: the user is never left with nothing.
// Once held by another program (this test) with no window of the
// program's anywhere, once by a first copy that has stopped answering (its
// thread held). Each start's window is the program's whole window, and
// "ÇIKIŞ" ends it with status 0.
void CheckStartWithoutAnAnswer(const std::wstring& path) {
  const auto opens_a_window = [&](const std::string& step) {
    current_step = step;
    // The pointer is cleared before the local Program is made and again before it goes out of
    // scope at the end of the lambda, so after a completed call it never refers to a copy that is
    // gone.
    current_program = nullptr;
    const auto started = Clock::now();
    Program program(path);
    Require(program.started(), step + ": the program starts");
    current_program = &program;
    const Form form = FindForm(program);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    char figure[16];
    std::snprintf(figure, sizeof(figure), "%.1f", seconds);
    std::printf("     %s: its window after %s s\n", step.c_str(), figure);
    // With 30 right answers and no wrong ones the net is 30 - 0/4 = 30. The number is whole, so
    // the check does not depend on the decimal separator.
    SetText(form.Field(1), L"30");
    PressButton(form.Control("b1"));
    WaitFor(program, step + ": its window calculates", kStepSeconds,
            [&] { return GetText(form.Field(9)) == L"30"; });
    Check(true, step + ": a working window of its own");
    PressButton(form.Control("Command1"));
    const std::optional<DWORD> code = program.WaitForExit(kStepSeconds);
    Check(code.has_value() && *code == 0,
          step + ": \"ÇIKIŞ\" ends it with status 0 (" +
              (code ? std::to_string(*code) : std::string("running")) + ")");
    current_program = nullptr;
  };
  {
    // FALSE means that the mutex is created without being owned; it is there only under its name.
    // CreateMutexW also succeeds when the name is already taken, so GetLastError has to be read
    // right after it to tell the two apart.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, velkari::win32::kRunningCopyMutex);
    Require(mutex != nullptr && GetLastError() != ERROR_ALREADY_EXISTS,
            "this test holds the program's mutex, and no copy runs");
    opens_a_window("a start while another program holds the mutex");
    // Closing the handle lets the name go, so the first copy started below finds no mutex left by
    // this test.
    CloseHandle(mutex);
  }
  current_step = "a start beside a copy that does not answer";
  Program first(path);
  Require(first.started(), current_step + ": the first copy starts");
  current_program = &first;
  const Form form = FindForm(first);
  // SuspendThread returns the earlier suspend count, and -1 only on failure. While its thread is
  // held, the copy keeps its window and its mutex but handles no messages.
  Require(SuspendThread(first.thread()) != static_cast<DWORD>(-1),
          current_step + ": the first copy's thread is held");
  opens_a_window(current_step);
  // The thread has to run again before the button is pressed, since it is the one that handles the
  // press and ends the program. The lambda has left current_program null, so it is pointed at the
  // first copy again.
  ResumeThread(first.thread());
  current_program = &first;
  PressButton(form.Control("Command1"));
  // A copy that is still running has no exit code and counts as 1, so the comparison fails for it
  // too.
  Check(first.WaitForExit(kStepSeconds).value_or(1) == 0,
        current_step + ": the first copy, answering again, ends with status 0");
  current_program = nullptr;
}

// The ways a close request reaches the window; each ends the program as
// "ÇIKIŞ" does.
void CheckCloseRequests(const std::wstring& path) {
  struct Request {
    const char* name;
    std::function<void(HWND)> send;
  };
  const std::vector<Request> requests = {
      {"WM_CLOSE, as another program asks", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }},
      {"SC_CLOSE, the system command Alt+F4 becomes",
       [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4",
       [](HWND w) {
         SetForegroundWindow(w);
         INPUT keys[4]{};
         // Each pair is a key and whether it is released: Alt down, F4 down, F4 up, Alt up.
         // Releasing both matters, since Alt would otherwise stay down for the programs started
         // after this one.
         const WORD order[4][2] = {{VK_MENU, 0}, {VK_F4, 0}, {VK_F4, 1}, {VK_MENU, 1}};
         for (int i = 0; i < 4; ++i) {
           keys[i].type = INPUT_KEYBOARD;
           keys[i].ki.wVk = order[i][0];
           keys[i].ki.dwFlags = order[i][1] != 0 ? KEYEVENTF_KEYUP : 0;
         }
         // All four events go in with one call, so no other input can come between them. They
         // reach whichever window has the keyboard, which is why the window is brought to the
         // front first.
         SendInput(4, keys, sizeof(INPUT));
       }},
  };
  for (const Request& request : requests) {
    current_step = std::string("closing with ") + request.name;
    // Each request ends the program it is sent to, so each one gets a fresh start.
    current_program = nullptr;
    Program program(path);
    Require(program.started(), current_step + ": the program starts");
    current_program = &program;
    const Form form = FindForm(program);
    WaitFor(program, current_step + ": the window has the keyboard", kStepSeconds,
            [&] { return GetForegroundWindow() == form.window; });
    request.send(form.window);
    const std::optional<DWORD> code = program.WaitForExit(kStepSeconds);
    Check(code.has_value() && *code == 0, std::string(request.name) +
                                              " ends the program with exit code 0 (" +
                                              (code ? std::to_string(*code) : "running") + ")");
  }
}

// An empty path means that the argument was not given. wmain makes sure that the program is set,
// and the cases too unless one of the two short modes is chosen.
struct Options {
  std::wstring program;
  std::wstring cases;
  std::string separator = ".";
  std::wstring screenshot;
  bool start_only = false;
  bool fit_only = false;
};

void Run(const Options& options) {
  if (!options.start_only) {
    // The expected results are rewritten with this separator. If the user's settings had another
    // one, every result with decimals would fail, so this check comes first and names the cause.
    Check(UserSeparator() == options.separator,
          "the regional settings give \"" + options.separator + "\" as decimal separator (\"" +
              UserSeparator() + "\")");
  }
  CheckProgramFile(options.program);
  {
    // The block ends this copy before the later checks start theirs. With this one still running,
    // a new start would raise its window and exit instead of opening one.
    Program program(options.program);
    Require(program.started(), "the program starts");
    current_program = &program;
    const Form form = FindForm(program);
    CheckWindow(form);
    if (options.fit_only) {
      CheckControls(form);
      CheckFit(form);
    } else if (!options.start_only) {
      CheckSystemMenu(program, form);
      // The order from here on is part of the test: the controls are checked while the fields are
      // still empty, the tab order leaves the focus where the keys check needs it, and the keys
      // check clears the fields before the cases.
      CheckControls(form);
      CheckFit(form);
      CheckAccessibleNames(form);
      CheckTabOrder(program, form);
      CheckKeys(program, form);
      const std::vector<Case> cases = ReadCases(options.cases);
      RunCases(program, form, cases, options.separator);
      if (!options.screenshot.empty()) {
        // The worked example again, for the picture.
        for (const Case& each : cases) {
          if (each.name != "worked example") continue;
          // Only this one case is run, so that the window shows its counts and results when the
          // picture is taken.
          RunCases(program, form, {each}, options.separator);
          SetFocus(nullptr);
          Screenshot(options.screenshot);
        }
      }
      CheckHostileInput(program, form, options.separator);
      CheckSecondStart(options.program, program, form);
    }
    current_step = "\"ÇIKIŞ\"";
    // The counts are filled in first, so the program is closed with entries in it, the situation
    // in which a program might ask before closing.
    for (int field = 1; field <= 8; ++field) SetText(form.Field(field), L"12");
    PressButton(form.Control("Command1"));
    const std::optional<DWORD> code = program.WaitForExit(kStepSeconds);
    Check(code.has_value(), "\"ÇIKIŞ\" ends the program");
    Check(code.value_or(1) == 0, "with exit code 0 (" + std::to_string(code.value_or(1)) + ")");
    Check(FindMessageBox(program.pid()) == nullptr, "without asking");
  }
  if (options.start_only || options.fit_only) return;
  CheckReadable(options.program, [&](const Program& program, const Form& form) {
    for (const Case& each : ReadCases(options.cases)) {
      if (each.name == "worked example") RunCases(program, form, {each}, options.separator);
    }
  });
  CheckCloseRequests(options.program);
  CheckStartWithoutAnAnswer(options.program);
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  // Without this, Windows may give the process scaled coordinates on a screen above 96 dpi, and
  // the positions measured here would not match the program's real pixels. It has to come before
  // anything that deals with windows.
  SetProcessDPIAware();
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--separator" && i + 1 < argc) {
      options.separator = Narrow(argv[++i]);
    } else if (arg == L"--screenshot" && i + 1 < argc) {
      options.screenshot = HostPath(Narrow(argv[++i]));
    } else if (arg == L"--start-only") {
      options.start_only = true;
    } else if (arg == L"--fit") {
      options.fit_only = true;
    } else if (options.program.empty()) {
      // The first argument that is not an option is the program and the next one the table of
      // cases. Options may stand anywhere among them.
      options.program = HostPath(Narrow(arg));
    } else {
      options.cases = HostPath(Narrow(arg));
    }
  }
  if (options.program.empty() ||
      (options.cases.empty() && !options.start_only && !options.fit_only)) {
    std::fprintf(stderr,
                 "usage: velkari_e2e PROGRAM.exe CASES.tsv [--separator S] [--screenshot OUT.bmp]\n"
                 "       velkari_e2e PROGRAM.exe --start-only\n"
                 "       velkari_e2e PROGRAM.exe --fit\n");
    // Status 2 tells a wrong command line apart from failed checks, which give 1.
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  try {
    Run(options);
  } catch (const Fatal& fatal) {
    // The catch only prints the reason. The exit status comes from `failures` alone, so a stopped
    // run counts as failed through that counter. By then the Program objects in Run have gone out
    // of scope.
    std::printf("stopped: %s\n", fatal.what.c_str());
  }
  std::printf("%s\n", failures == 0 ? "all checks passed" : "some checks FAILED");
  return failures == 0 ? 0 : 1;
}
