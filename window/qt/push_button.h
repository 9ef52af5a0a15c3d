// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace velkari::qt {

// A push button that Enter and keypad Enter press while it has the focus, as
// Space does, the way buttons behave on the platform the window was designed
// on. The window's buttons are never default buttons: Enter anywhere else
// presses nothing.
//
// As with Space, the button goes down when the key goes down and is pressed
// when the key comes up. A screen reader silences what it is saying whenever
// a key goes down; pressed on the way down, the button could open the
// message box before the screen reader had handled that key, and the key
// would then cut the message off. Pressed on the way up, a held key presses
// it once, and a key that went down elsewhere presses nothing. The message
// box's "Tamam" is one too, so that the window's words after the box are
// not cut off either.
class PushButton : public QPushButton {
  Q_OBJECT

 public:
  PushButton(const QString& text, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Whether Enter went down on this button and has not come up yet.
  bool enter_down_ = false;
};

}  // namespace velkari::qt
