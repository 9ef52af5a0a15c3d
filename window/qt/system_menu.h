// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/qt/system_menu_model.h"

class QWidget;

namespace velkari::ui {

// The system menu of a top-level window. On Windows it is the real one,
// reached through user32. Elsewhere it is a SystemMenuModel, and removing an
// item also takes its effect away from the window: without Close the title
// bar loses its close button (the window manager is asked through the Motif
// and EWMH hints that Qt sets).
class SystemMenu {
 public:
  explicit SystemMenu(QWidget& window) : window_(window) {}

  void RemoveItemByPosition(unsigned position);

  // The modelled menu; on Windows it stays as built and is not used.
  const SystemMenuModel& model() const { return model_; }

 private:
  QWidget& window_;
  SystemMenuModel model_;
};

}  // namespace velkari::ui
