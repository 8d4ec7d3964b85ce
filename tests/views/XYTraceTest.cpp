/*
 * Tests the XY trace helpers directly, with no window. Axis positions map to pixels on a grid. A
 * step is judged against the jump limit, the cursor is read back in grid units, the point's mark
 * is given as text, and a path of samples becomes CSV.
 */
#include <gtest/gtest.h>

#include "XYTrace.h"

using namespace xytrace;

namespace {

// Scale 1 and both offsets 250: position (0,0) lands on pixel (250,250).
const Grid kDefault{1.0, 250, 250};

struct MapCase {
  const char* name;
  float p1, p2;
  Grid grid;
  // Empty when a grid value is missing or a position is NaN.
  std::optional<Pixel> expected;
};

class MapToPixelTest : public testing::TestWithParam<MapCase> {};

TEST_P(MapToPixelTest, LandsWhereTheGridSays) {
  const MapCase& c = GetParam();
  EXPECT_EQ(MapToPixel(c.p1, c.p2, c.grid), c.expected);
}

// Pixel y falls as position Y rises: (100,50) gives x 250+100 = 350 and y 250-50 = 200; a huge x
// is held at 10000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapToPixelTest,
    testing::Values(MapCase{"origin", 0, 0, kDefault, Pixel{250, 250}},
                    MapCase{"up_right", 100, 50, kDefault, Pixel{350, 200}},
                    // toward zero, not down: -0.7 gives 249, 250.7 gives 250
                    MapCase{"truncated_toward_zero", -0.7f, -0.7f, kDefault, Pixel{249, 250}},
                    MapCase{"negative_pixel_truncated_toward_zero", -250.5f, 0, kDefault, Pixel{0, 250}},
                    MapCase{"scaled", 10, 10, Grid{2.5, 0, 0}, Pixel{25, 475}},
                    MapCase{"far_away_held", 1e30f, 0, kDefault, Pixel{10000000, 250}},
                    MapCase{"scale_missing", 1, 1, Grid{std::nullopt, 250, 250}, std::nullopt},
                    MapCase{"offset_missing", 1, 1, Grid{1.0, std::nullopt, 250}, std::nullopt},
                    MapCase{"not_a_number", std::numeric_limits<float>::quiet_NaN(), 0, kDefault, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A step is a jump once |x| or |y| reaches the last point's magnitude plus 100: 349 against 250
// passes, 350 does not.
TEST(JumpLimit, ComparesMagnitudesWithTheLastPoint) {
  const Pixel last{250, 250};
  EXPECT_TRUE(WithinJumpLimit({349, 349}, last));
  EXPECT_FALSE(WithinJumpLimit({350, 250}, last));  // |x| reaches |last x| + 100
  EXPECT_FALSE(WithinJumpLimit({250, 350}, last));
  // Magnitudes, as the rule is written: a step back toward 0 is never a jump.
  EXPECT_TRUE(WithinJumpLimit({-300, 250}, {-400, 250}));
  EXPECT_TRUE(WithinJumpLimit({0, 0}, last));
}

// The cursor is measured from the offsets with y counting upward: (300,100) gives 300-250 = 50 and
// 250-100 = 150.
TEST(Cursor, CountsFromTheOffsetsUpwards) {
  EXPECT_EQ(CursorOnGrid({300, 100}, 250, 250), (Pixel{50, 150}));
  EXPECT_EQ(CursorOnGrid({0, 499}, 0, 0), (Pixel{0, 1}));
}

TEST(Mark, WritesThePixelCoordinates) { EXPECT_EQ(MarkText({350, 200}), "(X:350,Y:200)"); }

// Times count from the first sample, so 1020 becomes 0,020, and the argument picks the decimal
// sign.
TEST(PathRecord, KeepsOneSamplePerChangeFromTheFirstSample) {
  PathRecord path;
  path.Add(1000, 0, 0);
  path.Add(1020, 1.5f, 2);
  path.Add(1040, 1.5f, 2);  // unchanged: not kept
  path.Add(1060, -3.25f, 0);
  EXPECT_EQ(path.Csv(','), "t [s];X;Y\r\n0,000;0,0000;0,0000\r\n0,020;1,5000;2,0000\r\n0,060;-3,2500;0,0000\r\n");
  path.Clear();
  path.Add(5000, 1, 1);  // time starts again after a clear
  EXPECT_EQ(path.Csv('.'), "t [s];X;Y\r\n0.000;1.0000;1.0000\r\n");
}

}  // namespace
