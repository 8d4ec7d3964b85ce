#include "FrameScanner.h"

#include <utility>

#include "Frame.h"

namespace devlink {

void FrameScanner::Feed(std::span<const std::uint8_t> bytes, std::uint64_t nowUs) {
  if (!buffer_.empty() && nowUs - lastUs_ > kStaleUs) Skip(buffer_.size());
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  lastUs_ = nowUs;
}

std::optional<std::vector<std::uint8_t>> FrameScanner::Next() {
  std::size_t start = 0;
  for (; start < buffer_.size(); ++start) {
    if (buffer_[start] != kFrameStart) continue;
    const std::size_t available = buffer_.size() - start;
    if (available < 2) break;  // the length is still to come
    const std::size_t n = buffer_[start + 1];
    if (n > kMaxPayload) continue;
    // Wait for the frame to complete (or go stale) before anything inside
    // it counts: its payload may hold bytes that look like a frame.
    if (available < n + kFrameOverhead) break;
    if (!CheckRxFrame(buffer_.data() + start, available)) continue;
    Skip(start);
    std::vector<std::uint8_t> payload(buffer_.begin() + 2, buffer_.begin() + 2 + static_cast<std::ptrdiff_t>(n));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n + kFrameOverhead));
    return payload;
  }
  Skip(start);
  return std::nullopt;
}

std::size_t FrameScanner::TakeSkipped() { return std::exchange(skipped_, 0); }

void FrameScanner::Skip(std::size_t n) {
  skipped_ += n;
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace devlink
