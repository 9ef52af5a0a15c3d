// SPDX-License-Identifier: GPL-3.0-or-later
#include <QWidget>

#include "window/qt/system_menu.h"

namespace velkari::qt {
namespace {

// The title-bar button that stands for a menu item, if any.
Qt::WindowType ButtonHintOf(SystemMenuItem item) {
  switch (item) {
    case SystemMenuItem::Close:
      return Qt::WindowCloseButtonHint;
    case SystemMenuItem::Minimize:
      return Qt::WindowMinimizeButtonHint;
    case SystemMenuItem::Maximize:
      return Qt::WindowMaximizeButtonHint;
    default:
      return Qt::Widget;
  }
}

}  // namespace

void SystemMenu::RemoveItemByPosition(unsigned position) {
  const std::optional<SystemMenuItem> removed = model_.RemoveByPosition(position);
  if (!removed) return;
  const Qt::WindowType hint = ButtonHintOf(*removed);
  if (hint == Qt::Widget) return;
  const bool visible = window_.isVisible();
  window_.setWindowFlag(hint, false);  // hides a visible window
  if (visible) window_.show();
}

}  // namespace velkari::qt
