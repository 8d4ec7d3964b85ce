/*
 * Translates Modbus holding-register reads and writes into queries and link commands on a
 * ModbusController. Each address is tried in a fixed order: first as a user register, then as one
 * of the 16-bit control and status registers, then as one half of a 32-bit row that Locate places.
 * A write checks every register of the request and queues one action per register, so the
 * controller sees nothing unless all of them pass. Motion values are converted through the axis
 * gear between REAL units and DINT pulses, following dataType_. The last targets written are kept
 * per row and axis, so that triggers can start them again later.
 */
#include "ModbusMap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <vector>

#include "Axis.h"
#include "Requests.h"

namespace qtrsim {

using namespace devlink;

namespace {

namespace map = controller::modbus;
// These are the first addresses of each range. Later code relies on four consecutive trigger
// registers and on kAxisCount consecutive status registers.
constexpr std::uint16_t kDataType = map::kDataType.first;
constexpr std::uint16_t kProgBankSel = map::kProgBankSel.first;
constexpr std::uint16_t kPosBankSel = map::kPosBankSel.first;
constexpr std::uint16_t kProgramCtrl = map::kProgramCtrl.first;
constexpr std::uint16_t kAxisCtrlMode = map::kAxisCtrlMode.first;
constexpr std::uint16_t kFirstTrigger = map::kTriggers.front().first;  // VEL_ABS, VEL_REL, POS_ABS, POS_REL
constexpr std::uint16_t kAllStatus = map::kAllStatus.first;
constexpr std::uint16_t kFirstStatus = map::kStatus.first;
constexpr std::uint16_t kEnable = map::kEnable.first;
constexpr std::uint16_t kDisable = map::kDisable.first;
constexpr std::uint16_t kStop = map::kStop.first;
constexpr std::uint16_t kFirstWide = map::kWideRows.front().first;

// Gives the axis's bit in a drive mask; for example, axis 2 gives 0x04.
std::uint8_t AxisBit(int axis) { return static_cast<std::uint8_t>(1u << axis); }

}  // namespace

// The 32-bit rows in address order, eight addresses (four axes) each.
enum class ModbusMap::Row { PosAct, VelAct, Acc, Dec, Vmax, Home, VelAbs, VelRel, PosAbs, PosRel, EncImp, EncXpos };


// Gives where a 32-bit address lands: which row, which axis, and which word of the two.
struct ModbusMap::Place {
  Row row;
  int axis;
  bool high;  // the register of the high word
};

// Each row spans eight addresses, two per axis, with the low word first. For example, kFirstWide +
// 13 gives offset 13, so the row is 13 / 8 = 1 (VelAct), the axis is (13 % 8) / 2 = 2, and 13 is
// odd, so it is the high word. The static_assert ties the Row enum to the map's rows, so the
// division stays valid.
std::optional<ModbusMap::Place> ModbusMap::Locate(std::uint16_t reg) {
  static_assert([] {
    for (std::size_t r = 0; r < map::kWideRows.size(); ++r)
      if (map::kWideRows[r].first != kFirstWide + 8 * r || map::kWideRows[r].End() != kFirstWide + 8 * (r + 1)) return false;
    return static_cast<std::size_t>(Row::EncXpos) + 1 == map::kWideRows.size();
  }(), "Row r is the map's 32-bit row r, eight addresses each");
  if (reg < kFirstWide || reg >= map::kEnd) return std::nullopt;
  const int offset = reg - kFirstWide;
  return Place{static_cast<Row>(offset / 8), (offset % 8) / 2, offset % 2 == 1};
}

// The gear is floored at kMinGear, so pulse conversions never divide or multiply by a smaller
// gear.
double GearOf(const AxisBlock& cfg) { return std::max(static_cast<double>(cfg.gear), kMinGear); }

// With DATA_TYPE 0, the bits are read as a float. With DATA_TYPE 1, they are read as a signed
// pulse count. For example, 0xFFFFFF9C is -100 pulses, which is -1.0 units at gear 100.
double ModbusMap::ToUnits(int axis, std::uint32_t value) const {
  if (!PulsesSelected()) return std::bit_cast<float>(value);
  return static_cast<std::int32_t>(value) / GearOf(c_.AxisConfig(axis));
}

// Pulses are rounded, then clamped to the int32 range before the cast, so a huge value saturates
// instead of overflowing. For example, 1.5 units at gear 100 gives 150 pulses.
std::uint32_t ModbusMap::FromUnits(int axis, double units) const {
  if (!PulsesSelected()) return std::bit_cast<std::uint32_t>(static_cast<float>(units));
  const double pulses = std::clamp(std::round(units * GearOf(c_.AxisConfig(axis))), -2147483648.0, 2147483647.0);
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(pulses));
}

// The program state is reported as 1 for running, 2 for paused and 0 otherwise. These are the
// codes Check16 accepts for writes to this register.
std::optional<std::uint16_t> ModbusMap::Read16(std::uint16_t reg) const {
  switch (reg) {
    case kDataType: return dataType_;
    case kProgBankSel: return programBank_;
    case kPosBankSel: return positionBank_;
    case kProgramCtrl:
      switch (c_.ProgramState()) {
        case controller::RunState::Running: return 1;
        case controller::RunState::Paused: return 2;
        default: return 0;
      }
    case kAxisCtrlMode: return ctrlMode_;
    // Each axis with nonzero speed sets its bit in the mask.
    case kAllStatus: {
      const AxisStatus axes = c_.Axes();
      std::uint16_t mask = 0;
      for (int a = 0; a < kAxisCount; ++a)
        if (axes[a].speed != 0) mask |= AxisBit(a);
      return mask;
    }
    case kEnable:
    case kDisable:
    case kStop:
      return 0;  // commands: nothing to read back
    default:
      break;
  }
  // Trigger registers act only on write, so they read as zero.
  if (reg >= kFirstTrigger && reg < kFirstTrigger + 4) return 0;
  if (reg >= kFirstStatus && reg < kFirstStatus + kAxisCount) return c_.Axes()[reg - kFirstStatus].state;
  return std::nullopt;
}

std::optional<std::uint32_t> ModbusMap::Read32(const Place& p) const {
  const AxisBlock cfg = c_.AxisConfig(p.axis);
  const AxisStatusRecord axis = c_.Axes()[p.axis];
  switch (p.row) {
    case Row::PosAct: return FromUnits(p.axis, axis.position);
    case Row::VelAct: return FromUnits(p.axis, axis.speed);
    case Row::Acc: return FromUnits(p.axis, cfg.acceleration);
    case Row::Dec: return FromUnits(p.axis, cfg.deceleration);
    case Row::Vmax: return FromUnits(p.axis, cfg.speed);
    case Row::Home:
    case Row::VelAbs:
    case Row::VelRel:
    case Row::PosAbs:
    // The HOME through POS_REL rows share stored_. Slot 0 is Home, so the enum order from Home to
    // PosRel must stay consecutive.
    case Row::PosRel: {
      // Read back as written while DATA_TYPE is unchanged; in the other
      // DATA_TYPE, the same motion in that type.
      const Stored& s = stored_[static_cast<int>(p.row) - static_cast<int>(Row::Home)][p.axis];
      return s.dataType == dataType_ ? s.bits : FromUnits(p.axis, s.units);
    }
    case Row::EncImp: return static_cast<std::uint32_t>(c_.EncoderCount(p.axis));
    case Row::EncXpos: return std::bit_cast<std::uint32_t>(c_.EncoderRevolutions(p.axis));
  }
  return std::nullopt;
}

// Addresses are computed in 32 bits, so a block that runs past 0xFFFF is refused with
// kIllegalAddress instead of wrapping around to address 0. The first unreadable address aborts the
// read.
std::optional<std::uint8_t> ModbusMap::Read(std::uint16_t first, std::span<std::uint16_t> out) const {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint32_t reg = first + static_cast<std::uint32_t>(i);
    if (reg < controller::kUserRegisterCount) {
      out[i] = c_.UserWord(static_cast<int>(reg));
    } else if (const auto w = reg <= 0xFFFF ? Read16(static_cast<std::uint16_t>(reg)) : std::nullopt) {
      out[i] = *w;
    } else if (const auto p = reg <= 0xFFFF ? Locate(static_cast<std::uint16_t>(reg)) : std::nullopt) {
      // Each half rebuilds the whole 32-bit value and keeps its own word: the high half keeps v >>
      // 16, and the low half keeps the truncated v.
      const std::uint32_t v = *Read32(*p);
      out[i] = static_cast<std::uint16_t>(p->high ? v >> 16 : v);
    } else {
      return kIllegalAddress;
    }
  }
  return std::nullopt;
}

// An empty result means the value is accepted. A write to any address without a case here,
// including the status registers, is refused as an illegal address.
std::optional<std::uint8_t> ModbusMap::Check16(std::uint16_t reg, std::uint16_t value) const {
  switch (reg) {
    case kDataType:
    case kAxisCtrlMode: return value <= 1 ? std::nullopt : std::optional<std::uint8_t>(kIllegalValue);
    case kProgBankSel: return value < controller::kProgramBankCount ? std::nullopt : std::optional<std::uint8_t>(kIllegalValue);
    case kPosBankSel: return value < controller::kPositionBankCount ? std::nullopt : std::optional<std::uint8_t>(kIllegalValue);
    case kProgramCtrl: return value <= 2 ? std::nullopt : std::optional<std::uint8_t>(kIllegalValue);
    case kEnable:
    case kDisable:
    case kStop: return value <= kAllAxes ? std::nullopt : std::optional<std::uint8_t>(kIllegalValue);
    default: break;
  }
  if (reg >= kFirstTrigger && reg < kFirstTrigger + 4)
    return value <= kAllAxes ? std::nullopt : std::optional<std::uint8_t>(kIllegalValue);
  return kIllegalAddress;  // status registers are read only
}

// VELACT and ENCXPOS are read only. Every other row must decode to a finite number, so a REAL NaN
// or infinity is refused. Acceleration, deceleration and maximum speed must also be above zero.
std::optional<std::uint8_t> ModbusMap::Check32(const Place& p, std::uint32_t value) const {
  switch (p.row) {
    case Row::VelAct:
    case Row::EncXpos: return kIllegalAddress;
    // Always a DINT count, whatever DATA_TYPE says; a counter that is not
    // there cannot be set.
    case Row::EncImp: return c_.HasEncoder(p.axis) ? std::nullopt : std::optional<std::uint8_t>(kIllegalValue);
    default: break;
  }
  const double units = ToUnits(p.axis, value);
  if (!std::isfinite(units)) return kIllegalValue;
  switch (p.row) {
    case Row::Acc:
    case Row::Dec:
    case Row::Vmax: return units > 0 ? std::nullopt : std::optional<std::uint8_t>(kIllegalValue);
    default: return std::nullopt;
  }
}

// kCode is indexed from VelAbs, so the row must be one of VelAbs through PosRel.
void ModbusMap::Move(Row row, int axis, float units) {
  static constexpr Cmd kCode[] = {Cmd::SpeedAbsolute, Cmd::SpeedRelative, Cmd::MoveAbsolute, Cmd::MoveRelative};
  c_.Command(BuildMotion(kCode[static_cast<int>(row) - static_cast<int>(Row::VelAbs)], AxisBit(axis), units));
}

void ModbusMap::Act16(std::uint16_t reg, std::uint16_t value) {
  // Check16 has already limited masks to kAllAxes, so the low byte holds the whole mask.
  const auto mask = static_cast<std::uint8_t>(value);
  switch (reg) {
    case kDataType: dataType_ = value; return;
    case kProgBankSel: programBank_ = value; return;
    case kPosBankSel: positionBank_ = value; return;
    case kAxisCtrlMode: ctrlMode_ = value; return;
    case kProgramCtrl:
      // Starting a program uses the bank registers as last written.
      if (value == 1)
        c_.Command(BuildStartProgram(static_cast<std::uint8_t>(programBank_), static_cast<std::uint8_t>(positionBank_)));
      else if (value == 2)
        c_.Command(BuildPauseProgram());
      else
        c_.Command(BuildStopProgram());
      return;
    case kEnable: c_.Command(BuildAxisCommand(Cmd::EnableDrives, mask)); return;
    case kDisable: c_.Command(BuildAxisCommand(Cmd::DisableDrives, mask)); return;
    case kStop: c_.Command(BuildAxisCommand(Cmd::Stop, mask)); return;
    default: break;
  }
  // A trigger starts, on each axis of its mask, the motion last stored in
  // the trigger's registers.
  const Row row = static_cast<Row>(static_cast<int>(Row::VelAbs) + (reg - kFirstTrigger));
  const int slot = static_cast<int>(row) - static_cast<int>(Row::Home);
  for (int a = 0; a < kAxisCount; ++a)
    if (mask & AxisBit(a)) Move(row, a, static_cast<float>(stored_[slot][a].units));
}

void ModbusMap::Act32(const Place& p, std::uint32_t value) {
  // Check32 has already refused axes without an encoder, so the result of SetEncoderCount is not
  // checked.
  if (p.row == Row::EncImp) {
    c_.SetEncoderCount(p.axis, static_cast<std::int32_t>(value));
    return;
  }
  const double units = ToUnits(p.axis, value);
  switch (p.row) {
    case Row::PosAct: c_.SetPosition(p.axis, units); return;
    case Row::Acc:
    case Row::Dec:
    // The ramp command carries all axes. So every axis's current ramps are sent back unchanged,
    // and only the written field of this axis is replaced.
    case Row::Vmax: {
      RampSet ramps{};
      for (int a = 0; a < kAxisCount; ++a) {
        const AxisBlock cfg = c_.AxisConfig(a);
        ramps[a] = {cfg.speed, cfg.acceleration, cfg.deceleration};
      }
      Ramp& r = ramps[p.axis];
      (p.row == Row::Acc ? r.acceleration : p.row == Row::Dec ? r.deceleration : r.speed) = static_cast<float>(units);
      c_.Command(BuildSetRamps(ramps));
      return;
    }
    default: break;
  }
  // The written bits are kept with the DATA_TYPE they were written in. A HOME write starts homing
  // at once. A motion row moves at once only while AXIS_CTRL_MODE is 0; otherwise it waits for its
  // trigger.
  const int slot = static_cast<int>(p.row) - static_cast<int>(Row::Home);
  stored_[slot][p.axis] = {value, dataType_, units};
  if (p.row == Row::Home)
    c_.Command(BuildMotion(Cmd::Home, AxisBit(p.axis), static_cast<float>(units)));
  else if (ctrlMode_ == 0)
    Move(p.row, p.axis, static_cast<float>(units));
}

// Every register is checked before any action runs, so a refusal anywhere in the block leaves the
// controller untouched. A 32-bit register needs its low word here and its high word as the next
// word of the same request. For example, a three-word write that starts on a low word uses two
// words for the value and checks the third on its own.
std::optional<std::uint8_t> ModbusMap::Write(std::uint16_t first, std::span<const std::uint16_t> words) {
  std::vector<std::function<void()>> actions;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::uint32_t at = first + static_cast<std::uint32_t>(i);
    if (at > 0xFFFF) return kIllegalAddress;
    const auto reg = static_cast<std::uint16_t>(at);
    const std::uint16_t w = words[i];
    if (reg < controller::kUserRegisterCount) {
      actions.push_back([this, reg, w] { c_.Command(BuildWriteUserRegister(reg, UserRegValue::Word(w))); });
    } else if (const auto p = Locate(reg)) {
      // A 32-bit register is written whole or not at all.
      if (p->high || i + 1 >= words.size()) return kIllegalAddress;
      // The lower address holds the low word.
      const std::uint32_t value = static_cast<std::uint32_t>(w) | (static_cast<std::uint32_t>(words[i + 1]) << 16);
      if (const auto refused = Check32(*p, value)) return refused;
      actions.push_back([this, place = *p, value] { Act32(place, value); });
      ++i;
    } else {
      if (const auto refused = Check16(reg, w)) return refused;
      actions.push_back([this, reg, w] { Act16(reg, w); });
    }
  }
  for (auto& act : actions) act();
  return std::nullopt;
}

}  // namespace qtrsim
