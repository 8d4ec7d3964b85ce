/*
 * Dispatches each request payload by its code byte to a handler that decodes it and acts on the
 * axes, the user registers, the non-volatile memory or the program interpreter, then encodes the
 * reply. Configuration writes decode into a copy, assign it and call Persist, which hands memory
 * to the embedder with the studio-written axis blocks in place of the live ones a program may have
 * changed. Program starts check the bank's count, the position bank and the CRC before handing
 * records to the interpreter, and every program-control path ends in SyncProgram so the status
 * block mirrors the interpreter.
 */
#include "Device.h"

#include <algorithm>
#include <cmath>

#include "controller/BytePack.h"
#include "Crc16.h"
#include "Replies.h"
#include "Requests.h"

namespace qtrsim {

using namespace devlink;

// config_ is declared before memory_, so it is built first and memory_ then takes the caller's
// memory out of config_.memory, which is left moved-from.
Device::Device(DeviceConfig config)
    : config_(std::move(config)),
      memory_(std::move(config_.memory)),
      programTransfer_(controller::kInstructionRecordSize, controller::kProgramSlots, controller::kProgramBankCount),
      positionTransfer_(controller::kPositionRecordSize, controller::kPositionSlots, controller::kPositionBankCount) {
  // A state handed in without banks (or a short list) gets empty ones.
  const NonVolatileMemory factory = FactoryMemory();
  // A list of the wrong length, short or long, is replaced whole by the factory list, not padded.
  if (memory_.programs.size() != controller::kProgramBankCount) memory_.programs = factory.programs;
  if (memory_.positions.size() != controller::kPositionBankCount) memory_.positions = factory.positions;
  // Stored and live axis blocks start equal; they drift apart only when a program writes the live
  // ones.
  storedAxes_ = memory_.axes;
  registers_.LoadRetentive(memory_.retentive);
  // Registers are loaded before the power-on start, so a program started here sees the retentive
  // values from its first instruction.
  if (memory_.activation.mode == static_cast<std::uint8_t>(ActivationMode::AtPowerOn))
    StartProgram(memory_.activation.programBank, memory_.activation.positionBank);
}

// The callback must see the axis blocks the studio wrote, so storedAxes_ is swapped in for the
// call and swapped back; swapping exchanges contents without copying them. Without a callback the
// write counts as stored.
bool Device::Persist() {
  if (!config_.persist) return true;
  std::swap(memory_.axes, storedAxes_);
  const bool ok = config_.persist(memory_);
  std::swap(memory_.axes, storedAxes_);
  return ok;
}

std::optional<Payload> Device::Handle(Bytes request) {
  if (request.empty()) return std::nullopt;
  // Any non-empty request, whatever its code, refreshes the time of the last request.
  lastRequestMs_ = nowMs_;
  const Cmd code = static_cast<Cmd>(request[0]);
  switch (code) {
    case Cmd::Identify:
      return EncodeIdentityReply(
          {config_.firmwareVersion, kName, kNote, config_.hardwareVersion});
    case Cmd::PollIoStatus:
      ApplyJog(request);
      return EncodeIoStatusReply(IoStatusBlock());
    case Cmd::PollAxisStatus:
      ApplyJog(request);
      return EncodeAxisStatusReply(AxisStatusBlock());
    case Cmd::PollUserRegisters: {
      RegisterAddresses addresses{};
      DecodeRegisterAddresses(request, addresses);
      PolledRegisterValues values{};
      // The address list starts value-initialised, so entries a short request does not fill read
      // address 0.
      for (std::size_t i = 0; i < addresses.size(); ++i) values[i] = registers_.Raw4(addresses[i]);
      return EncodeRegisterValuesReply(values);
    }
    case Cmd::PollWatch: {
      WatchList watch{};
      DecodeWatchList(request, watch);
      WatchValues values{};
      for (std::size_t i = 0; i < watch.size(); ++i) values[i] = WatchValue(watch[i]);
      return EncodeWatchValuesReply(values);
    }
    case Cmd::ReadAxisBlock: {
      // The one-byte form, sent after a factory restore, reads block 0.
      std::uint8_t block = 0;
      // The decode result is ignored, so the one-byte form keeps block 0.
      DecodeByteField(request, block);
      // An out-of-range block number is echoed back instead of a block.
      if (block >= kAxisCount) return EncodeByteReply(code, block);
      return EncodeAxisBlockReply(block, memory_.axes[block]);
    }
    case Cmd::ReadInputBlock:
      return EncodeInputBlockReply(memory_.inputs);
    case Cmd::ReadAnalogBlock:
      return EncodeAnalogBlockReply(memory_.analog);
    case Cmd::ReadCommBlock:
      return EncodeCommBlockReply(memory_.comm);
    case Cmd::ReadActivation:
      return EncodeActivationReply(memory_.activation);
    case Cmd::WriteAxisBlock:
      return HandleAxisBlockWrite(request);
    case Cmd::WriteInputBlock:
      return StoreBlock(memory_.inputs, DecodeInputBlock, request, code);
    case Cmd::WriteAnalogBlock:
      return StoreBlock(memory_.analog, DecodeAnalogBlock, request, code);
    case Cmd::WriteCommBlock:
      return StoreBlock(memory_.comm, DecodeCommBlock, request, code);
    case Cmd::WriteActivation:
      return StoreBlock(memory_.activation, DecodeActivation, request, code);
    case Cmd::RestoreFactory:
      RestoreFactorySettings(memory_);
      // The stored axis blocks are reset too, or Persist would swap the old studio blocks back
      // into the factory memory; the ack does not depend on Persist's result.
      storedAxes_ = memory_.axes;
      Persist();
      return EncodeAck(code);
    case Cmd::SimulateInputs:
      DecodeWordField(request, simulatedInputs_);
      return EncodeAck(code);
    case Cmd::ForceOutputs:
      DecodeWordField(request, forcedOutputs_);
      return EncodeAck(code);
    case Cmd::WriteUserRegister: {
      UserRegisterWrite w;
      // A write cut short is refused rather than filled up with zeros.
      if (!DecodeUserRegisterWrite(request, w)) return EncodeByteReply(code, kUserRegOutOfRange);
      return EncodeByteReply(code, registers_.Write(w));
    }
    case Cmd::RetentiveMemory: {
      std::uint16_t op = 0;
      // A request without the operation word is handled as operation 0.
      if (!DecodeWordField(request, op)) op = 0;
      const auto result =
          registers_.Retentive(op, nowMs_, memory_.retentive, [this] { return Persist(); });
      return EncodeByteReply(code, static_cast<std::uint8_t>(result));
    }
    case Cmd::EnableDrives:
    case Cmd::DisableDrives:
    case Cmd::Stop:
    case Cmd::ZeroPosition:
    case Cmd::MoveRelative:
    case Cmd::MoveAbsolute:
    case Cmd::SpeedAbsolute:
    case Cmd::SpeedRelative:
    case Cmd::Home:
      return HandleMotion(code, request);
    case Cmd::SetRamps:
      return HandleRamps(request);
    case Cmd::ProgramTransfer:
    case Cmd::PositionTransfer:
      return HandleTransfer(code, request);
    case Cmd::StartProgram:
      return HandleStart(request);
    case Cmd::StopProgram:
    case Cmd::PauseProgram:
    case Cmd::StepForward:
    case Cmd::StepBack:
    case Cmd::SetBreakpoint:
      HandleProgramControl(code, request);
      return EncodeAck(code);
  }
  // Codes the controller does not know are answered with the code alone, so
  // that the studio's retries stop.
  return EncodeAck(code);
}

// A poll without jog values leaves every axis's jog as it was and does not refresh lastJogMs_, the
// time the jog watchdog counts from.
void Device::ApplyJog(Bytes request) {
  JogSpeeds jog{};
  if (!DecodeJogSpeeds(request, jog)) return;
  lastJogMs_ = nowMs_;
  for (int a = 0; a < kAxisCount; ++a) axes_[a].Jog(jog[a], memory_.axes[a]);
}

Payload Device::HandleMotion(Cmd code, Bytes request) {
  MotionCommand m;
  const bool complete = DecodeMotion(request, m);
  // Codes whose value compares at or above MoveRelative are taken to need the value field.
  const bool needsValue = code >= Cmd::MoveRelative;
  std::uint8_t limited = 0;
  // A motion command without its value is not carried out: moving to a
  // position nobody sent would be worse than doing nothing.
  if (needsValue && !complete) m.mask = 0;
  // A drive stopped or switched off by hand leaves the program's path.
  if ((code == Cmd::Stop || code == Cmd::DisableDrives) && m.mask) vm_.CancelPath();
  for (int a = 0; a < kAxisCount; ++a) {
    // Bit a of the mask selects axis a: mask 0b0101 acts on axes 0 and 2.
    if (!(m.mask & (1u << a))) continue;
    Axis& axis = axes_[a];
    const AxisBlock& cfg = memory_.axes[a];
    bool lim = false;
    switch (code) {
      case Cmd::EnableDrives: axis.Enable(); break;
      case Cmd::DisableDrives: axis.Disable(); break;
      case Cmd::Stop: axis.Stop(); break;
      case Cmd::ZeroPosition: axis.Zero(); break;
      case Cmd::MoveRelative: axis.MoveBy(m.value, cfg); break;
      case Cmd::MoveAbsolute: axis.MoveTo(m.value, cfg); break;
      case Cmd::SpeedAbsolute: lim = axis.RunAt(m.value, cfg); break;
      case Cmd::SpeedRelative: lim = axis.ChangeSpeedBy(m.value, cfg); break;
      case Cmd::Home: lim = axis.Home(m.value, cfg); break;
      default: break;
    }
    // Axes 1 and 3 limited give the reply byte 0x0A.
    if (lim) limited |= static_cast<std::uint8_t>(1u << a);
  }
  // Only speed and homing commands report limited axes; the others get a bare ack.
  if (code == Cmd::SpeedAbsolute || code == Cmd::SpeedRelative || code == Cmd::Home)
    return EncodeByteReply(code, limited);
  return EncodeAck(code);
}

Payload Device::HandleRamps(Bytes request) {
  std::uint8_t mask = 0;
  RampSet ramps{};
  // Ramps are pre-filled from the live blocks, so values the request does not carry keep their
  // current settings.
  for (int a = 0; a < kAxisCount; ++a) {
    const AxisBlock& b = memory_.axes[a];
    ramps[a] = {b.speed, b.acceleration, b.deceleration};
  }
  DecodeSetRamps(request, mask, ramps);
  std::uint8_t tooFast = 0;
  // Values that cannot drive a ramp (zero, negative, not a number) keep the
  // axis's previous value; a ramp speed above the axis maximum is reported
  // and cut to the maximum.
  auto usable = [](float v) { return std::isfinite(v) && v > 0; };
  for (int a = 0; a < kAxisCount; ++a) {
    if (!(mask & (1u << a))) continue;
    AxisBlock& b = memory_.axes[a];
    const Ramp& r = ramps[a];
    // The maximum follows from the axis's current GEAR, so the same ramp speed may pass on one
    // axis and be cut on another.
    const auto max = static_cast<float>(Axis::MaxSpeed(b));
    if (usable(r.speed)) {
      // With a maximum of 100 and a request of 150, the axis's bit is set and 100 is stored.
      if (r.speed > max) tooFast |= static_cast<std::uint8_t>(1u << a);
      b.speed = std::min(r.speed, max);
    }
    if (usable(r.acceleration)) b.acceleration = r.acceleration;
    if (usable(r.deceleration)) b.deceleration = r.deceleration;
    // Only the three ramp fields are copied to the stored block, so other fields stay as the
    // studio last wrote them.
    storedAxes_[a].speed = b.speed;
    storedAxes_[a].acceleration = b.acceleration;
    storedAxes_[a].deceleration = b.deceleration;
  }
  Persist();
  return EncodeByteReply(Cmd::SetRamps, tooFast);
}

Payload Device::HandleAxisBlockWrite(Bytes request) {
  std::uint8_t block = 0;
  // A success reply is block + 1, so block 0 answers 1 and cannot be mistaken for this 0.
  if (!DecodeByteField(request, block) || block >= kAxisCount)
    return EncodeByteReply(Cmd::WriteAxisBlock, 0);  // nothing the studio acts on
  // Decoding starts from the live block, and the result replaces both the live and the stored
  // block, which discards any program changes to this axis.
  AxisBlock b = memory_.axes[block];
  DecodeAxisBlock(request, block, b);
  memory_.axes[block] = b;
  storedAxes_[block] = b;
  Persist();
  return EncodeByteReply(Cmd::WriteAxisBlock, static_cast<std::uint8_t>(block + 1));
}

template <class Block, class Decode>
Payload Device::StoreBlock(Block& block, Decode decode, Bytes request, Cmd code) {
  // Decoding into a copy leaves the block untouched until decoding has finished.
  Block updated = block;
  decode(request, updated);
  block = updated;
  Persist();
  return EncodeAck(code);
}

Payload Device::HandleTransfer(Cmd code, Bytes request) {
  const bool program = code == Cmd::ProgramTransfer;
  TransferReceiver& receiver = program ? programTransfer_ : positionTransfer_;
  std::vector<Bank>& banks = program ? memory_.programs : memory_.positions;
  // The received bank is installed and persisted; if storing fails, the previous bank is put back
  // so memory matches what was last stored.
  const TransferReceiver::Commit commit = [&](std::uint8_t bank, const Bank& received) {
    Bank previous = std::move(banks[bank]);
    banks[bank] = received;
    if (Persist()) return true;
    banks[bank] = std::move(previous);
    return false;
  };
  // An unknown or missing kind byte falls through both branches and is answered with the
  // checksum-error step.
  std::uint8_t kind = 0xFF;
  DecodeByteField(request, kind);
  std::uint16_t step = controller::kTransferChecksumError;
  if (kind == kTransferHeader) {
    TransferHeader h;
    if (DecodeTransferHeader(request, h)) step = receiver.OnHeader(h, commit);
  } else if (kind == kTransferItem) {
    std::uint16_t index = 0;
    if (DecodeTransferItemIndex(request, index)) {
      // The record starts at kTransferItemOffset; a request no longer than that gives an empty
      // record.
      const Bytes record = request.size() > kTransferItemOffset ? request.subspan(kTransferItemOffset) : Bytes{};
      step = receiver.OnItem(index, record, commit);
    }
  }
  return EncodeWordReply(code, step);
}

Payload Device::HandleStart(Bytes request) {
  StartCommand s;
  DecodeStartProgram(request, s);
  return EncodeWordReply(Cmd::StartProgram, StartProgram(s.programBank, s.positionBank));
}

std::uint16_t Device::StartProgram(std::uint8_t programBank, std::uint8_t positionBank) {
  const bool bankExists = programBank < memory_.programs.size();
  // The reply is this checksum in every branch, or 0xFFFF for a bank number past the list.
  const std::uint16_t checksum = bankExists ? memory_.programs[programBank].checksum : 0xFFFF;
  // A resume needs a pause and both bank numbers unchanged; starting other banks while paused
  // begins again.
  const bool resume = program_.state == controller::RunState::Paused && program_.programBank == programBank &&
                      program_.positionBank == positionBank;
  program_.programBank = programBank;
  program_.positionBank = positionBank;
  // Start while paused resumes; start while running begins again.
  if (resume) {
    vm_.Resume();
    SyncProgram();
    return checksum;
  }
  // Stopping first means each failure below leaves the interpreter stopped with its error set.
  vm_.Stop();
  if (!bankExists || memory_.programs[programBank].count == 0) {
    vm_.Fail(controller::kErrNoProgram);
  } else if (positionBank >= memory_.positions.size()) {
    vm_.Fail(controller::kErrNoPosition);
  } else {
    const Bank& program = memory_.programs[programBank];
    const Bank& positions = memory_.positions[positionBank];
    // A bank whose records no longer match their checksum is not run.
    if (program.records.size() < program.count * controller::kInstructionRecordSize ||
        Crc16(program.records.data(), program.count * controller::kInstructionRecordSize) != program.checksum) {
      vm_.Fail(controller::kErrCrc);
    } else {
      // Entries are capped at the slot count; if the records run short the loop ends early and the
      // remaining entries stay value-initialised.
      std::vector<vm::PositionEntry> entries(std::min<std::size_t>(positions.count, controller::kPositionSlots));
      for (std::size_t i = 0; i < entries.size() && (i + 1) * controller::kPositionRecordSize <= positions.records.size(); ++i) {
        const std::uint8_t* e = positions.records.data() + i * controller::kPositionRecordSize;
        // Byte 1 of a record is the axis mask and four floats follow from byte 2, four bytes
        // apart; byte 0 is not read.
        entries[i].mask = e[1];
        for (int a = 0; a < 4; ++a) entries[i].value[a] = controller::GetF32(e + 2 + 4 * a);
      }
      vm_.Start(program.records, program.count, std::move(entries));
    }
  }
  SyncProgram();
  return checksum;
}

void Device::StopProgram() {
  vm_.Stop();
  SyncProgram();
}

void Device::SyncProgram() {
  program_.state = vm_.State();
  program_.error = vm_.Error();
  program_.instruction = vm_.Instruction();
}

void Device::HandleProgramControl(Cmd code, Bytes request) {
  switch (code) {
    case Cmd::StopProgram:
      StopProgram();
      break;
    case Cmd::PauseProgram: {
      // The editor's form carries the timer flag; pausing a paused program
      // only updates it.
      std::uint8_t hold = 0;
      // The timer flag is optional; without it the previous setting is applied again.
      if (DecodeByteField(request, hold)) program_.timersHeldInPause = hold != 0;
      vm_.SetTimersHeld(program_.timersHeldInPause);
      // The timer setting reaches the interpreter in any state, but only a running program is
      // paused.
      if (program_.state == controller::RunState::Running) vm_.Pause(program_.timersHeldInPause);
      break;
    }
    case Cmd::StepForward:
      vm_.StepForward();
      break;
    case Cmd::StepBack:
      vm_.StepBack();
      break;
    case Cmd::SetBreakpoint: {
      std::uint16_t at = 0;
      // Without the word field the previous breakpoint is applied again.
      if (DecodeWordField(request, at)) program_.breakpoint = at;
      vm_.SetBreakpoint(program_.breakpoint);
      break;
    }
    default:
      break;
  }
  SyncProgram();
}

}  // namespace qtrsim
