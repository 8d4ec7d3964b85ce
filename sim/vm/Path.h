#pragma once
// Interpolated motion: the point on a straight line or a circular arc that
// the axes taking part should stand on, millisecond by millisecond. The path
// speed ramps up with the acceleration, runs at the path speed and brakes so
// as to stop at the end, like a single axis does along its own travel.

#include <array>
#include <cstdint>

namespace qtrsim::vm {

using Point = std::array<double, 4>;  // M1..M4 in units

class Path {
 public:
  // A straight line from `from` to `to` over the axes in `mask`.
  void Line(std::uint8_t mask, const Point& from, const Point& to, double speed, double acceleration);
  // An arc in the M1/M2 plane around (cx, cy) with `radius`, from the angle
  // `startDeg` by `sweepDeg` (positive: counter-clockwise).
  void Arc(double cx, double cy, double radius, double startDeg, double sweepDeg, double speed,
           double acceleration);
  // Queues an arc behind the segment that is set, to run once it ends.
  void ThenArc(double cx, double cy, double radius, double startDeg, double sweepDeg);

  bool Active() const { return active_; }
  std::uint8_t Mask() const { return segment_.mask; }
  bool Circular() const { return segment_.arc; }
  void Cancel() { active_ = queued_ = false; }

  // Advances by dt seconds and gives the point to stand on; false once the
  // end was reached (the point is then the end itself).
  bool Step(double dt, Point& at);

 private:
  struct Segment {
    bool arc = false;
    std::uint8_t mask = 0;
    Point from{}, to{};
    double cx = 0, cy = 0, radius = 0, startRad = 0, sweepRad = 0;
    double length = 0;
  };
  Point PointAt(const Segment& s, double along) const;
  void Begin(const Segment& s);

  Segment segment_, next_;
  bool active_ = false, queued_ = false;
  double speed_ = 0, acceleration_ = 0, along_ = 0, velocity_ = 0;
};

}  // namespace qtrsim::vm
