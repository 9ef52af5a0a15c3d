// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <vector>

#include "window/control_table.h"
#include "window/win32/accessibility.h"
#include "window/win32/window_fields.h"

namespace velkari::win32 {

// The program's only window, built from the control table out of ordinary
// Win32 controls: EDIT fields, BUTTON push buttons and group boxes (the
// frames), STATIC labels and two picture boxes. It maps the controls to the
// calculation and computes nothing itself. Its three event handlers are
// Form_Load, b1_Click and Command1_Click.
class Form1 {
 public:
  // Creates the window and its controls and runs Form_Load; the window is
  // not shown yet.
  explicit Form1(HINSTANCE instance);
  ~Form1();
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // Opens the window maximised, with the focus on "Hesapla ", and names its
  // controls for screen readers.
  void Show();

  // The message loop, with the dialog keys (Tab, Shift+Tab, Enter, Space,
  // Escape) handled as in a dialog box; returns the exit code once the
  // window is gone.
  int Run();

  HWND hwnd() const { return window_; }
  // The control at position `row` of the control table.
  HWND Control(std::size_t row) const { return controls_.at(row); }
  // The live region the results are said in (no row of the table).
  HWND LiveRegion() const { return live_region_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  // Runs once, when the window is created and before it is first shown.
  void Form_Load();
  void b1_Click();
  void Command1_Click();

  // Creates the controls laid out for `dpi`.
  void CreateControls(UINT dpi);
  // The fonts of the rows at `dpi`, one of each style, added to fonts_.
  std::array<HFONT, ui::kControls.size()> MakeFonts(UINT dpi);
  // Where the control of `row` goes at `dpi`, in `font`.
  RECT PlaceOf(std::size_t row, UINT dpi, HFONT font) const;
  // Places the controls and sets their fonts and pictures for `dpi`.
  void Layout(UINT dpi);
  void ScalePictures(UINT dpi);
  // Lays the table out at the dpi that fits the client area as it is now.
  void Fit();
  void Repaint();
  void SetPictures();
  void NameControls();
  // The row of the control `control`, or kControls.size().
  std::size_t RowOfControl(HWND control) const;
  LRESULT ControlColour(HDC dc, HWND control, UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(WPARAM wparam, LPARAM lparam);
  // A count changed by the user: what was said of the last press no longer
  // holds.
  void OnCountChanged();

  HINSTANCE instance_;
  HWND owner_ = nullptr;  // hidden: an owned window has no taskbar button
  HWND window_ = nullptr;
  std::array<HWND, ui::kControls.size()> controls_{};
  WindowFields::Edits edits_{};
  HWND b1_ = nullptr;
  HWND command1_ = nullptr;
  HWND live_region_ = nullptr;
  HWND focus_ = nullptr;  // the focused control while the window is inactive
  std::vector<HFONT> fonts_;
  UINT display_dpi_ = ui::kDesignDpi;  // the window's own
  UINT layout_dpi_ = 0;                // the one the table is laid out at
  WindowFields fields_{window_, edits_};
  // Made once the window is shown, with COM, which Show() starts and the
  // destructor ends.
  std::unique_ptr<AnnotationService> annotations_;
  bool com_started_ = false;
  bool calculating_ = false;   // the calculation writes the fields
  bool results_said_ = false;  // a press's results are on b1 and the region
};

}  // namespace velkari::win32
