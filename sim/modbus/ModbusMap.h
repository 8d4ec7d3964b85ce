#pragma once
// The controller's Modbus register map, served over the same controller
// state as the framed link: writes become the link's commands, so a move
// started over Modbus is the same move the studio sees.
//
// Holding registers 0..1999 are the user registers; 10000..10115 the
// controller's own registers. A 32-bit register takes two addresses, the
// lower one holding the low word. The motion registers hold REAL values in
// the configured units while DATA_TYPE is 0, DINT values in pulses while it
// is 1. Plain C++, no Modbus stack: the slave hands it the addresses and
// words of each request.

#include <cstdint>
#include <optional>
#include <span>

#include "Layouts.h"
#include "Payload.h"
#include "controller/Memory.h"
#include "controller/RegisterMap.h"

namespace qtrsim {

// What the register map needs from the controller.
class ModbusController {
 public:
  virtual ~ModbusController() = default;
  // A request of the command set, carried out as if it came over the link.
  virtual void Command(const devlink::Payload& request) = 0;
  virtual devlink::AxisStatus Axes() const = 0;
  virtual devlink::AxisBlock AxisConfig(int axis) const = 0;
  virtual std::int32_t EncoderCount(int axis) const = 0;
  // The encoder count in revolutions of the drive.
  virtual float EncoderRevolutions(int axis) const = 0;
  // Overwrites the actual position (units) without motion.
  virtual void SetPosition(int axis, double units) = 0;
  // Sets the encoder counter; false when the axis has no encoder set up.
  virtual bool SetEncoderCount(int axis, std::int32_t count) = 0;
  virtual bool HasEncoder(int axis) const = 0;
  virtual std::uint16_t UserWord(int address) const = 0;
  virtual controller::RunState ProgramState() const = 0;
};

// Modbus exception codes the map answers with.
enum ModbusException : std::uint8_t {
  kIllegalAddress = 2,  // a register outside the map, or half of a 32-bit one written
  kIllegalValue = 3,    // a value the register does not take
};

class ModbusMap {
 public:

  explicit ModbusMap(ModbusController& controller) : c_(controller) {}

  // The words of registers first .. first + out.size() - 1 as the
  // controller holds them now; an exception code when one is not readable.
  std::optional<std::uint8_t> Read(std::uint16_t first, std::span<std::uint16_t> out) const;
  // Carries out a write of consecutive registers; nothing acts when one of
  // them is refused.
  std::optional<std::uint8_t> Write(std::uint16_t first, std::span<const std::uint16_t> words);

  bool PulsesSelected() const { return dataType_ == 1; }

 private:
  enum class Row;
  struct Place;
  static std::optional<Place> Locate(std::uint16_t reg);
  std::optional<std::uint32_t> Read32(const Place& p) const;
  std::optional<std::uint16_t> Read16(std::uint16_t reg) const;
  std::optional<std::uint8_t> Check16(std::uint16_t reg, std::uint16_t value) const;
  std::optional<std::uint8_t> Check32(const Place& p, std::uint32_t value) const;
  void Act16(std::uint16_t reg, std::uint16_t value);
  void Act32(const Place& p, std::uint32_t value);
  double ToUnits(int axis, std::uint32_t value) const;
  std::uint32_t FromUnits(int axis, double units) const;
  void Move(Row row, int axis, float units);

  ModbusController& c_;
  std::uint16_t dataType_ = 0;
  std::uint16_t programBank_ = 0;
  std::uint16_t positionBank_ = 0;
  std::uint16_t ctrlMode_ = 0;
  // What was last written to HOME, VEL_ABS, VEL_REL, POS_ABS, POS_REL: as
  // written (REAL or DINT bits) with the DATA_TYPE of the write, and in
  // units for the triggers and for reading back in the other DATA_TYPE.
  struct Stored {
    std::uint32_t bits = 0;
    std::uint16_t dataType = 0;
    double units = 0;
  };
  Stored stored_[5][4] = {};
};

}  // namespace qtrsim
