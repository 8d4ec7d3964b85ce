/*
 * Moves a point along one line or arc segment at a time, with one slot for an arc to follow it.
 * Line and Arc set the segment along with the speed and acceleration that any queued arc then
 * shares. Step advances the distance along the segment each tick and turns it into a point through
 * PointAt.
 */
#include "Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qtrsim::vm {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

}  // namespace

void Path::Begin(const Segment& s) {
  segment_ = s;
  along_ = 0;
  velocity_ = 0;
  // A zero-length segment never becomes active, so Step returns false at once.
  active_ = s.length > 0;
}

void Path::Line(std::uint8_t mask, const Point& from, const Point& to, double speed, double acceleration) {
  Segment s;
  s.mask = mask;
  s.from = from;
  s.to = to;
  double sq = 0;
  // Length over the masked axes only: mask 0b0011 from (0,0) to (3,4) gives 5.
  for (int a = 0; a < 4; ++a)
    if (mask & (1u << a)) sq += (to[a] - from[a]) * (to[a] - from[a]);
  s.length = std::sqrt(sq);
  speed_ = speed;
  acceleration_ = acceleration;
  queued_ = false;
  Begin(s);
}

void Path::Arc(double cx, double cy, double radius, double startDeg, double sweepDeg, double speed,
               double acceleration) {
  speed_ = speed;
  acceleration_ = acceleration;
  queued_ = false;
  ThenArc(cx, cy, radius, startDeg, sweepDeg);
  Begin(next_);
  // ThenArc left this arc marked as queued; clearing the flag again keeps the same arc from
  // running twice.
  queued_ = false;
}

void Path::ThenArc(double cx, double cy, double radius, double startDeg, double sweepDeg) {
  Segment s;
  s.arc = true;
  s.mask = 0b11;
  s.cx = cx;
  s.cy = cy;
  s.radius = radius;
  s.startRad = startDeg * kRad;
  s.sweepRad = sweepDeg * kRad;
  // Arc length: radius 10 with a sweep of 90 degrees gives about 15.71.
  s.length = std::fabs(s.sweepRad) * radius;
  next_ = s;
  queued_ = true;
}

Point Path::PointAt(const Segment& s, double along) const {
  Point p = s.from;
  const double f = s.length > 0 ? along / s.length : 1.0;
  if (s.arc) {
    const double angle = s.startRad + s.sweepRad * f;
    p[0] = s.cx + s.radius * std::cos(angle);
    p[1] = s.cy + s.radius * std::sin(angle);
    return p;
  }
  for (int a = 0; a < 4; ++a) p[a] = s.from[a] + (s.to[a] - s.from[a]) * f;
  return p;
}

bool Path::Step(double dt, Point& at) {
  if (!active_) return false;
  const double left = segment_.length - along_;
  // The highest speed from which the acceleration still stops in the distance left: with
  // acceleration 1000 and 0.5 left, sqrt(1000) is about 31.6.
  const double braking = std::sqrt(2.0 * acceleration_ * std::max(0.0, left));
  velocity_ = std::min({speed_, velocity_ + acceleration_ * dt, braking});
  // Never stall short of the end: the last bit is covered at a crawl.
  velocity_ = std::max(velocity_, std::min(speed_, acceleration_ * dt));
  along_ += velocity_ * dt;
  if (along_ >= segment_.length) {
    at = PointAt(segment_, segment_.length);
    if (queued_) {
      queued_ = false;
      // The queued arc starts from rest at its own beginning, and any overshoot past this end is
      // dropped.
      Begin(next_);
      return true;
    }
    active_ = false;
    return false;
  }
  at = PointAt(segment_, along_);
  return true;
}

}  // namespace qtrsim::vm
