// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "calc/field_set.h"

class QLineEdit;
class QWidget;

namespace velkari::qt {

// The window's fifteen text boxes as the calculate command sees them: it
// reads and writes the boxes themselves, and its messages are modal boxes
// over the window.
class WindowFields final : public FieldSet {
 public:
  using Boxes = std::array<QLineEdit*, kFieldCount>;

  WindowFields(QWidget& window, const Boxes& boxes) : window_(window), boxes_(boxes) {}

  std::string Text(int field) const override;
  void SetText(int field, std::string_view text) override;
  void ShowMessage(std::string_view prompt) override;

 private:
  QWidget& window_;
  const Boxes& boxes_;
};

}  // namespace velkari::qt
