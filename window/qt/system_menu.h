// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/qt/system_menu_model.h"

class QWidget;

namespace velkari::qt {

// The system menu of the Linux window. X11 has no such menu of the window's
// own, so it is a SystemMenuModel, and removing an item also takes its effect
// away from the window: without Close the title bar loses its close button
// (the window manager is asked through the Motif and EWMH hints that Qt
// sets).
class SystemMenu {
 public:
  explicit SystemMenu(QWidget& window) : window_(window) {}

  void RemoveItemByPosition(unsigned position);

  const SystemMenuModel& model() const { return model_; }

 private:
  QWidget& window_;
  SystemMenuModel model_;
};

}  // namespace velkari::qt
