#pragma once
// The state file that keeps the virtual controller's non-volatile memory
// between runs. Binary, versioned and protected by a Crc16, written to a
// temporary file and renamed over the old one so that a crash mid-write
// leaves the previous state intact.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Memory.h"

namespace qtrsim {

std::vector<std::uint8_t> SerializeState(const NonVolatileMemory& m);
// False, with the reason in `error`, when the bytes are not a whole state of
// this version; `out` is then left as it was.
bool DeserializeState(std::span<const std::uint8_t> bytes, NonVolatileMemory& out, std::string& error);

enum class StateLoad { Loaded, Missing, Failed };
StateLoad LoadStateFile(const std::string& path, NonVolatileMemory& out, std::string& error);
bool SaveStateFile(const std::string& path, const NonVolatileMemory& m, std::string& error);

}  // namespace qtrsim
