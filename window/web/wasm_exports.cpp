// SPDX-License-Identifier: GPL-3.0-or-later
// The C ABI velkari.wasm exports to the page's loader (window/web/page/velkari.js).
#include <cstdint>
#include <string>

#include "window/web/web_abi.h"

namespace {
std::string request;
std::string reply;
}  // namespace

extern "C" {

// The buffer, `size` bytes, to write the next request into.
__attribute__((export_name("velkari_request"))) char* velkari_request(std::uint32_t size) {
  request.assign(size, '\0');
  return request.data();
}

// Runs one press on the request; returns the reply.
__attribute__((export_name("velkari_press"))) const char* velkari_press() {
  reply = velkari::web::Press(request);
  return reply.data();
}

__attribute__((export_name("velkari_reply_size"))) std::uint32_t velkari_reply_size() {
  return static_cast<std::uint32_t>(reply.size());
}
}
