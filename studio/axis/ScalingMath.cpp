/*
 * Pure functions over the drive tables in the header: stepper pulses from two list indexes, the
 * gear from pulses and travel, its display text, the unit label and UNIT keyword for a button, and
 * the mapping back from a UNIT keyword to motion type and button. No state is kept between calls.
 */
#include "ScalingMath.h"

#include "NumberFormat.h"

namespace axiscalc {

std::uint32_t StepperPulses(int stepDivision, int motorResolution) {
  if (stepDivision < 0 || stepDivision >= static_cast<int>(kStepDivisions.size()) || motorResolution < 0 ||
      motorResolution >= static_cast<int>(kMotorResolutions.size()))
    return 0;
  // With the defaults, index 6 (1/16) and index 2 (200 steps), this gives 16 × 200 = 3200 pulses.
  return kStepDivisions[stepDivision].divisor * kMotorResolutions[motorResolution].steps;
}

std::optional<float> Gear(std::uint32_t pulses, float travel) {
  // !(travel > 0) also refuses a NaN travel, which a plain travel <= 0 test would let through.
  if (pulses == 0 || !(travel > 0)) return std::nullopt;
  // For 3200 pulses and 5 mm per revolution the gear is 640 pulses per mm.
  const long double gear = static_cast<long double>(pulses) / static_cast<long double>(travel);
  return static_cast<float>(gear);
}

std::string FormatGear(float gear) { return numfmt::FormatGeneral(gear, 8, 3); }

std::optional<std::string> UnitLabel(MotionType type, UnitButton checked) {
  if (type == MotionType::Linear) {
    switch (checked) {
      case UnitButton::MmRev: return "mm";
      case UnitButton::CmDeg: return "cm";
      case UnitButton::M: return "m";
      case UnitButton::Imp: return "imp";
    }
  }
  // Any type other than Linear falls through to these rotary labels.
  switch (checked) {
    case UnitButton::MmRev: return "obr.";
    case UnitButton::CmDeg: return "st.";
    case UnitButton::Imp: return "imp";
    case UnitButton::M: break;
  }
  return std::nullopt;
}

std::string UnitKeyword(std::string_view label) {
  // "obr." becomes "obr" and "st." becomes "st"; labels without a full stop pass unchanged.
  if (!label.empty() && label.back() == '.') label.remove_suffix(1);
  return std::string(label);
}

std::optional<Preselection> PreselectionFor(std::string_view unit) {
  struct Row {
    const char* keyword;
    Preselection pick;
  };
  static constexpr Row kRows[] = {
      {"imp", {MotionType::Linear, UnitButton::Imp}}, {"obr", {MotionType::Rotary, UnitButton::MmRev}},
      {"st", {MotionType::Rotary, UnitButton::CmDeg}}, {"mm", {MotionType::Linear, UnitButton::MmRev}},
      {"cm", {MotionType::Linear, UnitButton::CmDeg}}, {"m", {MotionType::Linear, UnitButton::M}},
  };
  // The comparison is exact, so "MM" or "mm " matches no row.
  for (const Row& r : kRows)
    if (unit == r.keyword) return r.pick;
  return std::nullopt;
}

}  // namespace axiscalc
