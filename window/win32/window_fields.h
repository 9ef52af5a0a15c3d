// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <array>

#include "calc/field_set.h"

namespace velkari::win32 {

// The calculation's view of the window: the fifteen EDIT controls, read and
// written as UTF-8, and the message box over the window.
class WindowFields : public FieldSet {
 public:
  using Edits = std::array<HWND, kFieldCount>;

  WindowFields(const HWND& window, const Edits& edits) : window_(window), edits_(edits) {}

  std::string Text(int field) const override;
  void SetText(int field, std::string_view text) override;
  // A modal MessageBoxW over the window: caption "velkari", one OK button,
  // no icon. The window takes no input until it is dismissed.
  void ShowMessage(std::string_view prompt) override;

 private:
  HWND Edit(int field) const { return edits_.at(static_cast<std::size_t>(field - 1)); }

  const HWND& window_;
  const Edits& edits_;
};

}  // namespace velkari::win32
