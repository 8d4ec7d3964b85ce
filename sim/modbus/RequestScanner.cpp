#include "RequestScanner.h"

#include "Crc16.h"

namespace qtrsim {

namespace {

bool CrcFits(std::span<const std::uint8_t> frame) {
  if (frame.size() < 4) return false;
  const std::size_t n = frame.size() - 2;
  // Crc16's high byte is the one sent first.
  const std::uint16_t crc = devlink::Crc16(frame.data(), n);
  return frame[n] == static_cast<std::uint8_t>(crc >> 8) && frame[n + 1] == static_cast<std::uint8_t>(crc);
}

}  // namespace

std::optional<std::size_t> RequestScanner::RequestLength(std::span<const std::uint8_t> head) {
  if (head.size() < 2) return 0;
  switch (head[1]) {
    case 1:  // read coils, discrete inputs, holding or input registers
    case 2:
    case 3:
    case 4:
    case 5:  // write single coil or register
    case 6:
      return 8;
    case 15:  // write multiple coils or registers: 7 bytes, the data, the CRC
    case 16:
      if (head.size() < 7) return 0;
      return 9 + static_cast<std::size_t>(head[6]);
    default:
      return std::nullopt;
  }
}

std::optional<std::pair<std::size_t, std::size_t>> RequestScanner::FindRequest() const {
  const std::span<const std::uint8_t> all(held_);
  for (std::size_t start = 0; start + 4 <= all.size(); ++start) {
    if (all[start] != address_ && all[start] != 0) continue;
    const auto rest = all.subspan(start);
    const auto length = RequestLength(rest);
    if (!length) {
      // No fixed layout: the shortest stretch whose CRC fits.
      for (std::size_t n = 4; n <= rest.size() && n <= kMaxFrame; ++n)
        if (CrcFits(rest.first(n))) return std::pair{start, n};
      continue;
    }
    if (*length != 0 && *length <= rest.size() && CrcFits(rest.first(*length))) return std::pair{start, *length};
  }
  return std::nullopt;
}

std::vector<RequestScanner::Bytes> RequestScanner::Feed(std::span<const std::uint8_t> bytes, std::uint64_t nowUs) {
  std::vector<Bytes> out;
  if (bytes.empty()) return out;
  if (!held_.empty() && nowUs >= lastByteUs_ + silenceUs_) held_.clear();
  lastByteUs_ = nowUs;
  held_.insert(held_.end(), bytes.begin(), bytes.end());
  while (const auto found = FindRequest()) {
    const auto [start, length] = *found;
    out.emplace_back(held_.begin() + static_cast<std::ptrdiff_t>(start),
                     held_.begin() + static_cast<std::ptrdiff_t>(start + length));
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(start + length));
  }
  // Nothing longer than a frame can still become one.
  if (held_.size() > kMaxFrame) held_.erase(held_.begin(), held_.end() - static_cast<std::ptrdiff_t>(kMaxFrame));
  return out;
}

}  // namespace qtrsim
