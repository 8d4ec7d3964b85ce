#pragma once
// The controller's command set: request and reply codes and the values that
// travel in their fields. A reply starts with the code of its request.

#include <cstddef>
#include <cstdint>

#include "controller/Instructions.h"
#include "controller/Memory.h"
#include "controller/ProgramState.h"
#include "controller/Records.h"

namespace devlink {

enum class Cmd : std::uint8_t {
  Identify = 0x00,
  PollIoStatus = 0x0A,
  PollAxisStatus = 0x0B,
  PollUserRegisters = 0x0E,
  PollWatch = 0x0F,
  ReadAxisBlock = 0x32,
  ReadInputBlock = 0x33,
  ReadAnalogBlock = 0x34,
  ReadCommBlock = 0x35,
  ReadActivation = 0x36,
  SimulateInputs = 0x8C,
  ForceOutputs = 0x8D,
  WriteUserRegister = 0x8E,
  RetentiveMemory = 0x90,
  EnableDrives = 0x94,
  DisableDrives = 0x95,
  Stop = 0x96,
  ZeroPosition = 0x97,
  SetRamps = 0x98,
  MoveRelative = 0x99,
  MoveAbsolute = 0x9A,
  SpeedAbsolute = 0x9B,
  SpeedRelative = 0x9C,
  Home = 0x9D,
  WriteAxisBlock = 0xB2,
  WriteInputBlock = 0xB3,
  WriteAnalogBlock = 0xB4,
  WriteCommBlock = 0xB5,
  WriteActivation = 0xB6,
  ProgramTransfer = 0xBC,
  PositionTransfer = 0xBD,
  StartProgram = 0xBE,
  StopProgram = 0xBF,
  PauseProgram = 0xC0,
  StepForward = 0xC1,
  StepBack = 0xC2,
  SetBreakpoint = 0xC6,
  RestoreFactory = 0xE4,
};

constexpr std::uint8_t Byte(Cmd c) { return static_cast<std::uint8_t>(c); }

// Commands whose every copy acts again: a relative move or speed change run
// twice goes twice as far, a program started twice starts over, a step taken
// twice skips an instruction, a moving axis zeroed twice has its zero moved
// by the distance travelled between the copies. The link never repeats these
// by itself.
constexpr bool ActsOnEveryCopy(std::uint8_t code) {
  switch (static_cast<Cmd>(code)) {
    case Cmd::MoveRelative:
    case Cmd::SpeedRelative:
    case Cmd::ZeroPosition:
    case Cmd::StartProgram:
    case Cmd::StepForward:
    case Cmd::StepBack:
      return true;
    default:
      return false;
  }
}

// Commands that set the axes of the mask in their byte 1 moving.
constexpr bool SetsAxesMoving(std::uint8_t code) {
  switch (static_cast<Cmd>(code)) {
    case Cmd::MoveRelative:
    case Cmd::MoveAbsolute:
    case Cmd::SpeedAbsolute:
    case Cmd::SpeedRelative:
    case Cmd::Home:
      return true;
    default:
      return false;
  }
}

// Axes and masks. Bit 0 of a mask is M1, bit 3 is M4.
constexpr int kAxisCount = 4;
constexpr std::uint8_t kAllAxes = 0x0F;

// Block and record sizes.
constexpr std::size_t kAxisBlockSize = 48;
constexpr std::size_t kInputCount = 20;
constexpr std::size_t kInputBlockSize = 60;
constexpr std::size_t kAnalogInputCount = 2;
constexpr std::size_t kAnalogBlockSize = 16;
constexpr std::size_t kCommBlockSize = 25;
constexpr std::size_t kActivationSize = 3;
constexpr std::size_t kIoStatusSize = 62;
constexpr std::size_t kAxisStatusRecordSize = 9;
constexpr std::size_t kAxisStatusSize = kAxisStatusRecordSize * kAxisCount;
constexpr std::size_t kDeviceNameSize = 16;
constexpr std::size_t kDeviceNoteSize = 32;
constexpr std::size_t kIdentitySize = 56;
constexpr std::size_t kPolledRegisterCount = 15;
constexpr std::size_t kWatchCount = 12;
constexpr std::size_t kWatchEntrySize = 3;

// Types of a user register write (the register count and the retentive
// area are in controller/Memory.h).
enum class UserRegType : std::uint8_t { Word = 0, Int = 1, Dint = 2, Real = 3 };

// Reply byte of the user register write.
constexpr std::uint8_t kUserRegWritten = 0;
constexpr std::uint8_t kUserRegOutOfRange = 1;
constexpr std::uint8_t kUserRegBadType = 2;

// Result byte of the retentive memory request.
enum class RetentiveResult : std::uint8_t {
  WriteError = 0,
  Saved = 1,
  AlreadyEqual = 2,
  UnknownOperation = 3,
  Reset = 253,
  TooSoon = 254,
  Read = 255,
};

// Axis state byte of the axis status record.
enum class AxisState : std::uint8_t {
  Off = 0,
  On = 1,
  SpeedMode = 2,
  PositionMode = 3,
  PositionReached = 4,
  PositionError = 5,
  Homing = 6,
  Overload = 7,
  PositionCorrection = 8,
  LimitLeft = 9,
  LimitRight = 10,
  LinearInterpolation = 11,
  CircularInterpolation = 12,
  Error = 255,
};

// Program activation modes.
enum class ActivationMode : std::uint8_t { Never = 0, AtPowerOn = 1, ByInput8 = 2 };

// Program and position banks and the transfer.
constexpr std::uint8_t kTransferHeader = 0;
constexpr std::uint8_t kTransferItem = 1;
constexpr std::uint16_t kNoBreakpoint = 0xFFFF;

}  // namespace devlink
