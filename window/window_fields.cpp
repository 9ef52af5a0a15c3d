// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_fields.h"

#include <QLineEdit>
#include <QString>

#include "window/message_box.h"

namespace velkari::ui {
namespace {

// Passes field texts and messages between UTF-8 strings and Qt's QString. Field numbers start at 1
// and boxes_ at 0, so field 1 is the box at index 0, for reading and writing alike.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string WindowFields::Text(int field) const {
  return boxes_.at(static_cast<std::size_t>(field - 1))->text().toStdString();
}

void WindowFields::SetText(int field, std::string_view text) {
  boxes_.at(static_cast<std::size_t>(field - 1))->setText(FromUtf8(text));
}

void WindowFields::ShowMessage(std::string_view prompt) {
  ShowMessageBox(&window_, FromUtf8(prompt));
}

}  // namespace velkari::ui
