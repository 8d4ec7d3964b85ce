/*
 * Turns a controller status snapshot, a list of settings differences and user register values into
 * the text and JSON that qt316ctl prints. Private helpers number the set bits of the input and
 * output words from 1, join those numbers for text ("IN1 IN3", or "none") or JSON ([1,3]), and
 * quote strings for JSON. The public functions build whole reports from these helpers. Every real
 * goes through Exact, which switches the shared number formatter to "." only for the call and then
 * restores the separator it found.
 */
#include "CtlReport.h"

#include <cmath>
#include <cstdio>

#include "NumberFormat.h"

namespace ctl {

namespace {

// Digital inputs IN1..IN28 and outputs OUT1..OUT16 of the status block.
constexpr int kInputBits = 28;
constexpr int kOutputBits = 16;

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Returns the 1-based numbers of the set bits among the lowest `count` bits, and higher bits are
// ignored: bits 0b101 with count 28 give [1, 3].
std::vector<int> SetBits(std::uint32_t bits, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i)
    if (bits & (1u << i)) out.push_back(i + 1);
  return out;
}

std::string JsonList(const std::vector<int>& values) {
  std::string out = "[";
  // The comma goes before every element but the first, so an empty list gives "[]".
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "]";
}

std::string NamedList(const char* prefix, const std::vector<int>& values) {
  // An empty list prints "none", so a text line never ends right after its label.
  if (values.empty()) return "none";
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? " " : "") + std::string(prefix) + std::to_string(values[i]);
  return out;
}

}  // namespace

std::string Exact(float value) {
  // JSON has no NaN or infinity, so non-finite values become null.
  if (!std::isfinite(value)) return "null";
  // FormatExact follows a shared separator setting, so it is saved, forced to "." for this call,
  // and restored for the formatter's other users.
  const char saved = numfmt::DecimalSeparator();
  numfmt::SetDecimalSeparator('.');
  std::string text = numfmt::FormatExact(value);
  numfmt::SetDecimalSeparator(saved);
  return text;
}

std::string AxisStateName(std::uint8_t state) {
  // A byte that matches no listed state falls out of the switch: state 200 gives "unknown (200)".
  switch (static_cast<devlink::AxisState>(state)) {
    case devlink::AxisState::Off: return "off";
    case devlink::AxisState::On: return "on";
    case devlink::AxisState::SpeedMode: return "speed mode";
    case devlink::AxisState::PositionMode: return "position mode";
    case devlink::AxisState::PositionReached: return "position reached";
    case devlink::AxisState::PositionError: return "position error";
    case devlink::AxisState::Homing: return "homing";
    case devlink::AxisState::Overload: return "overload";
    case devlink::AxisState::PositionCorrection: return "position correction";
    case devlink::AxisState::LimitLeft: return "left limit";
    case devlink::AxisState::LimitRight: return "right limit";
    case devlink::AxisState::LinearInterpolation: return "linear interpolation";
    case devlink::AxisState::CircularInterpolation: return "circular interpolation";
    case devlink::AxisState::Error: return "error";
  }
  return "unknown (" + std::to_string(state) + ")";
}

bool AxisReportsError(std::uint8_t state) {
  // Only these five states count as errors; every other state, unknown values included, counts as
  // none.
  switch (static_cast<devlink::AxisState>(state)) {
    case devlink::AxisState::PositionError:
    case devlink::AxisState::Overload:
    case devlink::AxisState::LimitLeft:
    case devlink::AxisState::LimitRight:
    case devlink::AxisState::Error: return true;
    default: return false;
  }
}

std::string RunStateName(std::uint8_t state) {
  switch (static_cast<controller::RunState>(state)) {
    case controller::RunState::Stopped: return "stopped";
    case controller::RunState::Running: return "running";
    case controller::RunState::Paused: return "paused";
    case controller::RunState::Error: return "error";
  }
  return "unknown (" + std::to_string(state) + ")";
}

std::string StatusText(const devlink::IoStatus& io, const devlink::AxisStatus& axes) {
  std::string out;
  for (std::size_t a = 0; a < axes.size(); ++a) {
    // One line per axis, numbered from M1, for example "M1  on  position 12.5  speed 0".
    out += "M" + std::to_string(a + 1) + "  " + AxisStateName(axes[a].state) + "  position " +
           Exact(axes[a].position) + "  speed " + Exact(axes[a].speed) + "\n";
  }
  out += "inputs   " + NamedList("IN", SetBits(io.inputs, kInputBits)) + "\n";
  out += "outputs  " + NamedList("OUT", SetBits(io.outputs, kOutputBits)) + "\n";
  out += "program  " + RunStateName(io.runState) + "  instruction " + std::to_string(io.instruction) + "  error " +
         std::to_string(io.programError) + "\n";
  return out;
}

std::string StatusJson(const devlink::IoStatus& io, const devlink::AxisStatus& axes) {
  std::string out = "{\"axes\":[";
  for (std::size_t a = 0; a < axes.size(); ++a) {
    // Each axis carries both its raw state number and its name, so a script can test either;
    // position and speed may be null.
    out += std::string(a ? "," : "") + "{\"axis\":\"M" + std::to_string(a + 1) +
           "\",\"state\":" + std::to_string(axes[a].state) + ",\"stateName\":" + JsonString(AxisStateName(axes[a].state)) +
           ",\"position\":" + Exact(axes[a].position) + ",\"speed\":" + Exact(axes[a].speed) + "}";
  }
  out += "],\"inputs\":" + JsonList(SetBits(io.inputs, kInputBits)) +
         ",\"outputs\":" + JsonList(SetBits(io.outputs, kOutputBits)) +
         ",\"program\":{\"state\":" + std::to_string(io.runState) + ",\"stateName\":" + JsonString(RunStateName(io.runState)) +
         ",\"instruction\":" + std::to_string(io.instruction) + ",\"error\":" + std::to_string(io.programError) + "}}\n";
  return out;
}

std::string DifferencesText(const std::vector<settingsfile::Difference>& differences) {
  std::string out;
  for (const auto& d : differences)
    out += d.group + " " + d.key + ": file " + d.fileValue + ", controller " + d.currentValue + "\n";
  return out;
}

std::string DifferencesJson(const std::vector<settingsfile::Difference>& differences) {
  // Every field is quoted through JsonString, so settings values stay strings. An empty list gives
  // {"differences":[]}.
  std::string out = "{\"differences\":[";
  for (std::size_t i = 0; i < differences.size(); ++i) {
    const auto& d = differences[i];
    out += std::string(i ? "," : "") + "{\"group\":" + JsonString(d.group) + ",\"key\":" + JsonString(d.key) +
           ",\"file\":" + JsonString(d.fileValue) + ",\"controller\":" + JsonString(d.currentValue) + "}";
  }
  return out + "]}\n";
}

std::string TypeName(devlink::UserRegType type) {
  static const char* const kNames[] = {"word", "int", "dint", "real"};
  // The enum's value indexes the table directly, so the names must follow the type order word,
  // int, dint, real.
  return kNames[static_cast<int>(type)];
}

std::string RegisterValueText(const devlink::UserRegValue& value) {
  switch (value.type) {
    case devlink::UserRegType::Word: return std::to_string(value.AsWord());
    case devlink::UserRegType::Int: return std::to_string(value.AsInt());
    case devlink::UserRegType::Dint: return std::to_string(value.AsDint());
    case devlink::UserRegType::Real: {
      const float v = value.AsReal();
      // Non-finite reals print as nan, inf or -inf rather than Exact's null, because this text is
      // not JSON.
      return std::isfinite(v) ? Exact(v) : std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf";
    }
  }
  return {};
}

}  // namespace ctl
