#pragma once
// The arithmetic of the motion scaling calculator, without windows: the
// drive lists, the pulses per motor revolution, the gear factor and its
// text, and which unit the calculator offers for each motion type.
//
// GEAR is the number of motor pulses per unit of travel: the pulses per motor
// revolution divided by the travel of one motor revolution in the chosen
// unit. The unit itself does not enter the formula.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace axiscalc {

struct StepDivision {
  const char* text;
  std::uint32_t divisor;
};

inline constexpr std::array<StepDivision, 13> kStepDivisions{{
    {"1/1", 1}, {"1/2", 2}, {"1/4", 4}, {"1/5", 5}, {"1/8", 8}, {"1/10", 10}, {"1/16", 16},
    {"1/20", 20}, {"1/32", 32}, {"1/40", 40}, {"1/64", 64}, {"1/128", 128}, {"1/256", 256},
}};
inline constexpr int kDefaultStepDivision = 6;  // 1/16

// Full steps per revolution; the spaces align the step angles in the list.
struct MotorResolution {
  const char* text;
  std::uint32_t steps;
};

inline constexpr std::array<MotorResolution, 6> kMotorResolutions{{
    {"400   (0,9°)", 400}, {"300   (1,2°)", 300}, {"200   (1,8°)", 200},
    {"100   (3,6°)", 100}, {"48     (7,5°)", 48}, {"24     (15°)", 24},
}};
inline constexpr int kDefaultMotorResolution = 2;  // 200 steps

// Travel per motor revolution accepted by the calculator; a value outside is
// raised or lowered to the bound.
inline constexpr float kMinTravel = 0.001f;
inline constexpr float kMaxTravel = 99999.0f;

// Pulses per motor revolution of a stepper: step division times full steps.
// Indexes outside the lists give 0.
std::uint32_t StepperPulses(int stepDivision, int motorResolution);

// Pulses per unit: computed in extended precision from the pulses and the
// single-precision travel, then rounded to single precision. Zero pulses or a
// travel that is not positive give nothing.
std::optional<float> Gear(std::uint32_t pulses, float travel);

// The gear as the result box shows it: general format, at most 8 significant
// digits, exponent form with at least three exponent digits beyond 8 integer
// digits or below 0.0001, the program's decimal separator.
std::string FormatGear(float gear);

enum class MotionType { Linear = 0, Rotary = 1 };
// The four unit buttons, in their order on the form.
enum class UnitButton { MmRev = 0, CmDeg = 1, M = 2, Imp = 3 };

// The unit label for the checked button; none for a rotary axis on which the
// metre button (hidden there) is still checked: the label stays as it was.
std::optional<std::string> UnitLabel(MotionType type, UnitButton checked);
// The keyword the axis's UNIT takes: the unit label without its full stop.
std::string UnitKeyword(std::string_view label);

// What the dialog selects for an axis's UNIT value when it is shown; none for
// a value that is not one of the six keywords (compared exactly).
struct Preselection {
  MotionType type;
  UnitButton button;
};
std::optional<Preselection> PreselectionFor(std::string_view unit);

}  // namespace axiscalc
