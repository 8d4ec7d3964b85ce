/*
 * Builds Modbus RTU requests as slave, function, big-endian 16-bit fields and a trailing CRC. It
 * also splits and joins 32-bit values across two register words and reinterprets float bits. Every
 * frame builder calls AppendCrc last, so the CRC covers every byte before it.
 */
#include "ModbusFrames.h"

#include <bit>

#include "Crc16.h"

namespace modbus {
namespace {

// Appends the high byte first, so 0x2710 becomes 27 10.
void PutBE(Bytes& f, std::uint16_t v) {
  f.push_back(static_cast<std::uint8_t>(v >> 8));
  f.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

void AppendCrc(Bytes& frame) {
  // Crc16's high byte is the register's low byte: the one sent first.
  const std::uint16_t crc = devlink::Crc16(frame.data(), frame.size());
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  frame.push_back(static_cast<std::uint8_t>(crc));
}

// Three bytes is the shortest frame with any data before the CRC. The comparison uses the same
// byte order AppendCrc writes.
bool CrcMatches(std::span<const std::uint8_t> frame) {
  if (frame.size() < 3) return false;
  const std::size_t n = frame.size() - 2;
  const std::uint16_t crc = devlink::Crc16(frame.data(), n);
  return frame[n] == static_cast<std::uint8_t>(crc >> 8) && frame[n + 1] == static_cast<std::uint8_t>(crc);
}

Bytes ReadFrame(std::uint8_t slave, std::uint16_t first, std::uint16_t count) {
  Bytes f{slave, kReadHolding};
  PutBE(f, first);
  PutBE(f, count);
  AppendCrc(f);
  return f;
}

Bytes WriteSingleFrame(std::uint8_t slave, std::uint16_t reg, std::uint16_t value) {
  Bytes f{slave, kWriteSingle};
  PutBE(f, reg);
  PutBE(f, value);
  AppendCrc(f);
  return f;
}

// The layout is slave, 16, first (2 bytes), quantity 2, byte count 4, low word, high word and CRC,
// which is 11 bytes in all.
Bytes Write32Frame(std::uint8_t slave, std::uint16_t first, std::uint32_t value) {
  Bytes f{slave, kWriteMultiple};
  PutBE(f, first);
  PutBE(f, 2);
  f.push_back(4);
  PutBE(f, LowWord(value));
  PutBE(f, HighWord(value));
  AppendCrc(f);
  return f;
}

std::uint32_t RealBits(float v) { return std::bit_cast<std::uint32_t>(v); }

float RealFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// at() yields 0 past the end: an empty span gives 0, and the single byte d0 gives d0 << 8.
std::uint16_t Value16(std::span<const std::uint8_t> data) {
  auto at = [&](std::size_t i) -> std::uint16_t { return i < data.size() ? data[i] : 0; };
  return static_cast<std::uint16_t>((at(0) << 8) | at(1));
}

std::uint32_t Value32(std::span<const std::uint8_t> data) {
  const std::uint16_t low = Value16(data);
  // With fewer than three bytes the high word is 0. With exactly three, d0 d1 d2, the high word is
  // d2 << 8.
  const std::uint16_t high = data.size() > 2 ? Value16(data.subspan(2)) : 0;
  return Join(low, high);
}

}  // namespace modbus
