/*
 * Checks the preview's pure helpers: that the lamp colour list names each lamp exactly once and
 * ties LED_PWR to the link flag, and that the numeric field formatters cut decimals as the value
 * grows. The number helpers read a process-wide decimal separator, so each formatting test sets it
 * to a comma first.
 */
#include <gtest/gtest.h>

#include <set>

#include "NumberFormat.h"
#include "PreviewLamps.h"

using namespace preview;

namespace {

TEST(LampColours, NamesEveryLampOnce) {
  const auto lamps = LampColours({}, false);
  std::set<std::string> names;
  for (const auto& l : lamps) names.insert(l.name);
  EXPECT_EQ(names.size(), lamps.size());
  // Equal sizes of set and list prove no name repeats; the fixed terms count the lamps beyond the
  // input and output lamps.
  EXPECT_EQ(lamps.size(), std::size_t(kInputLamps + kOutputLamps + 12 + 4 + 2 + 4));
  for (const char* name : {"IN1", "IN28", "OUT16", "M4_CLK", "LED_PWR", "Shape_RunOFF", "Com1_Tx"})
    EXPECT_TRUE(names.count(name)) << name;
}

TEST(LampColours, PowerFollowsTheLink) {
  auto power = [](bool active) {
    for (const auto& l : LampColours({}, active))
      if (l.name == "LED_PWR") return l.colour;
    // Returned only if LED_PWR is absent, a colour neither expected value has, so a missing lamp
    // fails both checks.
    return colors::Rgb{1, 2, 3};
  };
  EXPECT_EQ(power(true), kPowerOn);
  EXPECT_EQ(power(false), kWhite);
}

struct TextCase {
  const char* name;
  std::string (*format)(float, int);
  float value;
  int decimals;
  const char* expected;
};

class FieldText : public testing::TestWithParam<TextCase> {};

TEST_P(FieldText, FollowsTheMagnitudeRules) {
  numfmt::SetDecimalSeparator(',');
  const TextCase& c = GetParam();
  EXPECT_EQ(c.format(c.value, c.decimals), c.expected);
}

// Speed and position keep the asked decimals below 1000, one from 1000 and none from 10000,
// rounding as they cut: 9999.5 gives "9999,5" and 10000.4 gives "10000". -999.75 stays under the
// cut and keeps its one decimal; encoder positions are never cut, so 12345.5 keeps two.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldText,
    testing::Values(TextCase{"speed_small", SpeedText, 999.5f, 3, "999,500"},
                    TextCase{"speed_from_1000", SpeedText, 1000, 3, "1000,0"},
                    TextCase{"speed_below_10000", SpeedText, 9999.5f, 3, "9999,5"},
                    TextCase{"speed_from_10000", SpeedText, 10000.4f, 3, "10000"},
                    TextCase{"speed_negative_large", SpeedText, -20000.6f, 3, "-20001"},
                    TextCase{"position_small", PositionText, 1.25f, 4, "1,2500"},
                    TextCase{"position_from_1000", PositionText, 1234.56f, 4, "1234,6"},
                    TextCase{"position_from_10000", PositionText, -12345.6f, 4, "-12346"},
                    TextCase{"position_just_below_1000", PositionText, -999.75f, 1, "-999,8"},
                    TextCase{"encoder_position", EncoderPositionText, 12345.5f, 2, "12345,50"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalogText, MillivoltsAsVoltsWithOneDecimal) {
  numfmt::SetDecimalSeparator(',');
  EXPECT_EQ(AnalogText(2500), "2,5");
  EXPECT_EQ(AnalogText(0), "0,0");
  // 9949 mV is 9.949 V, which rounds down to "9,9" at one decimal.
  EXPECT_EQ(AnalogText(9949), "9,9");
}

}  // namespace
