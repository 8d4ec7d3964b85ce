// The device as the program interpreter sees it: its registers, its user
// memory and its drives.
#include <algorithm>
#include <cmath>

#include "Device.h"
#include "controller/Instructions.h"

namespace qtrsim {

using namespace devlink;

namespace {

using namespace controller::reg;

// The index is written even when out of range (n = 0 gives -1), so callers must check the result
// before using it.
bool AxisIndex(std::uint16_t n, int& axis) {
  axis = static_cast<int>(n) - 1;
  return n >= 1 && n <= kAxisCount;
}

// Refuses NaN, infinities, zero and negatives: none of them can drive a ramp.
bool Positive(float v) { return std::isfinite(v) && v > 0; }

}  // namespace

bool Device::ReadRegister(std::uint8_t code, std::uint16_t index, float& value) const {
  const std::uint32_t inputs = Inputs();
  switch (code) {
    case kOut:
      if (index < 1 || index > 16) return false;
      // Index 3 reads bit 2 of the output word.
      value = (Outputs() >> (index - 1)) & 1u ? 1.0f : 0.0f;
      return true;
    case kOutputs: value = Outputs(); return true;
    case kIn:
    case kFastIn:
      if (index < 1 || index > 28) return false;
      value = (inputs >> (index - 1)) & 1u ? 1.0f : 0.0f;
      return true;
    // Only the low 16 inputs fit this register; IN17 to IN28 are read one at a time.
    case kInputs: value = static_cast<float>(inputs & 0xFFFF); return true;
    case kAin:
      if (index < 1 || index > kAnalogInputCount) return false;
      value = WatchValue({code, index});
      return true;
    default: break;
  }
  int a = 0;
  if (code < kMotor || code > kDestPos || code == kFastIn || !AxisIndex(index, a)) return false;
  // The destination comes from the axis; every other axis register goes through the same path as
  // the watch list.
  value = code == kDestPos ? static_cast<float>(axes_[a].Destination(memory_.axes[a])) : WatchValue({code, index});
  return true;
}

bool Device::WriteRegister(std::uint8_t code, std::uint16_t index, float value) {
  if (!std::isfinite(value)) return false;
  // Truncation goes toward zero: 3.9 gives 3, and -0.5 gives -0, which passes the range check
  // below as 0.
  const double whole = std::trunc(static_cast<double>(value));
  switch (code) {
    case kOut: {
      if (index < 1 || index > 16) return false;
      const auto bit = static_cast<std::uint16_t>(1u << (index - 1));
      // Any non-zero value, 0.5 included, sets the bit.
      programOutputs_ = value != 0 ? static_cast<std::uint16_t>(programOutputs_ | bit)
                                   : static_cast<std::uint16_t>(programOutputs_ & ~bit);
      return true;
    }
    case kOutputs:
      if (whole < 0 || whole > 65535) return false;
      programOutputs_ = static_cast<std::uint16_t>(whole);
      return true;
    default: break;
  }
  int a = 0;
  if (!AxisIndex(index, a)) return false;
  // Only the live block changes; storedAxes_ is untouched, so Persist does not store what a
  // program writes here.
  AxisBlock& cfg = memory_.axes[a];
  switch (code) {
    case kMotor:
      // Only exactly 1 or 0 are accepted.
      if (value == 1) axes_[a].Enable();
      else if (value == 0) axes_[a].Disable();
      else return false;
      return true;
    // Ramp values a drive cannot use are refused rather than stored.
    case kAcc:
      if (!Positive(value)) return false;
      cfg.acceleration = value;
      return true;
    case kDec:
      if (!Positive(value)) return false;
      cfg.deceleration = value;
      return true;
    case kVmax:
      if (!Positive(value)) return false;
      // The cut uses the axis's current GEAR, as the ramp command does.
      cfg.speed = std::min(value, static_cast<float>(Axis::MaxSpeed(cfg)));
      return true;
    case kPos:
      axes_[a].SetPosition(value, cfg);
      return true;
    case kLimL:
      cfg.limitLeft = value;
      return true;
    case kLimR:
      cfg.limitRight = value;
      return true;
    case kEnc:
      // The range is checked on the truncated value before the cast.
      if (whole < -2147483648.0 || whole > 2147483647.0) return false;
      axes_[a].SetEncoderCount(static_cast<std::int32_t>(whole), cfg);
      return true;
    default:
      // StatM (the state is the drive's to say) and the read-only registers.
      return false;
  }
}

bool Device::ReadWord(std::uint32_t address, std::uint16_t& word) const {
  if (address >= controller::kUserRegisterCount) return false;
  word = registers_.Word(address);
  return true;
}

bool Device::WriteWord(std::uint32_t address, std::uint16_t word) { return registers_.SetWord(address, word); }

void Device::RetentiveCommand(std::uint16_t operation) {
  registers_.Retentive(operation, nowMs_, memory_.retentive, [this] { return Persist(); });
}

void Device::Home(int axis, float speed) { axes_[axis].Home(speed, memory_.axes[axis]); }
void Device::RunAt(int axis, float speed) { axes_[axis].RunAt(speed, memory_.axes[axis]); }
void Device::ChangeSpeedBy(int axis, float delta) { axes_[axis].ChangeSpeedBy(delta, memory_.axes[axis]); }
void Device::MoveTo(int axis, float position) { axes_[axis].MoveTo(position, memory_.axes[axis]); }
void Device::MoveBy(int axis, float distance) { axes_[axis].MoveBy(distance, memory_.axes[axis]); }
// A brake is a speed command of zero.
void Device::Brake(int axis) { axes_[axis].RunAt(0, memory_.axes[axis]); }
void Device::Stop(int axis) { axes_[axis].Stop(); }
void Device::Disable(int axis) { axes_[axis].Disable(); }
float Device::Position(int axis) const { return static_cast<float>(axes_[axis].Position(memory_.axes[axis])); }

float Device::RampSpeed(int axis) const {
  const AxisBlock& cfg = memory_.axes[axis];
  // An unusable stored speed or acceleration reads as 1, so the interpreter never gets a zero or
  // NaN ramp.
  return Positive(cfg.speed) ? std::min(cfg.speed, static_cast<float>(Axis::MaxSpeed(cfg))) : 1.0f;
}

float Device::RampAcceleration(int axis) const {
  const float acc = memory_.axes[axis].acceleration;
  return Positive(acc) ? acc : 1.0f;
}

bool Device::Enabled(int axis) const { return axes_[axis].Enabled(); }

// These four states count as motion; others, such as a plain speed mode, do not.
bool Device::InMotion(int axis) const {
  switch (axes_[axis].State()) {
    case AxisState::PositionMode:
    case AxisState::Homing:
    case AxisState::LinearInterpolation:
    case AxisState::CircularInterpolation:
      return true;
    default:
      return false;
  }
}

std::uint8_t Device::AxisStateCode(int axis) const { return static_cast<std::uint8_t>(axes_[axis].State()); }

void Device::FollowPath(int axis, double position, vm::PathKind kind) {
  // dt is 0.001 because the interpreter places path points one millisecond apart.
  axes_[axis].Track(position, 0.001, memory_.axes[axis],
                    kind == vm::PathKind::Circular ? AxisState::CircularInterpolation
                                                   : AxisState::LinearInterpolation);
}

void Device::EndPath(int axis) { axes_[axis].EndTrack(); }

void Device::OutputsOff() { programOutputs_ = 0; }

std::uint32_t Device::ModbusNoAnswerMs() const {
  const CommBlock& c = memory_.comm;
  // The wait is the timeout, at least 1 ms, times the first try plus the retries: 200 ms with 2
  // retries gives 600 ms.
  return std::max<std::uint32_t>(1, c.com2TimeoutMs) * (1u + c.com2Retries);
}

}  // namespace qtrsim
