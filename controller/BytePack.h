#pragma once
// Little-endian packing of payload fields. Payloads are byte buffers with
// fields at odd offsets, so every access goes byte by byte and never through
// a pointer cast, which would be unsafe on unaligned memory.

#include <cstdint>
#include <cstring>

namespace controller {

inline void PutU16(std::uint16_t v, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutU32(std::uint32_t v, std::uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void PutI16(std::int16_t v, std::uint8_t* p) { PutU16(static_cast<std::uint16_t>(v), p); }
inline void PutI32(std::int32_t v, std::uint8_t* p) { PutU32(static_cast<std::uint32_t>(v), p); }

inline void PutF32(float v, std::uint8_t* p) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  PutU32(bits, p);
}

inline std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int16_t GetI16(const std::uint8_t* p) { return static_cast<std::int16_t>(GetU16(p)); }

inline std::int32_t GetI32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32(p)); }

inline float GetF32(const std::uint8_t* p) {
  const std::uint32_t bits = GetU32(p);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

}  // namespace controller
