#pragma once
// Operation codes of the controller's retentive user memory: user registers
// 1000 to 1999 (a DINT or REAL at 1998 takes 1998 and 1999). The console's
// retentive-memory request (0x90) carries them, the controller language names
// them MEM_READ, MEM_SAVE and MEM_RESET, and the virtual controller accepts
// them: one definition for all three.

#include <cstdint>

namespace devlink {

constexpr std::uint16_t MEM_READ = 4101;   // read 1000..1999 back from retentive memory
constexpr std::uint16_t MEM_SAVE = 4102;   // save 1000..1999 into retentive memory
constexpr std::uint16_t MEM_RESET = 4103;  // clear 1000..1999 to zero

}  // namespace devlink
