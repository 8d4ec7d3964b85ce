#pragma once
// The virtual controller: answers every request of the command set with the
// reply the studio expects, and moves its axes as time passes.
//
// It holds no global state and reads no clock. An embedder hands each
// request payload (byte 0 the code; no frame) to Handle() and sends back the
// payload it returns, and calls Tick() with the milliseconds that passed.
// Non-volatile memory is handed in at power-on and handed out through the
// persist callback each time the controller writes it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "Axis.h"
#include "Memory.h"
#include "Payload.h"
#include "Transfer.h"
#include "UserMemory.h"
#include "vm/Vm.h"

namespace qtrsim {

struct DeviceConfig {
  float firmwareVersion = 1.80f;
  float hardwareVersion = 1.00f;
  bool ioExtension = false;  // the 8-in/8-out extension module
  // What the non-volatile memory holds at power-on.
  NonVolatileMemory memory = FactoryMemory();
  // Called after each write of non-volatile memory; returns false when the
  // memory could not be stored. Without it memory lasts as long as the device.
  std::function<bool(const NonVolatileMemory&)> persist;
  // The line of the Modbus master (COM2); without it programs' Modbus
  // exchanges go unanswered.
  std::shared_ptr<vm::ModbusMaster> modbusMaster;
};

// Run state of the stored program as the status block reports it.
struct ProgramStatus {
  controller::RunState state = controller::RunState::Stopped;
  std::uint8_t error = 0;
  std::uint16_t instruction = 0;
  std::uint8_t programBank = 0;
  std::uint8_t positionBank = 0;
  std::uint16_t breakpoint = devlink::kNoBreakpoint;
  bool timersHeldInPause = false;
};

class Device : private vm::Machine {
 public:
  static constexpr const char* kName = "QTR316";
  static constexpr const char* kNote = "qtr316sim virtual controller";
  // Jogging stops when no status poll has carried jog values for this long.
  static constexpr std::uint64_t kJogWatchdogMs = 1000;

  explicit Device(DeviceConfig config = {});
  // The program interpreter keeps a reference to its device.
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // One request in, its reply out; nothing for an empty request.
  std::optional<devlink::Payload> Handle(std::span<const std::uint8_t> request);

  // Advances time, motion and I/O by `ms` milliseconds.
  void Tick(std::uint32_t ms);

  std::uint64_t NowMs() const { return nowMs_; }
  // Live: the axis blocks as a program may have changed them.
  const NonVolatileMemory& Memory() const { return memory_; }
  const Axis& AxisAt(int axis) const { return axes_[axis]; }
  // Overwrite an axis's actual position (units) or its encoder count where
  // it stands, without motion: the Modbus register map writes both.
  void SetAxisPosition(int axis, double units) { axes_[axis].SetPosition(units, memory_.axes[axis]); }
  void SetEncoderCount(int axis, std::int32_t count) { axes_[axis].SetEncoderCount(count, memory_.axes[axis]); }
  const UserMemory& Registers() const { return registers_; }
  const ProgramStatus& Program() const { return program_; }
  devlink::IoStatus IoStatusBlock() const;
  devlink::AxisStatus AxisStatusBlock() const;
  // Inputs IN1..IN28 as the controller reads them (bit 0 = IN1).
  std::uint32_t Inputs() const;
  std::uint16_t Outputs() const;
  // Instructions the program has executed since power-on.
  std::uint64_t ExecutedInstructions() const { return vm_.Executed(); }
  float ProgramVariable(int index) const { return vm_.Variable(index); }

  // Program tests: input n (1 based) reads `active` whatever its line, its
  // level setting or the studio's input simulation say.
  void HoldInput(int n, bool active);
  // Program tests: analog input n (1 based) measures `millivolts` instead
  // of its waveform.
  void HoldAnalogInput(int n, std::uint16_t millivolts);

 private:
  using Payload = devlink::Payload;
  using Bytes = std::span<const std::uint8_t>;

  Payload HandleMotion(devlink::Cmd code, Bytes request);
  Payload HandleRamps(Bytes request);
  Payload HandleAxisBlockWrite(Bytes request);
  Payload HandleTransfer(devlink::Cmd code, Bytes request);
  Payload HandleStart(Bytes request);
  void HandleProgramControl(devlink::Cmd code, Bytes request);
  void ApplyJog(Bytes request);
  template <class Block, class Decode>
  Payload StoreBlock(Block& block, Decode decode, Bytes request, devlink::Cmd code);

  void StepOneMs();
  HomeSignals SignalsFor(int axis, std::uint32_t inputs) const;
  std::uint16_t StartProgram(std::uint8_t programBank, std::uint8_t positionBank);
  void StopProgram();
  float WatchValue(const devlink::WatchEntry& e) const;
  std::array<std::uint16_t, devlink::kAnalogInputCount> AnalogMillivolts() const;
  bool Persist();
  void SyncProgram();

  // What the program interpreter sees of the device (DeviceMachine.cpp).
  bool ReadRegister(std::uint8_t code, std::uint16_t index, float& value) const override;
  bool WriteRegister(std::uint8_t code, std::uint16_t index, float value) override;
  bool ReadWord(std::uint32_t address, std::uint16_t& word) const override;
  bool WriteWord(std::uint32_t address, std::uint16_t word) override;
  void RetentiveCommand(std::uint16_t operation) override;
  std::uint32_t InputBits() const override { return Inputs(); }
  void Home(int axis, float speed) override;
  void RunAt(int axis, float speed) override;
  void ChangeSpeedBy(int axis, float delta) override;
  void MoveTo(int axis, float position) override;
  void MoveBy(int axis, float distance) override;
  void Brake(int axis) override;
  void Stop(int axis) override;
  void Disable(int axis) override;
  float Position(int axis) const override;
  float RampSpeed(int axis) const override;
  float RampAcceleration(int axis) const override;
  bool Enabled(int axis) const override;
  bool InMotion(int axis) const override;
  std::uint8_t AxisStateCode(int axis) const override;
  void FollowPath(int axis, double position, vm::PathKind kind) override;
  void EndPath(int axis) override;
  void OutputsOff() override;
  vm::ModbusMaster* ModbusPort() override { return config_.modbusMaster.get(); }
  std::uint32_t ModbusNoAnswerMs() const override;

  DeviceConfig config_;
  NonVolatileMemory memory_;
  std::array<Axis, kAxisCount> axes_{};
  UserMemory registers_;
  TransferReceiver programTransfer_;
  TransferReceiver positionTransfer_;
  ProgramStatus program_;
  std::uint64_t nowMs_ = 0;
  std::uint64_t lastJogMs_ = 0;
  std::optional<std::uint64_t> lastRequestMs_;
  std::uint16_t simulatedInputs_ = 0;
  std::uint16_t forcedOutputs_ = 0;
  bool input8_ = false;
  std::uint16_t programOutputs_ = 0;
  std::uint32_t heldInputMask_ = 0;
  std::uint32_t heldInputs_ = 0;
  std::array<std::optional<std::uint16_t>, devlink::kAnalogInputCount> heldAnalog_{};
  // The axis blocks as the studio last wrote them: what non-volatile memory
  // keeps. Programs change the live blocks in memory_ only.
  std::array<AxisBlock, kAxisCount> storedAxes_{};
  vm::Vm vm_{*this};
};

}  // namespace qtrsim
