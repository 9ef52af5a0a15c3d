// SPDX-License-Identifier: GPL-3.0-or-later
// The page's press, natively: reads requests from standard input, each a
// little-endian u32 byte count then the request (window/web/web_abi.h), and
// writes each reply the same way, for the differential test against
// velkari.wasm.
#include <cstdint>
#include <cstdio>
#include <string>

#include "window/web/web_abi.h"

namespace {

bool ReadSize(std::uint32_t& size) {
  unsigned char bytes[4];
  if (std::fread(bytes, 1, 4, stdin) != 4) return false;
  size = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return true;
}

}  // namespace

int main() {
  std::uint32_t size = 0;
  while (ReadSize(size)) {
    std::string request(size, '\0');
    if (size != 0 && std::fread(request.data(), 1, size, stdin) != size) return 1;
    const std::string reply = velkari::web::Press(request);
    const unsigned char prefix[4] = {
        static_cast<unsigned char>(reply.size() & 0xFF),
        static_cast<unsigned char>(reply.size() >> 8 & 0xFF),
        static_cast<unsigned char>(reply.size() >> 16 & 0xFF),
        static_cast<unsigned char>(reply.size() >> 24 & 0xFF)};
    if (std::fwrite(prefix, 1, 4, stdout) != 4 ||
        std::fwrite(reply.data(), 1, reply.size(), stdout) != reply.size()) {
      return 1;
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
