// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/web/web_abi.h"

#include <array>
#include <cstddef>
#include <optional>

#include "calc/calculate_scores.h"
#include "calc/memory_field_set.h"
#include "window/result_announcement.h"

namespace velkari::web {
namespace {

// Takes length-prefixed texts off the front of the request. They are views into the caller's
// bytes, valid only as long as those are. After a nullopt the prefix may already be consumed, so
// reading must stop there.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::string_view> Next() {
    if (bytes_.size() < 4) return std::nullopt;
    std::uint32_t size = 0;
    // From the last byte down, as the lowest comes first: 05 01 00 00 gives 0x105, 261. The
    // unsigned cast keeps bytes from 0x80 up from sign-extending.
    for (int i = 3; i >= 0; --i) {
      size = size << 8 | static_cast<unsigned char>(bytes_[static_cast<std::size_t>(i)]);
    }
    bytes_.remove_prefix(4);
    // Checked here because substr would quietly cut an overlong size down to what is left.
    if (size > bytes_.size()) return std::nullopt;
    const std::string_view text = bytes_.substr(0, size);
    bytes_.remove_prefix(size);
    return text;
  }

  bool AtEnd() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

void PutSize(std::string& out, std::size_t size) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(size >> (8 * i) & 0xFF);
}

void PutText(std::string& out, std::string_view text) {
  PutSize(out, text.size());
  out += text;
}

// The fields as the page holds them, with what they held when the first
// message box came up: the boxes come after the empty fields are filled and
// before any count is reset.
class PageFields : public MemoryFieldSet {
 public:
  using MemoryFieldSet::MemoryFieldSet;

  void ShowMessage(std::string_view prompt) override {
    // Tested before the base call adds this prompt, so later boxes leave the first snapshot alone.
    if (prompts().empty()) at_first_box_ = texts();
    MemoryFieldSet::ShowMessage(prompt);
  }

  // With no box shown the snapshot was never taken, and the current texts serve for both sets in
  // the reply.
  const Texts& at_first_box() const { return prompts().empty() ? texts() : at_first_box_; }

 private:
  Texts at_first_box_{};
};

}  // namespace

std::string Press(std::string_view request) {
  Reader reader(request);
  const std::optional<std::string_view> separator = reader.Next();
  if (!separator) return {};
  ui::FieldTexts before{};
  for (int field = 1; field <= kLastCountField; ++field) {
    const std::optional<std::string_view> text = reader.Next();
    if (!text) return {};
    before[static_cast<std::size_t>(field - 1)].assign(*text);
  }
  // Trailing bytes refuse the whole request. An empty reply can only mean refusal, since a real
  // one starts with a four-byte count.
  if (!reader.AtEnd()) return {};

  PageFields fields(before);
  CalculateScores(fields, *separator);

  std::string reply;
  PutSize(reply, fields.prompts().size());
  for (const std::string& text : fields.at_first_box()) PutText(reply, text);
  for (const std::string& text : fields.texts()) PutText(reply, text);
  PutText(reply, ui::ResultAnnouncement(before, fields.texts()));
  return reply;
}

}  // namespace velkari::web
