// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/system_menu_model.h"

#include <algorithm>

namespace velkari::qt {

// Keeps the menu as an ordered list in which an item's index is its current position, so every
// removal renumbers the items after it.
SystemMenuModel::SystemMenuModel()
    : items_{SystemMenuItem::Restore,  SystemMenuItem::Move,     SystemMenuItem::Size,
             SystemMenuItem::Minimize, SystemMenuItem::Maximize, SystemMenuItem::Separator,
             SystemMenuItem::Close} {}

std::optional<SystemMenuItem> SystemMenuModel::RemoveByPosition(std::size_t position) {
  if (position >= items_.size()) return std::nullopt;
  const SystemMenuItem removed = items_[position];
  // Removing position 3 (Minimize) moves Maximize to 3 and Close to 5; remove several from the
  // highest position down.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
  return removed;
}

bool SystemMenuModel::Contains(SystemMenuItem item) const {
  return std::find(items_.begin(), items_.end(), item) != items_.end();
}

}  // namespace velkari::qt
