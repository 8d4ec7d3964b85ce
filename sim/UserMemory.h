#pragma once
// The user registers: 2000 16-bit words that programs and the studio read and
// write, and the retentive copy of words 1000..1999 kept in non-volatile
// memory. A 32-bit value at address n takes words n and n + 1, low word
// first, so a value at 1998 (the last address the studio offers) still lies
// wholly inside the retentive area.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "Codes.h"
#include "Requests.h"

namespace qtrsim {

class UserMemory {
 public:
  // A save into retentive memory is refused within this time of the last one.
  static constexpr std::uint64_t kSaveIntervalMs = 1000;

  // Words 0..1999. Out-of-range reads give 0.
  std::uint16_t Word(std::uint32_t address) const;
  // The four bytes a poll reports for `address`: words address and
  // address + 1; words past the end read as 0.
  std::array<std::uint8_t, 4> Raw4(std::uint32_t address) const;
  // One word, as a program writes it; false outside the memory.
  bool SetWord(std::uint32_t address, std::uint16_t word);

  // Writes a typed value; returns the reply byte (written, out of range, bad type).
  std::uint8_t Write(const devlink::UserRegisterWrite& w);

  // Retentive operations. `retentive` is the non-volatile copy; `commit`
  // stores it for good and tells whether that worked.
  devlink::RetentiveResult Retentive(std::uint16_t operation, std::uint64_t nowMs,
                                     std::array<std::uint16_t, controller::kRetentiveCount>& retentive,
                                     const std::function<bool()>& commit);

  // Power-on: the retentive area comes back from non-volatile memory.
  void LoadRetentive(const std::array<std::uint16_t, controller::kRetentiveCount>& retentive);

 private:
  std::array<std::uint16_t, controller::kUserRegisterCount> words_{};
  std::optional<std::uint64_t> lastSaveMs_;
};

}  // namespace qtrsim
