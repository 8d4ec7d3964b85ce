#pragma once
// Frames of the serial link: 0xEA, payload length n, n payload bytes, then the
// two bytes of Crc16 over start, length and payload (high byte of the result
// first). The USB link carries payloads without this frame.

#include <cstddef>
#include <cstdint>

namespace devlink {

constexpr std::uint8_t kFrameStart = 0xEA;
constexpr std::size_t kFrameOverhead = 4;
// The length byte would wrap above this, and the transport refuses writes of
// 256 bytes or more.
constexpr std::size_t kMaxPayload = 251;
constexpr std::size_t kMaxFrame = kMaxPayload + kFrameOverhead;
// Poll requests and status replies carry 63-byte payloads: 67-byte frames.
constexpr std::size_t kPollPayload = 63;
constexpr std::size_t kPollFrame = kPollPayload + kFrameOverhead;

// Writes the frame for `payload` into `out`, which must hold n + 4 bytes.
// Returns the frame length, or 0 when the payload does not fit a frame.
std::size_t BuildFrame(const std::uint8_t* payload, std::size_t n, std::uint8_t* out);

// True when `bytes` starts with a whole, intact frame. Bytes after the frame
// are ignored. The payload then starts at bytes + 2 and has bytes[1] bytes.
bool CheckRxFrame(const std::uint8_t* bytes, std::size_t length);

}  // namespace devlink
