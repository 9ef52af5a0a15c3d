// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/window_fields.h"

#include <string>

#include "window/control_table.h"
#include "window/win32/utf.h"

namespace velkari::win32 {

// Copies text between the EDIT controls and UTF-8 strings, with Widen and Narrow at the border.
// Text asks for the length first, leaves room for the terminating null, then shrinks the buffer to
// what was really copied, so neither the null nor unused space reaches the caller. A failed copy
// gives an empty string.
std::string WindowFields::Text(int field) const {
  HWND edit = Edit(field);
  const int length = GetWindowTextLengthW(edit);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return Narrow(text);
}

void WindowFields::SetText(int field, std::string_view text) {
  SetWindowTextW(Edit(field), Widen(text).c_str());
}

void WindowFields::ShowMessage(std::string_view prompt) {
  MessageBoxW(window_, Widen(prompt).c_str(), Widen(ui::kMessageCaption).c_str(), MB_OK);
}

}  // namespace velkari::win32
