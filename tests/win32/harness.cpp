// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "calc/calculate_scores.h"
#include "window/win32/control_ids.h"
#include "window/win32/utf.h"

namespace velkari::win32::e2e {

using ui::DisplayName;

// A failure is counted and printed, but the run goes on. The flush puts each line out at once, so
// the output still shows the last check made if the test is killed later.
void Check(bool condition, const std::string& what) {
  std::printf("%s %s\n", condition ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!condition) ++failures;
}


// Never returns on a false condition: the failure goes through Check, so it is printed and counted
// once, and then Fatal unwinds the run. Callers rely on this and use their handles and answers
// afterwards without testing them again.
void Require(bool condition, const std::string& what) {
  if (condition) return;
  Check(false, what);
  throw Fatal{what};
}

// "/tmp/a.exe" becomes "Z:\tmp\a.exe". Only a leading slash triggers the change, so "C:/a" keeps
// its slash.
std::wstring HostPath(const std::string& path) {
  std::wstring wide = Widen(path);
  if (!wide.empty() && wide[0] == L'/') {
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    wide = L"Z:" + wide;
  }
  return wide;
}

// "12.5" with "," gives "12,5". The separator may be longer than one character, and a number
// without a point comes back as it was.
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


// Builds the text only; the caller passes it to Require. The wait can take five seconds, so call
// this only once a message has failed. With no current_program the second wording is used, which
// reads as the expectation that was not met.
std::string Unanswered(const std::string& what) {
  // A program that has crashed may take a moment to be gone.
  if (current_program != nullptr && current_program->WaitForExit(5).has_value()) {
    return current_step + ": the program ended (" + what + " went unanswered)";
  }
  return current_step + ": the window answers " + what;
}


// The zeroed buffer makes a failed call return an empty string, which matches no class searched
// for here.
std::wstring ClassName(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

std::vector<HWND> TopLevelWindows(DWORD pid) {
  struct Search {
    DWORD pid;
    std::vector<HWND> found;
  } search{pid, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        // The callback captures nothing, as a Windows callback must be a plain function, so the
        // search travels through the LPARAM.
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == search->pid) search->found.push_back(window);
        // FALSE would end the enumeration at this window.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindVisible(DWORD pid, const std::wstring& class_name) {
  for (HWND window : TopLevelWindows(pid)) {
    if (IsWindowVisible(window) && ClassName(window) == class_name) return window;
  }
  return nullptr;
}

// "#32770" is the system's class for dialogs, message boxes among them, so another visible dialog
// of the process would be found too.
HWND FindMessageBox(DWORD pid) { return FindVisible(pid, L"#32770"); }

std::wstring GetText(HWND window) {
  DWORD_PTR length = 0;
  // The return value only tells whether the window answered; the answer itself lands in `length`.
  // An empty text is therefore a valid 0 here, not a failure.
  if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &length) ==
      0) {
    Require(false, Unanswered("WM_GETTEXTLENGTH"));
  }
  // WM_GETTEXT counts the terminator in the buffer size but not in its result: for "12" the length
  // is 2, the buffer 3 and `copied` 2. The resize below drops the terminator, and also the rest if
  // the text shrank between the two messages.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, kAnswerMs, &copied) == 0) {
    Require(false, Unanswered("WM_GETTEXT"));
  }
  text.resize(std::min<std::size_t>(copied, length));
  return text;
}

void SetText(HWND window, const std::wstring& text) {
  DWORD_PTR result = 0;
  // Two things fail the run: no answer in time, and a result of 0, with which the window refuses
  // the text.
  if (SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                          SMTO_ABORTIFHUNG, kAnswerMs, &result) == 0 ||
      result == 0) {
    Require(false, Unanswered("WM_SETTEXT"));
  }
}

void Paste(HWND edit, const std::wstring& text) {
  Require(OpenClipboard(nullptr) != 0, "the clipboard opens");
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  // The clipboard takes only movable memory. Once SetClipboardData succeeds the system owns the
  // block, so it is not freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  // Closed before the result is checked, so a failure does not leave the clipboard locked, and
  // before WM_PASTE, because the program has to open it itself.
  CloseClipboard();
  Require(set, "the text is on the clipboard");
  // A paste goes in at the caret, so the old text is cleared first.
  SetText(edit, L"");
  DWORD_PTR ignored = 0;
  const bool answered =
      SendMessageTimeoutW(edit, WM_PASTE, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &ignored) != 0;
  if (!answered) Require(false, Unanswered("WM_PASTE"));
}

HWND FocusOf(HWND window) {
  // GetFocus would see only the calling thread's focus; this asks about the thread that owns
  // `window`. The call fails unless cbSize is set.
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void Key(WORD key, bool shift) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  // Shift goes down before the key and up after it, which makes four events instead of two. They
  // are sent in one SendInput call so that other input cannot come between them and no Shift stays
  // held.
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}



Form FindForm(const Program& program) {
  Form form;
  WaitFor(program, "the window appears", kStartSeconds, [&] {
    form.window = FindVisible(program.pid(), velkari::win32::kForm1Class);
    return form.window != nullptr;
  });
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    // The handles are stored in the table's order, which Form's lookups by row depend on. Each one
    // is required, so later steps need no null checks.
    form.controls[row] = GetDlgItem(form.window, velkari::win32::ControlId(row));
    Require(form.controls[row] != nullptr, "the window has the control " + DisplayName(kControls[row]));
  }
  return form;
}

// One message box, checked and dismissed.
void DismissMessageBox(const Program& program, const Form& form, HWND box,
                       const std::vector<std::wstring>& counts, const std::string& step) {
  wchar_t caption[64] = {};
  GetWindowTextW(box, caption, 64);
  Check(std::wstring(caption) == Widen(velkari::ui::kMessageCaption),
        step + ": the message box is captioned \"velkari\"");
  // 0xFFFF is the id a message box gives its text.
  HWND prompt = GetDlgItem(box, 0xFFFF);
  Check(prompt != nullptr && GetText(prompt) == Widen(velkari::kWrongValueMessage),
        step + ": it says \"Yanlış Değer Girdiniz !\"");
  std::vector<HWND> buttons;
  bool icon = false;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const std::wstring kind = ClassName(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (_wcsicmp(kind.c_str(), L"Button") == 0) buttons.push_back(child);
    DWORD_PTR shown = 0;
    // The type bits are masked out because the style holds other flags too. An icon control with
    // no image in it does not count as an icon.
    if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
        SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &shown) != 0 &&
        shown != 0) {
      icon = true;
    }
  }
  Check(buttons.size() == 1, step + ": it has one button");
  Check(!icon, step + ": it has no icon");
  // Modal means both: the form owns the box, and it is disabled while the box is up.
  Check(GetWindow(box, GW_OWNER) == form.window && !IsWindowEnabled(form.window),
        step + ": it is modal over the window");
  bool unchanged = true;
  for (int field = 1; field <= 8; ++field) {
    // Fields count from 1 and `counts` from 0, so field 1 is compared with counts[0].
    unchanged =
        unchanged && GetText(form.Field(field)) == counts[static_cast<std::size_t>(field - 1)];
  }
  Check(unchanged, step + ": no count has been reset while messages are shown");
  // Stops here because front() on an empty vector is undefined.
  Require(!buttons.empty(), step + ": the message box can be dismissed");
  PostMessageW(buttons.front(), BM_CLICK, 0, 0);
  WaitFor(program, step + ": the message box closes", kStepSeconds,
          [&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

int Calculate(const Program& program, const Form& form, const std::string& step,
              const std::function<void()>& press) {
  current_step = step;
  std::vector<std::wstring> counts;
  // Read before the press, as these are the values each message box is checked against.
  for (int field = 1; field <= 8; ++field) counts.push_back(GetText(form.Field(field)));
  SetText(form.Field(15), kSentinel);
  press();
  int boxes = 0;
  // The condition does work as well as testing: each poll dismisses at most one box and then reads
  // the result field, so several boxes in a row are handled by successive polls.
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
  Check(FindMessageBox(program.pid()) == nullptr, step + ": no message box is left open");
  return boxes;
}

// Posted, not sent: a click can open a message box, and a sent message would not return until that
// box closed, while the caller is the one that has to close it.
void PressButton(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void Screenshot(const std::wstring& path) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // A positive height stores the rows bottom-up, as a BMP file does, so the bits can be written
  // out unchanged.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // GDI may batch its drawing; the bits are complete only after the flush.
  GdiFlush();
  // Rows are padded to a multiple of four bytes: a width of 1366 takes 4098 bytes and is padded to
  // 4100.
  const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
  const DWORD size = stride * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{
      0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
      sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  std::ofstream out(Narrow(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
  out.write(static_cast<const char*>(bits), size);
  Check(out.good(), "the screenshot is written");
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

}  // namespace velkari::win32::e2e
