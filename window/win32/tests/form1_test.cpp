// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 inside the test's own process: what a look from outside cannot
// see. Fonts, colours, control kinds and styles per row of the control
// table, the layout at another DPI, the accessibility annotations (through
// a stand-in for the system's annotation service) and the decoded pictures.
#include <gtest/gtest.h>
#include <windows.h>

#include <oleacc.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "window/control_table.h"
#include "window/fit_scale.h"
#include "window/win32/control_ids.h"
#include "window/win32/dpi.h"
#include "window/win32/fit.h"
#include "window/win32/fonts.h"
#include "window/win32/form1.h"
#include "window/win32/picture_box.h"
#include "window/win32/resample.h"
#include "window/win32/tests/recording_prop_services.h"
#include "window/win32/text_contrast.h"
#include "window/win32/utf.h"
#include "window/win32/window_fields.h"

namespace velkari::win32 {
namespace {

using ui::ControlKind;
using ui::ControlRow;
using ui::kControls;
using ui::RowOf;
using ui::TwipsToPixels;

// A fresh window for every test, with the stand-in annotation service
// registered while it is built.
class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(CoRegisterClassObject(kAccPropServices, static_cast<IClassFactory*>(&services_),
                                    CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
    form_ = std::make_unique<Form1>(GetModuleHandleW(nullptr));
  }
  void TearDown() override {
    form_.reset();
    CoRevokeClassObject(cookie_);
    CoUninitialize();
  }

  HWND Control(std::size_t row) const { return form_->Control(row); }

  Annotations annotations_;
  RecordingPropServices services_{annotations_};
  DWORD cookie_ = 0;
  std::unique_ptr<Form1> form_;
};

std::wstring Text(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

LOGFONTW FontOf(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}

RECT PlaceOf(HWND window, HWND parent) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT ExpectedPlace(const ControlRow& row, UINT window_dpi) {
  const ui::TwipRect place = ui::PlaceInWindow(row);
  const int dpi = static_cast<int>(window_dpi);
  // Each place and size rounded on its own, as the window rounds them.
  const int left = TwipsToPixels(place.left, dpi);
  const int top = TwipsToPixels(place.top, dpi);
  return {left, top, left + TwipsToPixels(place.width, dpi), top + TwipsToPixels(place.height, dpi)};
}

// Tells the window that its display now has `dpi`, suggesting a window
// whose client area is `client` (by default the table's at that dpi, as
// Windows scales a window that holds it).
void ChangeDpi(HWND form, UINT dpi, std::optional<SIZE> client = std::nullopt) {
  const ui::PixelSize table = ui::TableExtent(static_cast<int>(dpi));
  const SIZE size = client.value_or(SIZE{table.width, table.height});
  RECT window{0, 0, size.cx, size.cy};
  AdjustWindowRectEx(&window, static_cast<DWORD>(GetWindowLongW(form, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(form, GWL_EXSTYLE)));
  OffsetRect(&window, -window.left, -window.top);
  SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&window));
}

// The row's name as a test name: "Label1(3)" becomes "Label13".
std::string TestName(const ControlRow& row) {
  std::string name = ui::DisplayName(row);
  std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
  return name;
}

// One case per row of the control table.
class Form1RowTest : public Form1Test, public ::testing::WithParamInterface<std::size_t> {
 protected:
  const ControlRow& row() const { return kControls[GetParam()]; }
  HWND control() const { return Control(GetParam()); }
};

TEST_P(Form1RowTest, IsTheNativeControlOfItsKind) {
  const LONG style = GetWindowLongW(control(), GWL_STYLE);
  switch (row().kind) {
    case ControlKind::TextBox:
      EXPECT_EQ(ClassName(control()), L"Edit");
      EXPECT_EQ(style & ES_MULTILINE, 0);
      break;
    case ControlKind::PushButton:
      EXPECT_EQ(ClassName(control()), L"Button");
      EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON) << "a push button, not the default button";
      break;
    case ControlKind::Frame:
      EXPECT_EQ(ClassName(control()), L"Button");
      EXPECT_EQ(style & BS_TYPEMASK, BS_GROUPBOX);
      break;
    case ControlKind::Label:
      EXPECT_EQ(ClassName(control()), L"Static");
      EXPECT_NE(style & SS_NOPREFIX, 0) << "an & in a text is shown, not a mnemonic";
      break;
    case ControlKind::PictureBox:
      EXPECT_EQ(ClassName(control()), kPictureBoxClass);
      break;
  }
  const bool takes_focus = row().kind == ControlKind::PushButton ||
                           row().kind == ControlKind::PictureBox ||
                           (row().kind == ControlKind::TextBox && row().enabled);
  EXPECT_EQ((style & WS_TABSTOP) != 0, takes_focus);
  EXPECT_EQ(IsWindowEnabled(control()) != 0, row().enabled);
  EXPECT_EQ(GetDlgCtrlID(control()), ControlId(GetParam()));
  if (row().kind != ControlKind::TextBox && row().kind != ControlKind::PictureBox) {
    EXPECT_EQ(Text(control()), Widen(row().text));
  }
}

TEST_P(Form1RowTest, HasItsFontInTurkish) {
  if (row().kind == ControlKind::PictureBox) GTEST_SKIP() << "a picture box shows no text";
  const LOGFONTW font = FontOf(control());
  const UINT dpi = WindowDpi(form_->hwnd());
  EXPECT_EQ(font.lfCharSet, TURKISH_CHARSET);
  EXPECT_EQ(font.lfHeight, -PointsToPixels(row().font.points, dpi));
  EXPECT_EQ(font.lfWeight, row().font.bold ? FW_BOLD : FW_NORMAL);
  const std::wstring face = font.lfFaceName;
  EXPECT_TRUE(face == L"Microsoft Sans Serif" || face == L"MS Sans Serif") << Narrow(face);
}

TEST_P(Form1RowTest, HasItsColours) {
  HDC dc = CreateCompatibleDC(nullptr);
  const UINT message =
      row().kind == ControlKind::TextBox && row().enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      form_->hwnd(), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control())));
  if (row().kind == ControlKind::TextBox && !row().enabled) {
    // A result: the theme's button text on the button face, however faint
    // the theme draws disabled text.
    EXPECT_EQ(brush, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_BTNTEXT));
  } else if (row().back == ui::Colour::InfoBackground) {
    EXPECT_EQ(brush, GetSysColorBrush(COLOR_INFOBK));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_INFOBK));
    const ui::Rgb blue = ui::FixedColour(row().fore).value();
    const COLORREF fore = RGB(blue.red, blue.green, blue.blue);
    EXPECT_EQ(GetTextColor(dc), fore);
  } else {
    EXPECT_NE(brush, GetSysColorBrush(COLOR_INFOBK)) << "the control's own system colours";
  }
  DeleteDC(dc);
}

TEST_P(Form1RowTest, KeepsItsPlaceInTwipsAtAnotherDpi) {
  for (const UINT dpi : {144u, 96u}) {
    ChangeDpi(form_->hwnd(), dpi);
    const RECT expected = ExpectedPlace(row(), dpi);
    const RECT place = PlaceOf(control(), form_->hwnd());
    EXPECT_EQ(place.left, expected.left) << dpi << " dpi";
    EXPECT_EQ(place.top, expected.top) << dpi << " dpi";
    EXPECT_EQ(place.right, expected.right) << dpi << " dpi";
    if (row().kind == ControlKind::Label && !row().parent.empty()) {
      // Grown, where its text needs it, as far as its frame reaches.
      const ui::TwipRect frame = kControls[RowOf(row().parent)].place;
      EXPECT_GE(place.bottom, expected.bottom) << dpi << " dpi";
      EXPECT_LE(place.bottom, TwipsToPixels(frame.top + frame.height, dpi)) << dpi << " dpi";
    } else {
      EXPECT_EQ(place.bottom, expected.bottom) << dpi << " dpi";
    }
    if (row().kind != ControlKind::PictureBox) {
      EXPECT_EQ(FontOf(control()).lfHeight, -PointsToPixels(row().font.points, dpi))
          << dpi << " dpi";
    }
  }
}

std::vector<std::size_t> AllRows() {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < kControls.size(); ++row) rows.push_back(row);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(ControlTable, Form1RowTest, ::testing::ValuesIn(AllRows()),
                         [](const auto& info) { return TestName(kControls[info.param]); });

// The source of the scores is named by kind, never by organisation.
TEST_F(Form1Test, WarnsWhereTheScoresComeFrom) {
  EXPECT_EQ(Text(Control(RowOf("Label4"))),
            L"  Bu puanlar, bir dershanenin tahmini puan hesaplarmalar\u0131na g\u00f6re "
            L"haz\u0131rlanm\u0131\u015ft\u0131r.");
}

// Every line of a label in a frame is shown whole, in the label's own font
// and width.
TEST_F(Form1Test, ShowsTheWholeTextOfTheLabelsInFrames) {
  for (const UINT dpi : {144u, 96u, 120u, 96u}) {
    ChangeDpi(form_->hwnd(), dpi);
    for (std::size_t row = 0; row < kControls.size(); ++row) {
      if (kControls[row].kind != ControlKind::Label || kControls[row].parent.empty()) continue;
      HWND control = Control(row);
      RECT client{};
      GetClientRect(control, &client);
      const std::wstring text = Text(control);
      HDC dc = GetDC(control);
      HGDIOBJ old =
          SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
      RECT needed{0, 0, client.right, 0};
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
      SelectObject(dc, old);
      ReleaseDC(control, dc);
      EXPECT_LE(needed.bottom, client.bottom) << ui::DisplayName(kControls[row]) << " at " << dpi << " dpi";
    }
  }
}

TEST_F(Form1Test, DecodesBothPicturesFromTheProgramFile) {
  const SIZE stopwatch = PictureSize(Control(RowOf("Picture1")));
  const SIZE cap = PictureSize(Control(RowOf("Picture2")));
  EXPECT_EQ(stopwatch.cx, 250);
  EXPECT_EQ(stopwatch.cy, 250);
  EXPECT_EQ(cap.cx, 210);
  EXPECT_EQ(cap.cy, 81);
}

// The window names its controls once it is shown, for every row at once:
// showing and destroying a window is slow under Wine. A frame is named by
// its caption, which not every proxy gives a group box, and the warning
// frame tells what it warns of.
TEST_F(Form1Test, NamesItsControlsForScreenReaders) {
  ASSERT_TRUE(annotations_.empty()) << "named only once shown";
  form_->Show();
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    SCOPED_TRACE(ui::DisplayName(kControls[row]));
    HWND control = Control(row);
    const auto name = annotations_.find({control, L"name"});
    const auto description = annotations_.find({control, L"description"});
    std::string_view wanted_name = kControls[row].accessible_name;
    std::string_view wanted_description = kControls[row].accessible_description;
    if (kControls[row].kind == ControlKind::Frame) wanted_name = kControls[row].text;
    if (kControls[row].name == "Frame2") {
      // The warning's own label, without the blanks it is indented by.
      wanted_description = kControls[RowOf("Label4")].text;
      wanted_description.remove_prefix(wanted_description.find_first_not_of(' '));
    }
    if (wanted_name.empty()) {
      // Named by its own text, as native controls are.
      EXPECT_EQ(name, annotations_.end());
    } else {
      ASSERT_NE(name, annotations_.end());
      EXPECT_EQ(name->second, Widen(wanted_name));
    }
    if (wanted_description.empty()) {
      EXPECT_EQ(description, annotations_.end());
    } else {
      ASSERT_NE(description, annotations_.end());
      EXPECT_EQ(description->second, Widen(wanted_description));
    }
  }
}

// The picture box as drawn, through WM_PRINTCLIENT, in 0x00RRGGBB.
class Drawing {
 public:
  explicit Drawing(HWND box) {
    RECT client{};
    GetClientRect(box, &client);
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels_),
                               nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    width_ = client.right;
    SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    GdiFlush();
  }
  ~Drawing() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  DWORD At(int x, int y) const { return pixels_[y * width_ + x] & 0xFFFFFF; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  DWORD* pixels_ = nullptr;
  int width_ = 0;
};

bool Near(DWORD got, DWORD want, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((got >> shift) & 0xFF) -
                 static_cast<int>((want >> shift) & 0xFF)) > tolerance)
      return false;
  }
  return true;
}

// Whether `control` shows its whole text in its font: every line of a label
// wrapped at its width, a button's or a frame's caption on one line.
bool ShowsItsWholeText(HWND control, ControlKind kind) {
  RECT client{};
  GetClientRect(control, &client);
  const std::wstring text = Text(control);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT room = client;
  UINT format = DT_CALCRECT | DT_NOPREFIX;
  if (kind == ControlKind::Label) {
    format |= DT_WORDBREAK | DT_EXPANDTABS;
  } else {
    format |= DT_SINGLELINE;
    // A button's border and a frame's line and indent leave less room.
    const int inset = kind == ControlKind::Frame ? metrics.tmHeight / 2 + 2 : 4;
    InflateRect(&room, -inset, 0);
  }
  RECT needed{0, 0, room.right - room.left, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return needed.right <= room.right - room.left && needed.bottom <= client.bottom;
}

struct FitCase {
  const char* name;
  SIZE client;
  UINT display_dpi;
  bool shrinks;  // the table at the display's dpi does not fit
};

class Form1FitTest : public Form1Test, public ::testing::WithParamInterface<FitCase> {};

// Where the table at the display's dpi does not fit the client area, it is
// laid out at the largest dpi that fits, fonts and pictures too: every
// control inside the client area, every text whole.
TEST_P(Form1FitTest, LaysTheWholeTableOutAtTheLargestScaleThatFits) {
  const FitCase& c = GetParam();
  ChangeDpi(form_->hwnd(), c.display_dpi, c.client);
  RECT client{};
  GetClientRect(form_->hwnd(), &client);
  ASSERT_EQ(client.right, c.client.cx) << "the window takes the suggested size";
  ASSERT_EQ(client.bottom, c.client.cy) << "the window takes the suggested size";
  const UINT dpi = static_cast<UINT>(
      ui::LayoutDpi({client.right, client.bottom}, static_cast<int>(c.display_dpi)));
  EXPECT_EQ(dpi < c.display_dpi, c.shrinks) << dpi << " dpi";
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    SCOPED_TRACE(ui::DisplayName(kControls[row]));
    const RECT place = PlaceOf(Control(row), form_->hwnd());
    const RECT expected = ExpectedPlace(kControls[row], dpi);
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.right, expected.right);
    EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= client.right &&
                place.bottom <= client.bottom)
        << "inside the client area";
    const ControlKind kind = kControls[row].kind;
    if (kind == ControlKind::PictureBox) continue;
    EXPECT_EQ(FontOf(Control(row)).lfHeight, -PointsToPixels(kControls[row].font.points, dpi));
    if (kind == ControlKind::Label || kind == ControlKind::PushButton ||
        kind == ControlKind::Frame) {
      EXPECT_TRUE(ShowsItsWholeText(Control(row), kind)) << "\"" << Narrow(Text(Control(row)))
                                                         << "\" whole at " << dpi << " dpi";
    }
  }
  // The cap's yellow, 26 px from the top left at 96 dpi, where the layout's
  // dpi puts it.
  const Drawing cap(Control(RowOf("Picture2")));
  const int at = MulDiv(26, static_cast<int>(dpi), 96);
  EXPECT_TRUE(Near(cap.At(at, at), 0xFED100, 2)) << std::hex << cap.At(at, at);
}

INSTANTIATE_TEST_SUITE_P(
    ClientAreas, Form1FitTest,
    ::testing::Values(FitCase{"TheTableAt100", {794, 577}, 96, false},
                      FitCase{"FitsAt150", {1200, 880}, 144, false},
                      FitCase{"ShortAt125", {1000, 600}, 120, true},
                      FitCase{"SvgaAt100", {800, 550}, 96, true},
                      FitCase{"NarrowAt100", {700, 900}, 96, true},
                      FitCase{"ShortAt200", {1200, 900}, 192, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The colours of a theme the user switches to while the window is open:
// the texts on the tooltip background and the results are drawn in it at
// the next paint, blue giving way to the theme's text where it would not
// be readable.
TEST_F(Form1Test, FollowsAChangeOfTheme) {
  const int indices[] = {COLOR_INFOBK, COLOR_INFOTEXT, COLOR_BTNFACE, COLOR_BTNTEXT};
  COLORREF saved[4];
  for (int i = 0; i < 4; ++i) saved[i] = GetSysColor(indices[i]);
  const COLORREF dark[4] = {RGB(0x2B, 0x2B, 0x2B), RGB(0xFF, 0xFF, 0xFF), RGB(0x20, 0x20, 0x20),
                            RGB(0xEE, 0xEE, 0xEE)};
  ASSERT_TRUE(SetSysColors(4, indices, dark));
  struct Restore {
    const int* indices;
    const COLORREF* saved;
    ~Restore() { SetSysColors(4, indices, saved); }
  } restore{indices, saved};

  struct Expected {
    const char* name;
    int index;
    DWORD text;
    DWORD back;
  };
  for (const Expected& each : {Expected{"Label1", 0, 0xFFFFFF, 0x2B2B2B},
                               Expected{"Frame1", ui::kNoIndex, 0xFFFFFF, 0x2B2B2B},
                               Expected{"Text13", ui::kNoIndex, 0xEEEEEE, 0x202020}}) {
    SCOPED_TRACE(each.name);
    HWND control = Control(RowOf(each.name, each.index));
    if (std::string_view(each.name) == "Text13") SetWindowTextW(control, L"226.94175");
    const Drawing drawing(control);
    RECT client{};
    GetClientRect(control, &client);
    bool text = false;
    bool back = false;
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) {
        text = text || drawing.At(x, y) == each.text;
        back = back || drawing.At(x, y) == each.back;
      }
    }
    EXPECT_TRUE(text) << "text in the theme's colour";
    EXPECT_TRUE(back) << "on the theme's background";
  }
}

// When the work area or the screen changes, the maximised window covers the
// work area as it is then, and the table is fitted in it again.
TEST_F(Form1Test, StaysOverTheWorkAreaWhenItChanges) {
  form_->Show();
  SendMessageW(form_->hwnd(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  SendMessageW(form_->hwnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
  EXPECT_TRUE(IsZoomed(form_->hwnd()));
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(form_->hwnd(), MONITOR_DEFAULTTOPRIMARY), &monitor));
  RECT client{};
  GetClientRect(form_->hwnd(), &client);
  RECT on_screen = client;
  MapWindowPoints(form_->hwnd(), nullptr, reinterpret_cast<POINT*>(&on_screen), 2);
  const RECT& work = monitor.rcWork;
  EXPECT_TRUE(on_screen.left >= work.left && on_screen.top >= work.top &&
              on_screen.right <= work.right && on_screen.bottom <= work.bottom)
      << "inside the work area";
  EXPECT_GE(client.right, (work.right - work.left) * 3 / 4);
  EXPECT_GE(client.bottom, (work.bottom - work.top) * 3 / 4);
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    const RECT place = PlaceOf(Control(row), form_->hwnd());
    EXPECT_TRUE(place.right <= client.right && place.bottom <= client.bottom)
        << ui::DisplayName(kControls[row]);
  }
}

// Two monitors. The primary is 1920x1080 with a 40 px taskbar at the
// bottom; the other is smaller (a 1366x768 projector to its right, its own
// taskbar 30 px at the bottom) or larger (a 2560x1440 screen to its left,
// above it, its taskbar 48 px at the top). The frame has 3 px borders.
struct TwoMonitors {
  const char* name;
  MonitorArea other;
};

void PrintTo(const TwoMonitors& monitors, std::ostream* out) { *out << monitors.name; }

constexpr MonitorArea kPrimary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
constexpr RECT kFrame{-3, -26, 3, 3};

class TwoMonitorsTest : public ::testing::TestWithParam<TwoMonitors> {};

// Maximised on either monitor, the window covers that monitor's work area
// whole, its caption inside it and its side borders outside, and no more.
// The size WM_GETMINMAXINFO gives is the primary's work area, smaller than
// the primary monitor, which Windows does not re-fit to another monitor: on
// the other one, the window is placed by MaximisedPlace instead.
TEST_P(TwoMonitorsTest, MaximisesOverTheWorkAreaOfItsOwnMonitor) {
  for (const MonitorArea& on : {kPrimary, GetParam().other}) {
    SCOPED_TRACE(&on == &kPrimary ? "on the primary" : "on the other");
    const RECT place = MaximisedPlace(on, kFrame);
    EXPECT_EQ(place.left + 3, on.work.left);
    EXPECT_EQ(place.top + 3, on.work.top);
    EXPECT_EQ(place.right - 3, on.work.right);
    EXPECT_EQ(place.bottom - 3, on.work.bottom);
  }

  MINMAXINFO info{};
  FillMaximisedInfo(kPrimary, kFrame, &info);
  const RECT on_primary = MaximisedPlace(kPrimary, kFrame);
  EXPECT_EQ(info.ptMaxPosition.x, on_primary.left - kPrimary.monitor.left);
  EXPECT_EQ(info.ptMaxPosition.y, on_primary.top - kPrimary.monitor.top);
  EXPECT_EQ(info.ptMaxSize.x, on_primary.right - on_primary.left);
  EXPECT_EQ(info.ptMaxSize.y, on_primary.bottom - on_primary.top);
  EXPECT_LT(info.ptMaxSize.y, kPrimary.monitor.bottom - kPrimary.monitor.top)
      << "smaller than the primary monitor, so never re-fitted by Windows";

  // Read as Windows reads it on the other monitor (the size as it is, the
  // position from that monitor's corner), it would be wrong there.
  const MonitorArea& other = GetParam().other;
  const RECT as_read{other.monitor.left + info.ptMaxPosition.x,
                     other.monitor.top + info.ptMaxPosition.y,
                     other.monitor.left + info.ptMaxPosition.x + info.ptMaxSize.x,
                     other.monitor.top + info.ptMaxPosition.y + info.ptMaxSize.y};
  const RECT right = MaximisedPlace(other, kFrame);
  EXPECT_FALSE(EqualRect(&as_read, &right)) << "the primary's size does not fit the other monitor";
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, TwoMonitorsTest,
    ::testing::Values(
        TwoMonitors{"SmallerToTheRight", {{1920, 0, 3286, 768}, {1920, 0, 3286, 738}}},
        TwoMonitors{"LargerToTheLeftAbove", {{-2560, -360, 0, 1080}, {-2560, -312, 0, 1080}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A window resized by the window manager is fitted again.
TEST_F(Form1Test, FitsAgainWhenResized) {
  SetWindowPos(form_->hwnd(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(form_->hwnd(), &client);
  for (std::size_t row = 0; row < kControls.size(); ++row) {
    const RECT place = PlaceOf(Control(row), form_->hwnd());
    EXPECT_TRUE(place.right <= client.right && place.bottom <= client.bottom)
        << ui::DisplayName(kControls[row]) << " inside " << client.right << "x" << client.bottom;
  }
}

// Points of the two pictures (as ImageMagick reads the files), at the
// window's DPI: each picture is drawn from the top left of its box at its
// size in inches, the GIF's transparent corner over the box's face colour.
TEST_F(Form1Test, DrawsBothPicturesFromTheTopLeft) {
  const UINT dpi = WindowDpi(form_->hwnd());
  const auto at = [dpi](int pixel) { return MulDiv(pixel, static_cast<int>(dpi), 96); };
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const DWORD face_rgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  const Drawing cap(Control(RowOf("Picture2")));
  EXPECT_TRUE(Near(cap.At(at(26), at(26)), 0xFED100, 2)) << std::hex << cap.At(at(26), at(26));
  EXPECT_TRUE(Near(cap.At(at(10), at(10)), face_rgb, 2)) << std::hex << cap.At(at(10), at(10));
  const Drawing stopwatch(Control(RowOf("Picture1")));
  EXPECT_TRUE(Near(stopwatch.At(at(120), at(120)), 0xBF0000, 24))
      << std::hex << stopwatch.At(at(120), at(120));
  EXPECT_TRUE(Near(stopwatch.At(at(5), at(5)), 0xFFFFFF, 8))
      << std::hex << stopwatch.At(at(5), at(5));
}

// Scaling is smooth: an edge between two colours enlarged passes through
// colours between them (nearest-neighbour would keep only the two), a
// picture of one colour keeps it exactly at any size, and a reduced
// checkerboard turns to its mean, not to one of its squares.
TEST(ResampleTest, ScalesSmoothly) {
  const auto grey = [](std::uint32_t level) { return 0xFF000000U | level * 0x010101U; };
  const Pixels edge{2, 1, {grey(0), grey(255)}};
  const Pixels wide = Resample(edge, 8, 1);
  int between = 0;
  for (std::uint32_t pixel : wide.argb) {
    const std::uint32_t level = pixel & 0xFF;
    EXPECT_EQ(pixel, grey(level)) << "grey and opaque";
    if (level > 16 && level < 239) ++between;
  }
  EXPECT_GE(between, 2) << "colours between the two";
  EXPECT_LE(wide.argb.front() & 0xFF, 16U);
  EXPECT_GE(wide.argb.back() & 0xFF, 239U);

  const Pixels flat{3, 3, std::vector<std::uint32_t>(9, 0x80402010U)};
  for (const auto& [width, height] : {std::pair{1, 1}, {2, 5}, {7, 4}, {12, 12}}) {
    const Pixels scaled = Resample(flat, width, height);
    ASSERT_EQ(scaled.argb.size(), static_cast<std::size_t>(width * height));
    for (std::uint32_t pixel : scaled.argb) EXPECT_EQ(pixel, 0x80402010U);
  }

  Pixels board{8, 8, {}};
  for (int i = 0; i < 64; ++i) board.argb.push_back(grey((i / 8 + i % 8) % 2 == 0 ? 0 : 255));
  for (std::uint32_t pixel : Resample(board, 2, 2).argb) {
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 128, 24);
  }

  // Over the face colour: a transparent pixel shows it, an opaque one
  // hides it.
  const Pixels shown = OverBackground({2, 1, {0x00000000U, 0xFF102030U}}, 0xD4D0C8U);
  EXPECT_EQ(shown.argb[0], 0xFFD4D0C8U);
  EXPECT_EQ(shown.argb[1], 0xFF102030U);
}

// A close request ends the program as "ÇIKIŞ" does, through the window's
// own end: the window is destroyed, WM_DESTROY's clean-up runs (the
// annotations go) and the message loop is told to end with status 0. The
// process itself goes on (it used to end on the spot).
TEST_F(Form1Test, EndsThroughItsWindow) {
  form_->Show();
  ASSERT_FALSE(annotations_.empty());
  HWND window = form_->hwnd();
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(form_->hwnd(), nullptr);
  EXPECT_TRUE(annotations_.empty()) << "WM_DESTROY's clean-up ran";
  MSG quit{};
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the loop is to end";
  EXPECT_EQ(quit.wParam, 0U);
}

TEST_F(Form1Test, DropsItsAnnotationsWithTheWindow) {
  form_->Show();
  ASSERT_FALSE(annotations_.empty());
  form_.reset();
  EXPECT_TRUE(annotations_.empty());
}

// The boundary between the window's UTF-16 and the calculation's UTF-8.
struct TextCase {
  const char* name;
  std::wstring typed;
  std::string read;
};

class WindowFieldsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(WindowFieldsTest, ReadsAndWritesUtf8) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  WindowFields::Edits edits{};
  for (HWND& edit : edits) {
    edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 50, 20, parent,
                           nullptr, nullptr, nullptr);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
  }
  WindowFields fields(parent, edits);
  SetWindowTextW(edits[0], GetParam().typed.c_str());
  EXPECT_EQ(fields.Text(1), GetParam().read);
  fields.SetText(2, fields.Text(1));
  if (GetParam().read.find("\xEF\xBF\xBD") == std::string::npos) {
    EXPECT_EQ(Text(edits[1]), GetParam().typed);
  }
  DestroyWindow(parent);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WindowFieldsTest,
    ::testing::Values(
        TextCase{"empty", L"", ""}, TextCase{"digits", L"33,75", "33,75"},
        TextCase{"Turkish", L"Doğru İĞÜŞÖÇ ığüşöç", "Doğru İĞÜŞÖÇ ığüşöç"},
        TextCase{"ArabicSeparator", L"12\u066B5", "12\u066B5"},
        TextCase{"Emoji", L"\U0001F600", "\U0001F600"},
        TextCase{"LoneSurrogate", std::wstring(1, static_cast<wchar_t>(0xD800)), "\xEF\xBF\xBD"},
        TextCase{"LongerThanTheDefaultLimit", std::wstring(40000, L'7'), std::string(40000, '7')}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkari::win32
