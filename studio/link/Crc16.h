#pragma once
// CRC-16 of the Modbus RTU standard (reflected polynomial 0xA001, initial
// value 0xFFFF, no final inversion). It protects link frames, the program
// image, the position block and the tester's Modbus frames.
//
// The result is byte-swapped against the CRC register: its high byte is the
// register's low byte. Sending the high byte of the result first therefore
// gives the Modbus transmission order. Example: over "123456789" the register
// ends at 0x4B37 and Crc16 returns 0x374B.

#include <cstddef>
#include <cstdint>

namespace devlink {

std::uint16_t Crc16(const std::uint8_t* data, std::size_t length);

}  // namespace devlink
