#pragma once
// TEMPORARY stand-in until the shared scanner lands (merge replaces this).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include "Frame.h"
namespace devlink {
class FrameScanner {
 public:
  void Feed(std::span<const std::uint8_t> bytes, std::uint64_t) { buffer_.insert(buffer_.end(), bytes.begin(), bytes.end()); }
  std::optional<std::vector<std::uint8_t>> Next() {
    while (!buffer_.empty()) {
      if (buffer_[0] != kFrameStart) { buffer_.erase(buffer_.begin()); continue; }
      if (buffer_.size() < 2 || buffer_.size() < buffer_[1] + kFrameOverhead) return std::nullopt;
      const std::size_t n = buffer_[1];
      if (CheckRxFrame(buffer_.data(), buffer_.size())) {
        std::vector<std::uint8_t> p(buffer_.begin() + 2, buffer_.begin() + 2 + n);
        buffer_.erase(buffer_.begin(), buffer_.begin() + n + kFrameOverhead);
        return p;
      }
      buffer_.erase(buffer_.begin());
    }
    return std::nullopt;
  }
  void Clear() { buffer_.clear(); }
 private:
  std::vector<std::uint8_t> buffer_;
};
}  // namespace devlink
