// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <array>
#include <string_view>

#include "calc/field_set.h"
#include "window/control_table.h"
#include "window/qt/system_menu.h"
#include "window/qt/window_fields.h"
#include "window/result_announcement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velkari::qt {

class Announcer;

// The program's only window: the grid of fifteen fields, the two buttons and
// the decoration, built from the control table. It maps the widgets to the
// calculation and computes nothing itself. Its three event handlers are
// Form_Load, b1_Click and Command1_Click.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);

  // Opens the window maximised, off the taskbar, with the focus on "Hesapla ".
  void Show();

  // The control at position `row` of the control table.
  QWidget* Control(std::size_t row) const { return controls_.at(row); }
  // Field Text`field`, 1..15.
  QLineEdit* Text(int field) const { return text_.at(static_cast<std::size_t>(field - 1)); }
  QPushButton* b1() const { return Typed<QPushButton>("b1"); }
  QPushButton* Command1() const { return Typed<QPushButton>("Command1"); }
  QLabel* Label1(int index) const { return Typed<QLabel>("Label1", index); }
  QLabel* Label2(int index) const { return Typed<QLabel>("Label2", index); }
  const SystemMenu& systemMenu() const { return system_menu_; }
  // The dpi the control table is laid out at (FitTable).
  int layoutDpi() const { return layout_dpi_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // A change of the theme's colours at run time: every control's colours
  // are worked out again (ApplyThemeColours).
  void changeEvent(QEvent* event) override;

 private:
  // Runs once, when the window is created and before it is first shown.
  void Form_Load();
  void b1_Click();
  void Command1_Click();

  // The texts of the fifteen fields, as shown.
  ui::FieldTexts FieldTexts() const;
  // Has screen readers say `said` without moving the focus.
  void Announce(const QString& said);
  // A count field's text changed: what screen readers were told of the last
  // press is no longer true.
  void CountChanged();

  void CreateControls();
  void SetPictures();
  void NameControls();
  // Lays the table out at the largest dpi up to the design's that fits the
  // client area (window/fit_scale.h), in device-independent pixels: Qt's
  // device pixel ratio (Xft.dpi, the compositor's scale) brings it to the
  // display's. Called on every resize of the shown window, which is what a
  // change of the work area, the screen or its pixel ratio makes.
  void FitTable();
  // The window's own background and every control's colours from the
  // table over the current theme, each text readable on its background.
  void ApplyThemeColours();

  // The control called `name` (`index` in a control array), as the kind of
  // widget its row makes.
  template <typename Widget>
  Widget* Typed(std::string_view name, int index = ui::kNoIndex) const {
    return static_cast<Widget*>(controls_.at(ui::RowOf(name, index)));
  }

  // Every control, at its position in the control table.
  std::array<QWidget*, ui::kControls.size()> controls_{};
  int layout_dpi_ = ui::kDesignDpi;
  // Set while the window sets its controls' colours itself.
  bool applying_colours_ = false;
  // A change of theme is to be followed once the events at hand are done.
  bool colours_owed_ = false;
  WindowFields::Boxes text_{};

  WindowFields fields_{*this, text_};
  SystemMenu system_menu_{*this};
  Announcer* announcer_ = nullptr;
  // While a press rewrites the fields.
  bool calculating_ = false;
};

// Lets screen readers see Form1 as a frame. Call once, when the application
// is set up.
void InstallForm1Accessibility();

}  // namespace velkari::qt
