// The Modbus master statements: MODBUSW_*, MODBUSR_NREG and the MODBUSR_
// functions of an assignment. 32-bit values take two registers, low word
// first, as they lie in the controller's own user memory.
#include <bit>
#include <cmath>

#include "Values.h"
#include "Vm.h"
#include "controller/Instructions.h"
#include "controller/Memory.h"

namespace qtrsim::vm {
namespace {

// The statements MODBUSW_* and the functions MODBUSR_* by the register type
// they carry.
namespace op = controller::op;
namespace oper = controller::oper;
constexpr std::uint8_t kOut = op::kModbuswOut, kInt = op::kModbuswI, kDint = op::kModbuswDi, kWord = op::kModbuswW,
                       kDword = op::kModbuswDw, kReal = op::kModbuswReal;
constexpr std::uint8_t kReadIn = oper::kModbusrIn, kReadOut = oper::kModbusrOut, kReadInt = oper::kModbusrI,
                       kReadDint = oper::kModbusrDi, kReadWord = oper::kModbusrW, kReadDword = oper::kModbusrDw,
                       kReadReal = oper::kModbusrReal;

bool Slave(float v, int& slave) {
  std::int64_t s = 0;
  if (!ToIndex(v, s) || s < 1 || s > 247) return false;
  slave = static_cast<int>(s);
  return true;
}

bool Address(float v, int& address) {
  std::int64_t a = 0;
  if (!ToIndex(v, a) || a > 0xFFFF) return false;
  address = static_cast<int>(a);
  return true;
}

// A value as the words of a register type; false when it does not fit.
bool Words(std::uint8_t op, float v, std::uint16_t (&w)[2], int& count) {
  const double t = std::trunc(static_cast<double>(v));
  count = 2;
  switch (op) {
    case kInt:
      if (!(t >= -32768 && t <= 32767)) return false;
      w[0] = static_cast<std::uint16_t>(static_cast<std::int16_t>(t));
      count = 1;
      return true;
    case kWord:
      if (!(t >= 0 && t <= 65535)) return false;
      w[0] = static_cast<std::uint16_t>(t);
      count = 1;
      return true;
    case kDint:
    case kDword: {
      const bool fits = op == kDint ? (t >= -2147483648.0 && t <= 2147483647.0) : (t >= 0 && t <= 4294967295.0);
      if (!fits) return false;
      const auto u = op == kDint ? static_cast<std::uint32_t>(static_cast<std::int32_t>(t)) : static_cast<std::uint32_t>(t);
      w[0] = static_cast<std::uint16_t>(u);
      w[1] = static_cast<std::uint16_t>(u >> 16);
      return true;
    }
    case kReal: {
      if (!std::isfinite(v)) return false;
      const auto u = std::bit_cast<std::uint32_t>(v);
      w[0] = static_cast<std::uint16_t>(u);
      w[1] = static_cast<std::uint16_t>(u >> 16);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// Without a port the exchange goes unanswered: the statement takes the
// time-out with its retries, then fails as a lost slave would make it.
Vm::Step Vm::ModbusResult(std::uint8_t op, int code) {
  if (code == 0) return Step::Next;
  modbusError_ = static_cast<std::uint8_t>(code);
  Fail(op);
  return Step::Halt;
}

// Without a line a statement waits out the COM2 time-out and its retries, as
// an unanswered request would, then ends with "no answer".
Vm::Step Vm::WithoutModbusPort(std::uint8_t op) {
  if (delayLeft_ < 0) delayLeft_ = static_cast<std::int32_t>(m_.ModbusNoAnswerMs());
  if (delayLeft_ > 0) return Step::Wait;
  delayLeft_ = -1;
  return ModbusResult(op, kModbusNoAnswer);
}

Vm::Step Vm::ModbusWrite(std::uint8_t op, const std::uint8_t* r) {
  float s = 0, a = 0, v = 0;
  if (!Read(r[1], r + 2, s) || !Read(r[6], r + 7, a) || !Read(r[11], r + 12, v)) return Step::Halt;
  int slave = 0, address = 0, count = 0;
  std::uint16_t w[2] = {};
  if (!Slave(s, slave) || !Address(a, address) || (op != kOut && !Words(op, v, w, count))) {
    Fail(op);
    return Step::Halt;
  }
  ModbusMaster* port = m_.ModbusPort();
  if (!port) return WithoutModbusPort(op);
  return ModbusResult(op, op == kOut ? port->WriteCoil(slave, address, v != 0)
                                     : port->WriteRegisters(slave, address, w, count));
}

Vm::Step Vm::ModbusReadInto(const std::uint8_t* r) {
  const std::uint8_t op = r[0];
  float first = 0, user = 0;
  if (!Read(r[2], r + 3, first) || !Read(r[8], r + 9, user)) return Step::Halt;
  const int slave = r[1], count = r[7];
  int address = 0, to = 0;
  if (slave < 1 || slave > 247 || count < 1 || count > 125 || !Address(first, address) || !Address(user, to) ||
      to + count > controller::kUserRegisterCount) {
    Fail(op);
    return Step::Halt;
  }
  ModbusMaster* port = m_.ModbusPort();
  if (!port) return WithoutModbusPort(op);
  std::uint16_t words[125] = {};
  const int code = port->ReadRegisters(slave, address, words, count);
  if (code == 0)
    for (int i = 0; i < count; ++i) m_.WriteWord(static_cast<std::uint32_t>(to + i), words[i]);
  return ModbusResult(op, code);
}

Vm::Step Vm::ModbusAssign(const std::uint8_t* r) {
  const std::uint8_t fn = r[10];
  float s = 0, a = 0;
  if (!Read(r[5], r + 6, s) || r[11] == controller::operand::kNone || !Read(r[11], r + 12, a)) {
    if (state_ != controller::RunState::Error) Fail(r[0]);
    return Step::Halt;
  }
  int slave = 0, address = 0;
  if (!Slave(s, slave) || !Address(a, address)) {
    Fail(r[0]);
    return Step::Halt;
  }
  ModbusMaster* port = m_.ModbusPort();
  if (!port) return WithoutModbusPort(r[0]);
  float value = 0;
  int code = 0;
  if (fn == kReadIn || fn == kReadOut) {
    bool bit = false;
    code = port->ReadBit(slave, address, fn == kReadOut, bit);
    value = bit ? 1.0f : 0.0f;
  } else {
    std::uint16_t w[2] = {};
    const bool wide = fn == kReadDint || fn == kReadDword || fn == kReadReal;
    code = port->ReadRegisters(slave, address, w, wide ? 2 : 1);
    const std::uint32_t u = w[0] | (static_cast<std::uint32_t>(w[1]) << 16);
    switch (fn) {
      case kReadInt: value = static_cast<std::int16_t>(w[0]); break;
      case kReadWord: value = w[0]; break;
      case kReadDint: value = static_cast<float>(static_cast<std::int32_t>(u)); break;
      case kReadDword: value = static_cast<float>(u); break;
      default: value = std::bit_cast<float>(u); break;
    }
    if (code == 0 && !std::isfinite(value)) code = 3;  // no real number: a value out of range
  }
  if (code != 0) return ModbusResult(r[0], code);
  if (!Write(r[1], static_cast<std::uint16_t>(r[2] | (r[3] << 8)), value)) {
    if (state_ != controller::RunState::Error) Fail(r[0]);
    return Step::Halt;
  }
  return Step::Next;
}

}  // namespace qtrsim::vm
