// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/field_set.h"

namespace velkari::testing {

// Fifteen texts in memory, standing in for the window. Each message is
// recorded together with what the fields held at the moment it was shown.
class RecordingFieldSet final : public FieldSet {
 public:
  using Texts = std::array<std::string, kFieldCount>;

  struct Message {
    std::string prompt;
    Texts fields_when_shown;
  };

  RecordingFieldSet() = default;
  explicit RecordingFieldSet(Texts texts) : texts_(std::move(texts)) {}

  std::string Text(int field) const override { return texts_.at(Index(field)); }
  void SetText(int field, std::string_view text) override {
    texts_.at(Index(field)) = std::string(text);
  }
  void ShowMessage(std::string_view prompt) override {
    messages_.push_back({std::string(prompt), texts_});
  }

  const Texts& texts() const { return texts_; }
  const std::vector<Message>& messages() const { return messages_; }

 private:
  static std::size_t Index(int field) { return static_cast<std::size_t>(field - 1); }

  Texts texts_{};
  std::vector<Message> messages_;
};

}  // namespace velkari::testing
