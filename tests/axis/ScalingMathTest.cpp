/*
 * Tests the axis scaling math: pulses per motor revolution from a step division and a motor
 * resolution, the gear as pulses over travel, the gear's text under either decimal separator, the
 * unit labels and keywords for each motion type and button, and the preselection a unit keyword
 * maps back to. Each test runs a table of cases through the functions and compares the results.
 */
#include <gtest/gtest.h>

#include "NumberFormat.h"
#include "ScalingMath.h"

using namespace axiscalc;

namespace {

// Sets the global decimal separator for one test and restores the previous one on destruction, so
// a test that leaves early on a failed assertion still leaves the separator as it found it.
struct SeparatorGuard {
  explicit SeparatorGuard(char c) : saved(numfmt::DecimalSeparator()) { numfmt::SetDecimalSeparator(c); }
  ~SeparatorGuard() { numfmt::SetDecimalSeparator(saved); }
  char saved;
};

// Index of the step division whose text equals `text`, or -1 when none does.
int Division(const char* text) {
  for (std::size_t i = 0; i < kStepDivisions.size(); ++i)
    if (std::string(kStepDivisions[i].text) == text) return static_cast<int>(i);
  return -1;
}

// Same lookup for a motor resolution, matched by its step count.
int Resolution(std::uint32_t steps) {
  for (std::size_t i = 0; i < kMotorResolutions.size(); ++i)
    if (kMotorResolutions[i].steps == steps) return static_cast<int>(i);
  return -1;
}

}  // namespace

// The worked examples: a drive, the travel of one motor revolution, and the
// gear text with a comma separator.
TEST(ScalingMath, GearExamples) {
  SeparatorGuard comma(',');
  struct Case {
    const char* name;
    std::uint32_t pulses;
    float travel;
    const char* gear;
  };
  // Gear is pulses over travel. For example, 1/64 of 200 steps is 12800 pulses, and 12800 / 5
  // gives 2560. The defaults, 1/16 of 200, give 3200 pulses over 1.
  const Case cases[] = {
      {"tip: 1/64 x 200, screw 5 mm", StepperPulses(Division("1/64"), Resolution(200)), 5.0f, "2560"},
      {"defaults: 1/16 x 200, 1", StepperPulses(kDefaultStepDivision, kDefaultMotorResolution), 1.0f, "3200"},
      {"servo 10000, 3", 10000, 3.0f, "3333,3333"},
      // the single-precision lower bound lies slightly above one thousandth
      {"1/16 x 200 at the lower bound", 3200, kMinTravel, "3199999,8"},
      // 102399992 has nine integer digits: exponent form
      {"1/256 x 400 at 0.001", StepperPulses(Division("1/256"), Resolution(400)), 0.001f, "1,0239999E008"},
      {"gear below one", 200, 400.0f, "0,5"},
      {"upper bound", 24, kMaxTravel, "0,0002400024"},
  };
  // ASSERT ends the test at the first case that has no gear, so an empty result is never
  // dereferenced.
  for (const auto& c : cases) {
    const auto gear = Gear(c.pulses, c.travel);
    ASSERT_TRUE(gear) << c.name;
    EXPECT_EQ(FormatGear(*gear), c.gear) << c.name;
  }
}

TEST(ScalingMath, PulsesAndNoResult) {
  EXPECT_EQ(StepperPulses(Division("1/64"), Resolution(200)), 12800u);
  EXPECT_EQ(StepperPulses(Division("1/256"), Resolution(400)), 102400u);
  // Both an unknown division (-1) and a resolution index one past the table's end give 0 pulses.
  EXPECT_EQ(StepperPulses(-1, 0), 0u);
  EXPECT_EQ(StepperPulses(0, static_cast<int>(kMotorResolutions.size())), 0u);
  EXPECT_FALSE(Gear(0, 1.0f));       // servo resolution 0: no result
  EXPECT_FALSE(Gear(3200, 0.0f));
  EXPECT_FALSE(Gear(3200, -1.0f));
}

TEST(ScalingMath, PointSeparator) {
  // Same gears as the comma cases. Only the separator in the text changes.
  SeparatorGuard point('.');
  EXPECT_EQ(FormatGear(*Gear(102400, 0.001f)), "1.0239999E008");
  EXPECT_EQ(FormatGear(*Gear(10000, 3.0f)), "3333.3333");
}

TEST(ScalingMath, UnitLabelsAndKeywords) {
  struct Case {
    MotionType type;
    UnitButton button;
    const char* label;  // null: the label stays as it was
    const char* keyword;
  };
  const Case cases[] = {
      {MotionType::Linear, UnitButton::MmRev, "mm", "mm"}, {MotionType::Linear, UnitButton::CmDeg, "cm", "cm"},
      {MotionType::Linear, UnitButton::M, "m", "m"},       {MotionType::Linear, UnitButton::Imp, "imp", "imp"},
      {MotionType::Rotary, UnitButton::MmRev, "obr.", "obr"}, {MotionType::Rotary, UnitButton::CmDeg, "st.", "st"},
      {MotionType::Rotary, UnitButton::Imp, "imp", "imp"},   {MotionType::Rotary, UnitButton::M, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const auto label = UnitLabel(c.type, c.button);
    // A null label means UnitLabel gives no value. A rotary axis has none for the M button.
    if (!c.label) {
      EXPECT_FALSE(label);
      continue;
    }
    ASSERT_TRUE(label);
    EXPECT_EQ(*label, c.label);
    EXPECT_EQ(UnitKeyword(*label), c.keyword);
  }
}

TEST(ScalingMath, PreselectionByUnit) {
  struct Case {
    const char* unit;
    bool match;
    MotionType type;
    UnitButton button;
  };
  const Case cases[] = {
      {"imp", true, MotionType::Linear, UnitButton::Imp}, {"obr", true, MotionType::Rotary, UnitButton::MmRev},
      {"st", true, MotionType::Rotary, UnitButton::CmDeg}, {"mm", true, MotionType::Linear, UnitButton::MmRev},
      {"cm", true, MotionType::Linear, UnitButton::CmDeg}, {"m", true, MotionType::Linear, UnitButton::M},
      {"", false, {}, {}},  {"MM", false, {}, {}},  {"st.", false, {}, {}},
  };
  for (const auto& c : cases) {
    // Matching is exact: "MM", the label text "st." and the empty text each find nothing.
    const auto pick = PreselectionFor(c.unit);
    ASSERT_EQ(pick.has_value(), c.match) << c.unit;
    if (!pick) continue;
    EXPECT_EQ(pick->type, c.type) << c.unit;
    EXPECT_EQ(pick->button, c.button) << c.unit;
  }
}
