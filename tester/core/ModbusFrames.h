#pragma once
// Modbus RTU request frames of the three functions the tester uses, and the
// word order of 32-bit values. Plain C++: the master, the simulator's tests
// and the fuzz harness share it.
//
// Register addresses travel as they are (register 10000 is sent as 0x2710).
// A 32-bit value occupies two registers, the lower-numbered one holding the
// low word, each register big-endian: the value 0x11223344 travels as the
// data bytes 33 44 11 22.

#include <cstdint>
#include <span>
#include <vector>

namespace modbus {

using Bytes = std::vector<std::uint8_t>;

enum Function : std::uint8_t {
  kReadHolding = 3,
  kWriteSingle = 6,
  kWriteMultiple = 16,
};

// Exception answers carry the request's function with this bit set.
constexpr std::uint8_t kExceptionBit = 0x80;

// Slave addresses a request may go to; 0 is broadcast, which never answers.
constexpr int kFirstSlave = 1;
constexpr int kLastSlave = 247;

// Appends the CRC, low-order byte first.
void AppendCrc(Bytes& frame);
// True when the last two bytes are the CRC of the bytes before them.
bool CrcMatches(std::span<const std::uint8_t> frame);

Bytes ReadFrame(std::uint8_t slave, std::uint16_t first, std::uint16_t count);
Bytes WriteSingleFrame(std::uint8_t slave, std::uint16_t reg, std::uint16_t value);
Bytes Write32Frame(std::uint8_t slave, std::uint16_t first, std::uint32_t value);

// The two registers of a 32-bit value, low word first.
inline std::uint16_t LowWord(std::uint32_t v) { return static_cast<std::uint16_t>(v); }
inline std::uint16_t HighWord(std::uint32_t v) { return static_cast<std::uint16_t>(v >> 16); }
inline std::uint32_t Join(std::uint16_t low, std::uint16_t high) {
  return static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
}

std::uint32_t RealBits(float v);
float RealFromBits(std::uint32_t bits);

// Values in the data bytes of a read answer (without the byte count): one
// register d0 d1, or two registers d0 d1 d2 d3 in the order above. Missing
// bytes read as 0.
std::uint16_t Value16(std::span<const std::uint8_t> data);
std::uint32_t Value32(std::span<const std::uint8_t> data);

}  // namespace modbus
