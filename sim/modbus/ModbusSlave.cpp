#include "ModbusSlave.h"

#include <modbus/modbus.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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
  const AxisBlock& cfg = device_.Memory().axes[axis];
  if (cfg.encoderResolution == 0) return 0.0f;
  return static_cast<float>(static_cast<double>(EncoderCount(axis)) / cfg.encoderResolution);
}
void DeviceModbusController::SetPosition(int axis, double units) { device_.SetAxisPosition(axis, units); }
bool DeviceModbusController::HasEncoder(int axis) const {
  const AxisBlock& cfg = device_.Memory().axes[axis];
  return cfg.motorResolution > 0 && cfg.encoderResolution != 0;
}
bool DeviceModbusController::SetEncoderCount(int axis, std::int32_t count) {
  if (!HasEncoder(axis)) return false;
  device_.SetEncoderCount(axis, count);
  return true;
}
std::uint16_t DeviceModbusController::UserWord(int address) const {
  return device_.Registers().Word(static_cast<std::uint32_t>(address));
}
controller::RunState DeviceModbusController::ProgramState() const { return device_.Program().state; }

ModbusSlave::ModbusSlave(ModbusController& controller, int address)
    : map_(controller), address_(address), scanner_(kSilenceUs, static_cast<std::uint8_t>(address)) {}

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
  // Answers only: requests are not received through libmodbus, whose RTU
  // slave takes the frame after another slave's request for that slave's
  // answer and drops it, even when it is the next request for this one.
  modbus_set_socket(ctx_, fd);
  fd_ = fd;
  return true;
}

void ModbusSlave::OnReadable() {
  std::uint8_t buf[RequestScanner::kMaxFrame];
  const ssize_t n = read(fd_, buf, sizeof buf);
  if (n <= 0) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  Receive({buf, static_cast<std::size_t>(n)},
          static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

void ModbusSlave::Receive(std::span<const std::uint8_t> bytes, std::uint64_t nowUs) {
  for (const auto& req : scanner_.Feed(bytes, nowUs)) {
    if (req[0] == address_) Serve(req, true);
    // A broadcast is never answered: every slave on the bus would answer
    // at once. Only writes mean anything to all slaves.
    else if (req[0] == 0 && (req[1] == MODBUS_FC_WRITE_SINGLE_REGISTER || req[1] == MODBUS_FC_WRITE_MULTIPLE_REGISTERS))
      Serve(req, false);
  }
}

void ModbusSlave::Serve(const RequestScanner::Bytes& request, bool answer) {
  const std::uint8_t* req = request.data();
  const int n = static_cast<int>(request.size());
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
  if (!answer) return;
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
