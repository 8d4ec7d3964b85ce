/*
 * Builds the factory contents of non-volatile memory. FactoryMemory starts from a
 * value-initialized block, so the retentive registers start cleared, and lets
 * RestoreFactorySettings fill the configuration and activation parts. It then sizes the program
 * and position banks, so both calls share one definition of the factory configuration.
 */
#include "Memory.h"

namespace qtrsim {
namespace {

devlink::AxisBlock FactoryAxis(int axis) {
  devlink::AxisBlock b;
  b.unit = 3;  // mm
  b.gear = kFactoryGear;
  b.acceleration = 500.0f;
  b.deceleration = 500.0f;
  b.speed = 50.0f;
  // 1600 pulses per motor turn (200 full steps times 8 microsteps) over the 4 mm lead gives the
  // 400 pulses per mm of kFactoryGear.
  b.motorResolution = 1600;
  b.encoderResolution = 4000;  // 1000-line encoder in quadrature
  b.encoderOffset = 0;
  b.homeMode = 0;  // HOME0
  b.limitMode = 0;
  // The left (home) switch of M1..M4 is wired to IN1..IN4; no right switch.
  b.homeInputLeft = static_cast<std::uint8_t>(axis);
  b.homeInputRight = devlink::kHomeInputOff;
  b.positionControl = 0;
  b.errorReaction = 0;
  b.kp = 1;
  b.limitLeft = 0;
  b.limitRight = 0;
  b.errorTimeMs = 2000;
  b.kpSpeed = 10.0f;
  return b;
}

Bank EmptyBank(std::size_t slots, std::size_t recordSize) {
  Bank b;
  // Every slot is zeroed and count stays 0 with checksum 0xFFFF, which is the Bank rule for a bank
  // holding no records.
  b.records.assign(slots * recordSize, 0);
  return b;
}

}  // namespace

void RestoreFactorySettings(NonVolatileMemory& m) {
  for (int a = 0; a < kAxisCount; ++a) m.axes[a] = FactoryAxis(a);
  m.inputs = {};
  for (auto& a : m.analog.inputs) a = {0.0f, 10.0f};  // volts
  m.comm = {};
  m.comm.com0Baud = m.comm.com1Baud = m.comm.com2Baud = 38400;
  m.comm.com2TimeoutMs = 100;
  m.comm.com2Retries = 3;
  m.comm.slaveAddress = 1;
  m.activation = {};
}

NonVolatileMemory FactoryMemory() {
  NonVolatileMemory m;
  RestoreFactorySettings(m);
  // Every bank in both lists starts as a copy of the same empty bank, sized from the controller's
  // slot count and record size.
  m.programs.assign(controller::kProgramBankCount, EmptyBank(controller::kProgramSlots, controller::kInstructionRecordSize));
  m.positions.assign(controller::kPositionBankCount, EmptyBank(controller::kPositionSlots, controller::kPositionRecordSize));
  return m;
}

}  // namespace qtrsim
