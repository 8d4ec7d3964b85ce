/*
 * Puts a libmodbus RTU context behind the vm::ModbusMaster interface. Open creates and connects
 * the context and sets its response time-out. Each public exchange hands a lambda to Run, which
 * selects the slave and repeats the call up to the retry count. The destructor closes and frees
 * the context. Results are 0 on success, 1 to 3 for the slave's exceptions, and
 * vm::kModbusNoAnswer when every attempt failed otherwise.
 */
#include "ModbusRtuMaster.h"

#include <modbus/modbus.h>

#include <cerrno>

namespace qtrsim {

std::unique_ptr<ModbusRtuMaster> ModbusRtuMaster::Open(const std::string& path, int baud, int timeoutMs, int retries,
                                                       std::string& error) {
  modbus_t* ctx = modbus_new_rtu(path.c_str(), baud, 'N', 8, 1);
  if (!ctx) {
    error = "cannot set up the Modbus master on " + path + ": " + modbus_strerror(errno);
    return nullptr;
  }
  if (modbus_connect(ctx) != 0) {
    error = "cannot open the Modbus master line " + path + ": " + modbus_strerror(errno);
    modbus_free(ctx);
    return nullptr;
  }
  // A time-out of 0 or less falls back to 100 ms. libmodbus takes seconds and microseconds, so
  // 1500 ms becomes 1 s and 500000 µs.
  const int ms = timeoutMs > 0 ? timeoutMs : 100;
  modbus_set_response_timeout(ctx, static_cast<std::uint32_t>(ms / 1000), static_cast<std::uint32_t>(ms % 1000) * 1000);
  // A negative retry count is raised to 0, so Run always makes at least one attempt.
  return std::unique_ptr<ModbusRtuMaster>(new ModbusRtuMaster(ctx, retries < 0 ? 0 : retries));
}

ModbusRtuMaster::~ModbusRtuMaster() {
  modbus_close(ctx_);
  modbus_free(ctx_);
}

template <class Exchange>
int ModbusRtuMaster::Run(int slave, Exchange exchange) {
  modbus_set_slave(ctx_, slave);
  // Attempts run from 0 to retries_ inclusive, so 3 retries give four exchanges in all.
  for (int attempt = 0; attempt <= retries_; ++attempt) {
    if (exchange() >= 0) return 0;
    // The slave's exceptions are answers: repeating would get the same.
    switch (errno) {
      case EMBXILFUN: return 1;
      case EMBXILADD: return 2;
      case EMBXILVAL: return 3;
      default: break;
    }
    // Discards bytes left over from the failed exchange so the next attempt does not read them as
    // its answer.
    modbus_flush(ctx_);
  }
  return vm::kModbusNoAnswer;
}

int ModbusRtuMaster::WriteCoil(int slave, int address, bool on) {
  return Run(slave, [&] { return modbus_write_bit(ctx_, address, on ? 1 : 0); });
}

int ModbusRtuMaster::WriteRegisters(int slave, int address, const std::uint16_t* words, int count) {
  // One word goes out as a single-register write; more words use the multiple-register write.
  if (count == 1) return Run(slave, [&] { return modbus_write_register(ctx_, address, words[0]); });
  return Run(slave, [&] { return modbus_write_registers(ctx_, address, count, words); });
}

int ModbusRtuMaster::ReadBit(int slave, int address, bool coil, bool& value) {
  std::uint8_t bit = 0;
  const int code = Run(slave, [&] {
    return coil ? modbus_read_bits(ctx_, address, 1, &bit) : modbus_read_input_bits(ctx_, address, 1, &bit);
  });
  // bit starts at 0, so value reads false when no attempt filled it.
  value = bit != 0;
  return code;
}

int ModbusRtuMaster::ReadRegisters(int slave, int address, std::uint16_t* words, int count) {
  return Run(slave, [&] { return modbus_read_registers(ctx_, address, count, words); });
}

}  // namespace qtrsim
