// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/push_button.h"

#include <QKeyEvent>

namespace velkari::qt {

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // Qt's own Enter handling belongs to default buttons of dialogs; neither
  // button answers Enter or Escape on the window's behalf.
  setAutoDefault(false);
  setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (enter && modifiers == Qt::NoModifier) {
    // One press per stroke: a held key does not repeat the calculation.
    if (!event->isAutoRepeat()) click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace velkari::qt
