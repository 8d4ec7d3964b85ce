/*
 * Loads a qtr316sim state file and copies one program bank's record count, checksum and record
 * bytes, or returns nothing when loading fails or the bank does not exist.
 */
#include "StoredBank.h"

#include "Codes.h"
#include "StateFile.h"

std::optional<StoredBank> ReadProgramBank(const std::string& stateFile, int bank, std::string& error) {
  qtrsim::NonVolatileMemory memory;
  if (qtrsim::LoadStateFile(stateFile, memory, error) != qtrsim::StateLoad::Loaded) return std::nullopt;
  // A negative or too-large index is refused here, before it indexes programs.
  if (bank < 0 || bank >= static_cast<int>(memory.programs.size())) {
    error = "no such bank";
    return std::nullopt;
  }
  const qtrsim::Bank& b = memory.programs[bank];
  const auto used = b.Used(controller::kInstructionRecordSize);
  return StoredBank{b.count, b.checksum, {used.begin(), used.end()}};
}
