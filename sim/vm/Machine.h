#pragma once
// What the program interpreter needs from the controller around it: the
// system registers that live in the hardware (I/O, drives, encoders), the
// user memory, and the drives' motion commands. The interpreter keeps its
// own registers (timers, interrupt configuration, position entry 0, the
// memory index) and never touches the device's state except through here.

#include <cstdint>

#include "ModbusMaster.h"

namespace qtrsim::vm {

// Why an axis is driven along a path: the state it shows meanwhile.
enum class PathKind : std::uint8_t { Linear, Circular };

class Machine {
 public:
  virtual ~Machine() = default;

  // A system register of the language (OUT, IN, PosM, ...). False when the
  // register or its index does not exist here, or is not writable.
  virtual bool ReadRegister(std::uint8_t code, std::uint16_t index, float& value) const = 0;
  virtual bool WriteRegister(std::uint8_t code, std::uint16_t index, float value) = 0;

  // User memory words 0..1999; false outside.
  virtual bool ReadWord(std::uint32_t address, std::uint16_t& word) const = 0;
  virtual bool WriteWord(std::uint32_t address, std::uint16_t word) = 0;
  virtual void RetentiveCommand(std::uint16_t operation) = 0;

  // Inputs IN1..IN28 (bit 0 = IN1), as interrupts on inputs see them.
  virtual std::uint32_t InputBits() const = 0;

  // Drives 0..3 (M1..M4). Commands to a drive that is not enabled do nothing.
  virtual void Home(int axis, float speed) = 0;
  virtual void RunAt(int axis, float speed) = 0;
  virtual void ChangeSpeedBy(int axis, float delta) = 0;
  virtual void MoveTo(int axis, float position) = 0;
  virtual void MoveBy(int axis, float distance) = 0;
  virtual void Brake(int axis) = 0;  // speed 0 with the deceleration
  virtual void Stop(int axis) = 0;   // as fast as the drive can
  virtual void Disable(int axis) = 0;
  virtual float Position(int axis) const = 0;
  virtual float RampSpeed(int axis) const = 0;
  virtual float RampAcceleration(int axis) const = 0;
  virtual bool Enabled(int axis) const = 0;
  // Busy with a move that WAITPOS waits for (position, homing, path).
  virtual bool InMotion(int axis) const = 0;
  // The state byte of the axis status record.
  virtual std::uint8_t AxisStateCode(int axis) const = 0;
  // Puts a path-driven axis at `position` (units) for this millisecond;
  // EndPath lets it rest there, showing that it arrived.
  virtual void FollowPath(int axis, double position, PathKind kind) = 0;
  virtual void EndPath(int axis) = 0;

  // Switches every program output off.
  virtual void OutputsOff() = 0;

  // The Modbus master port, none when the controller has no line there;
  // and how long an exchange without an answer takes (time-out and retries).
  virtual ModbusMaster* ModbusPort() = 0;
  virtual std::uint32_t ModbusNoAnswerMs() const = 0;
};

}  // namespace qtrsim::vm
