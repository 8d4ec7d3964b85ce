#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Crc16.h"
#include "Device.h"
#include "Requests.h"

// The input is a program and what happens to it:
//   byte 0          number of instruction records n (1..64)
//   byte 1          number of position entries p (0..15)
//   n * 16 bytes    the records; a record whose byte 0 is below 0xC0 gets an
//                   opcode of the language from it, so that most records are
//                   statements with random operands (the rest stay unknown)
//   p * 18 bytes    the position entries
//   the rest        run commands, one byte each: low three bits what, the
//                   upper five an amount
// The program is stored with its right checksum and started in a device;
// simulated time is bounded, so every input ends.
namespace {

constexpr std::uint8_t kOpcodes[] = {1,  2,  3,  4,  5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
                                     16, 17, 20, 26, 30,  31,  100, 101, 102, 103, 104, 105, 106, 107, 108,
                                     109, 110, 111, 112, 115, 116, 117};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t n = 1 + data[0] % 64, p = data[1] % 16;
  std::size_t at = 2;
  if (size < at + n * 16 + p * 18) return 0;

  qtrsim::DeviceConfig cfg;
  qtrsim::Bank& bank = cfg.memory.programs[0];
  std::copy(data + at, data + at + n * 16, bank.records.begin());
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t& op = bank.records[i * 16];
    if (op < 0xC0) op = kOpcodes[op % sizeof kOpcodes];
  }
  bank.count = static_cast<std::uint16_t>(n);
  bank.checksum = devlink::Crc16(bank.records.data(), n * 16);
  at += n * 16;
  qtrsim::Bank& positions = cfg.memory.positions[0];
  std::copy(data + at, data + at + p * 18, positions.records.begin());
  positions.count = static_cast<std::uint16_t>(p);
  at += p * 18;

  qtrsim::Device device(cfg);
  device.Handle(devlink::BuildAxisCommand(devlink::Cmd::EnableDrives, 15).bytes());
  device.Handle(devlink::BuildStartProgram(0, 0).bytes());
  std::uint32_t budgetMs = 1000;
  for (; at < size; ++at) {
    const std::uint8_t what = data[at] & 7, amount = data[at] >> 3;
    switch (what) {
      case 0:
      case 1: {
        const std::uint32_t ms = std::min<std::uint32_t>(budgetMs, 1u + amount * 4u);
        device.Tick(ms);
        budgetMs -= ms;
        break;
      }
      case 2: device.Handle(devlink::BuildPauseProgram(amount & 1).bytes()); break;
      case 3: device.Handle(devlink::BuildStartProgram(0, amount & 1).bytes()); break;
      case 4: device.Handle(amount & 1 ? devlink::BuildStepBack().bytes() : devlink::BuildStepForward().bytes()); break;
      case 5: device.Handle(devlink::BuildSetBreakpoint(amount < 31 ? amount : 0xFFFF).bytes()); break;
      case 6: device.Handle(devlink::BuildSimulateInputs(static_cast<std::uint16_t>(amount * 0x0421u)).bytes()); break;
      default: device.Handle(amount & 1 ? devlink::BuildStopProgram().bytes() : devlink::BuildAxisCommand(devlink::Cmd::Stop, 15).bytes()); break;
    }
  }
  device.Tick(std::min<std::uint32_t>(budgetMs, 100));
  // The interpreter's state is always one the status block can report.
  const auto& program = device.Program();
  if (static_cast<int>(program.state) > 3) __builtin_trap();
  if (program.state != controller::RunState::Error && program.instruction >= n) __builtin_trap();
  return 0;
}
