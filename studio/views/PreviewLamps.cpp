/*
 * Turns one device status block into lamp colours keyed by control name, and into formatted texts
 * for the numeric fields. The Qt view then only looks the names up and applies them.
 */
#include "PreviewLamps.h"

#include <cmath>

#include "NumberFormat.h"

namespace preview {

namespace {

constexpr int kPrecision = 15;

// Appended rather than added: GCC 12 warns wrongly about "text" + string.
std::string Named(const char* prefix, int number) {
  std::string name(prefix);
  name += std::to_string(number);
  return name;
}

colors::Rgb Pick(bool on, colors::Rgb onColour, colors::Rgb offColour) { return on ? onColour : offColour; }

// The magnitude truncated toward zero; what is not a finite number counts
// as beyond every limit.
double TruncatedMagnitude(float v) {
  // Non-finite input maps to 1e300, so the callers' thresholds pick the zero-decimal branch.
  const double a = std::fabs(static_cast<double>(v));
  return std::isfinite(a) ? std::trunc(a) : 1e300;
}

}  // namespace

std::vector<Lamp> LampColours(const devlink::IoStatus& s, bool linkActive) {
  std::vector<Lamp> out;
  out.reserve(kInputLamps + kOutputLamps + 12 + 10);
  // Bit i of inputs lights IN(i+1): inputs 0b101 light IN1 and IN3.
  for (int i = 0; i < kInputLamps; ++i)
    out.push_back({Named("IN", i + 1), Pick((s.inputs >> i) & 1u, kOn, kOff)});
  for (int i = 0; i < kOutputLamps; ++i)
    out.push_back({Named("OUT", i + 1), Pick((s.outputs >> i) & 1u, kOn, kOff)});
  for (int a = 0; a < devlink::kAxisCount; ++a) {
    // Each axis reads its own group of drive bits, shifted down so the same enable, direction and
    // clock masks serve every axis.
    const unsigned bits = s.driveOutputs >> devlink::DriveBitShift(a);
    const std::string m = Named("M", a + 1);
    out.push_back({m + "_EN", Pick(bits & devlink::kDriveEnable, kOn, kOff)});
    out.push_back({m + "_DIR", Pick(bits & devlink::kDriveDirection, kOn, kOff)});
    out.push_back({m + "_CLK", Pick(bits & devlink::kDriveClock, kOn, kOff)});
  }
  out.push_back({"LED_PWR", Pick(linkActive, kPowerOn, kWhite)});
  out.push_back({"LED_RUN", Pick(s.lamps & devlink::kLampRun, kOn, kWhite)});
  // A set error lamp shows kOff, the red; the status lamps show white when idle, not kOff.
  out.push_back({"LED_ERR", Pick(s.lamps & devlink::kLampError, kOff, kWhite)});
  out.push_back({"LED_COM", Pick(s.lamps & devlink::kLampCom, kOrange, kWhite)});
  const bool runOn = s.lamps & devlink::kLampRunSwitch;
  // The two RUN shapes always show opposite colours.
  out.push_back({"Shape_RunON", Pick(runOn, kBlack, kWhite)});
  out.push_back({"Shape_RunOFF", Pick(runOn, kWhite, kBlack)});
  out.push_back({"Com0_Rx", Pick(s.portActivity & devlink::kCom0Rx, kOn, kWhite)});
  out.push_back({"Com0_Tx", Pick(s.portActivity & devlink::kCom0Tx, kOff, kWhite)});
  out.push_back({"Com1_Rx", Pick(s.portActivity & devlink::kCom1Rx, kOn, kWhite)});
  out.push_back({"Com1_Tx", Pick(s.portActivity & devlink::kCom1Tx, kOff, kWhite)});
  return out;
}

// Millivolts are shown in volts with one decimal, so 2345 comes out near 2.3 volts.
std::string AnalogText(std::uint16_t millivolts) { return numfmt::FormatFixed(millivolts * 0.001, kPrecision, 1); }

std::string SpeedText(float v, int decimals) {
  // Below a magnitude of 10000 the console's decimals apply, cut to one decimal at 1000 and up;
  // the 1000 test compares v itself, not its magnitude. From 10000 on, and for non-finite values,
  // no decimals are shown. Example: 1234.5 gets one decimal, 12345 none.
  if (TruncatedMagnitude(v) < 10000) return numfmt::FormatFixed(v, kPrecision, v >= 1000 ? 1 : decimals);
  return numfmt::FormatFixed(v, kPrecision, 0);
}

std::string PositionText(float p, int decimals) {
  const double m = TruncatedMagnitude(p);
  // Under 1000 the console's decimals are used, under 10000 one decimal, otherwise none; -2500 has
  // a magnitude of 2500 and gets one decimal.
  return numfmt::FormatFixed(p, kPrecision, m < 1000 ? decimals : m < 10000 ? 1 : 0);
}

// Encoder positions always use the console's decimals, whatever their size.
std::string EncoderPositionText(float p, int decimals) { return numfmt::FormatFixed(p, kPrecision, decimals); }

}  // namespace preview
