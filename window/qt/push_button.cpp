// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/push_button.h"

#include <QKeyEvent>

namespace velkari::qt {
namespace {

bool IsEnter(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool IsBareEnter(const QKeyEvent& event) {
  return IsEnter(event) && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // Qt's own Enter handling belongs to default buttons of dialogs; neither
  // button answers Enter or Escape on the window's behalf.
  setAutoDefault(false);
  setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
  if (!IsBareEnter(*event)) {
    QPushButton::keyPressEvent(event);
    return;
  }
  // A held key's repeats change nothing.
  if (!event->isAutoRepeat()) {
    enter_down_ = true;
    setDown(true);
  }
  event->accept();
}

void PushButton::keyReleaseEvent(QKeyEvent* event) {
  if (!IsEnter(*event) || !enter_down_) {
    QPushButton::keyReleaseEvent(event);
    return;
  }
  event->accept();
  if (event->isAutoRepeat()) return;
  enter_down_ = false;
  setDown(false);
  click();
}

void PushButton::focusOutEvent(QFocusEvent* event) {
  // Enter that went down here and comes up elsewhere presses nothing.
  enter_down_ = false;
  QPushButton::focusOutEvent(event);
}

}  // namespace velkari::qt
