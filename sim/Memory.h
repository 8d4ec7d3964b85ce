#pragma once
// What the virtual controller keeps through a power cycle: the configuration
// blocks, the activation settings, the retentive copy of user registers
// 1000..1999, and the program and position banks. Everything else (axis
// state, user registers outside the retentive copy, I/O) starts afresh.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "Layouts.h"

namespace qtrsim {

using devlink::kAxisCount;

struct Bank {
  std::uint16_t count = 0;
  std::uint16_t checksum = 0xFFFF;  // Crc16 over count records; 0xFFFF for none
  std::vector<std::uint8_t> records;  // every slot, zero past count

  // The bytes the checksum covers.
  std::span<const std::uint8_t> Used(std::size_t recordSize) const {
    return {records.data(), count * recordSize};
  }
  friend bool operator==(const Bank&, const Bank&) = default;
};

struct NonVolatileMemory {
  std::array<devlink::AxisBlock, kAxisCount> axes{};
  devlink::InputBlock inputs{};
  devlink::AnalogBlock analog{};
  devlink::CommBlock comm{};
  devlink::Activation activation{};
  std::array<std::uint16_t, controller::kRetentiveCount> retentive{};
  std::vector<Bank> programs;
  std::vector<Bank> positions;
  friend bool operator==(const NonVolatileMemory&, const NonVolatileMemory&) = default;
};

// A controller as it leaves the factory: the configuration below, empty
// banks, a cleared retentive area.
NonVolatileMemory FactoryMemory();

// The configuration blocks and activation settings as they leave the
// factory; banks and retentive registers are kept.
void RestoreFactorySettings(NonVolatileMemory& m);

// Factory scaling, also where the simulated switches sit (Axis.h): a 1.8°
// stepper at 1/8 microstep on a 4 mm lead screw.
constexpr float kFactoryGear = 400.0f;  // pulses per mm

}  // namespace qtrsim
