// SPDX-License-Identifier: GPL-3.0-or-later
// The page's whole use of the calculation: one press of "Hesapla " on the
// texts the page holds, with no toolkit and no memory shared beyond two
// buffers. Built into velkari.wasm for the page, and natively for the
// differential test, so both run this one function.
//
// Request, in the buffer velkari_request(size) returns: nine texts, each a
// little-endian u32 byte count then its UTF-8 bytes: the decimal separator,
// then Text1..Text8 as typed.
// Reply, at velkari_press(size)'s return value, velkari_reply_size() bytes:
// a u32 count of the message boxes the press shows, then seventeen texts in
// the same form: Text1..Text15 just before the first box (each empty field
// is "0" by then), Text1..Text15 after the press, and the sentence a screen
// reader says after it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velkari::web {

// The reply to `request`, as velkari_press gives it; a request that does not
// parse gives an empty reply.
std::string Press(std::string_view request);

}  // namespace velkari::web
