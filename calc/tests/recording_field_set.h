// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "calc/memory_field_set.h"

namespace velkari::testing {

// Field texts in memory that also note, for each message, what the fields
// held at the moment it was shown.
class RecordingFieldSet final : public MemoryFieldSet {
 public:
  struct Message {
    std::string prompt;
    Texts fields_when_shown;
  };

  using MemoryFieldSet::MemoryFieldSet;

  void ShowMessage(std::string_view prompt) override {
    MemoryFieldSet::ShowMessage(prompt);
    messages_.push_back({std::string(prompt), texts()});
  }

  const std::vector<Message>& messages() const { return messages_; }

 private:
  std::vector<Message> messages_;
};

}  // namespace velkari::testing
