// Operands: constants, variables, user memory and the registers the
// interpreter keeps itself; the hardware registers are the machine's.
#include <bit>
#include <cmath>

#include "Values.h"
#include "Vm.h"
#include "controller/BytePack.h"
#include "controller/Instructions.h"
#include "controller/Memory.h"

namespace qtrsim::vm {
namespace {

using namespace controller::operand;
using namespace controller::reg;
// Codes from kCfgFirst to kCfgLast configure interrupts; they are read from config_ and written
// through ConfigureInterrupt.
constexpr std::uint8_t kCfgFirst = kCfgIntIn, kCfgLast = kCfgIntM;
// Timer values, in each timer's own unit, are capped here on both read and write.
constexpr double kTimerMax = 999999.0;

}  // namespace

bool Vm::Read(std::uint8_t type, const std::uint8_t* field, float& out) {
  // The same field holds a 16-bit index or a 32-bit constant; the index is always decoded but used
  // only for the non-constant types.
  const std::uint16_t index = controller::GetU16(field);
  bool ok = false;
  if (type == kInteger || type == kReal) {
    out = controller::GetF32(field);
    ok = std::isfinite(out);
  } else if (type == kVariable) {
    ok = index < kVariables;
    if (ok) out = vars_[index];
  } else if (type >= kUserBit) {
    ok = UserRead(type, index, out);
  } else {
    // Registers the interpreter keeps are tried before the machine's.
    ok = ReadOwn(type, index, out) || m_.ReadRegister(type, index, out);
  }
  // Read reports its own failure with the opcode of the current record, so callers only need to
  // halt.
  if (!ok) Fail(pc_ < count_ ? Record(pc_)[0] : controller::kErrInvalidCommand);
  return ok;
}

// Unlike Read, Write leaves reporting a failure to its caller.
bool Vm::Write(std::uint8_t type, std::uint16_t index, float value) {
  if (type == kVariable) {
    if (index >= kVariables) return false;
    vars_[index] = value;
    return true;
  }
  if (type == kInteger || type == kReal) return false;
  if (type >= kUserBit) return UserWrite(type, index, value);
  bool handled = false;
  const bool ok = WriteOwn(type, index, value, handled);
  // An own register that rejects the value is not passed on to the machine; handled stays false
  // only when no own register matched.
  if (handled) return ok;
  return m_.WriteRegister(type, index, value);
}

bool Vm::ReadOwn(std::uint8_t code, std::uint16_t index, float& out) const {
  auto timer = [&](const auto& timers, double baseMs) {
    if (index < 1 || index > timers.size()) return false;
    // Timers count milliseconds and are shown in their base unit, floored and capped: 1234.5 ms in
    // TIMA (base 10) reads as 123.
    out = static_cast<float>(std::min(kTimerMax, std::floor(timers[index - 1] / baseMs)));
    return true;
  };
  switch (code) {
    case kStatus: out = 0; return true;  // a running program has no error to report
    case kPtp:
      if (index < 1 || index > 4) return false;
      out = entry0_.value[index - 1];
      return true;
    case kLinAxis: out = linAxis_; return true;
    case kMemIndex: out = static_cast<float>(memIndex_); return true;
    case kTim: return timer(tim_, 1.0);
    case kTimA: return timer(tima_, 10.0);
    case kTimB: return timer(timb_, 1000.0);
    // Indexed memory adds memIndex_ to the index: with memIndex_ 100, index 5 reads user memory at
    // 105.
    case kMemInt: return UserRead(kUserInt, index + static_cast<std::uint32_t>(memIndex_), out);
    case kMemDint: return UserRead(kUserDint, index + static_cast<std::uint32_t>(memIndex_), out);
    case kMemReal: return UserRead(kUserReal, index + static_cast<std::uint32_t>(memIndex_), out);
    default: break;
  }
  if (code >= kCircX && code <= kLinAcc) {
    // The codes from kCircX up to kLinAcc must be contiguous: the first four map to circ_, the
    // rest to lin_.
    out = code < kCircX + 4 ? circ_[code - kCircX] : lin_[code - kCircX - 4];
    return true;
  }
  if (code >= kVisionNew && code <= kVisionA) {
    out = vision_[code - kVisionNew];
    return true;
  }
  if (code >= kCfgFirst && code <= kCfgLast) {
    const int source = controller::source::Configured(code, index);
    // A negative source means the code and index name no configured slot.
    if (source < 0) return false;
    out = config_[source];
    return true;
  }
  return false;
}

bool Vm::WriteOwn(std::uint8_t code, std::uint16_t index, float value, bool& handled) {
  handled = true;
  auto timer = [&](auto& timers, double baseMs) {
    // The test !(value >= 0) also rejects NaN. A TIMA timer written as 50 holds 500 ms.
    if (index < 1 || index > timers.size() || !(value >= 0)) return false;
    timers[index - 1] = std::min(static_cast<double>(value), kTimerMax) * baseMs;
    return true;
  };
  switch (code) {
    case kPtp:
      if (index < 1 || index > 4) return false;
      entry0_.value[index - 1] = value;
      // The mask records which positions were written: index 3 sets bit 2.
      entry0_.mask |= static_cast<std::uint8_t>(1u << (index - 1));
      return true;
    case kLinAxis: {
      std::int64_t m = 0;
      if (!ToIndex(value, m) || m > 15) return false;
      linAxis_ = static_cast<std::uint16_t>(m);
      return true;
    }
    case kMemIndex: {
      std::int64_t i = 0;
      // memIndex_ itself stays below kUserRegisterCount; its sum with an index is checked by the
      // memory access.
      if (!ToIndex(value, i) || i >= controller::kUserRegisterCount) return false;
      memIndex_ = static_cast<std::int32_t>(i);
      return true;
    }
    case kTim: return timer(tim_, 1.0);
    case kTimA: return timer(tima_, 10.0);
    case kTimB: return timer(timb_, 1000.0);
    case kMemInt: return UserWrite(kUserInt, index + static_cast<std::uint32_t>(memIndex_), value);
    case kMemDint: return UserWrite(kUserDint, index + static_cast<std::uint32_t>(memIndex_), value);
    case kMemReal: return UserWrite(kUserReal, index + static_cast<std::uint32_t>(memIndex_), value);
    case kRetentCtrl: {
      std::int64_t op = 0;
      if (!ToIndex(value, op) || op > 0xFFFF) return false;
      m_.RetentiveCommand(static_cast<std::uint16_t>(op));
      return true;
    }
    // Status is read-only; handled stays true, so the write fails here instead of reaching the
    // machine.
    case kStatus: return false;
    default: break;
  }
  if (code >= kCircX && code <= kLinAcc) {
    (code < kCircX + 4 ? circ_[code - kCircX] : lin_[code - kCircX - 4]) = value;
    return true;
  }
  if (code >= kVisionNew && code <= kVisionA) {
    vision_[code - kVisionNew] = value;
    return true;
  }
  if (code >= kCfgFirst && code <= kCfgLast) return ConfigureInterrupt(code, index, value);
  handled = false;
  return false;
}

bool Vm::UserRead(std::uint8_t type, std::uint32_t address, float& out) const {
  std::uint16_t lo = 0, hi = 0;
  switch (type) {
    case kUserBit:
      // Bit addresses pack 16 to a word: bit 35 is bit 3 of word 2.
      if (!m_.ReadWord(address / 16, lo)) return false;
      out = (lo >> (address % 16)) & 1u ? 1.0f : 0.0f;
      return true;
    case kUserWord:
      if (!m_.ReadWord(address, lo)) return false;
      out = lo;
      return true;
    case kUserInt:
      if (!m_.ReadWord(address, lo)) return false;
      out = static_cast<std::int16_t>(lo);
      return true;
    case kUserDint:
    case kUserReal: {
      // Two-word values lie low word first; a real whose bits are not a finite number is refused.
      if (!m_.ReadWord(address, lo) || !m_.ReadWord(address + 1, hi)) return false;
      const std::uint32_t u = lo | (static_cast<std::uint32_t>(hi) << 16);
      out = type == kUserDint ? static_cast<float>(static_cast<std::int32_t>(u)) : std::bit_cast<float>(u);
      return type == kUserDint || std::isfinite(out);
    }
    default:
      return false;
  }
}

bool Vm::UserWrite(std::uint8_t type, std::uint32_t address, float value) {
  // A value that does not fit the register is an error, not a silent wrap.
  const double t = std::trunc(static_cast<double>(value));
  switch (type) {
    case kUserBit: {
      std::uint16_t w = 0;
      if (!m_.ReadWord(address / 16, w)) return false;
      const auto bit = static_cast<std::uint16_t>(1u << (address % 16));
      // A bit write reads the whole word, changes the one bit and writes the word back; any
      // nonzero value sets the bit.
      w = value != 0 ? static_cast<std::uint16_t>(w | bit) : static_cast<std::uint16_t>(w & ~bit);
      return m_.WriteWord(address / 16, w);
    }
    case kUserWord:
      if (!(t >= 0 && t <= 65535)) return false;
      return m_.WriteWord(address, static_cast<std::uint16_t>(t));
    case kUserInt:
      if (!(t >= -32768 && t <= 32767)) return false;
      return m_.WriteWord(address, static_cast<std::uint16_t>(static_cast<std::int16_t>(t)));
    case kUserDint:
    case kUserReal: {
      if (type == kUserDint && !(t >= -2147483648.0 && t <= 2147483647.0)) return false;
      // Checking the second word first means neither word is written when that word lies outside
      // user memory.
      if (address + 1 >= controller::kUserRegisterCount) return false;
      const std::uint32_t u = type == kUserDint ? static_cast<std::uint32_t>(static_cast<std::int32_t>(t))
                                                : std::bit_cast<std::uint32_t>(value);
      return m_.WriteWord(address, static_cast<std::uint16_t>(u)) &&
             m_.WriteWord(address + 1, static_cast<std::uint16_t>(u >> 16));
    }
    default:
      return false;
  }
}

// Watch reads only variables and the interpreter's own registers, never the machine's hardware
// registers, and unlike Read it reports no failure.
bool Vm::Watch(std::uint8_t code, std::uint16_t index, float& value) const {
  if (code == kVariable) {
    if (index >= kVariables) return false;
    value = vars_[index];
    return true;
  }
  return ReadOwn(code, index, value);
}

}  // namespace qtrsim::vm
