/*
 * Saves and loads the settings as an INI file, and compares them, all from one table of fields
 * that Fields builds once. Each field gives its section and key, its kind, its range, its default,
 * and a getter and setter that pass the value as a double. Entries turns a Settings into text
 * entries in table order, followed by an exact-value entry for each truncated field. Save writes
 * those entries; Load reads the same table back, fills defaults for missing keys and stops at the
 * first value that does not parse. Compare and CompareWithPageAndController line up two entry
 * lists index by index and report the keys that differ, grouped by section.
 */
#include "SettingsFile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "IniFile.h"
#include "NumberFormat.h"

namespace settingsfile {

namespace {

enum class Kind {
  Int,        // a whole number within [lo, hi]
  Real,       // a real, written so that it reads back to the same single
  Truncated,  // a real written as its whole part (12.6 as 12, -12.6 as -12)
  Bool,       // 1 or 0
};

struct Field {
  std::string section;
  std::string key;
  Kind kind;
  // Real fields use 0 for lo and hi and never read them: Parse checks only that the value fits a
  // float.
  long lo;
  long hi;
  double def;  // taken when the file lacks the key
  std::function<double(const Settings&)> get;
  std::function<void(Settings&, double)> set;
};

constexpr long kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr long kI32Max = std::numeric_limits<std::int32_t>::max();

// A field of the settings reached through `pick`.
template <class Pick>
Field Make(std::string section, std::string key, Kind kind, long lo, long hi, Pick pick) {
  // def starts at 0, and Fields sets the listed defaults afterwards. The getter casts away const
  // only to reuse pick, whose reference it just reads. The setter converts with static_cast to the
  // member's own type, so an integer member given 12.9 holds 12.
  return Field{std::move(section), std::move(key), kind, lo, hi, 0,
               [pick](const Settings& s) { return static_cast<double>(pick(const_cast<Settings&>(s))); },
               [pick](Settings& s, double v) {
                 auto& field = pick(s);
                 field = static_cast<std::remove_reference_t<decltype(field)>>(v);
               }};
}

const std::vector<Field>& Fields() {
  // The table is built on the first call only. Its order is the order of the file's entries and of
  // every comparison.
  static const std::vector<Field> fields = [] {
    std::vector<Field> f;
    for (int a = 0; a < devlink::kAxisCount; ++a) {
      const std::string s = "Axis" + std::to_string(a);
      auto axis = [a](Settings& st) -> devlink::AxisBlock& { return st.blocks.axes[a]; };
      f.push_back(Make(s, "Unit", Kind::Int, 0, 5, [axis](Settings& st) -> auto& { return axis(st).unit; }));
      f.push_back(Make(s, "Gear", Kind::Real, 0, 0, [axis](Settings& st) -> auto& { return axis(st).gear; }));
      f.push_back(Make(s, "Acc", Kind::Truncated, kI32Min, kI32Max,
                       [axis](Settings& st) -> auto& { return axis(st).acceleration; }));
      f.push_back(Make(s, "Dec", Kind::Truncated, kI32Min, kI32Max,
                       [axis](Settings& st) -> auto& { return axis(st).deceleration; }));
      f.push_back(Make(s, "Vel", Kind::Truncated, kI32Min, kI32Max,
                       [axis](Settings& st) -> auto& { return axis(st).speed; }));
      f.push_back(Make(s, "MotResol", Kind::Int, kI32Min, kI32Max,
                       [axis](Settings& st) -> auto& { return axis(st).motorResolution; }));
      f.push_back(Make(s, "EncResol", Kind::Int, kI32Min, kI32Max,
                       [axis](Settings& st) -> auto& { return axis(st).encoderResolution; }));
      f.push_back(Make(s, "EncOffset", Kind::Int, 0, 65535,
                       [axis](Settings& st) -> auto& { return axis(st).encoderOffset; }));
      f.push_back(Make(s, "HomeMode", Kind::Int, 0, 4, [axis](Settings& st) -> auto& { return axis(st).homeMode; }));
      f.push_back(Make(s, "LimitMode", Kind::Int, 0, 3, [axis](Settings& st) -> auto& { return axis(st).limitMode; }));
      f.push_back(Make(s, "LimitL", Kind::Real, 0, 0, [axis](Settings& st) -> auto& { return axis(st).limitLeft; }));
      f.push_back(Make(s, "LimitR", Kind::Real, 0, 0, [axis](Settings& st) -> auto& { return axis(st).limitRight; }));
      f.push_back(Make(s, "InKL", Kind::Int, 0, 20, [axis](Settings& st) -> auto& { return axis(st).homeInputLeft; }));
      f.push_back(Make(s, "InKR", Kind::Int, 0, 20, [axis](Settings& st) -> auto& { return axis(st).homeInputRight; }));
      f.push_back(Make(s, "PosCtrlMode", Kind::Int, 0, 2,
                       [axis](Settings& st) -> auto& { return axis(st).positionControl; }));
      f.push_back(Make(s, "ErrCtrlMode", Kind::Int, 0, 3,
                       [axis](Settings& st) -> auto& { return axis(st).errorReaction; }));
      f.push_back(Make(s, "ErrTime", Kind::Int, 0, 65535,
                       [axis](Settings& st) -> auto& { return axis(st).errorTimeMs; }));
      f.push_back(Make(s, "Kp", Kind::Int, 0, 255, [axis](Settings& st) -> auto& { return axis(st).kp; }));
      f.push_back(Make(s, "KpSpeed", Kind::Truncated, kI32Min, kI32Max,
                       [axis](Settings& st) -> auto& { return axis(st).kpSpeed; }));
    }
    for (std::size_t i = 0; i < devlink::kInputCount; ++i) {
      const std::string s = "IN" + std::to_string(i);
      auto in = [i](Settings& st) -> devlink::InputConfig& { return st.blocks.inputs.inputs[i]; };
      f.push_back(Make(s, "Filter", Kind::Int, 0, 5, [in](Settings& st) -> auto& { return in(st).filter; }));
      f.push_back(Make(s, "Level", Kind::Int, 0, 1, [in](Settings& st) -> auto& { return in(st).level; }));
      f.push_back(Make(s, "Int", Kind::Int, 0, 255, [in](Settings& st) -> auto& { return in(st).interrupt; }));
    }
    for (std::size_t i = 0; i < devlink::kAnalogInputCount; ++i) {
      const std::string s = "AIN" + std::to_string(i);
      auto ain = [i](Settings& st) -> devlink::AnalogInputConfig& { return st.blocks.analog.inputs[i]; };
      f.push_back(Make(s, "LoVal", Kind::Truncated, kI32Min, kI32Max,
                       [ain](Settings& st) -> auto& { return ain(st).atZeroVolts; }));
      f.push_back(Make(s, "HiVal", Kind::Truncated, kI32Min, kI32Max,
                       [ain](Settings& st) -> auto& { return ain(st).atTenVolts; }));
    }
    f.push_back(Make("KVC_PROGRAM", "Activate", Kind::Int, 0, 2,
                     [](Settings& st) -> auto& { return st.blocks.activation.mode; }));
    f.push_back(Make("KVC_PROGRAM", "ProgBankToRun", Kind::Int, 0, controller::kProgramBankCount - 1,
                     [](Settings& st) -> auto& { return st.blocks.activation.programBank; }));
    f.push_back(Make("KVC_PROGRAM", "PosBankToRun", Kind::Int, 0, controller::kPositionBankCount - 1,
                     [](Settings& st) -> auto& { return st.blocks.activation.positionBank; }));
    f.push_back(Make("Device", "SlaveAddr", Kind::Int, 0, params::kSlaveAddressItems - 1,
                     [](Settings& st) -> auto& { return st.comm.slaveItem; }));
    // The baud item indexes kBaudRates, so its range ends at the last index.
    const long lastBaud = static_cast<long>(params::kBaudRates.size()) - 1;
    for (int port = 0; port < 3; ++port) {
      const std::string s = "COM" + std::to_string(port);
      f.push_back(Make(s, "Baudrate", Kind::Int, 0, lastBaud, [port](Settings& st) -> auto& { return st.comm.baudItem[port]; }));
      f.push_back(Make(s, "Parity", Kind::Int, 0, params::kParityItems - 1,
                       [port](Settings& st) -> auto& { return st.comm.parityItem[port]; }));
    }
    f.push_back(Make("COM2", "MasterMode", Kind::Bool, 0, 1, [](Settings& st) -> auto& { return st.comm.com2Master; }));
    f.push_back(Make("COM2", "Timeout", Kind::Int, 0, params::kMaxTimeout,
                     [](Settings& st) -> auto& { return st.comm.timeoutItem; }));
    f.push_back(Make("COM2", "Retry", Kind::Int, 0, params::kMaxRetry,
                     [](Settings& st) -> auto& { return st.comm.retryItem; }));
    // The defaults of a file that lacks a key; the others are 0.
    const std::pair<const char*, double> defaults[] = {{"Gear", 1000}, {"Acc", 10},      {"Dec", 10},
                                                        {"Vel", 10},    {"MotResol", 200}, {"EncResol", 1600},
                                                        {"InKR", 1},    {"Kp", 10},        {"KpSpeed", 10},
                                                        {"HiVal", 10},  {"SlaveAddr", 2},  {"Baudrate", 2}};
    // A default applies by key to every section that has the key. For example, Acc is 10 for all
    // four axes and Baudrate is 2 for each COM port.
    for (Field& field : f)
      for (const auto& [key, value] : defaults)
        if (field.key == key) field.def = value;
    return f;
  }();
  return fields;
}

// The shortest text that reads back to the same single-precision value.
std::string RealText(double v) {
  const float f = static_cast<float>(v);
  // At least as many digits as the whole part has, so 400 stays "400".
  const double magnitude = std::abs(static_cast<double>(f));
  // Example: 400 has a log10 of 2.6, giving 3 digits, and the search starts there. Values below 1,
  // and infinity or NaN, start at 1.
  const int wholeDigits = magnitude >= 1 && std::isfinite(magnitude) ? static_cast<int>(std::log10(magnitude)) + 1 : 1;
  // Each digit count up to 8 is tried in turn, and the first text that parses back to the same
  // float is returned.
  for (int precision = std::min(wholeDigits, 9); precision < 9; ++precision) {
    const std::string text = numfmt::FormatGeneral(f, precision);
    double back = 0;
    if (numfmt::ParseReal(text, back) && static_cast<float>(back) == f) return text;
  }
  // Nine is the count the loop never tries. A whole part of nine digits or more comes straight
  // here.
  return numfmt::FormatGeneral(f, 9);
}

std::string Format(const Field& field, double v) {
  switch (field.kind) {
    case Kind::Real: return RealText(v);
    case Kind::Truncated: {
      const double t = std::trunc(v);
      // Example: -12.6 writes -12, and 3e10 is clamped to 2147483647, the int32 limit. Infinity or
      // NaN writes 0.
      const double bounded = std::isfinite(t) ? std::clamp(t, double(field.lo), double(field.hi)) : 0.0;
      return std::to_string(static_cast<long>(bounded));
    }
    case Kind::Int:
    case Kind::Bool: break;
  }
  // For Int and Bool the cast drops any fraction the double carries.
  return std::to_string(static_cast<long>(v));
}

// The value the text stands for, when it is one the field can hold.
std::optional<double> Parse(const Field& field, const std::string& text) {
  if (field.kind == Kind::Real) {
    double v = 0;
    // A magnitude beyond the float maximum is refused, since the setter and RealText work in
    // single precision.
    if (!numfmt::ParseRealEitherSign(text, v) || std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return v;
  }
  long v = 0;
  // Int, Bool and Truncated fields all go through ParseInt and the [lo, hi] check. A truncated
  // field's main entry therefore has to read as a whole number.
  if (!numfmt::ParseInt(text, v) || v < field.lo || v > field.hi) return std::nullopt;
  return static_cast<double>(v);
}

// The fields the file holds as whole numbers keep their exact value in a
// section of their own ("Axis0.KpSpeed=12,34"), which the whole number's
// readers pass over, so a backup restores exactly what was read.
constexpr const char* kExactSection = "ExactValues";

// Example: the KpSpeed field of section Axis0 gives Axis0.KpSpeed.
std::string ExactKey(const Field& f) { return f.section + "." + f.key; }

// The section and key an entry stands for: an exact value's key names them.
std::pair<std::string, std::string> SectionAndKey(const Entry& e) {
  if (e.section != kExactSection) return {e.section, e.key};
  // Keys built by ExactKey always hold this dot, since no section in the table has one.
  const auto dot = e.key.find('.');
  return {e.key.substr(0, dot), e.key.substr(dot + 1)};
}

}  // namespace

std::vector<Entry> Entries(const Settings& s) {
  std::vector<Entry> out;
  // All whole-number entries come first in table order, then the exact values in the same order.
  // Two Entries lists therefore line up index by index.
  for (const Field& f : Fields()) out.push_back({f.section, f.key, Format(f, f.get(s))});
  for (const Field& f : Fields())
    if (f.kind == Kind::Truncated) out.push_back({kExactSection, ExactKey(f), RealText(f.get(s))});
  return out;
}

bool Save(const std::string& path, const Settings& s) {
  IniFile ini(path);
  for (const Entry& e : Entries(s)) ini.WriteString(e.section.c_str(), e.key.c_str(), e.value);
  return ini.Save();
}

LoadResult Load(const std::string& path) {
  LoadResult result;
  IniFile ini(path);
  // An unreadable file returns result as constructed, with neither error nor missing set.
  if (!ini.Loaded()) return result;
  Settings s;
  bool anyKey = false;
  for (const Field& f : Fields()) {
    if (!ini.HasKey(f.section.c_str(), f.key.c_str())) {
      // A missing key is listed and takes its default, and the load goes on.
      result.missing.push_back({f.section, f.key, {}, true});
      f.set(s, f.def);
      continue;
    }
    anyKey = true;
    const std::string text = ini.ReadString(f.section.c_str(), f.key.c_str(), {});
    auto v = Parse(f, text);
    if (!v) {
      // The first value that does not parse ends the load with this entry as the error. The
      // missing keys found so far are returned with it, and settings is never assigned.
      result.error = {f.section, f.key, text, false};
      return result;
    }
    // The exact value counts only while it agrees with the whole number, which
    // a tool that knows no exact values may have changed since.
    if (f.kind == Kind::Truncated && ini.HasKey(kExactSection, ExactKey(f).c_str())) {
      double exact = 0;
      const std::string e = ini.ReadString(kExactSection, ExactKey(f).c_str(), {});
      // Example: KpSpeed=12 with an exact 12.34 truncates to 12, so 12.34 is taken. If the whole
      // number was changed to 15, the exact value is ignored and 15 stays.
      if (numfmt::ParseRealEitherSign(e, exact) && std::abs(exact) <= std::numeric_limits<float>::max() &&
          std::trunc(static_cast<float>(exact)) == *v)
        v = exact;
    }
    f.set(s, *v);
  }
  // Not one key of a settings file: some other INI file.
  if (!anyKey) {
    // A file holding no field's key is reported as an error on the first field. Its missing list
    // is emptied, since every key would be in it.
    result.error = {Fields().front().section, Fields().front().key, {}, true};
    result.missing.clear();
    return result;
  }
  // The comm block is not in the file; it is rebuilt from the loaded item indices, so the two
  // agree.
  s.blocks.comm = params::BuildCommBlock(s.comm);
  result.settings = s;
  return result;
}

std::string GroupOfSection(const std::string& section) {
  auto numbered = [&](const std::string& prefix, const std::string& shown) -> std::optional<std::string> {
    // A section is renamed only if it starts with the prefix and the rest parses as an integer.
    if (section.rfind(prefix, 0) != 0 || section.size() == prefix.size()) return std::nullopt;
    long n = 0;
    if (!numfmt::ParseInt(section.substr(prefix.size()), n)) return std::nullopt;
    // Numbers show from 1: Axis0 becomes M1, AIN2 becomes AIN3 and IN0 becomes IN1. Sections such
    // as COM0 or KVC_PROGRAM come back unchanged.
    return shown + std::to_string(n + 1);
  };
  if (auto g = numbered("Axis", "M")) return *g;
  if (auto g = numbered("AIN", "AIN")) return *g;
  if (auto g = numbered("IN", "IN")) return *g;
  return section;
}

std::vector<Difference> Compare(const Settings& file, const Settings& current) {
  const std::vector<Entry> a = Entries(file);
  const std::vector<Entry> b = Entries(current);
  std::vector<Difference> out;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Both lists come from Entries, so entry i names the same field in each.
    if (a[i].value == b[i].value) continue;
    if (a[i].section != kExactSection) {
      out.push_back({GroupOfSection(a[i].section), a[i].key, a[i].value, b[i].value});
      continue;
    }
    // An exact value names its field; it replaces the whole numbers of a
    // difference listed already, and shows one they hide.
    const auto named = SectionAndKey(a[i]);
    const std::string group = GroupOfSection(named.first);
    const std::string& key = named.second;
    Difference d{group, key, a[i].value, b[i].value};
    const auto listed = std::find_if(out.begin(), out.end(),
                                     [&](const Difference& x) { return x.group == group && x.key == key; });
    if (listed != out.end()) *listed = d;
    else out.push_back(d);
  }
  return out;
}

std::vector<Comparison> CompareWithPageAndController(const Settings& file, const Settings& page,
                                                     const std::optional<Settings>& controller) {
  std::vector<Comparison> out;
  // Returns the row for the difference's group and key, adding one when none exists yet.
  auto row = [&](const Difference& d) -> Comparison& {
    const auto it = std::find_if(out.begin(), out.end(),
                                 [&](const Comparison& c) { return c.group == d.group && c.key == d.key; });
    if (it != out.end()) return *it;
    // Equal to the file where no difference says otherwise.
    out.push_back({d.group, d.key, d.fileValue, d.fileValue, controller ? d.fileValue : std::string()});
    return out.back();
  };
  // Page differences are added first, so rows found only against the controller are appended after
  // them until the sort.
  for (const Difference& d : Compare(file, page)) {
    Comparison& c = row(d);
    c.pageValue = d.currentValue;
    c.differsFromPage = true;
  }
  if (controller)
    for (const Difference& d : Compare(file, *controller)) {
      Comparison& c = row(d);
      c.controllerValue = d.currentValue;
      c.differsFromController = true;
    }
  // In file order, as the single comparisons are.
  const std::vector<Entry> order = Entries(file);
  std::map<std::pair<std::string, std::string>, std::size_t> position;  // group and key: first entry
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto [section, key] = SectionAndKey(order[i]);
    // try_emplace keeps the first index, so a truncated field ranks by its main entry and not by
    // its later exact entry.
    position.try_emplace({GroupOfSection(section), key}, i);
  }
  auto rank = [&](const Comparison& c) {
    const auto it = position.find({c.group, c.key});
    // A row whose group and key are not in the map goes after all the others.
    return it != position.end() ? it->second : order.size();
  };
  // stable_sort keeps the insertion order among rows of equal rank.
  std::stable_sort(out.begin(), out.end(), [&](const Comparison& a, const Comparison& b) { return rank(a) < rank(b); });
  return out;
}

}  // namespace settingsfile
