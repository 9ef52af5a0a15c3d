// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace velkari::qt {

// Items of a window's system menu.
enum class SystemMenuItem { Restore, Move, Size, Minimize, Maximize, Separator, Close };

// The system menu as Windows builds it for an overlapped window, for platforms
// that have no such menu of their own: Restore, Move, Size, Minimize,
// Maximize, a separator and Close, at positions 0 to 6.
class SystemMenuModel {
 public:
  SystemMenuModel();

  // Removes the item at zero-based `position`, as RemoveMenu does with
  // MF_BYPOSITION; a position past the end removes nothing. Returns the item
  // removed, if any, so that the caller can take its effect away.
  std::optional<SystemMenuItem> RemoveByPosition(std::size_t position);

  bool Contains(SystemMenuItem item) const;
  const std::vector<SystemMenuItem>& items() const { return items_; }

 private:
  std::vector<SystemMenuItem> items_;
};

}  // namespace velkari::qt
