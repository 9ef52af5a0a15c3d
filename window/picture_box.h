// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace velkari::ui {

// A framed box showing the top left of a picture, clipped to the box. Like
// the picture boxes of the original design it takes the focus by Tab or click
// and shows that it has it.
class PictureBox : public QLabel {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velkari::ui
