#pragma once
// One step/direction axis: the pulse generator with its trapezoidal ramps,
// the modes the controller drives it in, homing onto the simulated switches,
// software and switch limits, and the encoder that follows the motor.
//
// The motor's position is kept in pulses, as the pulse output counts it, so a
// change of the pulses-per-unit factor changes the position in units, not
// the motor. The configuration block is handed in with each call: it lives
// in the device's non-volatile memory and may change at any time.
//
// The simulated machine: position 0 of the carriage (in pulses) is the left
// end of travel; the right end lies 1000 mm further at factory scaling. At
// each end a switch cam 20 mm long is active; past the cam the carriage runs
// free. At power-on the carriage stands 100 mm from the left end and the
// axis counts that place as position 0.

#include <cstdint>

#include "Codes.h"
#include "Layouts.h"

namespace qtrsim {

using devlink::AxisBlock;
using devlink::AxisState;

// Fastest pulse rate of the pulse output; the axis maximum speed follows from
// it and the pulses-per-unit factor.
constexpr double kMaxPulseRate = 200000.0;
// Smallest pulses-per-unit factor the axis works with; a smaller positive
// GEAR is taken as this. Positions and speeds in units are pulses divided by
// the factor, and must stay far inside the range of the studio's floats.
constexpr double kMinGear = 1e-6;

// Home signals as the axis sees them after input levels and input simulation.
// A side that is not wired has no signal; homing towards it sets the
// reference where the axis stands.
struct HomeSignals {
  bool leftWired = false;
  bool left = false;
  bool rightWired = false;
  bool right = false;
};

class Axis {
 public:
  Axis();

  // Largest speed the pulse output allows, in units per second.
  static double MaxSpeed(const AxisBlock& cfg);

  void Enable();
  void Disable();
  void Stop();
  void Zero();
  void MoveTo(double position, const AxisBlock& cfg);
  void MoveBy(double distance, const AxisBlock& cfg);
  // Speed commands and homing return true when the speed asked for was
  // limited to the axis maximum.
  bool RunAt(double speed, const AxisBlock& cfg);
  bool ChangeSpeedBy(double delta, const AxisBlock& cfg);
  bool Home(double speed, const AxisBlock& cfg);
  // The jog value of a status poll: tenths of a percent of the ramp speed,
  // the sign giving the direction. A new non-zero value starts jogging an
  // axis that is enabled and not busy with a commanded motion (an axis that
  // is braking is taken over); 0 stops it.
  void Jog(std::int16_t value, const AxisBlock& cfg);
  // Overwrites the position without motion.
  void SetPosition(double position, const AxisBlock& cfg);
  // Sets the encoder counter to `count` where the motor stands.
  void SetEncoderCount(std::int32_t count, const AxisBlock& cfg);
  // Where a position move is going; the position itself otherwise.
  double Destination(const AxisBlock& cfg) const;
  // Interpolated motion: the axis is put where the path is each millisecond
  // (dt seconds apart) and shows `state` meanwhile; EndTrack lets it rest
  // there as arrived. Stop() brakes it from the path's speed.
  void Track(double position, double dt, const AxisBlock& cfg, AxisState state);
  void EndTrack();
  std::int16_t JogValue() const { return jog_; }

  // Advances the motion by dt seconds (callers keep dt at a millisecond or
  // less so that switches are seen where they are).
  void Step(double dt, const AxisBlock& cfg, const HomeSignals& home);

  AxisState State() const { return state_; }
  bool Enabled() const { return enabled_; }
  bool Moving() const { return velocity_ != 0.0; }
  bool DirectionPositive() const { return dirPositive_; }
  double Position(const AxisBlock& cfg) const;  // units
  double Speed(const AxisBlock& cfg) const;     // units per second, signed
  std::int64_t PulseCount() const;              // pulses sent since power-on, signed
  std::int32_t EncoderCount(const AxisBlock& cfg) const;
  float EncoderPosition(const AxisBlock& cfg) const;
  bool LeftCamActive() const;
  bool RightCamActive() const;
  double CarriagePulses() const { return pulses_; }

 private:
  enum class Mode { Idle, Speed, Jog, Position, Stopping, HomeSeek, HomeBrake, HomeBackOff, HomePassOver, Track };

  bool Homing() const;
  double DesiredVelocity(const AxisBlock& cfg) const;
  void Finish(AxisState state);
  void SetReference();
  void AdvanceHoming(const AxisBlock& cfg, const HomeSignals& home);

  bool enabled_ = false;
  AxisState state_ = AxisState::Off;
  Mode mode_ = Mode::Idle;
  double pulses_;              // carriage position in pulses
  double origin_;              // pulses at position 0
  double encoderOrigin_;       // pulses at which the encoder reads its offset
  double velocity_ = 0;        // pulses per second
  double commandSpeed_ = 0;    // speed and jog modes, pulses per second
  double target_ = 0;          // position mode, pulses
  AxisState arrivalState_ = AxisState::PositionReached;
  bool dirPositive_ = true;
  std::int16_t jog_ = 0;
  // Homing
  double homeSpeed_ = 0;  // pulses per second, signed
  bool homeSignalSeen_ = false;
};

}  // namespace qtrsim
