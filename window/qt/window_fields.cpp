// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/window_fields.h"

#include <QLineEdit>
#include <QString>

#include "window/qt/message_box.h"
#include "window/qt/qt_text.h"

namespace velkari::qt {
// Fields count from 1. Field 0 wraps to a huge index, so at() throws std::out_of_range. The result
// is UTF-8.
std::string WindowFields::Text(int field) const {
  return boxes_.at(static_cast<std::size_t>(field - 1))->text().toStdString();
}

void WindowFields::SetText(int field, std::string_view text) {
  boxes_.at(static_cast<std::size_t>(field - 1))->setText(ToQString(text));
}

// Returns only once the box is answered.
void WindowFields::ShowMessage(std::string_view prompt) {
  ShowMessageBox(&window_, ToQString(prompt));
}

}  // namespace velkari::qt
