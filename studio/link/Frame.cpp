/*
 * Builds and checks serial-link frames, both taking Crc16 over the start byte, length byte and
 * payload, so a frame BuildFrame writes passes CheckRxFrame unchanged.
 */
#include "Frame.h"

#include <cstring>

#include "Crc16.h"

namespace devlink {

std::size_t BuildFrame(const std::uint8_t* payload, std::size_t n, std::uint8_t* out) {
  if (n > kMaxPayload) return 0;
  out[0] = kFrameStart;
  out[1] = static_cast<std::uint8_t>(n);
  if (n) std::memcpy(out + 2, payload, n);
  const std::uint16_t crc = Crc16(out, n + 2);
  out[n + 2] = static_cast<std::uint8_t>(crc >> 8);
  out[n + 3] = static_cast<std::uint8_t>(crc & 0xFF);
  return n + kFrameOverhead;
}

bool CheckRxFrame(const std::uint8_t* bytes, std::size_t length) {
  // Fewer than four bytes cannot hold even an empty frame: start, length 0, two CRC bytes.
  if (length <= 3 || bytes[0] != kFrameStart) return false;
  const std::size_t n = bytes[1];
  if (length < n + kFrameOverhead) return false;
  const std::uint16_t crc = Crc16(bytes, n + 2);
  return bytes[n + 2] == static_cast<std::uint8_t>(crc >> 8) &&
         bytes[n + 3] == static_cast<std::uint8_t>(crc & 0xFF);
}

}  // namespace devlink
