/*
 * Converts between the parameter texts and the controller's blocks, and between the communication
 * block and the page's list items. ParamsToBlocks makes one GroupReader per group. All the readers
 * share one optional error, write each key into a copy of the blocks, and the copy is committed
 * only when no read failed. BlocksToParams goes the other way through SetText, SetWhole, SetReal
 * and SetOption. It stores each field's value as `exact` beside its text, and the reader returns
 * that number unchanged while the text stays unedited. FillCommSettings and BuildCommBlock clamp
 * every item and byte into its list.
 */
#include "ParamBlocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "NumberFormat.h"

namespace params {

namespace {

// Reads the texts of one group into block fields, remembering the first that
// does not convert.
class GroupReader {
 public:
  // Every reader of one conversion shares `error`, so whichever key fails first, in any group, is
  // the one reported. The reader keeps references, so `values` and `error` must outlive it.
  GroupReader(const DeviceParams& values, GroupKind kind, int group, std::optional<ConversionError>& error)
      : values_(values), kind_(kind), group_(group), error_(error) {}

  // A list value that matches no option leaves the byte as it was.
  void List(const char* key, std::uint8_t& byte) {
    // A missing key also gives -1, and List never calls Fail, so neither a missing parameter nor
    // an unmatched text records an error. A fresh group's empty list text matches no option, so
    // the byte stays.
    const Param* p = values_.Find(kind_, group_, key);
    const int index = p ? OptionIndex(*p->def, p->value) : -1;
    if (index >= 0) byte = static_cast<std::uint8_t>(index);
  }
  // An edited text must lie in the parameter's declared range; a value that
  // came from the controller or a file (its exact number kept) goes back as
  // it came.
  // `lo`..`hi`: what the controller's field holds, when narrower.
  bool Integer(const char* key, long& out, double lo = -kHuge, double hi = kHuge) {
    const Param* p = values_.Find(kind_, group_, key);
    // An unedited value whose exact number is whole is returned as it is, skipping the parse and
    // the declared range. Bounded and I32 still check it against the field.
    if (p && p->exact && *p->exact == std::trunc(*p->exact)) {
      out = static_cast<long>(*p->exact);
      return true;
    }
    // `Fail(key), false` records the failure and returns false in one expression.
    if (!p || !numfmt::ParseInt(p->value, out)) return Fail(key), false;
    // Example: KP is declared 0..9999999 and read by Bounded with 0..255. The text "300" parses,
    // InRange narrows the range to 0..255 and records outOfRange with those bounds.
    return InRange(*p, static_cast<double>(out), lo, hi);
  }
  bool Real(const char* key, double& out) {
    const Param* p = values_.Find(kind_, group_, key);
    // Any exact value, whole or not, bypasses every check below.
    if (p && p->exact) {
      out = *p->exact;
      return true;
    }
    // A value beyond the largest finite single would not survive the cast to float in F32.
    if (!p || !numfmt::ParseRealEitherSign(p->value, out) || std::abs(out) > std::numeric_limits<float>::max())
      return Fail(key), false;
    // Below the smallest normal single the controller would get 0 or a
    // number it does not keep exactly: the user meant something else.
    if (out != 0 && std::abs(out) < std::numeric_limits<float>::min()) {
      Fail(key);
      // tooSmall is set only when the recorded error is this key's, so a later failure cannot mark
      // an earlier key's error.
      if (Mine(key)) error_->tooSmall = true;
      return false;
    }
    // Only the declared range applies here; the huge bounds leave it unnarrowed.
    return InRange(*p, out, -kHuge, kHuge);
  }
  void F32(const char* key, float& field) {
    double v = 0;
    // On failure the field keeps what the copy of the blocks held.
    if (Real(key, v)) field = static_cast<float>(v);
  }
  void I32(const char* key, std::int32_t& field) {
    long v = 0;
    if (!Integer(key, v)) return;
    // Example: an exact 3000000000 passes Integer but exceeds the int32 maximum, so an error is
    // recorded with outOfRange left false.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return Fail(key);
    field = static_cast<std::int32_t>(v);
  }
  // A narrow field takes only what it holds: cutting a gain of 300 to its
  // low byte would send 44.
  template <class U>
  void Bounded(const char* key, U& field, long lo, long hi) {
    long v = 0;
    if (!Integer(key, v, static_cast<double>(lo), static_cast<double>(hi))) return;
    // This check is needed for the exact path, which returns before InRange. A parsed text was
    // already checked against these bounds.
    if (v < lo || v > hi) return FailRange(key, static_cast<double>(lo), static_cast<double>(hi));
    field = static_cast<U>(v);
  }
  void FailRange(const char* key, double lo, double hi) {
    Fail(key);
    // The first range given for the recorded key is kept, and failures of other keys change
    // nothing.
    if (Mine(key) && !error_->outOfRange) {
      error_->outOfRange = true;
      error_->minimum = lo;
      error_->maximum = hi;
    }
  }

 private:
  static constexpr double kHuge = 1e300;
  // The declared range, narrowed to the field's.
  bool InRange(const Param& p, double v, double lo, double hi) {
    const ParamDef& d = *p.def;
    // List definitions carry 0..0, and minimum < maximum is false for them, so only the caller's
    // bounds apply.
    if (d.minimum < d.maximum) {
      lo = std::max(lo, static_cast<double>(d.minimum));
      hi = std::min(hi, static_cast<double>(d.maximum));
    }
    if (v < lo || v > hi) {
      // The range reported is the narrowed one, e.g. 0..255 for KP rather than its declared
      // 0..9999999.
      FailRange(d.key, lo, hi);
      return false;
    }
    return true;
  }
  // The error recorded is this key's of this group (the first failure wins).
  bool Mine(const char* key) const {
    // error_->key is a std::string, so this compares the key's characters, not pointers.
    return error_ && error_->key == key && error_->kind == kind_ && error_->group == group_;
  }
  void Fail(const char* key) {
    // Once any error is recorded, later failures in any group leave it as it is.
    if (error_) return;
    const Param* p = values_.Find(kind_, group_, key);
    // The text recorded is the parameter's current value, or empty when the key is not in this
    // group.
    error_ = ConversionError{kind_, group_, key, p ? p->value : std::string()};
  }

  const DeviceParams& values_;
  GroupKind kind_;
  int group_;
  std::optional<ConversionError>& error_;
};

std::string Decimal(long v) { return std::to_string(v); }

// These are the widest reaches of a 16-bit field read as signed (-32768) or unsigned (65535), the
// same as the declared ENCOFFS range.
constexpr long kEncoderOffsetMin = -32768;
constexpr long kEncoderOffsetMax = 65535;

void SetText(DeviceParams& values, GroupKind kind, int group, const char* key, std::string text, double exact) {
  // A key missing from the group is skipped silently.
  if (Param* p = values.Find(kind, group, key)) {
    p->value = std::move(text);
    // `exact` lets an unedited text convert back to the very value the block held.
    p->exact = exact;
  }
}

void SetWhole(DeviceParams& values, GroupKind kind, int group, const char* key, long v) {
  SetText(values, kind, group, key, std::to_string(v), static_cast<double>(v));
}

// A real in the field's fixed format; one that format would show as 0 (a
// gear of 0.00001 with three decimals) shows in full, so the page never
// shows 0 for a value that is not.
void SetReal(DeviceParams& values, GroupKind kind, int group, const char* key, float v, int precision, int decimals) {
  std::string text = numfmt::FormatFixed(v, precision, decimals);
  double shown = 0;
  // Only a nonzero value whose fixed text parses as exactly 0 switches to the full form; `exact`
  // holds v either way.
  if (v != 0 && numfmt::ParseReal(text, shown) && shown == 0) text = numfmt::FormatExact(v);
  SetText(values, kind, group, key, std::move(text), v);
}

void SetOption(DeviceParams& values, GroupKind kind, int group, const char* key, std::uint8_t byte) {
  Param* p = values.Find(kind, group, key);
  if (!p) return;
  // `exact` is not touched for a list. A byte past the options becomes its number, e.g. 7 for
  // UNIT, which no option matches.
  p->value = byte < p->def->options.size() ? std::string(p->def->options[byte]) : Decimal(byte);
}

int BaudItem(std::int32_t baud, int previous) {
  const auto it = std::find(kBaudRates.begin(), kBaudRates.end(), baud);
  // The index is the list item: 38400 gives 2, and a rate outside the list keeps `previous`.
  return it == kBaudRates.end() ? previous : static_cast<int>(it - kBaudRates.begin());
}

int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

}  // namespace

std::optional<ConversionError> ParamsToBlocks(const DeviceParams& values, ParameterBlocks& blocks) {
  std::optional<ConversionError> error;
  // After a failure the copy can still receive writes from later keys; `blocks` changes only when
  // every read succeeded.
  ParameterBlocks out = blocks;
  for (int axis = 0; axis < GroupCount(GroupKind::Axis); ++axis) {
    GroupReader r(values, GroupKind::Axis, axis, error);
    devlink::AxisBlock& b = out.axes[axis];
    r.List("UNIT", b.unit);
    r.F32("GEAR", b.gear);
    r.I32("MOTRES", b.motorResolution);
    r.I32("ENCRES", b.encoderResolution);
    // A real cut toward zero into 16 bits, signed or not: -100 goes out as
    // 65436, the controller's reading of it.
    double offset = 0;
    // ENCOFFS is read as a real, so a text with a fraction is accepted and then cut: -100.7
    // becomes -100.
    if (r.Real("ENCOFFS", offset)) {
      const double whole = std::trunc(offset);
      if (whole < kEncoderOffsetMin || whole > kEncoderOffsetMax)
        r.FailRange("ENCOFFS", static_cast<double>(kEncoderOffsetMin), static_cast<double>(kEncoderOffsetMax));
      else
        b.encoderOffset = static_cast<std::uint16_t>(static_cast<std::int32_t>(whole));
    }
    r.List("HOME", b.homeMode);
    r.List("LIMIT", b.limitMode);
    r.List("HOME_KL", b.homeInputLeft);
    r.List("HOME_KR", b.homeInputRight);
    r.List("POSCTR", b.positionControl);
    r.List("ERRCTR", b.errorReaction);
    // KP is declared up to 9999999, but the field holds a byte, so Bounded narrows the range to
    // 0..255.
    r.Bounded("KP", b.kp, 0, 255);
    r.F32("LIMIT_L", b.limitLeft);
    r.F32("LIMIT_R", b.limitRight);
    // ERR_TIME fills a 16-bit millisecond field, so it is bounded to 0..65535.
    r.Bounded("ERR_TIME", b.errorTimeMs, 0, 65535);
    r.F32("KP_SPEED", b.kpSpeed);
  }
  for (int in = 0; in < GroupCount(GroupKind::Input); ++in) {
    GroupReader r(values, GroupKind::Input, in, error);
    r.List("IO_FILTER", out.inputs.inputs[in].filter);
    r.List("IO_LEVEL", out.inputs.inputs[in].level);
  }
  for (int ain = 0; ain < GroupCount(GroupKind::Analog); ++ain) {
    GroupReader r(values, GroupKind::Analog, ain, error);
    r.F32("AIN_LOVAL", out.analog.inputs[ain].atZeroVolts);
    r.F32("AIN_HIVAL", out.analog.inputs[ain].atTenVolts);
  }
  if (!error) blocks = out;
  // The first failure is returned, with outOfRange or tooSmall set when range or smallness caused
  // it.
  return error;
}

void BlocksToParams(const ParameterBlocks& blocks, DeviceParams& values) {
  for (int axis = 0; axis < GroupCount(GroupKind::Axis); ++axis) {
    const devlink::AxisBlock& b = blocks.axes[axis];
    const GroupKind k = GroupKind::Axis;
    SetOption(values, k, axis, "UNIT", b.unit);
    // GEAR uses the format 8, 3, and the limits and KP_SPEED use 4, 1; each exact is the float
    // widened to double.
    SetReal(values, k, axis, "GEAR", b.gear, 8, 3);
    SetWhole(values, k, axis, "MOTRES", b.motorResolution);
    SetWhole(values, k, axis, "ENCRES", b.encoderResolution);
    // The field holds the unsigned 16-bit reading, so a stored -100 shows as 65436 and converts
    // back to the same bits.
    SetWhole(values, k, axis, "ENCOFFS", b.encoderOffset);
    SetOption(values, k, axis, "HOME", b.homeMode);
    SetOption(values, k, axis, "LIMIT", b.limitMode);
    SetOption(values, k, axis, "HOME_KL", b.homeInputLeft);
    SetOption(values, k, axis, "HOME_KR", b.homeInputRight);
    SetOption(values, k, axis, "POSCTR", b.positionControl);
    SetOption(values, k, axis, "ERRCTR", b.errorReaction);
    SetWhole(values, k, axis, "KP", b.kp);
    SetReal(values, k, axis, "LIMIT_L", b.limitLeft, 4, 1);
    SetReal(values, k, axis, "LIMIT_R", b.limitRight, 4, 1);
    SetWhole(values, k, axis, "ERR_TIME", b.errorTimeMs);
    SetReal(values, k, axis, "KP_SPEED", b.kpSpeed, 4, 1);
  }
  for (int in = 0; in < GroupCount(GroupKind::Input); ++in) {
    SetOption(values, GroupKind::Input, in, "IO_FILTER", blocks.inputs.inputs[in].filter);
    SetOption(values, GroupKind::Input, in, "IO_LEVEL", blocks.inputs.inputs[in].level);
  }
  for (int ain = 0; ain < GroupCount(GroupKind::Analog); ++ain) {
    SetReal(values, GroupKind::Analog, ain, "AIN_LOVAL", blocks.analog.inputs[ain].atZeroVolts, 5, 3);
    SetReal(values, GroupKind::Analog, ain, "AIN_HIVAL", blocks.analog.inputs[ain].atTenVolts, 5, 3);
  }
}

void FillCommSettings(const devlink::CommBlock& block, CommSettings& s) {
  // Every address the list holds (1..247) shows as itself.
  s.slaveItem = Clamp(block.slaveAddress - 1, 0, kSlaveAddressItems - 1);
  s.baudItem[0] = BaudItem(block.com0Baud, s.baudItem[0]);
  s.baudItem[1] = BaudItem(block.com1Baud, s.baudItem[1]);
  s.baudItem[2] = BaudItem(block.com2Baud, s.baudItem[2]);
  s.parityItem[0] = Clamp(block.com0Parity, 0, kParityItems - 1);
  s.parityItem[1] = Clamp(block.com1Parity, 0, kParityItems - 1);
  s.parityItem[2] = Clamp(block.com2Parity, 0, kParityItems - 1);
  s.com2Master = block.com2ModbusMaster != 0;
  // The timeout and retry lists start at 0, so the item is the value; bytes past the end clamp,
  // e.g. 30 retries show as 20.
  s.timeoutItem = Clamp(block.com2TimeoutMs, 0, kMaxTimeout);
  s.retryItem = Clamp(block.com2Retries, 0, kMaxRetry);
}

devlink::CommBlock BuildCommBlock(const CommSettings& s) {
  // Clamping to 0..4 keeps .at within the five rates, so an item outside them sends 9600 or 115200
  // instead of throwing.
  auto baud = [](int item) { return kBaudRates.at(static_cast<std::size_t>(Clamp(item, 0, 4))); };
  devlink::CommBlock b;
  // Items 0..246 map back to addresses 1..247.
  b.slaveAddress = static_cast<std::uint8_t>(Clamp(s.slaveItem, 0, kSlaveAddressItems - 1) + 1);
  b.com0Baud = baud(s.baudItem[0]);
  b.com1Baud = baud(s.baudItem[1]);
  b.com2Baud = baud(s.baudItem[2]);
  b.com0Parity = static_cast<std::uint8_t>(Clamp(s.parityItem[0], 0, kParityItems - 1));
  b.com1Parity = static_cast<std::uint8_t>(Clamp(s.parityItem[1], 0, kParityItems - 1));
  b.com2Parity = static_cast<std::uint8_t>(Clamp(s.parityItem[2], 0, kParityItems - 1));
  b.com2TimeoutMs = static_cast<std::uint8_t>(Clamp(s.timeoutItem, 0, kMaxTimeout));
  b.com2Retries = static_cast<std::uint8_t>(Clamp(s.retryItem, 0, kMaxRetry));
  b.com2ModbusMaster = s.com2Master ? 1 : 0;
  return b;
}

}  // namespace params
