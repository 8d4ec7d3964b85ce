#pragma once
// The arithmetic of the XY trace, free of Qt: where a position pair lands on
// the 500 x 500 plot, when a step is a jump that must not be drawn, and the
// record of the path for export.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xytrace {

constexpr int kPlotSize = 500;
// A step that moves |x| or |y| this many pixels beyond the last point's is a
// jump (a position reset, a homing): the plot does not join it.
constexpr int kJumpLimit = 100;

struct Pixel {
  int x = 0;
  int y = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// The grid settings as the boxes hold them; a box that holds no valid
// number is empty here.
struct Grid {
  std::optional<double> scale;  // pixels per axis unit
  std::optional<int> offsetX;   // pixel column of axis position 0
  std::optional<int> offsetY;   // pixels of axis position 0 above the bottom edge
  bool Complete() const { return scale && offsetX && offsetY; }
};

// x = scale * p1 + offset X, y = height - scale * p2 - offset Y, each
// truncated toward zero. Empty when a setting is missing or a position is
// not a finite number. Results far outside the plot are held at +-10^7 so
// that the integer stays defined; they are jumps anyway.
std::optional<Pixel> MapToPixel(float p1, float p2, const Grid& grid);

// True when the step from `last` to `next` may be drawn.
bool WithinJumpLimit(Pixel next, Pixel last);

// The cursor's place in grid coordinates: pixels from axis position 0, not
// divided by the scale; y counts upwards.
Pixel CursorOnGrid(Pixel mouse, int offsetX, int offsetY);

// The text a mark writes beside its point.
std::string MarkText(Pixel p);

struct Sample {
  std::int64_t ms = 0;  // since the path began
  float x = 0;          // M1, axis units
  float y = 0;          // M2, axis units
};

// The plotted path in axis units, one sample per change of the pair.
class PathRecord {
 public:
  // `nowMs` is a monotonic clock; the first sample after Clear starts the
  // path's time.
  void Add(std::int64_t nowMs, float x, float y);
  void Clear();
  const std::vector<Sample>& Samples() const { return samples_; }
  // "t [s];X;Y" and one line per sample, CR LF, numbers with `decimalSeparator`.
  std::string Csv(char decimalSeparator) const;

 private:
  std::vector<Sample> samples_;
  std::int64_t startMs_ = 0;
};

}  // namespace xytrace
