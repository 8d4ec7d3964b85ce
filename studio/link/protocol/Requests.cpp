/*
 * Builds the requests the studio sends and decodes, on the controller's side, the fields of those
 * requests. Requests take a few shapes: the code alone, the code and one byte, the five-byte word
 * form, and longer ones that Padded extends with zeros. Each decoder starts at a fixed offset past
 * the code, or past a leading zero or kind byte, and none checks those bytes. Padding only ever
 * follows the fields, so a decoder reads the same bytes whether or not a request was padded.
 */
#include "Requests.h"

namespace devlink {
namespace {

// Grows a short payload with zeros up to kBlockRequestSize and keeps a longer one as it is; fields
// already written keep their offsets.
Payload Padded(Payload p) {
  if (p.size() < kBlockRequestSize) p.Resize(kBlockRequestSize);
  return p;
}

// The five-byte command word form: code, 16-bit value, two zero bytes.
Payload WithWord(Cmd code, std::uint16_t v) {
  Payload p(code);
  FieldWriter w(p);
  w.U16(v);
  // Skip grows with zeros, so the form is always five bytes: 0x1234 gives the code, 34 12, 00 00.
  w.Skip(2);
  return p;
}

Payload Poll(Cmd code, const JogSpeeds& jog) {
  Payload p(code);
  FieldWriter w(p);
  // Byte 1 stays zero, which is why DecodeJogSpeeds starts at offset 2; the four signed speeds
  // fill bytes 2..9.
  w.U8(0);
  for (auto j : jog) w.I16(j);
  return Padded(p);
}

template <class Block>
Payload WriteBlock(Cmd code, const Block& b) {
  Payload p(code);
  Append(p, b);
  return Padded(p);
}

Payload Item(Cmd code, std::uint16_t index, std::span<const std::uint8_t> record) {
  Payload p(code);
  FieldWriter w(p);
  // Kind byte 1 marks an item; the index and then the record bytes follow unchanged.
  w.U8(kTransferItem);
  w.U16(index);
  w.Raw(record.data(), record.size());
  return p;
}

}  // namespace

Payload BuildIdentify() { return Payload(Cmd::Identify); }
Payload BuildPollIoStatus(const JogSpeeds& jog) { return Poll(Cmd::PollIoStatus, jog); }
Payload BuildPollAxisStatus(const JogSpeeds& jog) { return Poll(Cmd::PollAxisStatus, jog); }

Payload BuildPollUserRegisters(const RegisterAddresses& addresses) {
  Payload p(Cmd::PollUserRegisters);
  FieldWriter w(p);
  for (auto a : addresses) w.U16(a);
  return Padded(p);
}

Payload BuildPollWatch(const WatchList& watch) {
  Payload p(Cmd::PollWatch);
  FieldWriter w(p);
  // Each entry takes three bytes, code then index, so twelve entries fill bytes 1..36 as
  // DecodeWatchList expects.
  for (const auto& e : watch) {
    w.U8(e.code);
    w.U16(e.index);
  }
  return Padded(p);
}

Payload BuildReadAxisBlock(std::uint8_t block) { return CodeAndByte(Cmd::ReadAxisBlock, block); }
Payload BuildReadAxisBlockNoNumber() { return Payload(Cmd::ReadAxisBlock); }
Payload BuildReadInputBlock() { return Payload(Cmd::ReadInputBlock); }
Payload BuildReadAnalogBlock() { return Payload(Cmd::ReadAnalogBlock); }
Payload BuildReadCommBlock() { return Payload(Cmd::ReadCommBlock); }
Payload BuildReadActivation() { return Payload(Cmd::ReadActivation); }

Payload BuildWriteAxisBlock(std::uint8_t block, const AxisBlock& b) {
  Payload p = CodeAndByte(Cmd::WriteAxisBlock, block);
  Append(p, b);
  return Padded(p);
}
Payload BuildWriteInputBlock(const InputBlock& b) { return WriteBlock(Cmd::WriteInputBlock, b); }
Payload BuildWriteAnalogBlock(const AnalogBlock& b) { return WriteBlock(Cmd::WriteAnalogBlock, b); }
Payload BuildWriteCommBlock(const CommBlock& b) { return WriteBlock(Cmd::WriteCommBlock, b); }
Payload BuildWriteActivation(const Activation& a) { return WriteBlock(Cmd::WriteActivation, a); }
Payload BuildRestoreFactory() { return Payload(Cmd::RestoreFactory); }

Payload BuildSimulateInputs(std::uint16_t mask) { return WithWord(Cmd::SimulateInputs, mask); }
Payload BuildForceOutputs(std::uint16_t mask) { return WithWord(Cmd::ForceOutputs, mask); }

Payload BuildWriteUserRegister(std::uint16_t address, const UserRegValue& value) {
  Payload p(Cmd::WriteUserRegister);
  FieldWriter w(p);
  w.U8(static_cast<std::uint8_t>(value.type));
  w.U16(address);
  // Only Width() bytes of the value go out, 2 for WORD and INT and 4 otherwise, so the type byte
  // must precede them for the decoder to know how many to read.
  w.Raw(value.raw.data(), value.Width());
  return Padded(p);
}

Payload BuildRetentiveMemory(std::uint16_t operation) {
  Payload p(Cmd::RetentiveMemory);
  FieldWriter(p).U16(operation);
  return Padded(p);
}

Payload BuildAxisCommand(Cmd code, std::uint8_t mask) { return CodeAndByte(code, mask); }

Payload BuildSetRamps(const RampSet& ramps) {
  // The mask is always kAllAxes, so byte 1 is 0x0F and twelve floats fill bytes 2..49;
  // DecodeSetRamps reads the mask back but reads all four ramps whatever it holds.
  Payload p = CodeAndByte(Cmd::SetRamps, kAllAxes);
  FieldWriter w(p);
  for (const auto& r : ramps) {
    w.F32(r.speed);
    w.F32(r.acceleration);
    w.F32(r.deceleration);
  }
  return Padded(p);
}

Payload BuildMotion(Cmd code, std::uint8_t mask, float value) {
  Payload p = CodeAndByte(code, mask);
  FieldWriter(p).F32(value);
  return Padded(p);
}

Payload BuildTransferHeader(Cmd code, const TransferHeader& h) {
  Payload p(code);
  FieldWriter w(p);
  // Kind byte 0 marks a header; count, checksum and bank follow for seven bytes in all, with no
  // padding.
  w.U8(kTransferHeader);
  w.U16(h.count);
  w.U16(h.checksum);
  w.U8(h.bank);
  return p;
}

Payload BuildProgramItem(std::uint16_t index, std::span<const std::uint8_t, controller::kInstructionRecordSize> record) {
  return Item(Cmd::ProgramTransfer, index, record);
}

Payload BuildPositionItem(std::uint16_t index, std::span<const std::uint8_t, controller::kPositionRecordSize> record) {
  return Item(Cmd::PositionTransfer, index, record);
}

Payload BuildStartProgram(std::uint8_t programBank, std::uint8_t positionBank) {
  // Written little-endian, the word puts programBank in byte 1 and positionBank in byte 2, the
  // order DecodeStartProgram reads: banks 2 and 5 give 0x0502, sent as 02 05 00 00.
  return WithWord(Cmd::StartProgram, static_cast<std::uint16_t>(positionBank << 8 | programBank));
}
Payload BuildStopProgram() { return Payload(Cmd::StopProgram); }
Payload BuildPauseProgram() { return Payload(Cmd::PauseProgram); }
// Sends 1 when timers should stop, else 0; the overload without an argument sends the code alone.
Payload BuildPauseProgram(bool stopTimers) { return CodeAndByte(Cmd::PauseProgram, stopTimers ? 1 : 0); }
Payload BuildStepForward() { return Payload(Cmd::StepForward); }
Payload BuildStepBack() { return Payload(Cmd::StepBack); }
Payload BuildSetBreakpoint(std::uint16_t instruction) { return WithWord(Cmd::SetBreakpoint, instruction); }

bool DecodeJogSpeeds(std::span<const std::uint8_t> request, JogSpeeds& jog) {
  FieldReader r(request, 2);
  for (auto& j : jog) r.I16(j);
  return r.Complete();
}

bool DecodeRegisterAddresses(std::span<const std::uint8_t> request, RegisterAddresses& addresses) {
  FieldReader r(request, 1);
  for (auto& a : addresses) r.U16(a);
  return r.Complete();
}

bool DecodeWatchList(std::span<const std::uint8_t> request, WatchList& watch) {
  FieldReader r(request, 1);
  for (auto& e : watch) {
    r.U8(e.code);
    r.U16(e.index);
  }
  return r.Complete();
}

bool DecodeByteField(std::span<const std::uint8_t> request, std::uint8_t& value) {
  FieldReader r(request, 1);
  r.U8(value);
  return r.Complete();
}

bool DecodeWordField(std::span<const std::uint8_t> request, std::uint16_t& value) {
  FieldReader r(request, 1);
  r.U16(value);
  return r.Complete();
}

bool DecodeUserRegisterWrite(std::span<const std::uint8_t> request, UserRegisterWrite& w) {
  FieldReader r(request, 1);
  r.U8(w.type);
  r.U16(w.address);
  // Any type byte other than WORD or INT, unknown values included, reads four bytes; when they are
  // not all there, raw keeps its old contents and the result is false.
  const bool narrow = w.type == static_cast<std::uint8_t>(UserRegType::Word) ||
                      w.type == static_cast<std::uint8_t>(UserRegType::Int);
  r.Raw(w.raw.data(), narrow ? 2 : 4);
  return r.Complete();
}

bool DecodeMotion(std::span<const std::uint8_t> request, MotionCommand& m) {
  FieldReader r(request, 1);
  r.U8(m.mask);
  // The value comes from bytes 2..5, right after the mask, as BuildMotion writes it.
  r.F32(m.value);
  return r.Complete();
}

bool DecodeSetRamps(std::span<const std::uint8_t> request, std::uint8_t& mask, RampSet& ramps) {
  FieldReader r(request, 1);
  r.U8(mask);
  for (auto& ramp : ramps) {
    r.F32(ramp.speed);
    r.F32(ramp.acceleration);
    r.F32(ramp.deceleration);
  }
  return r.Complete();
}

bool DecodeStartProgram(std::span<const std::uint8_t> request, StartCommand& s) {
  FieldReader r(request, 1);
  r.U8(s.programBank);
  r.U8(s.positionBank);
  return r.Complete();
}

bool DecodeTransferHeader(std::span<const std::uint8_t> request, TransferHeader& h) {
  // Offset 2 skips the code and the kind byte, neither of which is checked.
  FieldReader r(request, 2);
  r.U16(h.count);
  r.U16(h.checksum);
  r.U8(h.bank);
  return r.Complete();
}

bool DecodeTransferItemIndex(std::span<const std::uint8_t> request, std::uint16_t& index) {
  // Only the index in bytes 2..3 is read; the record after it is left to the caller.
  FieldReader r(request, 2);
  r.U16(index);
  return r.Complete();
}

}  // namespace devlink
