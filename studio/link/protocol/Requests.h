#pragma once
// Requests of the command set: builders (the studio's side) and decoders (the
// controller's side). Commands that carry data go out as 63-byte payloads
// with the unused bytes zero; the short commands have the sizes of the send
// function the studio uses for them (1, 2 or 5 bytes).
//
// Decoders read from the whole payload (byte 0 is the code and is not
// checked). Fields missing from a short payload keep their values; the
// result tells whether the layout was complete.

#include <cstdint>
#include <span>

#include "Codes.h"
#include "Layouts.h"
#include "Payload.h"

namespace devlink {

// Size of requests that carry data.
constexpr std::size_t kBlockRequestSize = 63;

// --- builders ---------------------------------------------------------------

Payload BuildIdentify();
Payload BuildPollIoStatus(const JogSpeeds& jog);
Payload BuildPollAxisStatus(const JogSpeeds& jog);
Payload BuildPollUserRegisters(const RegisterAddresses& addresses);
Payload BuildPollWatch(const WatchList& watch);

Payload BuildReadAxisBlock(std::uint8_t block);
// The one-byte form the studio sends after a factory restore.
Payload BuildReadAxisBlockNoNumber();
Payload BuildReadInputBlock();
Payload BuildReadAnalogBlock();
Payload BuildReadCommBlock();
Payload BuildReadActivation();

Payload BuildWriteAxisBlock(std::uint8_t block, const AxisBlock& b);
Payload BuildWriteInputBlock(const InputBlock& b);
Payload BuildWriteAnalogBlock(const AnalogBlock& b);
Payload BuildWriteCommBlock(const CommBlock& b);
Payload BuildWriteActivation(const Activation& a);
Payload BuildRestoreFactory();

Payload BuildSimulateInputs(std::uint16_t mask);
Payload BuildForceOutputs(std::uint16_t mask);
Payload BuildWriteUserRegister(std::uint16_t address, const UserRegValue& value);
Payload BuildRetentiveMemory(std::uint16_t operation);

// Enable, disable, stop, zero: code and axis mask.
Payload BuildAxisCommand(Cmd code, std::uint8_t mask);
Payload BuildSetRamps(const RampSet& ramps);
// Relative and absolute moves, absolute and relative speed, homing: code,
// axis mask and one real.
Payload BuildMotion(Cmd code, std::uint8_t mask, float value);

Payload BuildTransferHeader(Cmd code, const TransferHeader& h);
Payload BuildProgramItem(std::uint16_t index, std::span<const std::uint8_t, controller::kInstructionRecordSize> record);
Payload BuildPositionItem(std::uint16_t index, std::span<const std::uint8_t, controller::kPositionRecordSize> record);

Payload BuildStartProgram(std::uint8_t programBank, std::uint8_t positionBank);
Payload BuildStopProgram();
// The console's pause is the code alone; the editor's adds whether the
// program's timers stop during the pause.
Payload BuildPauseProgram();
Payload BuildPauseProgram(bool stopTimers);
Payload BuildStepForward();
Payload BuildStepBack();
Payload BuildSetBreakpoint(std::uint16_t instruction);

// --- decoders -----------------------------------------------------------------

bool DecodeJogSpeeds(std::span<const std::uint8_t> request, JogSpeeds& jog);
bool DecodeRegisterAddresses(std::span<const std::uint8_t> request, RegisterAddresses& addresses);
bool DecodeWatchList(std::span<const std::uint8_t> request, WatchList& watch);

// One byte after the code: a block number, an axis mask, a flag; in replies
// a result, a mask of axes or the next block wanted.
bool DecodeByteField(std::span<const std::uint8_t> request, std::uint8_t& value);
// A 16-bit word after the code: masks, breakpoint, retentive operation; in
// replies the transfer step and the program checksum.
bool DecodeWordField(std::span<const std::uint8_t> request, std::uint16_t& value);

struct UserRegisterWrite {
  std::uint8_t type = 0;  // raw: may be outside UserRegType
  std::uint16_t address = 0;
  std::array<std::uint8_t, 4> raw{};
};
bool DecodeUserRegisterWrite(std::span<const std::uint8_t> request, UserRegisterWrite& w);

struct MotionCommand {
  std::uint8_t mask = 0;
  float value = 0;
};
bool DecodeMotion(std::span<const std::uint8_t> request, MotionCommand& m);
bool DecodeSetRamps(std::span<const std::uint8_t> request, std::uint8_t& mask, RampSet& ramps);

struct StartCommand {
  std::uint8_t programBank = 0;
  std::uint8_t positionBank = 0;
};
bool DecodeStartProgram(std::span<const std::uint8_t> request, StartCommand& s);

// Transfer requests: byte 1 tells a header (0) from an item (1).
bool DecodeTransferHeader(std::span<const std::uint8_t> request, TransferHeader& h);
// The item's index; its record follows at kTransferItemOffset.
bool DecodeTransferItemIndex(std::span<const std::uint8_t> request, std::uint16_t& index);
constexpr std::size_t kTransferItemOffset = 4;

// The axis, input, analog, communication and activation blocks have the same
// place in the write request and in the reply to the read request, so the
// decoders of Replies.h serve both.

}  // namespace devlink
