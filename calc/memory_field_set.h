// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/field_set.h"

namespace velkari {

// Fifteen field texts in memory: the calculation without a window, for
// tests, benchmarks and fuzzing. Every prompt shown is kept, in order.
class MemoryFieldSet : public FieldSet {
 public:
  using Texts = std::array<std::string, kFieldCount>;

  MemoryFieldSet() = default;
  explicit MemoryFieldSet(Texts texts) : texts_(std::move(texts)) {}

  std::string Text(int field) const override { return texts_.at(Index(field)); }
  void SetText(int field, std::string_view text) override { texts_.at(Index(field)).assign(text); }
  void ShowMessage(std::string_view prompt) override { prompts_.emplace_back(prompt); }

  Texts& texts() { return texts_; }
  const Texts& texts() const { return texts_; }
  const std::vector<std::string>& prompts() const { return prompts_; }

 private:
  static std::size_t Index(int field) { return static_cast<std::size_t>(field - 1); }

  Texts texts_{};
  std::vector<std::string> prompts_;
};

}  // namespace velkari
