/*
 * Holds the Qt-free arithmetic of the XY trace. MapToPixel turns a pair of axis positions into
 * clamped plot pixels, and WithinJumpLimit decides whether a step may be drawn. PathRecord keeps
 * the path's changes with times counted from its first sample and writes them as CSV separated by
 * semicolons.
 */
#include "XYTrace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace xytrace {

namespace {

constexpr double kFar = 1e7;

int Truncate(double v) {
  // Clamping before the cast keeps the value inside int range; converting an out-of-range double
  // to int is undefined.
  if (v > kFar) v = kFar;
  if (v < -kFar) v = -kFar;
  return static_cast<int>(std::trunc(v));
}

std::string Number(double v, int decimals, char separator) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf);
  // Swaps every '.' that snprintf printed for the separator. Example: 1.5 with 3 decimals and ','
  // becomes "1,500".
  for (char& c : s)
    if (c == '.') c = separator;
  return s;
}

}  // namespace

std::optional<Pixel> MapToPixel(float p1, float p2, const Grid& grid) {
  if (!grid.Complete() || !std::isfinite(p1) || !std::isfinite(p2) || !std::isfinite(*grid.scale)) return std::nullopt;
  const double x = *grid.scale * p1 + *grid.offsetX;
  // Screen y grows downwards, so the value is taken from the plot height. Example: scale 1,
  // offsetY 250 and p2 100 give y = 500 - 100 - 250 = 150.
  const double y = kPlotSize - *grid.scale * p2 - *grid.offsetY;
  return Pixel{Truncate(x), Truncate(y)};
}

bool WithinJumpLimit(Pixel next, Pixel last) {
  // Compares magnitudes, not the step itself. Example: going from x 10 to x -50 passes, since 50 <
  // 10 + 100.
  return std::abs(next.x) < std::abs(last.x) + kJumpLimit && std::abs(next.y) < std::abs(last.y) + kJumpLimit;
}

Pixel CursorOnGrid(Pixel mouse, int offsetX, int offsetY) {
  return {mouse.x - offsetX, kPlotSize - mouse.y - offsetY};
}

std::string MarkText(Pixel p) { return "(X:" + std::to_string(p.x) + ",Y:" + std::to_string(p.y) + ")"; }

void PathRecord::Add(std::int64_t nowMs, float x, float y) {
  if (samples_.empty()) startMs_ = nowMs;
  else if (samples_.back().x == x && samples_.back().y == y) return;
  samples_.push_back({nowMs - startMs_, x, y});
}

void PathRecord::Clear() { samples_.clear(); }

// Four decimals keep what a float position holds at the sizes a machine
// travels; time is in seconds with milliseconds.
std::string PathRecord::Csv(char decimalSeparator) const {
  std::string out = "t [s];X;Y\r\n";
  out.reserve(out.size() + samples_.size() * 32);
  for (const Sample& s : samples_) {
    out += Number(s.ms / 1000.0, 3, decimalSeparator);
    out += ';';
    out += Number(s.x, 4, decimalSeparator);
    out += ';';
    out += Number(s.y, 4, decimalSeparator);
    out += "\r\n";
  }
  return out;
}

}  // namespace xytrace
