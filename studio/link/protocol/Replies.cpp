/*
 * Builds reply payloads as the code byte followed by a layout, and reads them back from offset 1,
 * so byte 0 is never looked at. Most encoders and decoders run a Walk of Layouts.h through Append
 * and Extract. Register values, watch values and the axis block are written and read field by
 * field instead. A decoder leaves fields beyond a short payload untouched and returns false, so
 * callers must check the result before trusting every field.
 */
#include "Replies.h"

namespace devlink {
namespace {

// The code byte comes first, then the layout's fields in wire order; FieldWriter drops a field
// that no longer fits rather than cutting it.
template <class T>
Payload WithLayout(Cmd code, const T& value) {
  Payload p(code);
  Append(p, value);
  return p;
}

}  // namespace

Payload EncodeIdentityReply(const DeviceIdentity& id) { return WithLayout(Cmd::Identify, id); }
Payload EncodeIoStatusReply(const IoStatus& s) { return WithLayout(Cmd::PollIoStatus, s); }
Payload EncodeAxisStatusReply(const AxisStatus& s) { return WithLayout(Cmd::PollAxisStatus, s); }

// Each of the 15 values is copied as its four raw bytes, giving 1 + 60 = 61 bytes; the reader
// picks each value's type only when it decodes.
Payload EncodeRegisterValuesReply(const PolledRegisterValues& values) {
  Payload p(Cmd::PollUserRegisters);
  FieldWriter w(p);
  for (const auto& v : values) w.Raw(v.data(), v.size());
  return p;
}

Payload EncodeWatchValuesReply(const WatchValues& values) {
  Payload p(Cmd::PollWatch);
  FieldWriter w(p);
  for (float v : values) w.F32(v);
  return p;
}

// The block number sits in byte 1 ahead of the 48-byte block, giving 50 bytes.
Payload EncodeAxisBlockReply(std::uint8_t block, const AxisBlock& b) {
  Payload p = EncodeByteReply(Cmd::ReadAxisBlock, block);
  Append(p, b);
  return p;
}

Payload EncodeInputBlockReply(const InputBlock& b) { return WithLayout(Cmd::ReadInputBlock, b); }
Payload EncodeAnalogBlockReply(const AnalogBlock& b) { return WithLayout(Cmd::ReadAnalogBlock, b); }
Payload EncodeCommBlockReply(const CommBlock& b) { return WithLayout(Cmd::ReadCommBlock, b); }
Payload EncodeActivationReply(const Activation& a) { return WithLayout(Cmd::ReadActivation, a); }

Payload EncodeAck(Cmd code) { return Payload(code); }

Payload EncodeByteReply(Cmd code, std::uint8_t value) { return CodeAndByte(code, value); }

Payload EncodeWordReply(Cmd code, std::uint16_t value) {
  Payload p(code);
  FieldWriter(p).U16(value);
  return p;
}

bool DecodeIdentity(std::span<const std::uint8_t> reply, DeviceIdentity& id) { return Extract(reply, 1, id); }
bool DecodeIoStatus(std::span<const std::uint8_t> reply, IoStatus& s) { return Extract(reply, 1, s); }
bool DecodeAxisStatus(std::span<const std::uint8_t> reply, AxisStatus& s) { return Extract(reply, 1, s); }

bool DecodeRegisterValues(std::span<const std::uint8_t> reply, PolledRegisterValues& values) {
  FieldReader r(reply, 1);
  for (auto& v : values) r.Raw(v.data(), v.size());
  return r.Complete();
}

bool DecodeWatchValues(std::span<const std::uint8_t> reply, WatchValues& values) {
  FieldReader r(reply, 1);
  for (float& v : values) r.F32(v);
  return r.Complete();
}

// Serves the read reply and the write request alike because both put the block number in byte 1;
// the zeros that pad a write request lie after the block, where this reader never goes.
bool DecodeAxisBlock(std::span<const std::uint8_t> payload, std::uint8_t& block, AxisBlock& b) {
  FieldReader r(payload, 1);
  r.U8(block);
  Walk(r, b);
  return r.Complete();
}

bool DecodeInputBlock(std::span<const std::uint8_t> payload, InputBlock& b) { return Extract(payload, 1, b); }
bool DecodeAnalogBlock(std::span<const std::uint8_t> payload, AnalogBlock& b) { return Extract(payload, 1, b); }
bool DecodeCommBlock(std::span<const std::uint8_t> payload, CommBlock& b) { return Extract(payload, 1, b); }
bool DecodeActivation(std::span<const std::uint8_t> payload, Activation& a) { return Extract(payload, 1, a); }

}  // namespace devlink
