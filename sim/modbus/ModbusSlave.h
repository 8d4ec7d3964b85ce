#pragma once
// The controller's Modbus RTU slave, built on libmodbus: libmodbus receives
// and checks each request and frames each answer; the register map decides
// what is read and written. It serves an already open descriptor (the
// simulator's own end of a pseudo-terminal, or a serial device) and is
// driven from the simulator's one serving loop, so the device is touched
// by one thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "Device.h"
#include "ModbusMap.h"

struct _modbus;

namespace qtrsim {

// The register map's view of a Device.
class DeviceModbusController : public ModbusController {
 public:
  explicit DeviceModbusController(Device& device) : device_(device) {}
  void Command(const devlink::Payload& request) override;
  devlink::AxisStatus Axes() const override;
  devlink::AxisBlock AxisConfig(int axis) const override;
  std::int32_t EncoderCount(int axis) const override;
  float EncoderRevolutions(int axis) const override;
  std::uint16_t UserWord(int address) const override;
  devlink::RunState ProgramState() const override;

 private:
  Device& device_;
};

class ModbusSlave {
 public:
  ModbusSlave(ModbusController& controller, int address);
  ~ModbusSlave();
  ModbusSlave(const ModbusSlave&) = delete;
  ModbusSlave& operator=(const ModbusSlave&) = delete;

  // Serves `fd`, which stays the caller's.
  bool Attach(int fd, std::string& error);
  // The descriptor is readable: receives one request and answers it.
  // Requests for other slaves and damaged frames are passed over, as on a
  // shared bus.
  void OnReadable();

  const ModbusMap& Map() const { return map_; }

 private:
  ModbusMap map_;
  int address_;
  _modbus* ctx_ = nullptr;
};

}  // namespace qtrsim
