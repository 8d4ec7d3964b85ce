// The device's clock and what its status replies report: inputs, outputs,
// drive signals, analog inputs, lamps, processor load, registers for the
// watch list.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Device.h"
#include "controller/Instructions.h"

namespace qtrsim {

using namespace devlink;

namespace {

constexpr std::uint64_t kActivityMs = 100;  // how long a port activity lamp stays lit
constexpr int kDigitalHomeInputs = kHomeInputLastDigital + 1;
constexpr std::uint32_t kMainInputs = (1u << kInputCount) - 1;    // IN1..IN20
constexpr std::uint32_t kAllInputs = (1u << 28) - 1;              // with the extension
constexpr std::uint16_t kMainOutputs = 0x00FF;                    // OUT1..OUT8
constexpr std::uint8_t kLevelLow = 1;
constexpr int kInput8 = 7;

// The watch list names registers by their codes in the controller language.
using namespace controller::reg;

bool Bit(std::uint32_t word, std::uint32_t n) { return n < 32 && ((word >> n) & 1u); }

}  // namespace

void Device::Tick(std::uint32_t ms) {
  for (std::uint32_t i = 0; i < ms; ++i) StepOneMs();
}

void Device::StepOneMs() {
  ++nowMs_;
  vm_.Tick();
  SyncProgram();
  const std::uint32_t inputs = Inputs();
  for (int a = 0; a < kAxisCount; ++a) axes_[a].Step(0.001, memory_.axes[a], SignalsFor(a, inputs));

  // A jog only lasts while the studio keeps polling: a lost link stops it.
  if (nowMs_ - lastJogMs_ > kJogWatchdogMs) {
    for (int a = 0; a < kAxisCount; ++a) axes_[a].Jog(0, memory_.axes[a]);
  }

  // Activation by IN8: the rising edge starts the program, the falling edge stops it.
  const bool in8 = Bit(inputs, kInput8);
  if (memory_.activation.mode == static_cast<std::uint8_t>(ActivationMode::ByInput8) && in8 != input8_) {
    if (in8) {
      StartProgram(memory_.activation.programBank, memory_.activation.positionBank);
    } else {
      StopProgram();
    }
  }
  input8_ = in8;
}

std::uint32_t Device::Inputs() const {
  // Electrical levels first: a switch cam wired to IN1..IN8 drives its input.
  std::uint32_t high = 0;
  for (int a = 0; a < kAxisCount; ++a) {
    const AxisBlock& cfg = memory_.axes[a];
    if (cfg.homeInputLeft < kDigitalHomeInputs && axes_[a].LeftCamActive()) high |= 1u << cfg.homeInputLeft;
    if (cfg.homeInputRight < kDigitalHomeInputs && axes_[a].RightCamActive()) high |= 1u << cfg.homeInputRight;
  }
  // An input set to LOW reads 1 while its line is low.
  std::uint32_t activeLow = 0;
  for (std::size_t i = 0; i < kInputCount; ++i)
    if (memory_.inputs.inputs[i].level == kLevelLow) activeLow |= 1u << i;
  std::uint32_t logical = (high ^ activeLow) | simulatedInputs_;
  logical = (logical & ~heldInputMask_) | (heldInputs_ & heldInputMask_);
  return logical & (config_.ioExtension ? kAllInputs : kMainInputs);
}

std::uint16_t Device::Outputs() const {
  return static_cast<std::uint16_t>((forcedOutputs_ | programOutputs_) & (config_.ioExtension ? 0xFFFF : kMainOutputs));
}

void Device::HoldInput(int n, bool active) {
  if (n < 1 || n > 32) return;
  const std::uint32_t bit = 1u << (n - 1);
  heldInputMask_ |= bit;
  heldInputs_ = active ? heldInputs_ | bit : heldInputs_ & ~bit;
}

void Device::HoldAnalogInput(int n, std::uint16_t millivolts) {
  if (n >= 1 && n <= static_cast<int>(kAnalogInputCount)) heldAnalog_[n - 1] = millivolts;
}

HomeSignals Device::SignalsFor(int axis, std::uint32_t inputs) const {
  const AxisBlock& cfg = memory_.axes[axis];
  const Axis& a = axes_[axis];
  auto signal = [&](std::uint8_t option, bool cam, bool& wired) {
    wired = option < kHomeInputOff;
    if (option < kDigitalHomeInputs) return Bit(inputs, option);
    return wired && cam;  // encoder channels see the cam directly
  };
  HomeSignals s;
  s.left = signal(cfg.homeInputLeft, a.LeftCamActive(), s.leftWired);
  s.right = signal(cfg.homeInputRight, a.RightCamActive(), s.rightWired);
  return s;
}

std::array<std::uint16_t, kAnalogInputCount> Device::AnalogMillivolts() const {
  // Slow waveforms: a sine around 5 V with a 20 s period, and a 0..10 V
  // triangle with a 30 s period.
  const double t = static_cast<double>(nowMs_) / 1000.0;
  const double sine = 5000.0 + 4000.0 * std::sin(2.0 * std::numbers::pi * t / 20.0);
  const double phase = std::fmod(t, 30.0) / 30.0;
  const double triangle = 10000.0 * (phase < 0.5 ? 2.0 * phase : 2.0 * (1.0 - phase));
  std::array<std::uint16_t, kAnalogInputCount> mv{static_cast<std::uint16_t>(std::lround(sine)),
                                                 static_cast<std::uint16_t>(std::lround(triangle))};
  for (std::size_t i = 0; i < kAnalogInputCount; ++i)
    if (heldAnalog_[i]) mv[i] = *heldAnalog_[i];
  return mv;
}

IoStatus Device::IoStatusBlock() const {
  IoStatus s;
  const bool recent = lastRequestMs_ && nowMs_ - *lastRequestMs_ < kActivityMs;
  const bool running = program_.state == controller::RunState::Running;
  const bool paused = program_.state == controller::RunState::Paused;
  s.lamps = kLampRunSwitch;
  if (running || (paused && (nowMs_ / 500) % 2 == 0)) s.lamps |= kLampRun;
  if (program_.state == controller::RunState::Error) s.lamps |= kLampError;
  if (recent) s.lamps |= kLampCom;
  s.portActivity = recent ? (kCom0Rx | kCom0Tx) : 0;

  int moving = 0;
  for (int a = 0; a < kAxisCount; ++a) {
    const Axis& axis = axes_[a];
    const AxisBlock& cfg = memory_.axes[a];
    std::uint16_t bits = 0;
    if (axis.Enabled()) bits |= kDriveEnable;
    if (axis.DirectionPositive()) bits |= kDriveDirection;
    if (axis.Moving() && (axis.PulseCount() & 1)) bits |= kDriveClock;
    s.driveOutputs |= static_cast<std::uint16_t>(bits << DriveBitShift(a));
    s.encoderCounts[a] = axis.EncoderCount(cfg);
    s.encoderPositions[a] = axis.EncoderPosition(cfg);
    moving += axis.Moving() ? 1 : 0;
  }
  // A plausible load: a base, a share per moving axis and for the program,
  // and a little jitter that changes every 100 ms.
  const auto jitter = static_cast<int>(((nowMs_ / 100) * 2654435761u >> 16) % 4);
  s.cpuLoad = static_cast<std::uint8_t>(8 + 4 * moving + (running ? 25 : 0) + jitter);

  s.inputs = Inputs();
  s.outputs = Outputs();
  s.analogMillivolts = AnalogMillivolts();
  s.extension = config_.ioExtension ? 1 : 0;
  s.runState = static_cast<std::uint8_t>(program_.state);
  s.programError = program_.error;
  s.modbusError = vm_.ModbusError();
  s.instruction = program_.instruction;
  return s;
}

AxisStatus Device::AxisStatusBlock() const {
  AxisStatus s;
  for (int a = 0; a < kAxisCount; ++a) {
    s[a].state = static_cast<std::uint8_t>(axes_[a].State());
    s[a].speed = static_cast<float>(axes_[a].Speed(memory_.axes[a]));
    s[a].position = static_cast<float>(axes_[a].Position(memory_.axes[a]));
  }
  return s;
}

float Device::WatchValue(const WatchEntry& e) const {
  const std::uint32_t n = e.index;
  // Axis registers are numbered from 1 (PosM1 is M1).
  const bool axisOk = n >= 1 && n <= kAxisCount;
  const int a = axisOk ? static_cast<int>(n) - 1 : 0;
  const AxisBlock& cfg = memory_.axes[a];
  const Axis& axis = axes_[a];
  auto axisValue = [&](double v) { return axisOk ? static_cast<float>(v) : 0.0f; };
  switch (e.code) {
    case kOut: return n >= 1 && Bit(Outputs(), n - 1) ? 1.0f : 0.0f;
    case kOutputs: return Outputs();
    case kIn:
    case kFastIn: return n >= 1 && Bit(Inputs(), n - 1) ? 1.0f : 0.0f;
    case kInputs: return static_cast<float>(Inputs() & 0xFFFF);
    case kAin: {
      if (n < 1 || n > kAnalogInputCount) return 0.0f;
      const auto& c = memory_.analog.inputs[n - 1];
      return c.atZeroVolts + (c.atTenVolts - c.atZeroVolts) * AnalogMillivolts()[n - 1] / 10000.0f;
    }
    case kStatus:
      if (program_.state != controller::RunState::Error) return 0.0f;
      return vm_.ModbusError() ? 3.0f : 2.0f;
    case kMotor: return axisValue(axis.Moving() ? 1 : 0);
    case kAcc: return axisValue(cfg.acceleration);
    case kDec: return axisValue(cfg.deceleration);
    case kPos: return axisValue(axis.Position(cfg));
    case kVmax: return axisValue(cfg.speed);
    case kVact: return axisValue(axis.Speed(cfg));
    case kStat: return axisValue(static_cast<double>(axis.State()));
    case kEnc: return axisValue(axis.EncoderCount(cfg));
    case kXenc:
      return axisValue(cfg.encoderResolution ? static_cast<double>(axis.EncoderCount(cfg)) / cfg.encoderResolution : 0);
    case kLimL: return axisValue(cfg.limitLeft);
    case kLimR: return axisValue(cfg.limitRight);
    default: {
      // Program variables and the registers the program keeps itself.
      float v = 0.0f;
      return vm_.Watch(e.code, e.index, v) ? v : 0.0f;
    }
  }
}

}  // namespace qtrsim
