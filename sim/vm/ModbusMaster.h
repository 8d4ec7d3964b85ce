#pragma once
// The controller's Modbus RTU master on COM2, as programs use it (MODBUSW_*,
// MODBUSR_*, MODBUSR_NREG). Each call is one exchange with its time-out and
// retries; it returns 0, or the Modbus error code the status block reports:
// 1 wrong function, 2 register does not exist, 3 value out of range (the
// slave's exceptions), 16 no answer.

#include <cstdint>

namespace qtrsim::vm {

constexpr int kModbusNoAnswer = 16;

class ModbusMaster {
 public:
  virtual ~ModbusMaster() = default;
  virtual int WriteCoil(int slave, int address, bool on) = 0;
  virtual int WriteRegisters(int slave, int address, const std::uint16_t* words, int count) = 0;
  // Coils (the slave's outputs) or discrete inputs.
  virtual int ReadBit(int slave, int address, bool coil, bool& value) = 0;
  virtual int ReadRegisters(int slave, int address, std::uint16_t* words, int count) = 0;
};

}  // namespace qtrsim::vm
