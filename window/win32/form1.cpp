// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/form1.h"

#include <objbase.h>

#include <algorithm>
#include <optional>
#include <string>

#include "calc/calculate_scores.h"
#include "window/fit_scale.h"
#include "window/win32/accessibility.h"
#include "window/win32/control_ids.h"
#include "window/win32/dpi.h"
#include "window/win32/fit.h"
#include "window/win32/fonts.h"
#include "window/win32/form1_accessibility.h"
#include "window/win32/frame_caption.h"
#include "window/win32/picture_box.h"
#include "window/win32/resource_ids.h"
#include "window/win32/result_field.h"
#include "window/win32/single_instance.h"
#include "window/win32/system_menu.h"
#include "window/win32/theme_colours.h"
#include "window/win32/system_library.h"
#include "window/win32/utf.h"

namespace velkari::win32 {
namespace {

using ui::ControlKind;
using ui::ControlRow;
using ui::kControls;
using ui::RowOf;
using ui::TwipsToPixels;

constexpr wchar_t kOwnerClass[] = L"VelkariOwner";

// A fixed dialog border: caption and system menu, no minimise or maximise
// button, nothing to resize by. The window paints none of the area its 39
// controls cover, so a re-fit or a change of theme does not erase under
// them first (which would flicker).
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// The system colour each of the table's background colours stands for.
int BackgroundIndex(ui::Colour colour) {
  return colour == ui::Colour::InfoBackground ? COLOR_INFOBK : COLOR_WINDOW;
}

// Backgrounds are system colours only, so every one is painted with a system
// brush, which is never made or deleted.
constexpr bool EveryBackgroundIsSystem() {
  for (const ControlRow& row : kControls) {
    if (ui::FixedColour(row.back)) return false;
  }
  return true;
}
static_assert(EveryBackgroundIsSystem(), "a fixed background colour needs a brush of its own");

// How tall `text` stands in `font`, wrapped at `width` pixels as a label
// wraps it.
int TextHeight(HWND window, const std::wstring& text, HFONT font, int width) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  RECT needed{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return needed.bottom;
}

struct WindowClass {
  const wchar_t* name;
  DWORD style;
  DWORD ex_style;
};

WindowClass KindOf(const ControlRow& row) {
  switch (row.kind) {
    case ControlKind::PictureBox:
      return {kPictureBoxClass, 0, WS_EX_CLIENTEDGE};
    case ControlKind::Frame:
      // It paints its inside (the window clips its children, so nothing
      // else does) but never over the controls it holds, which lie above it.
      return {L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, 0};
    case ControlKind::Label:
      return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::PushButton:
      // Neither button is the default button: Enter presses the button that
      // has the focus, and nothing else.
      return {L"BUTTON", BS_PUSHBUTTON, 0};
    case ControlKind::TextBox:
      return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
  }
  return {L"STATIC", 0, 0};
}

// The window class and styles of the control of `row`: a control that takes
// the focus is a Tab stop; a field that does not is disabled, so that it
// takes no input either.
WindowClass ClassOf(const ControlRow& row) {
  WindowClass kind = KindOf(row);
  if (ui::TakesFocus(row)) {
    kind.style |= WS_TABSTOP;
  } else if (row.kind == ControlKind::TextBox) {
    kind.style |= WS_DISABLED;
  }
  return kind;
}

// The user's decimal separator, read afresh for every calculation.
std::string UserDecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1) return ".";
  return Narrow(separator);
}

}  // namespace

Form1::Form1(HINSTANCE instance) : instance_(instance) {
  WNDCLASSEXW owner_class{};
  owner_class.cbSize = sizeof(owner_class);
  owner_class.lpfnWndProc = DefWindowProcW;
  owner_class.hInstance = instance;
  owner_class.lpszClassName = kOwnerClass;
  RegisterClassExW(&owner_class);

  WNDCLASSEXW form_class{};
  form_class.cbSize = sizeof(form_class);
  form_class.lpfnWndProc = WindowProc;
  form_class.hInstance = instance;
  form_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(VELKARI_IDI_WINDOW_ICON));
  // The small icon from the same image, given: the system would otherwise
  // derive it while registering the class, which takes longer.
  form_class.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(VELKARI_IDI_WINDOW_ICON), IMAGE_ICON,
                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  form_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // A system colour's index rather than its brush: the class paints in the
  // colour of the moment, through any change of theme.
  form_class.hbrBackground =
      reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(BackgroundIndex(ui::kFormBackground) + 1));
  form_class.lpszClassName = kForm1Class;
  RegisterClassExW(&form_class);
  RegisterPictureBoxClass(instance);

  // A window with an owner has no taskbar button; the owner is never shown.
  owner_ = CreateWindowExW(0, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                           nullptr);

  // Made at the table's size for the system DPI, which is the window's own
  // on the primary monitor.
  const ui::PixelSize table = ui::TableExtent(static_cast<int>(SystemDpi()));
  RECT frame{0, 0, table.width, table.height};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  CreateWindowExW(kWindowExStyle, kForm1Class, Widen(ui::kWindowCaption).c_str(), kWindowStyle,
                  CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                  owner_, nullptr, instance, this);

  display_dpi_ = WindowDpi(window_);
  CreateControls(display_dpi_);
  SizeToTable(window_, display_dpi_);
  Fit();
  SetPictures();
  Form_Load();
}

Form1::~Form1() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (owner_ != nullptr) DestroyWindow(owner_);
  for (HFONT font : fonts_) DeleteObject(font);
  // Released while COM still runs, then COM ends on this thread.
  annotations_.reset();
  if (com_started_) CoUninitialize();
}

void Form1::CreateControls(UINT dpi) {
  const std::array<HFONT, kControls.size()> fonts = MakeFonts(dpi);
  // Tab order is the order of the child windows, so the controls are
  // created in tab order, each in its place and font at `dpi` at once.
  for (const std::size_t row : ui::TabOrder()) {
    const WindowClass kind = ClassOf(kControls[row]);
    const RECT place = PlaceOf(row, dpi, fonts[row]);
    controls_[row] = CreateWindowExW(
        kind.ex_style, kind.name, Widen(kControls[row].text).c_str(),
        WS_CHILD | WS_VISIBLE | kind.style, place.left, place.top, place.right - place.left,
        place.bottom - place.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(row))), instance_, nullptr);
    SendMessageW(controls_[row], WM_SETFONT, reinterpret_cast<WPARAM>(fonts[row]), FALSE);
  }
  layout_dpi_ = dpi;
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    HWND control = controls_[row];
    switch (kControls[row].kind) {
      case ControlKind::TextBox:
        // Any text of any length: the limit goes from 32767 to the largest.
        SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
        if (!ui::TakesFocus(kControls[row])) DrawAsResult(control);
        break;
      case ControlKind::Frame:
        // Frames lie under the controls they hold. An unthemed group box
        // paints its caption in the frame's colour.
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetNoVisualStyle(control);
        DrawAsFrame(control);
        break;
      default:
        break;
    }
  }
  ScalePictures(dpi);
  // The live region shows nothing: one pixel in the window's corner, in the
  // window's colour, outside every control; a screen reader reads its
  // accessible name.
  live_region_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 1,
                                 1, window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLiveRegionId)),
                                 instance_, nullptr);
  for (int field = 1; field <= kFieldCount; ++field) {
    edits_.at(static_cast<std::size_t>(field - 1)) = controls_[ui::FieldRow(field)];
  }
  b1_ = controls_[RowOf("b1")];
  command1_ = controls_[RowOf("Command1")];
}

std::array<HFONT, kControls.size()> Form1::MakeFonts(UINT dpi) {
  struct MadeFont {
    ui::FontStyle style;
    HFONT font;
  };
  std::vector<MadeFont> made;
  std::array<HFONT, kControls.size()> fonts{};
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    const ui::FontStyle style = kControls[row].font;
    auto same = std::find_if(made.begin(), made.end(), [&](const MadeFont& each) {
      return each.style.points == style.points && each.style.bold == style.bold;
    });
    if (same == made.end()) {
      made.push_back({style, MakeFont(style, dpi)});
      fonts_.push_back(made.back().font);
      same = made.end() - 1;
    }
    fonts[row] = same->font;
  }
  return fonts;
}

// A label in a frame whose last line would be cut grows, as far as the
// frame reaches, to show it whole.
RECT Form1::PlaceOf(std::size_t row, UINT dpi, HFONT font) const {
  const ControlRow& control = kControls[row];
  const int scale = static_cast<int>(dpi);
  const ui::TwipRect place = ui::PlaceInWindow(control);
  const int left = TwipsToPixels(place.left, scale);
  const int top = TwipsToPixels(place.top, scale);
  const int width = TwipsToPixels(place.width, scale);
  int height = TwipsToPixels(place.height, scale);
  if (control.kind == ControlKind::Label && !control.parent.empty()) {
    height = std::max(height, std::min(TextHeight(window_, Widen(control.text), font, width),
                                       ui::FrameInnerBottom(control.parent, scale) - top));
  }
  return {left, top, left + width, top + height};
}

void Form1::Layout(UINT dpi) {
  layout_dpi_ = dpi;
  // The fonts in use are deleted only once no control uses them.
  std::vector<HFONT> old_fonts;
  old_fonts.swap(fonts_);
  const std::array<HFONT, kControls.size()> fonts = MakeFonts(dpi);
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    SendMessageW(controls_[row], WM_SETFONT, reinterpret_cast<WPARAM>(fonts[row]), FALSE);
    const RECT place = PlaceOf(row, dpi, fonts[row]);
    SetWindowPos(controls_[row], nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (HFONT font : old_fonts) DeleteObject(font);
  ScalePictures(dpi);
  InvalidateRect(window_, nullptr, TRUE);
}

void Form1::ScalePictures(UINT dpi) {
  SetPictureDpi(controls_[RowOf("Picture1")], dpi);
  SetPictureDpi(controls_[RowOf("Picture2")], dpi);
}

void Form1::Fit() {
  if (controls_.back() == nullptr) return;  // not built yet
  const UINT dpi = FittingDpi(window_, display_dpi_);
  if (dpi != layout_dpi_) Layout(dpi);
}

void Form1::SetPictures() {
  SetPicture(controls_[RowOf("Picture1")], instance_, VELKARI_IDR_STOPWATCH);
  SetPicture(controls_[RowOf("Picture2")], instance_, VELKARI_IDR_CAP);
}

void Form1::NameControls() {
  if (annotations_ == nullptr) annotations_ = std::make_unique<AnnotationService>();
  NameForScreenReaders(*annotations_, window_, controls_, live_region_);
}

void Form1::Show() {
  focus_ = b1_;
  CoverWorkArea(window_);
  SetFocus(b1_);
  UpdateWindow(window_);
  // Named once the window is on the screen: loading the accessibility
  // library would otherwise delay it, and a screen reader only asks once it
  // is there. The names go through COM, which nothing needs before, so it
  // starts here too, on this, the one user-interface thread (again for
  // each Form1 a test shows: a no-op then).
  if (!com_started_) com_started_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  NameControls();
}

int Form1::Run() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

std::size_t Form1::RowOfControl(HWND control) const {
  return static_cast<std::size_t>(std::find(controls_.begin(), controls_.end(), control) -
                                  controls_.begin());
}

LRESULT CALLBACK Form1::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return form->Handle(message, wparam, lparam);
}

LRESULT Form1::ControlColour(HDC dc, HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
  if (control == live_region_) {
    const int back = BackgroundIndex(ui::kFormBackground);
    SetBkColor(dc, GetSysColor(back));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
  }
  const std::size_t row = RowOfControl(control);
  if (row >= kControls.size()) return DefWindowProcW(window_, message, wparam, lparam);
  TextColours colours{};
  if (kControls[row].back == ui::Colour::InfoBackground) {
    colours = OnInfoBackground(kControls[row].fore);
  } else if (kControls[row].kind == ControlKind::TextBox && !ui::TakesFocus(kControls[row])) {
    colours = OfResult();
  } else {
    return DefWindowProcW(window_, message, wparam, lparam);
  }
  SetTextColor(dc, colours.text);
  SetBkColor(dc, colours.back);
  return reinterpret_cast<LRESULT>(GetSysColorBrush(colours.back_index));
}

void Form1::OnCommand(WPARAM wparam, LPARAM lparam) {
  const auto from = reinterpret_cast<HWND>(lparam);
  if (from != nullptr) {
    if (HIWORD(wparam) == EN_CHANGE) {
      const std::size_t row = RowOfControl(from);
      if (row < kControls.size() && kControls[row].kind == ControlKind::TextBox &&
          ui::TakesFocus(kControls[row])) {
        OnCountChanged();
      }
      return;
    }
    if (HIWORD(wparam) != BN_CLICKED) return;
    if (from == b1_) b1_Click();
    if (from == command1_) Command1_Click();
    return;
  }
  // Enter, through the dialog keys: it presses the focused button, if a
  // button has the focus. Escape (IDCANCEL) does nothing.
  if (LOWORD(wparam) == IDOK) {
    HWND focus = GetFocus();
    if (focus == b1_) b1_Click();
    if (focus == command1_) Command1_Click();
  }
}

LRESULT Form1::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  HWND window = window_;
  switch (message) {
    case WM_COMMAND:
      OnCommand(wparam, lparam);
      return 0;
    case WM_CTLCOLORSTATIC:
      return ControlColour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam), message,
                           wparam, lparam);
    case WM_NEXTDLGCTL:
      // Tab and Shift+Tab where the window is no dialog box; arrows stay put.
      if (LOWORD(lparam) == 0) {
        if (HWND next = GetNextDlgTabItem(window_, GetFocus(), wparam != 0)) SetFocus(next);
      }
      return 0;
    case WM_ACTIVATE:
      // The focus comes back to the control that had it.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
      } else {
        SetFocus(focus_ != nullptr ? focus_ : b1_);
      }
      return 0;
    case WM_DPICHANGED: {
      display_dpi_ = HIWORD(wparam);
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Fit();
      return 0;
    }
    case WM_SIZE:
      if (wparam != SIZE_MINIMIZED) Fit();
      return 0;
    case WM_GETMINMAXINFO:
      DefWindowProcW(window, message, wparam, lparam);
      MaximiseInWorkArea(window, reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_WINDOWPOSCHANGING:
      // Maximised on a monitor other than the primary, the window is fitted
      // to that monitor's work area here (fit.h tells why).
      FitMaximisedPlace(window, reinterpret_cast<WINDOWPOS*>(lparam));
      break;
    case WM_SETTINGCHANGE:
      if (wparam == SPI_SETWORKAREA && IsWindowVisible(window_)) CoverWorkArea(window_);
      Repaint();
      return 0;
    case WM_DISPLAYCHANGE:
      if (IsWindowVisible(window_)) CoverWorkArea(window_);
      Fit();
      return 0;
    case WM_SYSCOLORCHANGE:
      Repaint();
      return 0;
    case WM_CLOSE:
      // A close request that reaches the window (Alt+F4 where the system
      // passes it on, another program's WM_CLOSE, the installer's) ends the
      // program as "ÇIKIŞ" does.
      Command1_Click();
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE) {
        Command1_Click();
        return 0;
      }
      break;
    case WM_DESTROY:
      if (annotations_ != nullptr) {
        for (HWND control : controls_) annotations_->Clear(control);
        annotations_->Clear(live_region_);
        annotations_->Clear(window_);
      }
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
    default:
      if (message == ComeToFrontMessage()) {
        // Answered at once, so that the second start knows a working copy
        // has it; then the window comes back, with the keyboard on
        // "Hesapla ", as when it opened.
        ReplyMessage(kComeToFrontAnswer);
        focus_ = b1_;
        ComeToFront(window_);
        SetFocus(b1_);
        return kComeToFrontAnswer;
      }
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Every control draws in the colours of the moment at its next paint.
void Form1::Repaint() {
  for (HWND control : controls_) SendMessageW(control, WM_SYSCOLORCHANGE, 0, 0);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Form1::Form_Load() {
  RemoveSystemMenuItem(window_, ui::kTrimmedMenuPosition);
}

void Form1::b1_Click() {
  const ui::FieldTexts before = ReadFieldTexts(fields_);
  calculating_ = true;
  CalculateScores(fields_, UserDecimalSeparator());
  calculating_ = false;
  if (annotations_ == nullptr) return;
  AnnounceResults(*annotations_, b1_, live_region_, before, fields_);
  results_said_ = true;
}

void Form1::OnCountChanged() {
  if (calculating_ || !results_said_ || annotations_ == nullptr) return;
  ForgetResults(*annotations_, b1_, live_region_);
  results_said_ = false;
}

// Ends the program at once: nothing to ask, nothing to save. The window
// goes first, with what it holds, then the message loop ends with status 0.
void Form1::Command1_Click() {
  if (window_ != nullptr) DestroyWindow(window_);
}

}  // namespace velkari::win32
