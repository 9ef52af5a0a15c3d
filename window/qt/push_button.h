// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace velkari::qt {

// A push button that Enter and keypad Enter press while it has the focus, as
// Space does, the way buttons behave on the platform the window was designed
// on. It is never a default button: Enter anywhere else presses nothing.
class PushButton : public QPushButton {
  Q_OBJECT

 public:
  PushButton(const QString& text, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velkari::qt
