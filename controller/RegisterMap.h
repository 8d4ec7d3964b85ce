#pragma once
// The controller's Modbus register map (holding registers; addresses as they
// travel in the frames). Words 0 to 1999 are the user registers (Memory.h);
// the controller's own registers follow from 10000. A 32-bit register takes
// two addresses, the low word first. The motion registers take REAL values
// in the configured units while DATA_TYPE is 0 and DINT values in pulses
// while it is 1; the encoder registers are always DINT (pulses) and REAL
// (revolutions).
//
// The simulator's Modbus slave serves this map and the tester's rows are
// built from it, so an address is written here and nowhere else.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace controller::modbus {

// Access as the controller documents it. A write-only register still
// answers a read, with the value last written (a trigger or command, 0).
enum class Access : std::uint8_t { Read = 1, Write = 2, ReadWrite = 3 };

// What a register's value is.
enum class Value : std::uint8_t {
  Word,    // a 16-bit number, a selection or a bit mask of axes
  Motion,  // REAL units or DINT pulses, as DATA_TYPE says
  Dint,    // always a signed 32-bit integer
  Real,    // always an IEEE single
};

// One register, or one per axis (M1..M4) at consecutive places.
struct Family {
  std::string_view name;    // the register's name, or the part after "M<n>_" / "ENC<n>_"
  std::string_view prefix;  // "" for one register; "M" or "ENC" for one per axis
  std::uint16_t first;      // address of the first (M1's) register
  std::uint8_t axes;        // 1, or 4 for one register per axis
  std::uint8_t words;       // 16-bit words per register: 1 or 2
  Access access;
  Value value;

  constexpr std::uint16_t Address(int axis) const {
    return static_cast<std::uint16_t>(first + axis * words);
  }
  constexpr std::uint16_t End() const { return static_cast<std::uint16_t>(first + axes * words); }
  constexpr bool Writable() const { return access != Access::Read; }
  constexpr bool Holds(std::uint16_t reg) const { return reg >= first && reg < End(); }
  // The name of the register of an axis (0 = M1): "DATA_TYPE", "M3_POS_ACT", "ENC1_IMP".
  std::string Name(int axis = 0) const {
    if (axes == 1) return std::string(name);
    return std::string(prefix) + std::to_string(axis + 1) + "_" + std::string(name);
  }
};

inline constexpr Family kDataType{"DATA_TYPE", "", 10000, 1, 1, Access::ReadWrite, Value::Word};
inline constexpr Family kProgBankSel{"PROG_BANK_SEL", "", 10001, 1, 1, Access::ReadWrite, Value::Word};
inline constexpr Family kPosBankSel{"POS_BANK_SEL", "", 10002, 1, 1, Access::ReadWrite, Value::Word};
inline constexpr Family kProgramCtrl{"PROGRAM_CTRL", "", 10003, 1, 1, Access::ReadWrite, Value::Word};
inline constexpr Family kAxisCtrlMode{"AXIS_CTRL_MODE", "", 10004, 1, 1, Access::ReadWrite, Value::Word};
// Triggers of the TRIGGER mode: the value is the mask of the axes to start.
inline constexpr Family kVelAbsTrig{"AXI_VEL_ABS_TRIG", "", 10005, 1, 1, Access::Write, Value::Word};
inline constexpr Family kVelRelTrig{"AXI_VEL_REL_TRIG", "", 10006, 1, 1, Access::Write, Value::Word};
inline constexpr Family kPosAbsTrig{"AXI_POS_ABS_TRIG", "", 10007, 1, 1, Access::Write, Value::Word};
inline constexpr Family kPosRelTrig{"AXI_POS_REL_TRIG", "", 10008, 1, 1, Access::Write, Value::Word};
inline constexpr Family kAllStatus{"M_ALL_STATUS", "", 10009, 1, 1, Access::Read, Value::Word};
inline constexpr Family kStatus{"STATUS", "M", 10010, 4, 1, Access::Read, Value::Word};
// Commands: the value is the mask of the axes to enable, disable or stop.
inline constexpr Family kEnable{"M_ENABLE", "", 10014, 1, 1, Access::Write, Value::Word};
inline constexpr Family kDisable{"M_DISABLE", "", 10015, 1, 1, Access::Write, Value::Word};
inline constexpr Family kStop{"M_STOP", "", 10016, 1, 1, Access::Write, Value::Word};
// The 32-bit registers, eight addresses (four axes) per row, in this order.
inline constexpr Family kPosAct{"POS_ACT", "M", 10020, 4, 2, Access::ReadWrite, Value::Motion};
inline constexpr Family kVelAct{"VEL_ACT", "M", kPosAct.End(), 4, 2, Access::Read, Value::Motion};
inline constexpr Family kAcc{"ACC", "M", kVelAct.End(), 4, 2, Access::Write, Value::Motion};
inline constexpr Family kDec{"DEC", "M", kAcc.End(), 4, 2, Access::Write, Value::Motion};
inline constexpr Family kVmax{"VMAX", "M", kDec.End(), 4, 2, Access::Write, Value::Motion};
inline constexpr Family kHome{"HOME", "M", kVmax.End(), 4, 2, Access::Write, Value::Motion};
inline constexpr Family kVelAbs{"VEL_ABS", "M", kHome.End(), 4, 2, Access::Write, Value::Motion};
inline constexpr Family kVelRel{"VEL_REL", "M", kVelAbs.End(), 4, 2, Access::Write, Value::Motion};
inline constexpr Family kPosAbs{"POS_ABS", "M", kVelRel.End(), 4, 2, Access::Write, Value::Motion};
inline constexpr Family kPosRel{"POS_REL", "M", kPosAbs.End(), 4, 2, Access::Write, Value::Motion};
inline constexpr Family kEncImp{"IMP", "ENC", kPosRel.End(), 4, 2, Access::ReadWrite, Value::Dint};
inline constexpr Family kEncXpos{"XPOS", "ENC", kEncImp.End(), 4, 2, Access::Read, Value::Real};

// The triggers in address order; trigger i starts what the motion row
// kTriggered[i] holds.
inline constexpr std::array<Family, 4> kTriggers{kVelAbsTrig, kVelRelTrig, kPosAbsTrig, kPosRelTrig};
inline constexpr std::array<Family, 4> kTriggered{kVelAbs, kVelRel, kPosAbs, kPosRel};
// The axis commands in address order.
inline constexpr std::array<Family, 3> kAxisCommands{kEnable, kDisable, kStop};
// The 32-bit rows in address order.
inline constexpr std::array<Family, 12> kWideRows{kPosAct, kVelAct, kAcc,    kDec,    kVmax,   kHome,
                                                 kVelAbs, kVelRel, kPosAbs, kPosRel, kEncImp, kEncXpos};

// The controller's own registers, in address order.
inline constexpr std::array<Family, 26> kMap{
    kDataType,  kProgBankSel, kPosBankSel, kProgramCtrl, kAxisCtrlMode, kVelAbsTrig, kVelRelTrig,
    kPosAbsTrig, kPosRelTrig, kAllStatus,  kStatus,      kEnable,       kDisable,    kStop,
    kPosAct,    kVelAct,      kAcc,        kDec,         kVmax,         kHome,       kVelAbs,
    kVelRel,    kPosAbs,      kPosRel,     kEncImp,      kEncXpos};

// The family that holds a register of the map, or nullptr.
constexpr const Family* Find(std::uint16_t reg) {
  for (const Family& f : kMap)
    if (f.Holds(reg)) return &f;
  return nullptr;
}

inline constexpr std::uint16_t kFirst = kDataType.first;
inline constexpr std::uint16_t kEnd = kEncXpos.End();  // one past ENC4_XPOS
static_assert(kEnd == 10116, "ENC4_XPOS is the map's last register");

}  // namespace controller::modbus
