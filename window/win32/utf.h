// SPDX-License-Identifier: GPL-3.0-or-later
// The one conversion between the calculation's UTF-8 and Windows' UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace velkari::win32 {

// UTF-8 to UTF-16. Bytes that are not UTF-8 become U+FFFD.
std::wstring Widen(std::string_view utf8);

// UTF-16 to UTF-8. A lone surrogate (pasted text can hold one) becomes
// U+FFFD, so the result is always valid UTF-8.
std::string Narrow(std::wstring_view utf16);

}  // namespace velkari::win32
