#include "ModbusSlave.h"

#include <modbus/modbus.h>

#include <cerrno>
#include <vector>

namespace qtrsim {

using namespace devlink;

void DeviceModbusController::Command(const Payload& request) { device_.Handle(request.bytes()); }
AxisStatus DeviceModbusController::Axes() const { return device_.AxisStatusBlock(); }
AxisBlock DeviceModbusController::AxisConfig(int axis) const { return device_.Memory().axes[axis]; }
std::int32_t DeviceModbusController::EncoderCount(int axis) const {
  return device_.AxisAt(axis).EncoderCount(device_.Memory().axes[axis]);
}
float DeviceModbusController::EncoderRevolutions(int axis) const {
  return device_.AxisAt(axis).EncoderPosition(device_.Memory().axes[axis]);
}
std::uint16_t DeviceModbusController::UserWord(int address) const {
  return device_.Registers().Word(static_cast<std::uint32_t>(address));
}
RunState DeviceModbusController::ProgramState() const { return device_.Program().state; }

ModbusSlave::ModbusSlave(ModbusController& controller, int address) : map_(controller), address_(address) {}

ModbusSlave::~ModbusSlave() {
  if (ctx_) modbus_free(ctx_);  // the descriptor is not ours to close
}

bool ModbusSlave::Attach(int fd, std::string& error) {
  // The device name is only used by modbus_connect, which is not called:
  // the descriptor is open already.
  ctx_ = modbus_new_rtu("/dev/null", 19200, 'N', 8, 1);
  if (!ctx_ || modbus_set_slave(ctx_, address_) != 0) {
    error = std::string("cannot set up the Modbus slave: ") + modbus_strerror(errno);
    return false;
  }
  modbus_set_socket(ctx_, fd);
  // The rest of a request that has begun comes within this time, or the
  // request is given up; the serving loop waits meanwhile.
  modbus_set_byte_timeout(ctx_, 0, 50'000);
  modbus_set_indication_timeout(ctx_, 0, 50'000);
  return true;
}

void ModbusSlave::OnReadable() {
  std::uint8_t req[MODBUS_RTU_MAX_ADU_LENGTH];
  const int n = modbus_receive(ctx_, req);
  if (n <= 0) return;
  const std::uint8_t function = req[1];
  const std::uint16_t first = static_cast<std::uint16_t>((req[2] << 8) | req[3]);
  std::optional<std::uint8_t> refused;
  std::vector<std::uint16_t> words;
  switch (function) {
    case MODBUS_FC_READ_HOLDING_REGISTERS: {
      const int count = (req[4] << 8) | req[5];
      if (count < 1 || count > MODBUS_MAX_READ_REGISTERS) {
        refused = MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
        break;
      }
      words.resize(static_cast<std::size_t>(count));
      refused = map_.Read(first, words);
      break;
    }
    case MODBUS_FC_WRITE_SINGLE_REGISTER:
      words.push_back(static_cast<std::uint16_t>((req[4] << 8) | req[5]));
      refused = map_.Write(first, words);
      break;
    case MODBUS_FC_WRITE_MULTIPLE_REGISTERS: {
      const int count = (req[4] << 8) | req[5];
      if (count < 1 || count > MODBUS_MAX_WRITE_REGISTERS || req[6] != 2 * count || 7 + 2 * count > n - 2) {
        refused = MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
        break;
      }
      for (int i = 0; i < count; ++i) words.push_back(static_cast<std::uint16_t>((req[7 + 2 * i] << 8) | req[8 + 2 * i]));
      refused = map_.Write(first, words);
      break;
    }
    default:
      refused = MODBUS_EXCEPTION_ILLEGAL_FUNCTION;
      break;
  }
  if (refused) {
    modbus_reply_exception(ctx_, req, *refused);
    return;
  }
  // libmodbus frames the answer from a mapping that holds exactly the
  // registers asked for, filled from the controller just now.
  modbus_mapping_t* mapping = modbus_mapping_new_start_address(0, 0, 0, 0, first, static_cast<unsigned>(words.size()), 0, 0);
  if (!mapping) return;
  if (function == MODBUS_FC_READ_HOLDING_REGISTERS)
    for (std::size_t i = 0; i < words.size(); ++i) mapping->tab_registers[i] = words[i];
  modbus_reply(ctx_, req, n, mapping);
  modbus_mapping_free(mapping);
}

}  // namespace qtrsim
