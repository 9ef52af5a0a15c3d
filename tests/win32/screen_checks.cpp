// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_checks.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "window/fit_scale.h"
#include "window/win32/dpi.h"
#include "window/win32/fonts.h"
#include "window/win32/text_contrast.h"
#include "window/win32/utf.h"

namespace velkari::win32::e2e {
namespace {

using ui::ControlKind;
using ui::ControlRow;
using ui::DisplayName;
using ui::TwipsToPixels;

// Wine's ntdll exports this function and Windows' does not. The module is loaded in every process,
// so the handle can be used directly.
bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// A RECT is passed as its two corner points, hence the count of 2. Borders are left out, so the
// region holds only what the window itself draws.
RECT ClientOnScreen(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Takes the control's whole rectangle, borders included, relative to the client area of `window`.
// Negative values mean it sticks out to the left or at the top.
RECT InWindow(HWND control, HWND window) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// These kinds show a text fixed in the control table, so its size can be checked in advance.
// Fields hold whatever was entered.
bool ShowsText(ControlKind kind) {
  return kind == ControlKind::Label || kind == ControlKind::Frame ||
         kind == ControlKind::PushButton;
}

// The size `text` takes in `style` at `dpi`: wrapped at `width` for a label,
// on one line otherwise.
SIZE TextExtent(std::string_view text, ui::FontStyle style, int dpi, int width, bool wraps) {
  // The font is made anew for each call and deleted at the end, after the old one is back in the
  // device context. A memory context is enough, since nothing is drawn.
  HFONT font = MakeFont(style, static_cast<UINT>(dpi));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  const std::wstring wide = Widen(text);
  RECT needed{0, 0, width, 0};
  // DT_CALCRECT only measures and changes `needed`. On one line the width passed in does not
  // matter, so callers may pass 0; with wrapping, the height grows with the lines, and the width
  // grows only when a single word is wider than the room. DT_NOPREFIX counts "&" as an ordinary
  // character.
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &needed,
            DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK | DT_EXPANDTABS : DT_SINGLELINE));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  return {needed.right, needed.bottom};
}

int LineHeight(ui::FontStyle style, int dpi) { return TextExtent("Ag", style, dpi, 0, false).cy; }

// ---- Pixels ----------------------------------------------------------------

struct Pixels {
  // `rgb` runs row by row from the top left and has width * height entries, none when either is 0.
  int width = 0;
  int height = 0;
  std::vector<ui::Rgb> rgb;
};

Pixels Capture(const RECT& screen_rect) {
  Pixels pixels;
  // A rectangle turned inside out, as insets can leave a very small one, counts as empty instead
  // of giving a negative size.
  pixels.width = std::max(0L, screen_rect.right - screen_rect.left);
  pixels.height = std::max(0L, screen_rect.bottom - screen_rect.top);
  if (pixels.width == 0 || pixels.height == 0) return pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // The negative height puts the top row first, and at 32 bits a pixel the rows need no padding.
  // That is why the loop below can walk the bits with a single index.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), pixels.width, -pixels.height, 1, 32, BI_RGB, 0, 0,
                    0, 0, 0};
  DWORD* bits = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(screen, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, pixels.width, pixels.height, screen, screen_rect.left, screen_rect.top,
         SRCCOPY);
  GdiFlush();
  for (int i = 0; i < pixels.width * pixels.height; ++i) {
    const DWORD p = bits[i];
    // Each value is laid out as 0x00RRGGBB, with blue in the lowest byte.
    pixels.rgb.push_back({static_cast<std::uint8_t>((p >> 16) & 0xFF),
                          static_cast<std::uint8_t>((p >> 8) & 0xFF),
                          static_cast<std::uint8_t>(p & 0xFF)});
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// Packs a colour into one number so that it can be a map key: #1E2B3C becomes 0x1E2B3C. FromKey
// undoes it.
std::uint32_t Key(ui::Rgb c) { return (c.red << 16) | (c.green << 8) | c.blue; }
ui::Rgb FromKey(std::uint32_t k) {
  return {static_cast<std::uint8_t>(k >> 16), static_cast<std::uint8_t>(k >> 8),
          static_cast<std::uint8_t>(k)};
}
// A COLORREF has red in its lowest byte, the reverse of Key's order, so the two numbers must not
// be mixed.
ui::Rgb FromColorRef(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Eight characters are "#", six digits and the terminator.
std::string Hex(ui::Rgb c) {
  char text[8];
  std::snprintf(text, sizeof(text), "#%02X%02X%02X", c.red, c.green, c.blue);
  return text;
}

// What a text region shows: its background, the most common colour, and
// its text, the colour of at least three pixels that contrasts most with
// the background.
struct Reading {
  ui::Rgb background{};
  ui::Rgb text{};
  double contrast = 1;
};

Reading Read(const Pixels& pixels) {
  // Reads a region without knowing its colours, in two passes: the first finds the background, and
  // the second needs it to measure contrast.
  std::map<std::uint32_t, int> counts;
  for (const ui::Rgb& c : pixels.rgb) ++counts[Key(c)];
  Reading reading;
  int most = 0;
  for (const auto& [key, count] : counts) {
    // On a tie the lower key wins, since the map runs in ascending order and only a larger count
    // replaces the choice.
    if (count > most) {
      most = count;
      reading.background = FromKey(key);
    }
  }
  // Stays so for a region of one colour, or an empty one: the contrast is then 1, which callers
  // take as nothing drawn yet or as unreadable.
  reading.text = reading.background;
  for (const auto& [key, count] : counts) {
    // One or two stray pixels of a strong colour would otherwise pass for text.
    if (count < 3) continue;
    const double contrast = ContrastRatio(FromKey(key), reading.background);
    if (contrast > reading.contrast) {
      reading.contrast = contrast;
      reading.text = FromKey(key);
    }
  }
  return reading;
}

// Where the text of the control of `row` is drawn, on the screen: a
// label's or a field's client area, a button's face inside its border, a
// frame's caption (its text's width, half a line in from the left).
RECT TextRegion(const Form& form, std::size_t row, int dpi) {
  const ControlRow& control = ui::kControls[row];
  RECT rect = ClientOnScreen(form.controls[row]);
  switch (control.kind) {
    case ControlKind::PushButton:
      // Keeps the border's lines and shades out of the reading, where they could be taken for the
      // text.
      InflateRect(&rect, -3, -3);
      break;
    case ControlKind::Frame: {
      const int line = LineHeight(control.font, dpi);
      const SIZE caption = TextExtent(control.text, control.font, dpi, 0, false);
      // With a line of 16 pixels and a caption 40 wide, the region starts 10 pixels in from the
      // left and 1 down, and is 38 by 14. The small insets keep it within the caption, away from
      // the frame's line, and the right edge never passes the frame's.
      rect.left += line / 2 + 2;
      rect.right = std::min(rect.right, rect.left + caption.cx - 2);
      rect.top += 1;
      rect.bottom = rect.top + line - 2;
      break;
    }
    default:
      break;
  }
  return rect;
}

bool HasText(const Form& form, std::size_t row) {
  const ControlRow& control = ui::kControls[row];
  if (control.kind == ControlKind::PictureBox) return false;
  // A field's text is read from the running program, so the answer depends on what has been filled
  // in; the other kinds go by the table.
  if (control.kind == ControlKind::TextBox) return !GetText(form.controls[row]).empty();
  return !control.text.empty();
}

// ---- Themes ----------------------------------------------------------------

struct Theme {
  // Goes into the step names and check messages.
  const char* name;
  std::vector<std::pair<int, COLORREF>> colours;  // none: the system's as they are
};

// Must list every colour a theme below sets: ThemeColours saves only these, and a colour missing
// here would stay changed after the test.
const int kThemeIndices[] = {COLOR_WINDOW,  COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT,
                             COLOR_INFOBK,  COLOR_INFOTEXT,   COLOR_GRAYTEXT, COLOR_3DSHADOW,
                             COLOR_3DHILIGHT};

// Sets the system colours of a theme; the ones before come back with it.
class ThemeColours {
 public:
  // Saves at construction, so the object has to exist before the first Apply.
  ThemeColours() {
    for (int index : kThemeIndices) saved_.emplace_back(index, GetSysColor(index));
  }
  // Runs on a normal end and also when a Fatal unwinds through the scope, so a failed check does
  // not leave the desktop in a test theme.
  ~ThemeColours() { Apply(saved_); }
  // A copy would put the colours back a second time, when it is destroyed.
  ThemeColours(const ThemeColours&) = delete;
  ThemeColours& operator=(const ThemeColours&) = delete;

  // Changes the colours of the whole desktop, not just of this process. SetSysColors wants indices
  // and values in two parallel arrays, so the pairs are split.
  static void Apply(const std::vector<std::pair<int, COLORREF>>& colours) {
    std::vector<int> indices;
    std::vector<COLORREF> values;
    for (const auto& [index, value] : colours) {
      indices.push_back(index);
      values.push_back(value);
    }
    SetSysColors(static_cast<int>(indices.size()), indices.data(), values.data());
  }

 private:
  std::vector<std::pair<int, COLORREF>> saved_;
};

// Whether the window chooses the colours of `row` (labels, frames and
// results); buttons and the count fields are drawn by the system, in its
// visual style where one is on.
bool PaintedByTheWindow(const ControlRow& row) {
  // A text box that is not enabled is a result field.
  return row.back == ui::Colour::InfoBackground ||
         (row.kind == ControlKind::TextBox && !row.enabled);
}

// The background the window draws behind the text of `row`, one it paints.
int BackgroundIndex(const ControlRow& row) {
  // Only meaningful for a row that PaintedByTheWindow accepts; the colour of any other row is not
  // the window's choice.
  return row.back == ui::Colour::InfoBackground ? COLOR_INFOBK : COLOR_BTNFACE;
}

// The message a wrong count brings, read from the screen: its text and its
// button against what is drawn behind them.
void CheckMessageBoxReadable(const Program& program, const Form& form, const char* theme) {
  // "x" is no number, so the calculation answers with its message box. The text stays in the
  // field, so this has to come after the form's own texts are read.
  SetText(form.Field(1), L"x");
  PressButton(form.Control("b1"));
  HWND box = nullptr;
  WaitFor(program, current_step + ": the message box appears", kStepSeconds,
          [&] { return (box = FindMessageBox(program.pid())) != nullptr; });
  HWND prompt = GetDlgItem(box, 0xFFFF);
  HWND button = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child) && ClassName(child) == L"Button") button = child;
  }
  Require(prompt != nullptr && button != nullptr, current_step + ": the message box has a text and a button");
  RECT face = ClientOnScreen(button);
  // The same inset as for the form's buttons in TextRegion.
  InflateRect(&face, -3, -3);
  // Drawn once its text stands out from its background.
  Reading text;
  Reading ok;
  const auto deadline = Clock::now() + std::chrono::duration<double>(kStepSeconds);
  // The box can be visible before it is painted, and an unpainted area reads as 1:1. The limit of
  // 1.5 only tells that some text has appeared; whether it is readable is checked after the loop.
  // At the deadline the last reading is used, so a box that stays blank fails that check.
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    text = Read(Capture(ClientOnScreen(prompt)));
    ok = Read(Capture(face));
  } while ((text.contrast < 1.5 || ok.contrast < 1.5) && Clock::now() < deadline);
  char figure[48];
  std::snprintf(figure, sizeof(figure), "%.1f:1 and %.1f:1", text.contrast, ok.contrast);
  Check(text.contrast >= kLeastContrast && ok.contrast >= kLeastContrast,
        std::string("the message box's text and button at least 4.5:1 in ") + theme + " (" +
            figure + ")");
  // Dismissed so that the form is enabled again for the exit button that the caller presses next.
  PostMessageW(button, BM_CLICK, 0, 0);
  WaitFor(program, current_step + ": the message box closes", kStepSeconds,
          [&] { return FindMessageBox(program.pid()) == nullptr; });
}

}  // namespace

int DisplayDpi(HWND window) {
  // Wine answers GetDpiForWindow about another process's window with 96;
  // its dpi is the same for every monitor, the system's.
  if (UnderWine()) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
  }
  return static_cast<int>(WindowDpi(window));
}

int LayoutDpi(const Form& form) {
  RECT client{};
  GetClientRect(form.window, &client);
  // A client rectangle starts at 0,0, so right and bottom are its width and height. Texts must be
  // measured at this dpi, not the display's, since the form may be laid out smaller than the
  // display asks for.
  return ui::LayoutDpi({client.right, client.bottom}, DisplayDpi(form.window));
}

void CheckFit(const Form& form) {
  current_step = "the fit";
  RECT client{};
  GetClientRect(form.window, &client);
  const int display = DisplayDpi(form.window);
  const int dpi = LayoutDpi(form);
  std::printf("     fit: client area %ldx%ld, display %d dpi (%d %%), laid out at %d dpi (%.1f %%)\n",
              client.right, client.bottom, display, display * 100 / 96, dpi, dpi * 100.0 / 96);
  // The loop collects failures in these two flags and prints the details, so one run lists every
  // control that is wrong and still counts one check for each rule.
  bool inside = true;
  bool whole = true;
  for (std::size_t row = 0; row < ui::kControls.size(); ++row) {
    const ControlRow& control = ui::kControls[row];
    const RECT rect = InWindow(form.controls[row], form.window);
    if (rect.left < 0 || rect.top < 0 || rect.right > client.right ||
        rect.bottom > client.bottom) {
      inside = false;
      std::printf("     %s at %ld,%ld-%ld,%ld, outside %ldx%ld\n", DisplayName(control).c_str(),
                  rect.left, rect.top, rect.right, rect.bottom, client.right, client.bottom);
    }
    if (!ShowsText(control.kind)) continue;
    RECT room{};
    GetClientRect(form.controls[row], &room);
    const bool wraps = control.kind == ControlKind::Label;
    // The room for the text is less than the client area: a button loses 8 pixels, and a frame one
    // line height plus 4 for the indent of its caption.
    int width = room.right;
    if (control.kind == ControlKind::PushButton) width -= 8;
    if (control.kind == ControlKind::Frame) width -= LineHeight(control.font, dpi) + 4;
    const SIZE needed = TextExtent(control.text, control.font, dpi, width, wraps);
    // For a wrapped label the height is what usually decides; its width exceeds the room only if
    // one word is too long for a line.
    if (needed.cx > width || needed.cy > room.bottom) {
      whole = false;
      std::printf("     %s needs %ldx%ld, has %dx%ld\n", DisplayName(control).c_str(), needed.cx,
                  needed.cy, width, room.bottom);
    }
  }
  Check(inside, "all " + std::to_string(ui::kControls.size()) + " controls inside the " +
                    std::to_string(client.right) + "x" + std::to_string(client.bottom) +
                    " client area at " + std::to_string(dpi) + " dpi");
  Check(whole, "every caption, label and button text shows whole at " + std::to_string(dpi) +
                   " dpi");
  // A smaller layout is accepted only if one dpi more would not fit: on a 144 dpi display, a
  // layout at 120 passes when the table does not fit at 121.
  Check(dpi == display || !ui::TableFits(dpi + 1, {client.right, client.bottom}),
        "the table is laid out at the display's dpi or the largest that fits");
}

void CheckReadable(const std::wstring& path,
                   const std::function<void(const Program&, const Form&)>& fill) {
  // Each theme that sets colours sets the same nine, so nothing of one carries over into the next.
  // The default comes first because it applies nothing and needs the system's colours still
  // untouched.
  const std::vector<Theme> themes = {
      {"the default theme", {}},
      {"a dark theme",
       {{COLOR_WINDOW, RGB(0x1E, 0x1E, 0x1E)},
        {COLOR_WINDOWTEXT, RGB(0xFF, 0xFF, 0xFF)},
        {COLOR_BTNFACE, RGB(0x20, 0x20, 0x20)},
        {COLOR_BTNTEXT, RGB(0xFF, 0xFF, 0xFF)},
        {COLOR_INFOBK, RGB(0x2B, 0x2B, 0x2B)},
        {COLOR_INFOTEXT, RGB(0xFF, 0xFF, 0xFF)},
        {COLOR_GRAYTEXT, RGB(0x6D, 0x6D, 0x6D)},
        {COLOR_3DSHADOW, RGB(0x50, 0x50, 0x50)},
        {COLOR_3DHILIGHT, RGB(0x60, 0x60, 0x60)}}},
      // Windows' "High Contrast Black".
      {"a high-contrast theme",
       {{COLOR_WINDOW, RGB(0, 0, 0)},
        {COLOR_WINDOWTEXT, RGB(0xFF, 0xFF, 0xFF)},
        {COLOR_BTNFACE, RGB(0, 0, 0)},
        {COLOR_BTNTEXT, RGB(0xFF, 0xFF, 0xFF)},
        {COLOR_INFOBK, RGB(0, 0, 0)},
        {COLOR_INFOTEXT, RGB(0xFF, 0xFF, 0xFF)},
        {COLOR_GRAYTEXT, RGB(0x3F, 0xF2, 0x3F)},
        {COLOR_3DSHADOW, RGB(0x80, 0x80, 0x80)},
        {COLOR_3DHILIGHT, RGB(0xC0, 0xC0, 0xC0)}}},
  };
  // Made before any theme is applied and destroyed after the last program has ended.
  ThemeColours restore;
  for (const Theme& theme : themes) {
    current_step = std::string("readable in ") + theme.name;
    if (!theme.colours.empty()) ThemeColours::Apply(theme.colours);
    // The program of the previous pass was destroyed at the end of its scope, so the pointer is
    // cleared before anything can use it.
    current_program = nullptr;
    Program program(path);
    Require(program.started(), current_step + ": the program starts");
    current_program = &program;
    const Form form = FindForm(program);
    // What the caller fills in decides which fields HasText includes in the checks.
    fill(program, form);
    // Set again because `fill` may run steps such as Calculate, which put their own name here.
    current_step = std::string("readable in ") + theme.name;
    const int dpi = LayoutDpi(form);
    // Repainted once every text region shows its new background.
    std::string unpainted;
    const auto repainted = [&] {
      for (std::size_t row = 0; row < ui::kControls.size(); ++row) {
        // Only the rows the window paints have a background known in advance; the system may draw
        // the others in its visual style.
        if (!HasText(form, row) || !PaintedByTheWindow(ui::kControls[row])) continue;
        const ui::Rgb back = FromColorRef(GetSysColor(BackgroundIndex(ui::kControls[row])));
        const ui::Rgb shown = Read(Capture(TextRegion(form, row, dpi))).background;
        if (!(shown == back)) {
          // Keeps the first mismatch of the latest try, for the failure message.
          unpainted = DisplayName(ui::kControls[row]) + " shows " + Hex(shown) + ", not " + Hex(back);
          return false;
        }
      }
      return true;
    };
    const auto deadline = Clock::now() + std::chrono::duration<double>(kStepSeconds);
    // Also stops when the program ends, instead of waiting out the deadline for a window that is
    // gone.
    while (!repainted() && program.Running() && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Require(repainted(), current_step + ": the window is drawn in the theme's colours (" +
                             unpainted + ")");
    bool readable = true;
    bool described = true;
    // The highest contrast there is, black on white, so any reading can only lower it.
    double least = 21;
    for (std::size_t row = 0; row < ui::kControls.size(); ++row) {
      if (!HasText(form, row)) continue;
      const ControlRow& control = ui::kControls[row];
      const Reading reading = Read(Capture(TextRegion(form, row, dpi)));
      least = std::min(least, reading.contrast);
      if (reading.contrast < kLeastContrast) {
        readable = false;
        std::printf("     %s: %s on %s, %.2f:1\n", DisplayName(control).c_str(),
                    Hex(reading.text).c_str(), Hex(reading.background).c_str(), reading.contrast);
      }
      const std::optional<ui::Rgb> fixed = ui::FixedColour(control.fore);
      // The described colours are compared only in the default theme, and only where the described
      // colour itself reaches 4.5:1 on the background shown. Where it does not, the rule that text
      // be readable comes first.
      if (theme.colours.empty() && fixed && ContrastRatio(*fixed, reading.background) >= 4.5) {
        // Smoothed strokes may never reach the pure colour, so each channel may differ by 48: for
        // a described 128, anything from 80 to 176 passes.
        const auto close_to = [](int a, int b) { return std::abs(a - b) <= 48; };
        if (!close_to(reading.text.red, fixed->red) || !close_to(reading.text.green, fixed->green) ||
            !close_to(reading.text.blue, fixed->blue)) {
          described = false;
          std::printf("     %s drawn in %s, not %s\n", DisplayName(control).c_str(),
                      Hex(reading.text).c_str(), Hex(*fixed).c_str());
        }
      }
    }
    char figure[16];
    std::snprintf(figure, sizeof(figure), "%.1f", least);
    Check(readable, std::string("every text at least 4.5:1 against its background in ") +
                        theme.name + " (least " + figure + ":1)");
    if (theme.colours.empty()) {
      Check(described, "the labels and frame captions in their described colours");
    }
    // Comes after the readings above, because the message box can cover the form and needs a wrong
    // count in field 1.
    CheckMessageBoxReadable(program, form, theme.name);
    PressButton(form.Control("Command1"));
    // The program must be gone before the next theme is applied, so that only one runs at a time
    // and the exit button is tested in each theme.
    Require(program.WaitForExit(kStepSeconds).has_value(), current_step + ": \"ÇIKIŞ\" ends it");
  }
  // The last program is already destroyed here, so later messages must not ask it whether it still
  // runs.
  current_program = nullptr;
}

}  // namespace velkari::win32::e2e
