// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <array>

#include "calc/field_set.h"
#include "window/control_table.h"
#include "window/qt/system_menu.h"
#include "window/qt/window_fields.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velkari::ui {

class PictureBox;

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

  // Field Text`field`, 1..15.
  QLineEdit* Text(int field) const { return text_.at(static_cast<std::size_t>(field - 1)); }
  QPushButton* b1() const { return b1_; }
  QPushButton* Command1() const { return command1_; }
  QLabel* Label1(int index) const { return label1_.at(static_cast<std::size_t>(index)); }
  QLabel* Label2(int index) const { return label2_.at(static_cast<std::size_t>(index)); }
  const SystemMenu& systemMenu() const { return system_menu_; }

 private:
  // Runs once, when the window is created and before it is first shown.
  void Form_Load();
  void b1_Click();
  void Command1_Click();

  void CreateControls();
  void SetPictures();
  void NameControls();

  // Every control, at its position in the control table.
  std::array<QWidget*, kControls.size()> controls_{};
  WindowFields::Boxes text_{};
  std::array<QLabel*, 14> label1_{};
  std::array<QLabel*, 2> label2_{};
  PictureBox* picture1_ = nullptr;
  PictureBox* picture2_ = nullptr;
  QPushButton* b1_ = nullptr;
  QPushButton* command1_ = nullptr;

  WindowFields fields_{*this, text_};
  SystemMenu system_menu_{*this};
};

}  // namespace velkari::ui
