#pragma once
// The controller's Modbus RTU slave: requests are found in the bytes by the
// request scanner (as a slave on a shared bus must: it hears other slaves'
// requests and answers too), libmodbus frames each answer, and the register
// map decides what is read and written. A broadcast (address 0) write is
// carried out and never answered. It serves an already open descriptor (the
// simulator's own end of a pseudo-terminal, or a serial device) and is
// driven from the simulator's one serving loop, so the device is touched
// by one thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "Device.h"
#include "ModbusMap.h"
#include "RequestScanner.h"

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
  void SetPosition(int axis, double units) override;
  bool SetEncoderCount(int axis, std::int32_t count) override;
  bool HasEncoder(int axis) const override;
  std::uint16_t UserWord(int address) const override;
  controller::RunState ProgramState() const override;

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
  // The descriptor is readable: takes what came and answers every whole
  // request for this slave. Other slaves' requests and answers and damaged
  // frames are passed over.
  void OnReadable();
  // The same for bytes read elsewhere, received at `nowUs`.
  void Receive(std::span<const std::uint8_t> bytes, std::uint64_t nowUs);

  // An unfinished frame is given up after this long without bytes.
  static constexpr std::uint64_t kSilenceUs = 50'000;

  const ModbusMap& Map() const { return map_; }

 private:
  void Serve(const RequestScanner::Bytes& req, bool answer);

  ModbusMap map_;
  int address_;
  int fd_ = -1;
  _modbus* ctx_ = nullptr;
  RequestScanner scanner_;
};

}  // namespace qtrsim
