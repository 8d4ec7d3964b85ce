#pragma once
// Replies of the command set: encoders (the controller's side) and decoders
// (the studio's side). A reply is as long as its layout: the code byte, then
// the fields. Replies that carry nothing are the code alone.
//
// Decoders read from the whole payload (byte 0 is the code and is not
// checked). Fields missing from a short payload keep their values; the
// result tells whether the layout was complete. One-byte and one-word replies
// decode with DecodeByteField and DecodeWordField of Requests.h.

#include <cstdint>
#include <span>

#include "Codes.h"
#include "Layouts.h"
#include "Payload.h"

namespace devlink {

// Sizes of the replies that carry data, code byte included.
constexpr std::size_t kIdentityReplySize = 1 + kIdentitySize;
constexpr std::size_t kIoStatusReplySize = 1 + kIoStatusSize;
constexpr std::size_t kAxisStatusReplySize = 1 + kAxisStatusSize;
constexpr std::size_t kRegisterValuesReplySize = 1 + 4 * kPolledRegisterCount;
constexpr std::size_t kWatchValuesReplySize = 1 + 4 * kWatchCount;
constexpr std::size_t kAxisBlockReplySize = 2 + kAxisBlockSize;
constexpr std::size_t kByteReplySize = 2;
constexpr std::size_t kWordReplySize = 3;

Payload EncodeIdentityReply(const DeviceIdentity& id);
Payload EncodeIoStatusReply(const IoStatus& s);
Payload EncodeAxisStatusReply(const AxisStatus& s);
Payload EncodeRegisterValuesReply(const PolledRegisterValues& values);
Payload EncodeWatchValuesReply(const WatchValues& values);
Payload EncodeAxisBlockReply(std::uint8_t block, const AxisBlock& b);
Payload EncodeInputBlockReply(const InputBlock& b);
Payload EncodeAnalogBlockReply(const AnalogBlock& b);
Payload EncodeCommBlockReply(const CommBlock& b);
Payload EncodeActivationReply(const Activation& a);
// The code alone.
Payload EncodeAck(Cmd code);
// Code and one byte: write result, retentive result, axis mask, next block.
Payload EncodeByteReply(Cmd code, std::uint8_t value);
// Code and one word: transfer step, program checksum.
Payload EncodeWordReply(Cmd code, std::uint16_t value);

bool DecodeIdentity(std::span<const std::uint8_t> reply, DeviceIdentity& id);
bool DecodeIoStatus(std::span<const std::uint8_t> reply, IoStatus& s);
bool DecodeAxisStatus(std::span<const std::uint8_t> reply, AxisStatus& s);
bool DecodeRegisterValues(std::span<const std::uint8_t> reply, PolledRegisterValues& values);
bool DecodeWatchValues(std::span<const std::uint8_t> reply, WatchValues& values);

// These serve the block read replies and the block write requests alike.
bool DecodeAxisBlock(std::span<const std::uint8_t> payload, std::uint8_t& block, AxisBlock& b);
bool DecodeInputBlock(std::span<const std::uint8_t> payload, InputBlock& b);
bool DecodeAnalogBlock(std::span<const std::uint8_t> payload, AnalogBlock& b);
bool DecodeCommBlock(std::span<const std::uint8_t> payload, CommBlock& b);
bool DecodeActivation(std::span<const std::uint8_t> payload, Activation& a);

}  // namespace devlink
