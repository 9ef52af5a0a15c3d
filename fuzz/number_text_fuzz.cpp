// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a field's text: reading never crashes, whatever it
// accepts is finite, and writing it back and reading again gives the value
// rounded to 15 significant digits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/number_text.h"
#include "fuzz_separators.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view separator =
      velkari::fuzz::kSeparators[data[0] % velkari::fuzz::kSeparators.size()];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const auto value = velkari::ParseFieldNumber(text, separator);
  if (!value) return 0;
  if (!std::isfinite(*value)) velkari::fuzz::Fail("a non-finite number was accepted");

  const std::string written = velkari::FormatFieldNumber(*value, separator);
  const auto back = velkari::ParseFieldNumber(written, separator);
  if (!back) velkari::fuzz::Fail("written text does not read back");
  if (*back != velkari::fuzz::FifteenDigitReference(*value))
    velkari::fuzz::Fail("written text reads back as another value");
  return 0;
}
