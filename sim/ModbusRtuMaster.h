#pragma once
// The controller's Modbus master on a serial line, through libmodbus: each
// exchange waits the COM2 time-out for its answer and is repeated the COM2
// number of retries before the slave counts as not answering.

#include <memory>
#include <string>

#include "vm/ModbusMaster.h"

typedef struct _modbus modbus_t;

namespace qtrsim {

class ModbusRtuMaster : public vm::ModbusMaster {
 public:
  // Opens `path` at 8N1 and `baud`; nullptr with a message in `error` when
  // the line cannot be opened.
  static std::unique_ptr<ModbusRtuMaster> Open(const std::string& path, int baud, int timeoutMs, int retries,
                                               std::string& error);
  ~ModbusRtuMaster() override;
  ModbusRtuMaster(const ModbusRtuMaster&) = delete;
  ModbusRtuMaster& operator=(const ModbusRtuMaster&) = delete;

  int WriteCoil(int slave, int address, bool on) override;
  int WriteRegisters(int slave, int address, const std::uint16_t* words, int count) override;
  int ReadBit(int slave, int address, bool coil, bool& value) override;
  int ReadRegisters(int slave, int address, std::uint16_t* words, int count) override;

 private:
  ModbusRtuMaster(modbus_t* ctx, int retries) : ctx_(ctx), retries_(retries) {}
  template <class Exchange>
  int Run(int slave, Exchange exchange);

  modbus_t* ctx_;
  int retries_;
};

}  // namespace qtrsim
