#include "Axis.h"

#include <algorithm>
#include <cmath>

#include "Memory.h"

namespace qtrsim {
namespace {

constexpr double kTravelPulses = 1000.0 * kFactoryGear;
constexpr double kCamPulses = 20.0 * kFactoryGear;
constexpr double kPowerOnPulses = 100.0 * kFactoryGear;
// Ramp values that are not usable (zero, negative, not a number) fall back to
// the factory ramp at factory scaling.
constexpr double kFallbackRampPulses = 500.0 * kFactoryGear;
constexpr double kFallbackSpeedPulses = 50.0 * kFactoryGear;
// The slow phases of homing run at a tenth of the homing speed.
constexpr double kSlowHomingFactor = 0.1;

enum HomeMode : std::uint8_t { kHomeStop = 0, kHomeBackOff = 1, kHomePassOver = 2 };
enum LimitMode : std::uint8_t { kLimitOff = 0, kLimitLeft = 1, kLimitRight = 2, kLimitBoth = 3 };

double Gear(const AxisBlock& cfg) {
  const double g = cfg.gear;
  if (!std::isfinite(g) || g <= 0) return 1.0;
  return std::max(g, kMinGear);
}

double Usable(float units, double gear, double fallbackPulses) {
  const double v = std::fabs(static_cast<double>(units)) * gear;
  return std::isfinite(v) && v > 0 ? v : fallbackPulses;
}

double Acceleration(const AxisBlock& c) { return Usable(c.acceleration, Gear(c), kFallbackRampPulses); }
double Deceleration(const AxisBlock& c) { return Usable(c.deceleration, Gear(c), kFallbackRampPulses); }
double RampSpeed(const AxisBlock& c) {
  return std::min(Usable(c.speed, Gear(c), kFallbackSpeedPulses), kMaxPulseRate);
}

// Limits a speed in pulses per second to the pulse rate; tells whether it did.
double ClampRate(double v, bool& limited) {
  limited = std::fabs(v) > kMaxPulseRate;
  return std::clamp(v, -kMaxPulseRate, kMaxPulseRate);
}

// Moves v towards want: speeding up with acc, slowing down (and through zero
// when reversing) with dec.
double Approach(double v, double want, double acc, double dec, double dt) {
  if (v > 0 && want < v) return std::max(want < 0 ? 0.0 : want, v - dec * dt);
  if (v < 0 && want > v) return std::min(want > 0 ? 0.0 : want, v + dec * dt);
  if (want > v) return std::min(want, v + acc * dt);
  if (want < v) return std::max(want, v - acc * dt);
  return v;
}

// Highest speed from which dec stops within distance d.
double BrakingSpeed(double d, double dec) { return std::sqrt(2.0 * dec * std::max(0.0, d)); }

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

Axis::Axis() : pulses_(kPowerOnPulses), origin_(kPowerOnPulses), encoderOrigin_(kPowerOnPulses) {}

double Axis::MaxSpeed(const AxisBlock& cfg) { return kMaxPulseRate / Gear(cfg); }

void Axis::Enable() {
  if (enabled_) return;
  enabled_ = true;
  state_ = AxisState::On;
}

void Axis::Disable() {
  enabled_ = false;
  velocity_ = 0;
  mode_ = Mode::Idle;
  state_ = AxisState::Off;
}

void Axis::Stop() {
  if (mode_ != Mode::Idle) mode_ = Mode::Stopping;
}

void Axis::Zero() {
  origin_ = pulses_;
  encoderOrigin_ = pulses_;
}

void Axis::MoveTo(double position, const AxisBlock& cfg) {
  if (!enabled_ || !Finite(position)) return;
  target_ = origin_ + position * Gear(cfg);
  arrivalState_ = AxisState::PositionReached;
  // A target beyond a software limit is cut to the limit; arriving there
  // then shows the limit rather than "position reached".
  if (cfg.limitRight != 0 && target_ > origin_ + cfg.limitRight * Gear(cfg)) {
    target_ = origin_ + cfg.limitRight * Gear(cfg);
    arrivalState_ = AxisState::LimitRight;
  }
  if (cfg.limitLeft != 0 && target_ < origin_ + cfg.limitLeft * Gear(cfg)) {
    target_ = origin_ + cfg.limitLeft * Gear(cfg);
    arrivalState_ = AxisState::LimitLeft;
  }
  mode_ = Mode::Position;
  state_ = AxisState::PositionMode;
}

void Axis::MoveBy(double distance, const AxisBlock& cfg) {
  // Relative to a running move's target, so that quick repeats add up.
  const double base = mode_ == Mode::Position ? target_ : pulses_;
  MoveTo((base - origin_) / Gear(cfg) + distance, cfg);
}

bool Axis::RunAt(double speed, const AxisBlock& cfg) {
  if (!enabled_ || !Finite(speed)) return false;
  bool limited;
  commandSpeed_ = ClampRate(speed * Gear(cfg), limited);
  mode_ = Mode::Speed;
  state_ = AxisState::SpeedMode;
  return limited;
}

bool Axis::ChangeSpeedBy(double delta, const AxisBlock& cfg) {
  const double base = mode_ == Mode::Speed ? commandSpeed_ : velocity_;
  return RunAt(base / Gear(cfg) + delta, cfg);
}

bool Axis::Home(double speed, const AxisBlock& cfg) {
  if (!enabled_ || !Finite(speed)) return false;
  bool limited;
  homeSpeed_ = ClampRate(speed * Gear(cfg), limited);
  homeSignalSeen_ = false;
  if (homeSpeed_ == 0) {
    SetReference();
    Finish(AxisState::On);
    return limited;
  }
  mode_ = Mode::HomeSeek;
  state_ = AxisState::Homing;
  return limited;
}

void Axis::Jog(std::int16_t value, const AxisBlock& cfg) {
  if (value == jog_) return;
  jog_ = value;
  if (value == 0) {
    if (mode_ == Mode::Jog) mode_ = Mode::Stopping;
    return;
  }
  // Jogging takes over an idle or braking axis, never a commanded motion.
  if (!enabled_ || (mode_ != Mode::Idle && mode_ != Mode::Jog && mode_ != Mode::Stopping)) return;
  const double fraction = std::clamp(value / 1000.0, -1.0, 1.0);
  commandSpeed_ = fraction * RampSpeed(cfg);
  mode_ = Mode::Jog;
  state_ = AxisState::SpeedMode;
}

void Axis::SetPosition(double position, const AxisBlock& cfg) {
  if (!Finite(position)) return;
  origin_ = pulses_ - position * Gear(cfg);
}

void Axis::SetEncoderCount(std::int32_t count, const AxisBlock& cfg) {
  if (cfg.motorResolution <= 0 || cfg.encoderResolution == 0) return;
  // The count is read truncated: aim half a count inside it, so that the
  // rounding of the pulse conversion cannot land one count short.
  const double counts = static_cast<double>(count) - cfg.encoderOffset;
  encoderOrigin_ = pulses_ - (counts + (counts < 0 ? -0.5 : 0.5)) * cfg.motorResolution / cfg.encoderResolution;
}

double Axis::Destination(const AxisBlock& cfg) const {
  return mode_ == Mode::Position ? (target_ - origin_) / Gear(cfg) : Position(cfg);
}

void Axis::Track(double position, double dt, const AxisBlock& cfg, AxisState state) {
  if (!enabled_ || !Finite(position) || dt <= 0) return;
  const double next = origin_ + position * Gear(cfg);
  velocity_ = (next - pulses_) / dt;
  if (velocity_ != 0) dirPositive_ = velocity_ > 0;
  pulses_ = next;
  mode_ = Mode::Track;
  state_ = state;
}

void Axis::EndTrack() {
  if (mode_ == Mode::Track) Finish(AxisState::PositionReached);
}

bool Axis::Homing() const {
  return mode_ == Mode::HomeSeek || mode_ == Mode::HomeBrake || mode_ == Mode::HomeBackOff ||
         mode_ == Mode::HomePassOver;
}

double Axis::DesiredVelocity(const AxisBlock& cfg) const {
  switch (mode_) {
    case Mode::Speed:
    case Mode::Jog:
      return commandSpeed_;
    case Mode::Position: {
      const double d = target_ - pulses_;
      const double v = std::min(RampSpeed(cfg), BrakingSpeed(std::fabs(d), Deceleration(cfg)));
      return d > 0 ? v : -v;
    }
    case Mode::HomeSeek:
      return homeSpeed_;
    case Mode::HomeBackOff:
      return -homeSpeed_ * kSlowHomingFactor;
    case Mode::HomePassOver:
      return homeSpeed_ * kSlowHomingFactor;
    default:
      return 0;
  }
}

void Axis::Finish(AxisState state) {
  mode_ = Mode::Idle;
  velocity_ = 0;
  state_ = state;
}

void Axis::SetReference() {
  origin_ = pulses_;
  encoderOrigin_ = pulses_;
}

void Axis::Step(double dt, const AxisBlock& cfg, const HomeSignals& home) {
  // A tracking axis is moved by its path.
  if (!enabled_ || mode_ == Mode::Idle || mode_ == Mode::Track) return;
  const double gear = Gear(cfg);
  const double dec = Deceleration(cfg);
  double want = DesiredVelocity(cfg);

  // Software limits brake the axis so that it stops on the limit.
  const bool soft = !Homing();
  const double right = origin_ + cfg.limitRight * gear;
  const double left = origin_ + cfg.limitLeft * gear;
  if (soft && cfg.limitRight != 0) {
    // Already on the limit and asked to go on: stay, and say why.
    if (want > 0 && pulses_ >= right && velocity_ <= 0) return Finish(AxisState::LimitRight);
    want = std::min(want, BrakingSpeed(right - pulses_, dec));
  }
  if (soft && cfg.limitLeft != 0) {
    if (want < 0 && pulses_ <= left && velocity_ >= 0) return Finish(AxisState::LimitLeft);
    want = std::max(want, -BrakingSpeed(pulses_ - left, dec));
  }

  // Limit switches stop the axis at once when it runs into them.
  const bool switchLeft = (cfg.limitMode == kLimitLeft || cfg.limitMode == kLimitBoth) && home.left;
  const bool switchRight = (cfg.limitMode == kLimitRight || cfg.limitMode == kLimitBoth) && home.right;
  if (soft && switchLeft && want < 0) return Finish(AxisState::LimitLeft);
  if (soft && switchRight && want > 0) return Finish(AxisState::LimitRight);

  velocity_ = Approach(velocity_, want, Acceleration(cfg), dec, dt);
  double next = pulses_ + velocity_ * dt;

  if (mode_ == Mode::Position) {
    const double d = target_ - pulses_;
    if (d == 0 || (d > 0 && next >= target_) || (d < 0 && next <= target_)) {
      pulses_ = target_;
      return Finish(arrivalState_);
    }
  }
  if (soft && cfg.limitRight != 0 && velocity_ > 0 && next >= right) {
    pulses_ = std::max(pulses_, right);
    return Finish(AxisState::LimitRight);
  }
  if (soft && cfg.limitLeft != 0 && velocity_ < 0 && next <= left) {
    pulses_ = std::min(pulses_, left);
    return Finish(AxisState::LimitLeft);
  }
  if (velocity_ != 0) dirPositive_ = velocity_ > 0;
  pulses_ = next;

  if (Homing()) return AdvanceHoming(cfg, home);
  if (velocity_ == 0 && (mode_ == Mode::Stopping || (mode_ == Mode::Speed && commandSpeed_ == 0)))
    Finish(AxisState::On);
}

void Axis::AdvanceHoming(const AxisBlock& cfg, const HomeSignals& home) {
  const bool towardsRight = homeSpeed_ > 0;
  const bool wired = towardsRight ? home.rightWired : home.leftWired;
  const bool signal = towardsRight ? home.right : home.left;
  if (!wired) {
    // No switch on that side: the reference is where the axis stands.
    SetReference();
    return Finish(AxisState::On);
  }
  switch (mode_) {
    case Mode::HomeSeek:
      if (!signal) return;
      if (cfg.homeMode == kHomePassOver) {
        mode_ = Mode::HomePassOver;
      } else {
        mode_ = Mode::HomeBrake;
      }
      return;
    case Mode::HomeBrake:
      if (velocity_ != 0) return;
      if (cfg.homeMode == kHomeStop) {
        SetReference();
        return Finish(AxisState::On);
      }
      // Modes 1, 3 and 4 leave the switch slowly; the edge is the reference.
      homeSignalSeen_ = signal;
      mode_ = Mode::HomeBackOff;
      return;
    case Mode::HomeBackOff:
    case Mode::HomePassOver:
      if (signal) {
        homeSignalSeen_ = true;
        return;
      }
      if (mode_ == Mode::HomePassOver || homeSignalSeen_) {
        SetReference();
        Finish(AxisState::On);
      }
      return;
    default:
      return;
  }
}

double Axis::Position(const AxisBlock& cfg) const { return (pulses_ - origin_) / Gear(cfg); }
double Axis::Speed(const AxisBlock& cfg) const { return velocity_ / Gear(cfg); }
std::int64_t Axis::PulseCount() const { return std::llround(pulses_ - kPowerOnPulses); }

std::int32_t Axis::EncoderCount(const AxisBlock& cfg) const {
  if (cfg.motorResolution <= 0) return cfg.encoderOffset;
  const double counts = (pulses_ - encoderOrigin_) * cfg.encoderResolution / cfg.motorResolution;
  // The counter wraps like a 32-bit hardware counter.
  const auto wide = static_cast<std::int64_t>(std::trunc(counts)) + cfg.encoderOffset;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

float Axis::EncoderPosition(const AxisBlock& cfg) const {
  if (cfg.encoderResolution == 0) return 0.0f;
  const double revolutions = static_cast<double>(EncoderCount(cfg)) / cfg.encoderResolution;
  return static_cast<float>(revolutions * cfg.motorResolution / Gear(cfg));
}

bool Axis::LeftCamActive() const { return pulses_ <= 0 && pulses_ > -kCamPulses; }
bool Axis::RightCamActive() const { return pulses_ >= kTravelPulses && pulses_ < kTravelPulses + kCamPulses; }

}  // namespace qtrsim
