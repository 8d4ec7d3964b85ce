#pragma once
// The program interpreter of the virtual controller: executes the 16-byte
// instruction records of a program bank, one millisecond at a time.
//
// It has no clock: Tick() is one millisecond of the controller's life, in
// which the program runs until it waits (DELAY, WAIT, WAITPOS) or has used
// the instructions one millisecond allows. Every fault of the program or of
// its image (an unknown opcode, an operand that does not exist, a division
// by zero, a jump outside the program) ends the run in the error state with
// a code; nothing in an image can make the interpreter misbehave.
//
// Values are single-precision reals, as the language carries them; bit
// operators work on the values cut to 32-bit integers.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "Machine.h"
#include "Path.h"
#include "controller/Instructions.h"
#include "controller/ProgramState.h"
#include "controller/Records.h"

namespace qtrsim::vm {


struct PositionEntry {
  std::uint8_t mask = 0;  // bit 0: M1/X ... bit 3: M4/A
  std::array<float, 4> value{};
};

class Vm {
 public:
  static constexpr int kVariables = 128;
  static constexpr int kReturnDepth = 16;
  // Instructions one millisecond allows, so that a loop without a wait
  // still lets time (and the axes) go on.
  static constexpr int kInstructionsPerMs = 1000;

  explicit Vm(Machine& machine) : m_(machine) {}

  // Takes the program (count records) and the position entries and starts
  // at instruction 0 with fresh variables, timers and interrupts.
  void Start(std::span<const std::uint8_t> records, std::uint16_t count,
             std::vector<PositionEntry> positions);
  void Resume();
  void Pause(bool holdTimers);
  void SetTimersHeld(bool hold) { timersHeld_ = hold; }
  // Ends the run; drives the program moved are braked.
  void Stop();
  void StepForward();
  void StepBack();
  void SetBreakpoint(std::uint16_t instruction) { breakpoint_ = instruction; }
  // A drive was stopped from outside: a path over it ends.
  void CancelPath();

  // One millisecond.
  void Tick();

  controller::RunState State() const { return state_; }
  std::uint8_t Error() const { return error_; }
  std::uint16_t Instruction() const { return pc_; }
  std::uint64_t Executed() const { return executed_; }
  // The Modbus error that stopped the program (16 no answer), else 0.
  std::uint8_t ModbusError() const { return modbusError_; }
  // Watch values: variables (code 253) and the registers kept here. False
  // when the interpreter does not keep that register.
  bool Watch(std::uint8_t code, std::uint16_t index, float& value) const;
  float Variable(int index) const { return index >= 0 && index < kVariables ? vars_[index] : 0.0f; }
  // Outputs are the device's; the program's timers and PULSE are here.
  void Fail(std::uint8_t code);

 private:
  enum class Step { Next, Jump, Wait, Halt };
  struct Frame {
    std::uint16_t pc = 0;
    std::int32_t delayLeft = -1;  // an interrupted DELAY goes on where it was
    bool interrupt = false;
  };

  const std::uint8_t* Record(std::uint16_t i) const { return code_.data() + i * controller::kInstructionRecordSize; }
  Step Execute();
  bool RunOne();  // false when the program no longer runs or waits
  bool Read(std::uint8_t type, const std::uint8_t* field, float& out);
  bool Write(std::uint8_t type, std::uint16_t index, float value);
  bool ReadOwn(std::uint8_t code, std::uint16_t index, float& out) const;
  bool WriteOwn(std::uint8_t code, std::uint16_t index, float value, bool& handled);
  bool UserRead(std::uint8_t type, std::uint32_t address, float& out) const;
  bool UserWrite(std::uint8_t type, std::uint32_t address, float value);
  bool Condition(const std::uint8_t* r, bool& result);
  bool Assign(const std::uint8_t* r);
  bool Goto(std::uint32_t target);
  void Call(std::uint16_t returnTo, std::int32_t delayLeft, bool interrupt);
  Step Motion(std::uint8_t op, const std::uint8_t* r);
  Step ModbusWrite(std::uint8_t op, const std::uint8_t* r);
  Step ModbusReadInto(const std::uint8_t* r);
  Step ModbusAssign(const std::uint8_t* r);
  Step ModbusResult(std::uint8_t op, int code);
  Step WithoutModbusPort(std::uint8_t op);
  Step Interpolate(std::uint8_t op, const std::uint8_t* r);
  bool Entry(float target, PositionEntry& e);
  void HaltMotion();
  void AdvanceTime();
  void CheckInterrupts();
  bool ConfigureInterrupt(std::uint8_t code, std::uint16_t index, float value);
  void Halt(controller::RunState state);

  Machine& m_;
  std::vector<std::uint8_t> code_;
  std::uint16_t count_ = 0;
  std::vector<PositionEntry> positions_;
  controller::RunState state_ = controller::RunState::Stopped;
  std::uint8_t error_ = 0;
  std::uint8_t modbusError_ = 0;
  std::uint16_t pc_ = 0;
  std::uint16_t breakpoint_ = 0xFFFF;
  bool breakpointPassed_ = false;  // resuming from the breakpoint runs it
  bool timersHeld_ = false;
  std::uint64_t executed_ = 0;
  std::uint8_t motionUsed_ = 0;  // drives the program has commanded

  std::array<float, kVariables> vars_{};
  std::array<Frame, kReturnDepth> stack_{};
  int stackTop_ = 0, stackSize_ = 0;
  std::int32_t delayLeft_ = -1;  // ms left of the DELAY at pc_, -1 when none
  // SWITCH: the value and whether a CASE of it matched.
  float switchValue_ = 0;
  bool caseMatched_ = false;

  // Timers in milliseconds: TIM1..5 (1 ms), TIMA1..16 (10 ms), TIMB1..16 (1 s).
  std::array<double, 5> tim_{};
  std::array<double, 16> tima_{}, timb_{};
  std::array<std::int32_t, 16> pulseLeft_{};  // ms an OUT pulse has left, OUT1..16

  // Position entry 0 and the other motion registers.
  PositionEntry entry0_;
  float circ_[4] = {}, lin_[4] = {};  // CircX, CircY, CircR, CircA; LinX, LinY, LinVel, LinAcc
  std::uint16_t linAxis_ = 0;
  float vision_[5] = {};
  std::int32_t memIndex_ = 0;
  Path path_;
  std::uint8_t pathOp_ = 0;  // the statement that set the path

  // Interrupts: the handler of each source, its configuration, and events
  // waiting while a handler runs.
  std::array<std::int32_t, controller::source::kCount> handler_{};  // entry index, -1 none
  std::array<bool, controller::source::kCount> hard_{};
  std::array<std::uint8_t, controller::source::kCount> config_{};
  std::array<bool, controller::source::kCount> pending_{};
  bool inInterrupt_ = false;
  std::uint32_t lastInputs_ = 0;
  std::array<std::uint16_t, controller::source::kUserRegCount> lastUserRegs_{};
  std::array<std::uint8_t, controller::source::kAxisCount> lastAxisStates_{};
  std::uint64_t ms_ = 0;
};

}  // namespace qtrsim::vm
