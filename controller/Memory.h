#pragma once
// The controller's user registers: 16-bit words 0 to 1999 that programs, the
// studio's link and the Modbus port all reach. A DINT or REAL at address n
// takes words n and n + 1, low word first. Words 1000 to 1999 are retentive:
// they can be saved to, read back from or cleared in non-volatile memory.

#include <cstdint>

namespace controller {

constexpr std::uint16_t kUserRegisterCount = 2000;
constexpr std::uint16_t kRetentiveFirst = 1000;
constexpr std::uint16_t kRetentiveCount = kUserRegisterCount - kRetentiveFirst;

// Operation codes of the retentive memory. The console's retentive-memory
// request carries them, the controller language names them MEM_READ,
// MEM_SAVE and MEM_RESET (and writes them to MEM_RETENT_CTRL), and the
// virtual controller accepts them.
constexpr std::uint16_t MEM_READ = 4101;   // read the retentive words back
constexpr std::uint16_t MEM_SAVE = 4102;   // save the retentive words
constexpr std::uint16_t MEM_RESET = 4103;  // clear the retentive words to zero

}  // namespace controller
