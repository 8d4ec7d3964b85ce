// Run control and the statements of the language.
#include "Vm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Values.h"
#include "controller/BytePack.h"
#include "controller/Instructions.h"
#include "controller/Memory.h"

namespace qtrsim::vm {

namespace {

using controller::GetU16;
using controller::GetU32;
using namespace controller::op;

// The statements that write to a Modbus slave, and MODBUSR_NREG after them.
constexpr std::uint8_t kModbusFirst = kModbuswOut, kModbusLast = kModbusrNreg;

}  // namespace

// ---- Run control

void Vm::Start(std::span<const std::uint8_t> records, std::uint16_t count,
               std::vector<PositionEntry> positions) {
  // Drives the previous run commanded are stopped before `motionUsed_` is cleared below; after
  // that clear, `HaltMotion` would no longer know them.
  HaltMotion();
  // The count is clamped to the whole records the span holds. For example, a count of 10 with 96
  // bytes of 16-byte records gives 6, so `Record()` never reads past `code_`.
  count_ = static_cast<std::uint16_t>(std::min<std::size_t>(count, records.size() / controller::kInstructionRecordSize));
  code_.assign(records.begin(), records.begin() + count_ * controller::kInstructionRecordSize);
  positions_ = std::move(positions);
  vars_.fill(0);
  stackTop_ = stackSize_ = 0;
  delayLeft_ = -1;
  caseMatched_ = false;
  tim_.fill(0);
  tima_.fill(0);
  timb_.fill(0);
  pulseLeft_.fill(0);
  entry0_ = {};
  std::fill(std::begin(circ_), std::end(circ_), 0.0f);
  std::fill(std::begin(lin_), std::end(lin_), 0.0f);
  linAxis_ = 0;
  memIndex_ = 0;
  motionUsed_ = 0;
  handler_.fill(-1);
  hard_.fill(false);
  config_.fill(0);
  pending_.fill(false);
  inInterrupt_ = false;
  // Scans for interrupt entry records. The first entry for a source becomes its handler and later
  // ones are ignored. `r[1]` is the source and `r[4] == 1` marks a hard handler.
  for (std::uint16_t i = 0; i < count_; ++i) {
    const std::uint8_t* r = Record(i);
    if (r[0] == kInterruptEntry && r[1] < controller::source::kCount && handler_[r[1]] < 0) {
      handler_[r[1]] = i;
      hard_[r[1]] = r[4] == 1;
    }
  }
  // Inputs, axis states and the first four user registers are sampled now, so the first
  // `CheckInterrupts` sees changes made after the start rather than differences from zero.
  lastInputs_ = m_.InputBits();
  for (int a = 0; a < 4; ++a) {
    lastAxisStates_[a] = m_.AxisStateCode(a);
    std::uint16_t w = 0;
    m_.ReadWord(static_cast<std::uint32_t>(a), w);
    lastUserRegs_[a] = w;
  }
  pc_ = 0;
  error_ = 0;
  modbusError_ = 0;
  breakpointPassed_ = false;
  // An empty program cannot run: it starts in the error state with the invalid-command code.
  state_ = count_ == 0 ? controller::RunState::Error : controller::RunState::Running;
  if (count_ == 0) error_ = controller::kErrInvalidCommand;
  // A breakpoint on instruction 0 pauses before anything runs. Setting `breakpointPassed_` lets
  // the next `Resume` execute that instruction instead of stopping on it again.
  if (state_ == controller::RunState::Running && pc_ == breakpoint_) state_ = controller::RunState::Paused, breakpointPassed_ = true;
}

void Vm::Resume() {
  if (state_ == controller::RunState::Paused) state_ = controller::RunState::Running;
}

// `holdTimers` is stored even when the program is not running, and it decides whether
// `AdvanceTime` keeps counting the timers during the pause.
void Vm::Pause(bool holdTimers) {
  timersHeld_ = holdTimers;
  if (state_ == controller::RunState::Running) state_ = controller::RunState::Paused;
}

// Cancels the path without commanding the drives. Callers that must also stop them call
// `HaltMotion` or `CancelPath` first.
void Vm::Halt(controller::RunState state) {
  state_ = state;
  path_.Cancel();
  delayLeft_ = -1;
}

void Vm::Stop() {
  // Only a live run has drives to stop. After a stop, an `END` or an error the drives are left as
  // they are.
  if (state_ == controller::RunState::Running || state_ == controller::RunState::Paused) HaltMotion();
  Halt(controller::RunState::Stopped);
  error_ = 0;
  modbusError_ = 0;
  pc_ = 0;
}

void Vm::Fail(std::uint8_t code) {
  // A program that failed leaves no drive moving on its behalf.
  HaltMotion();
  Halt(controller::RunState::Error);
  error_ = code;
}

void Vm::HaltMotion() {
  // Path drives brake from the speed they have on the path.
  CancelPath();
  // Only drives the program commanded (`motionUsed_`) are stopped; a drive moved only from outside
  // keeps moving.
  for (int a = 0; a < 4; ++a)
    if (motionUsed_ & (1u << a)) m_.Stop(a);
}

void Vm::CancelPath() {
  // Without an active path this does nothing, so it can be called whenever a drive is stopped from
  // outside.
  if (!path_.Active()) return;
  for (int a = 0; a < 4; ++a)
    if (path_.Mask() & (1u << a)) m_.Stop(a);
  path_.Cancel();
}

void Vm::StepForward() {
  if (state_ != controller::RunState::Paused) return;
  breakpointPassed_ = true;
  state_ = controller::RunState::Running;
  // A step over DELAY ends the delay: time does not pass in a pause.
  if (pc_ < count_ && Record(pc_)[0] == kDelay && !RunOne() && state_ == controller::RunState::Running) {
    delayLeft_ = 0;
    RunOne();
  } else if (!(pc_ < count_ && Record(pc_)[0] == kDelay)) {
    RunOne();
  }
  // A step that failed or stopped the run keeps that state; only a step that left the run going
  // returns to Paused.
  if (state_ == controller::RunState::Running) state_ = controller::RunState::Paused;
}

void Vm::StepBack() {
  // Moves the program counter back one record and forgets a `DELAY` in progress. Nothing the
  // earlier statement did is undone.
  if (state_ != controller::RunState::Paused || pc_ == 0) return;
  --pc_;
  delayLeft_ = -1;
  breakpointPassed_ = true;
}

// ---- Time

void Vm::Tick() {
  // `ms_` counts every millisecond in every state, so the 10, 100 and 1000 ms interrupt ticks are
  // multiples of the controller's life, not of the run.
  ++ms_;
  // Time advances before the state check, so pulses and paths go on while the program is paused,
  // stopped or in error.
  AdvanceTime();
  if (state_ != controller::RunState::Running) return;
  CheckInterrupts();
  for (int n = 0; n < kInstructionsPerMs && state_ == controller::RunState::Running; ++n) {
    // The breakpoint is checked before each statement. `breakpointPassed_` is cleared when a
    // statement moves the counter, so the same line stops again on a later pass.
    if (!breakpointPassed_ && pc_ == breakpoint_) {
      state_ = controller::RunState::Paused;
      breakpointPassed_ = true;
      return;
    }
    // `RunOne` returns false on a wait or a halt, and either ends this millisecond's statements.
    if (!RunOne()) return;
  }
}

void Vm::AdvanceTime() {
  const bool running = state_ == controller::RunState::Running;
  const bool paused = state_ == controller::RunState::Paused;
  // Timers count in milliseconds while running, and while paused unless held. For example, 250
  // ticks add 250 to each of `tim_`, `tima_` and `timb_`.
  if (running || (paused && !timersHeld_)) {
    for (auto& t : tim_) t += 1;
    for (auto& t : tima_) t += 1;
    for (auto& t : timb_) t += 1;
  }
  for (std::size_t i = 0; i < pulseLeft_.size(); ++i) {
    // A pulse of 0.25 s is loaded as 250 and reaches 0 on the 250th tick, which writes 0 to
    // register 0, index out (OUT1..16 as `i + 1`).
    if (pulseLeft_[i] > 0 && --pulseLeft_[i] == 0) m_.WriteRegister(0, static_cast<std::uint16_t>(i + 1), 0);
  }
  if (path_.Active()) {
    Point at{};
    const std::uint8_t mask = path_.Mask();
    const PathKind kind = path_.Circular() ? PathKind::Circular : PathKind::Linear;
    // The path advances by 0.001 s per tick. When `Step` reports the path finished, each of its
    // drives is told so in the same tick.
    const bool going = path_.Step(0.001, at);
    for (int a = 0; a < 4; ++a) {
      if (!(mask & (1u << a))) continue;
      // A drive switched off under a path: the path cannot be kept.
      if (!m_.Enabled(a)) return Fail(pathOp_);
      m_.FollowPath(a, at[a], kind);
      if (!going) m_.EndPath(a);
    }
  }
  // A `DELAY` counts down only while running, so a pause freezes it.
  if (running && delayLeft_ > 0) --delayLeft_;
}

// ---- Interrupts

void Vm::CheckInterrupts() {
  const std::uint32_t inputs = m_.InputBits();
  // Edge masks, for example last 0b01 and now 0b10 give rose 0b10 and fell 0b01. Configuration bit
  // 0 arms rising edges and bit 1 arms falling edges.
  const std::uint32_t rose = inputs & ~lastInputs_, fell = ~inputs & lastInputs_;
  lastInputs_ = inputs;
  namespace source = controller::source;
  for (int n = 0; n < source::kInCount; ++n) {
    const std::uint8_t c = config_[source::kIn1 + n];
    const std::uint32_t bit = 1u << n;
    if (((c & 1) && (rose & bit)) || ((c & 2) && (fell & bit))) pending_[source::kIn1 + n] = true;
  }
  if (config_[source::kTick] && ms_ % 10 == 0) pending_[source::kTick] = true;
  if (config_[source::kTick100ms] && ms_ % 100 == 0) pending_[source::kTick100ms] = true;
  if (config_[source::kTick1000ms] && ms_ % 1000 == 0) pending_[source::kTick1000ms] = true;
  for (int r = 0; r < source::kUserRegCount; ++r) {
    std::uint16_t w = 0;
    m_.ReadWord(static_cast<std::uint32_t>(r), w);
    // A change raises the event only when the source is configured, but the last value is stored
    // either way, so a change made before configuring never fires later.
    if (w != lastUserRegs_[r] && config_[source::kUserReg0 + r]) pending_[source::kUserReg0 + r] = true;
    lastUserRegs_[r] = w;
  }
  for (int a = 0; a < source::kAxisCount; ++a) {
    const std::uint8_t s = m_.AxisStateCode(a);
    if (s != lastAxisStates_[a] && config_[source::kM1 + a]) pending_[source::kM1 + a] = true;
    lastAxisStates_[a] = s;
  }
  // Sources are served in index order, one per millisecond. The `return` below leaves others
  // pending for later ticks, so a lower index wins a tie.
  for (int s = 0; s < controller::source::kCount; ++s) {
    if (!pending_[s]) continue;
    // A hard handler takes over the program for good; an ordinary one
    // waits until the running handler returned.
    if (!hard_[s] && inInterrupt_) continue;
    pending_[s] = false;
    // A source can only be configured non-zero when it has a handler, so `handler_[s]` is an index
    // here.
    const auto entry = static_cast<std::uint16_t>(handler_[s]);
    if (hard_[s]) {
      // A hard handler clears the return stack and does not return. An ordinary one pushes the
      // current line and remaining delay, so a `DELAY` it interrupted resumes where it stopped.
      stackSize_ = 0;
      inInterrupt_ = false;
    } else {
      Call(pc_, delayLeft_, true);
      inInterrupt_ = true;
    }
    delayLeft_ = -1;
    caseMatched_ = false;
    pc_ = entry;  // the entry record itself does nothing
    return;
  }
}

bool Vm::ConfigureInterrupt(std::uint8_t code, std::uint16_t index, float value) {
  const int source = controller::source::Configured(code, index);
  // The configuration value must be 0..255 and is truncated, for example 3.7 becomes 3. An unknown
  // source or value returns false.
  if (source < 0 || !std::isfinite(value) || value < 0 || value > 255) return false;
  const auto v = static_cast<std::uint8_t>(value);
  if (v != 0 && handler_[source] < 0) {
    // The value itself was valid, so true is returned, but arming a source without a handler fails
    // the run with its own code.
    Fail(controller::kErrNoInterruptLabel);
    return true;
  }
  config_[source] = v;
  pending_[source] = false;
  return true;
}

// ---- Execution

void Vm::Call(std::uint16_t returnTo, std::int32_t delayLeft, bool interrupt) {
  // The stack keeps the latest returns: a JUMP that never returns (a loop)
  // pushes out the oldest.
  stack_[stackTop_] = {returnTo, delayLeft, interrupt};
  // The return stack is a ring of `kReturnDepth` frames. A 17th `JUMP` without a `RETURN`
  // overwrites the oldest frame and the size stays at 16.
  stackTop_ = (stackTop_ + 1) % kReturnDepth;
  stackSize_ = std::min(stackSize_ + 1, kReturnDepth);
}

bool Vm::Goto(std::uint32_t target) {
  // Any target at or past the record count fails the run with the bad-jump code and leaves `pc_`
  // unchanged.
  if (target >= count_) {
    Fail(controller::kErrBadJump);
    return false;
  }
  pc_ = static_cast<std::uint16_t>(target);
  return true;
}

bool Vm::RunOne() {
  if (pc_ >= count_) {
    Fail(controller::kErrBadJump);
    return false;
  }
  const std::uint16_t at = pc_;
  const Step s = Execute();
  // A statement that waits counts once it is done.
  if (s != Step::Wait) ++executed_;
  switch (s) {
    case Step::Next:
      // A statement that stopped the run but reported `Next` leaves the counter where it is.
      if (state_ != controller::RunState::Running && state_ != controller::RunState::Paused) return false;
      // Running off the end, for example `Next` from the last of 6 records (index 5), fails rather
      // than wrapping.
      if (at + 1 >= count_) {
        // Running off the end of the program is a jump to no line.
        Fail(controller::kErrBadJump);
        return false;
      }
      pc_ = static_cast<std::uint16_t>(at + 1);
      breakpointPassed_ = false;
      return true;
    case Step::Jump:
      breakpointPassed_ = false;
      return state_ == controller::RunState::Running || state_ == controller::RunState::Paused;
    case Step::Wait:
      return false;
    case Step::Halt:
      return false;
  }
  return false;
}

Vm::Step Vm::Execute() {
  const std::uint8_t* r = Record(pc_);
  const std::uint8_t op = r[0];
  auto fail = [&](std::uint8_t code) {
    Fail(code);
    return Step::Halt;
  };
  switch (op) {
    case kSet:
      // Assignments whose operator is a Modbus read go to `ModbusAssign`, since they can wait for
      // a reply.
      if (r[10] >= controller::oper::kModbusrIn && r[10] <= controller::oper::kModbusrReal) return ModbusAssign(r);
      return Assign(r) ? Step::Next : Step::Halt;
    case kIf: {
      bool c = false;
      if (!Condition(r, c)) return Step::Halt;
      if (c) return Step::Next;
      const std::uint16_t elseAt = controller::GetU16(r + 14), endAt = controller::GetU16(r + 12);
      // The field at offset 14 locates the ELSE and the field at 12 the end. With IF at 3, ELSE at
      // 7 and end at 10, a false condition continues at 8, skipping the ELSE record, which would
      // jump to the end.
      return Goto(elseAt != 0 ? elseAt + 1u : endAt) ? Step::Jump : Step::Halt;
    }
    case kElse:
      return Goto(controller::GetU16(r + 12)) ? Step::Jump : Step::Halt;
    case kEndif:
    case kEndswitch:
    case kInterruptEntry:
      // `ENDSWITCH` clears the matched flag for a later `SWITCH`; `ENDIF` and interrupt entries
      // change nothing.
      caseMatched_ = op == kEndswitch ? false : caseMatched_;
      return Step::Next;
    case kWhile: {
      bool c = false;
      if (!Condition(r, c)) return Step::Halt;
      if (c) return Step::Next;
      // A false condition jumps to the record after the one named at offset 12.
      return Goto(controller::GetU16(r + 12) + 1u) ? Step::Jump : Step::Halt;
    }
    case kEndwhile: {
      bool c = false;
      if (!Condition(r, c)) return Step::Halt;
      // `ENDWHILE` re-tests the condition itself. While true it jumps to the record after the one
      // named at offset 12; when false it falls through.
      if (!c) return Step::Next;
      return Goto(controller::GetU16(r + 12) + 1u) ? Step::Jump : Step::Halt;
    }
    case kWait: {
      bool c = false;
      if (!Condition(r, c)) return Step::Halt;
      // A false `WAIT` keeps the counter on this record, which is tested again next millisecond.
      return c ? Step::Next : Step::Wait;
    }
    case kDelay: {
      // `delayLeft_` below 0 means the `DELAY` is just reached: its seconds are read and converted
      // once. For example, 1.5 s gives 1500 ms and 0.004 s is raised to 10 ms.
      if (delayLeft_ < 0) {
        float seconds = 0;
        if (!Read(r[1], r + 2, seconds)) return Step::Halt;
        // Errors of `DELAY`, `PULSE`, `MEMCOPY`/`MEMSET` and the motion statements use the
        // statement's own opcode as the error code.
        if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e6f) return fail(op);
        // The controller's shortest delay is 10 ms.
        delayLeft_ = std::max<std::int32_t>(10, static_cast<std::int32_t>(std::lround(seconds * 1000.0f)));
      }
      // `AdvanceTime` counts the delay down. At 0 the delay is reset to -1, so the next visit to
      // this `DELAY` starts afresh.
      if (delayLeft_ > 0) return Step::Wait;
      delayLeft_ = -1;
      return Step::Next;
    }
    case kJump: {
      // `JUMP` always pushes the following record, so a later `RETURN` comes back after it. Its
      // frame carries no delay.
      Call(static_cast<std::uint16_t>(pc_ + 1), -1, false);
      return Goto(controller::GetU32(r + 1)) ? Step::Jump : Step::Halt;
    }
    case kReturn: {
      // A `RETURN` with an empty stack fails the run.
      if (stackSize_ == 0) return fail(op);
      stackTop_ = (stackTop_ + kReturnDepth - 1) % kReturnDepth;
      const Frame f = stack_[stackTop_];
      --stackSize_;
      // Returning from an ordinary interrupt handler lets pending ordinary sources be served
      // again.
      if (f.interrupt) inInterrupt_ = false;
      if (!Goto(f.pc)) return Step::Halt;
      delayLeft_ = f.delayLeft;
      return Step::Jump;
    }
    case kEnd:
      // `END` stops the drives the program commanded, disables all four, switches the outputs off
      // and drops running pulses, so none writes later.
      HaltMotion();
      for (int a = 0; a < 4; ++a) m_.Disable(a);
      m_.OutputsOff();
      pulseLeft_.fill(0);
      Halt(controller::RunState::Stopped);
      error_ = 0;
      return Step::Halt;
    case kProgreset:
      // `PROGRESET` stops all four drives, even those the program never commanded, and restarts at
      // 0. Variables, timers and interrupt configuration are kept.
      for (int a = 0; a < 4; ++a) m_.Stop(a);
      path_.Cancel();
      stackSize_ = 0;
      inInterrupt_ = false;
      delayLeft_ = -1;
      pc_ = 0;
      return Step::Jump;
    case kSwitch: {
      if (!Read(r[1], r + 2, switchValue_)) return Step::Halt;
      caseMatched_ = false;
      // `SWITCH` stores its value and jumps to the record named at offset 6.
      return Goto(controller::GetU16(r + 6)) ? Step::Jump : Step::Halt;
    }
    case kCase: {
      // Reached from the case before it: that case is done.
      if (caseMatched_) return Goto(controller::GetU16(r + 8)) ? Step::Jump : Step::Halt;
      float v = 0;
      if (!Read(r[1], r + 2, v)) return Step::Halt;
      // The comparison is exact single-precision equality. A mismatch goes to the record named at
      // offset 6.
      if (v == switchValue_) {
        caseMatched_ = true;
        return Step::Next;
      }
      return Goto(controller::GetU16(r + 6)) ? Step::Jump : Step::Halt;
    }
    case kPulse: {
      const std::uint16_t out = controller::GetU16(r + 2);
      float seconds = 0;
      // `PULSE` drives only OUT1..16, named by the field at offset 2, and `r[1]` must be 0.
      if (r[1] != 0 || out < 1 || out > 16) return fail(op);
      if (!Read(r[5], r + 6, seconds)) return Step::Halt;
      if (!std::isfinite(seconds) || seconds <= 0 || seconds > 1e6f) return fail(op);
      if (!m_.WriteRegister(0, out, 1)) return fail(op);
      // Pulse length is in milliseconds with a minimum of 1. A new `PULSE` on the same output
      // restarts its count.
      pulseLeft_[out - 1] = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(seconds * 1000.0f)));
      return Step::Next;
    }
    case kMemCopy:
    case kMemSet: {
      float a = 0, b = 0, n = 0;
      if (!Read(r[1], r + 2, a) || !Read(r[6], r + 7, b) || !Read(r[11], r + 12, n)) return Step::Halt;
      std::int64_t dst = 0, src = 0, cnt = 0;
      if (!ToIndex(a, dst) || !ToIndex(n, cnt)) return fail(op);
      if (op == kMemCopy && !ToIndex(b, src)) return fail(op);
      // Bounds are checked before anything is written. For example, a destination of 10 with a
      // count of 5 needs at least 15 user registers. A count of 0 writes nothing.
      if (dst + cnt > controller::kUserRegisterCount || (op == kMemCopy && src + cnt > controller::kUserRegisterCount)) return fail(op);
      // A `MEMSET` value in -32768..65535 is truncated to an integer and stored as 16 bits, so -1
      // is stored as 65535.
      if (op == kMemSet && !(std::isfinite(b) && b >= -32768.0f && b <= 65535.0f)) return fail(op);
      std::vector<std::uint16_t> words(static_cast<std::size_t>(cnt));
      for (std::int64_t i = 0; i < cnt; ++i) {
        std::uint16_t w = static_cast<std::uint16_t>(static_cast<std::int32_t>(b));
        if (op == kMemCopy) m_.ReadWord(static_cast<std::uint32_t>(src + i), w);
        words[static_cast<std::size_t>(i)] = w;
      }
      // All source words are read before any is written, so overlapping ranges copy as through a
      // buffer.
      for (std::int64_t i = 0; i < cnt; ++i) m_.WriteWord(static_cast<std::uint32_t>(dst + i), words[static_cast<std::size_t>(i)]);
      return Step::Next;
    }
    case kWaitpos: {
      // `WAITPOS` waits for the path and for all four drives, including drives the program did not
      // command.
      if (path_.Active()) return Step::Wait;
      for (int a = 0; a < 4; ++a)
        if (m_.InMotion(a)) return Step::Wait;
      return Step::Next;
    }
    default:
      if (op >= kHome && op <= kStop) return Motion(op, r);
      if ((op >= kMoveptp && op <= kDocirc) || op == kDoarc || op == kMovelin2 || op == kMovelin2Rel)
        return Interpolate(op, r);
      if (op >= kModbusFirst && op < kModbusLast) return ModbusWrite(op, r);
      if (op == kModbusLast) return ModbusReadInto(r);
      return fail(controller::kErrInvalidCommand);
  }
}

bool Vm::Condition(const std::uint8_t* r, bool& result) {
  float a = 0, b = 0;
  if (!Read(r[1], r + 2, a) || !Read(r[7], r + 8, b)) return false;
  // An unknown comparison code fails the run with the statement's opcode as the error code.
  if (!Compare(r[6], a, b, result)) {
    Fail(r[0]);
    return false;
  }
  return true;
}

bool Vm::Assign(const std::uint8_t* r) {
  float a = 0, b = 0, result = 0;
  if (!Read(r[5], r + 6, a)) return false;
  // The second operand is optional. Its absence is passed to `Operate`, which decides if the
  // operator needs it.
  const bool hasB = r[11] != controller::operand::kNone;
  if (hasB && !Read(r[11], r + 12, b)) return false;
  if (!Operate(r[10], a, hasB, b, result)) {
    Fail(kSet);
    return false;
  }
  if (!Write(r[1], controller::GetU16(r + 2), result)) {
    // A `Write` that already failed the run keeps its own error code; otherwise the assignment's
    // code is used.
    if (state_ != controller::RunState::Error) Fail(kSet);
    return false;
  }
  return true;
}

// ---- Motion

Vm::Step Vm::Motion(std::uint8_t op, const std::uint8_t* r) {
  if (op == kBrake || op == kStop) {
    const int axis = r[2] - 1;
    // Only a motor register 1..4 names a drive. A `STOP` or `BRAKE` naming anything else stops all
    // four drives and the path, then fails the run.
    if (r[1] != controller::reg::kMotor || axis < 0 || axis > 3) {
      // A stop whose drive cannot be told still stops: every drive does.
      for (int a = 0; a < 4; ++a) m_.Stop(a);
      path_.Cancel();
      Fail(op);
      return Step::Halt;
    }
    // A path through this drive is cancelled, stopping all its drives, before the command; a path
    // over other drives goes on.
    if (path_.Active() && (path_.Mask() & (1u << axis))) CancelPath();
    op == kStop ? m_.Stop(axis) : m_.Brake(axis);
    return Step::Next;
  }
  const int axis = r[2] - 1;
  float v = 0;
  if (r[1] != controller::reg::kMotor || axis < 0 || axis > 3) {
    Fail(op);
    return Step::Halt;
  }
  if (!Read(r[3], r + 4, v)) return Step::Halt;
  if (!std::isfinite(v)) {
    Fail(op);
    return Step::Halt;
  }
  // Commanding one drive of a path cancels the whole path.
  if (path_.Active() && (path_.Mask() & (1u << axis))) CancelPath();
  motionUsed_ |= static_cast<std::uint8_t>(1u << axis);
  switch (op) {
    case kHome: m_.Home(axis, v); break;
    case kVabs: m_.RunAt(axis, v); break;
    case kVrel: m_.ChangeSpeedBy(axis, v); break;
    case kPabs: m_.MoveTo(axis, v); break;
    default: m_.MoveBy(axis, v); break;
  }
  return Step::Next;
}

bool Vm::Entry(float target, PositionEntry& e) {
  std::int64_t n = 0;
  if (!ToIndex(target, n)) return false;
  // Entry 0 is the motion registers' entry (`entry0_`), not `positions_[0]`. Index 1 and up select
  // the table.
  if (n == 0) {
    e = entry0_;
    return true;
  }
  if (n >= static_cast<std::int64_t>(positions_.size())) {
    Fail(controller::kErrNoPosition);
    return false;
  }
  e = positions_[static_cast<std::size_t>(n)];
  return true;
}

Vm::Step Vm::Interpolate(std::uint8_t op, const std::uint8_t* r) {
  float target = 0;
  if (!Read(r[1], r + 2, target)) return Step::Halt;
  PositionEntry e;
  // Target 0 means the coordinates come from the registers (`lin_` or `circ_`) rather than a table
  // entry.
  const bool registers = target == 0.0f;
  if (!Entry(target, e)) {
    if (state_ != controller::RunState::Error) Fail(op);
    return Step::Halt;
  }
  if (path_.Active()) CancelPath();
  pathOp_ = op;
  auto fail = [&] {
    Fail(op);
    return Step::Halt;
  };
  Point here{};
  for (int a = 0; a < 4; ++a) here[a] = m_.Position(a);
  // A positive `LinVel` or `LinAcc` register overrides the ramp values of drive 0.
  const double speed = lin_[2] > 0 ? lin_[2] : m_.RampSpeed(0);
  const double accel = lin_[3] > 0 ? lin_[3] : m_.RampAcceleration(0);
  auto needEnabled = [&](std::uint8_t mask) {
    for (int a = 0; a < 4; ++a)
      if ((mask & (1u << a)) && !m_.Enabled(a)) return false;
    return true;
  };
  // `MOVEPTP` sends each coordinated axis to its value independently, without a path.
  if (op == kMoveptp) {
    for (int a = 0; a < 4; ++a) {
      if (!(e.mask & (1u << a))) continue;
      motionUsed_ |= static_cast<std::uint8_t>(1u << a);
      m_.MoveTo(a, e.value[a]);
    }
    return Step::Next;
  }
  if (op == kMovelin || op == kMovelinRel || op == kMovelin2 || op == kMovelin2Rel) {
    const bool two = op == kMovelin2 || op == kMovelin2Rel;
    const bool rel = op == kMovelinRel || op == kMovelin2Rel;
    // `MOVELIN` uses M1/M2. `MOVELIN2` uses the drives in the low four bits of `linAxis_`.
    std::uint8_t mask = two ? static_cast<std::uint8_t>(linAxis_ & 0x0F) : 0b11;
    Point to = here;
    for (int a = 0; a < 4; ++a) {
      if (!(mask & (1u << a))) continue;
      float v = two ? e.value[a] : (registers ? lin_[a] : e.value[a]);
      // An entry without a coordinate for an axis leaves that axis where it is.
      if (!registers && !(e.mask & (1u << a))) v = rel ? 0.0f : static_cast<float>(here[a]);
      to[a] = rel ? here[a] + v : v;
    }
    double v = speed;
    // For a `MOVELIN` from the table, an entry with a positive third coordinate gives that as the
    // path speed. For example, `mask` 0b111 with value 50 moves at 50.
    if (!two && !registers && (e.mask & 0b100) && e.value[2] > 0) v = e.value[2];
    if (!needEnabled(mask) || !(v > 0) || !std::isfinite(v)) return fail();
    motionUsed_ |= mask;
    path_.Line(mask, here, to, v, accel);
    return Step::Next;
  }
  // Circles in the M1/M2 plane: centre X, Y, radius R, angle A.
  const float cx = registers ? circ_[0] : e.value[0], cy = registers ? circ_[1] : e.value[1];
  const float radius = registers ? circ_[2] : e.value[2], angle = registers ? circ_[3] : e.value[3];
  if (!needEnabled(0b11) || !(radius > 0) || !std::isfinite(cx) || !std::isfinite(cy) ||
      !std::isfinite(angle) || !(speed > 0))
    return fail();
  motionUsed_ |= 0b11;
  const double dx = here[0] - cx, dy = here[1] - cy;
  if (op == kDoarc) {
    // (X, Y) is the end of the arc; A chooses the centre: 0 the one on the
    // left of the way from here to there (counter-clockwise), 1 the other.
    const double ex = cx - here[0], ey = cy - here[1];
    const double chord = std::hypot(ex, ey);
    // The end must differ from the start and be within a diameter. For example, start (0,0), end
    // (2,0) and radius 1 give chord 2, h 0 and the centre (1,0).
    if (chord == 0 || chord > 2.0 * radius) return fail();
    const double h = std::sqrt(radius * radius - chord * chord / 4.0);
    const double side = angle == 0.0f ? 1.0 : -1.0;
    const double mx = here[0] + ex / 2 - side * h * ey / chord, my = here[1] + ey / 2 + side * h * ex / chord;
    const double a0 = std::atan2(here[1] - my, here[0] - mx) * 180.0 / 3.14159265358979323846;
    double a1 = std::atan2(cy - my, cx - mx) * 180.0 / 3.14159265358979323846;
    double sweep = a1 - a0;
    // Angles are in degrees. The sweep is made positive (counter-clockwise) for A = 0 and negative
    // otherwise. For example, a0 = 180 and a1 = 0 give -180, which becomes +180.
    if (side > 0 && sweep < 0) sweep += 360;
    if (side < 0 && sweep > 0) sweep -= 360;
    path_.Arc(mx, my, radius, a0, sweep, speed, accel);
    return Step::Next;
  }
  // The start angle is taken from the centre to the current position, or 0° when they coincide.
  const double startDeg = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
  const double rad = startDeg * 3.14159265358979323846 / 180.0;
  const Point onCircle = {cx + radius * std::cos(rad), cy + radius * std::sin(rad), here[2], here[3]};
  // A position more than 0.001 away from the circle is first moved onto it. For example, centre
  // (0,0), radius 10 and here (5,0) give the circle point (10,0).
  const bool off = std::hypot(here[0] - onCircle[0], here[1] - onCircle[1]) > 0.001;
  if (op == kMovetocirc) {
    // `MOVETOCIRC` only reaches the circle, with no arc.
    if (off) path_.Line(0b11, here, onCircle, speed, accel);
    return Step::Next;
  }
  if (off) {
    path_.Line(0b11, here, onCircle, speed, accel);
    // The arc, with A as its sweep in degrees, is queued after the approach line.
    path_.ThenArc(cx, cy, radius, startDeg, angle);
  } else {
    path_.Arc(cx, cy, radius, startDeg, angle, speed, accel);
  }
  return Step::Next;
}

}  // namespace qtrsim::vm
