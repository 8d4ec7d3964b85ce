#pragma once
// The records that travel in payloads: configuration blocks, status blocks,
// identity, user register values, watch list. Each layout is one Walk
// function that visits its fields in wire order; encoders run it with a
// FieldWriter, decoders with a FieldReader (Payload.h).

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "Codes.h"
#include "Payload.h"

namespace devlink {

// Axis configuration block, 48 bytes. Acceleration, deceleration and speed
// are the axis's ramp parameters.
struct AxisBlock {
  std::uint8_t unit = 0;  // index of imp, obr, st, mm, cm, m
  float gear = 0;         // pulses per unit
  float acceleration = 0;
  float deceleration = 0;
  float speed = 0;
  std::int32_t motorResolution = 0;    // motor pulses per revolution
  std::int32_t encoderResolution = 0;  // encoder counts per motor revolution
  std::uint16_t encoderOffset = 0;     // encoder count after a reset
  std::uint8_t homeMode = 0;           // HOME0..HOME4
  std::uint8_t limitMode = 0;          // OFF, KL, KR, KL+KR
  std::uint8_t homeInputLeft = 0;      // IN1..IN8, ENC1C..ENC4A, OFF
  std::uint8_t homeInputRight = 0;
  std::uint8_t positionControl = 0;  // OFF, ENCODER, ENCFOLLOW
  std::uint8_t errorReaction = 0;    // NONE, ERRMODE 0..2
  std::uint8_t kp = 0;
  float limitLeft = 0;  // software limits, 0 = none
  float limitRight = 0;
  std::uint16_t errorTimeMs = 0;
  float kpSpeed = 0;
  friend bool operator==(const AxisBlock&, const AxisBlock&) = default;
};

template <class Io, class B>
void Walk(Io& io, B& b) requires std::is_same_v<std::remove_const_t<B>, AxisBlock> {
  io.U8(b.unit);
  io.F32(b.gear);
  io.F32(b.acceleration);
  io.F32(b.deceleration);
  io.F32(b.speed);
  io.I32(b.motorResolution);
  io.I32(b.encoderResolution);
  io.U16(b.encoderOffset);
  io.U8(b.homeMode);
  io.U8(b.limitMode);
  io.U8(b.homeInputLeft);
  io.U8(b.homeInputRight);
  io.U8(b.positionControl);
  io.U8(b.errorReaction);
  io.U8(b.kp);
  io.F32(b.limitLeft);
  io.F32(b.limitRight);
  io.U16(b.errorTimeMs);
  io.F32(b.kpSpeed);
}

// Option indexes of the home input lists (IN1..IN8, then encoder channels).
constexpr std::uint8_t kHomeInputOff = 20;
constexpr std::uint8_t kHomeInputLastDigital = 7;

struct InputConfig {
  std::uint8_t filter = 0;     // 10ms .. 1s
  std::uint8_t level = 0;      // 0 HIGH, 1 LOW
  std::uint8_t interrupt = 0;  // kept as written
  friend bool operator==(const InputConfig&, const InputConfig&) = default;
};

struct InputBlock {
  std::array<InputConfig, kInputCount> inputs{};
  friend bool operator==(const InputBlock&, const InputBlock&) = default;
};

template <class Io, class B>
void Walk(Io& io, B& b) requires std::is_same_v<std::remove_const_t<B>, InputBlock> {
  for (auto& in : b.inputs) {
    io.U8(in.filter);
    io.U8(in.level);
    io.U8(in.interrupt);
  }
}

struct AnalogInputConfig {
  float atZeroVolts = 0;
  float atTenVolts = 0;
  friend bool operator==(const AnalogInputConfig&, const AnalogInputConfig&) = default;
};

struct AnalogBlock {
  std::array<AnalogInputConfig, kAnalogInputCount> inputs{};
  friend bool operator==(const AnalogBlock&, const AnalogBlock&) = default;
};

template <class Io, class B>
void Walk(Io& io, B& b) requires std::is_same_v<std::remove_const_t<B>, AnalogBlock> {
  for (auto& in : b.inputs) {
    io.F32(in.atZeroVolts);
    io.F32(in.atTenVolts);
  }
}

// Communication block, 25 bytes. Parity: 0 none, 1 odd, 2 even.
struct CommBlock {
  std::int32_t com0Baud = 0;
  std::uint8_t com0Parity = 0;
  std::int32_t com1Baud = 0;
  std::uint8_t com1Parity = 0;
  std::int32_t com2Baud = 0;
  std::uint8_t com2TimeoutMs = 0;
  std::uint8_t com2Retries = 0;
  std::uint8_t com2Parity = 0;
  std::uint8_t com2ModbusMaster = 0;
  std::uint8_t slaveAddress = 0;
  friend bool operator==(const CommBlock&, const CommBlock&) = default;
};

template <class Io, class B>
void Walk(Io& io, B& b) requires std::is_same_v<std::remove_const_t<B>, CommBlock> {
  io.I32(b.com0Baud);
  io.Skip(2);
  io.U8(b.com0Parity);
  io.Skip(1);
  io.I32(b.com1Baud);
  io.Skip(2);
  io.U8(b.com1Parity);
  io.Skip(1);
  io.I32(b.com2Baud);
  io.U8(b.com2TimeoutMs);
  io.U8(b.com2Retries);
  io.U8(b.com2Parity);
  io.U8(b.com2ModbusMaster);
  io.U8(b.slaveAddress);
}

struct Activation {
  std::uint8_t mode = 0;  // ActivationMode
  std::uint8_t programBank = 0;
  std::uint8_t positionBank = 0;
  friend bool operator==(const Activation&, const Activation&) = default;
};

template <class Io, class B>
void Walk(Io& io, B& b) requires std::is_same_v<std::remove_const_t<B>, Activation> {
  io.U8(b.mode);
  io.U8(b.programBank);
  io.U8(b.positionBank);
}

struct DeviceIdentity {
  float firmware = 0;
  std::string name;
  std::string note;
  float hardware = 0;
  friend bool operator==(const DeviceIdentity&, const DeviceIdentity&) = default;
};

template <class Io, class B>
void Walk(Io& io, B& b) requires std::is_same_v<std::remove_const_t<B>, DeviceIdentity> {
  io.F32(b.firmware);
  io.Text(b.name, kDeviceNameSize);
  io.Text(b.note, kDeviceNoteSize);
  io.F32(b.hardware);
}

// Bits of the status lamp byte.
constexpr std::uint8_t kLampRun = 0x01;
constexpr std::uint8_t kLampError = 0x02;
constexpr std::uint8_t kLampCom = 0x04;
constexpr std::uint8_t kLampRunSwitch = 0x08;
// Bits of the port activity byte.
constexpr std::uint8_t kCom0Rx = 0x01;
constexpr std::uint8_t kCom0Tx = 0x02;
constexpr std::uint8_t kCom1Rx = 0x04;
constexpr std::uint8_t kCom1Tx = 0x08;
// Drive output bits, one nibble per axis: M1 bits 0-2, M2 bits 4-6, ...
constexpr std::uint16_t kDriveEnable = 0x1;
constexpr std::uint16_t kDriveDirection = 0x2;
constexpr std::uint16_t kDriveClock = 0x4;
constexpr int DriveBitShift(int axis) { return 4 * axis; }

// I/O and program status block: payload bytes 1..62 of the 0x0A reply.
struct IoStatus {
  std::uint8_t lamps = 0;
  std::uint8_t cpuLoad = 0;
  std::uint8_t portActivity = 0;
  std::uint16_t driveOutputs = 0;
  std::array<std::int32_t, kAxisCount> encoderCounts{};
  std::array<float, kAxisCount> encoderPositions{};
  std::uint32_t inputs = 0;  // IN1 = bit 0 .. IN28 = bit 27
  std::uint16_t outputs = 0;
  std::array<std::uint16_t, kAnalogInputCount> analogMillivolts{};
  std::int16_t modbusError = 0;
  std::uint8_t extension = 0;
  std::uint8_t runState = 0;
  std::uint8_t programError = 0;
  std::uint16_t instruction = 0;
  std::uint8_t diagnostic = 0;
  friend bool operator==(const IoStatus&, const IoStatus&) = default;
};

template <class Io, class B>
void Walk(Io& io, B& b) requires std::is_same_v<std::remove_const_t<B>, IoStatus> {
  io.U8(b.lamps);
  io.U8(b.cpuLoad);
  io.U8(b.portActivity);
  io.U16(b.driveOutputs);
  for (auto& c : b.encoderCounts) io.I32(c);
  for (auto& p : b.encoderPositions) io.F32(p);
  io.U32(b.inputs);
  io.U16(b.outputs);
  io.Skip(2);
  for (auto& a : b.analogMillivolts) io.U16(a);
  io.I16(b.modbusError);
  io.Skip(5);
  io.U8(b.extension);
  io.U8(b.runState);
  io.U8(b.programError);
  io.U16(b.instruction);
  io.U8(b.diagnostic);
}

struct AxisStatusRecord {
  std::uint8_t state = 0;  // AxisState
  float speed = 0;         // units per second, signed
  float position = 0;      // units
  friend bool operator==(const AxisStatusRecord&, const AxisStatusRecord&) = default;
};

using AxisStatus = std::array<AxisStatusRecord, kAxisCount>;

template <class Io, class B>
void Walk(Io& io, B& b) requires std::is_same_v<std::remove_const_t<B>, AxisStatus> {
  for (auto& r : b) {
    io.U8(r.state);
    io.F32(r.speed);
    io.F32(r.position);
  }
}

struct WatchEntry {
  std::uint8_t code = 0;  // register code, or controller::operand::kVariable
  std::uint16_t index = 0;
  friend bool operator==(const WatchEntry&, const WatchEntry&) = default;
};

using WatchList = std::array<WatchEntry, kWatchCount>;
using WatchValues = std::array<float, kWatchCount>;
using JogSpeeds = std::array<std::int16_t, kAxisCount>;  // tenths of a percent of ramp speed
using RegisterAddresses = std::array<std::uint16_t, kPolledRegisterCount>;

struct Ramp {
  float speed = 0;
  float acceleration = 0;
  float deceleration = 0;
  friend bool operator==(const Ramp&, const Ramp&) = default;
};

using RampSet = std::array<Ramp, kAxisCount>;

// A user register value as it travels: its type and four bytes, of which a
// WORD or INT uses the first two.
class UserRegValue {
 public:
  static UserRegValue Word(std::uint16_t v) { return Make(UserRegType::Word, v); }
  static UserRegValue Int(std::int16_t v) { return Make(UserRegType::Int, static_cast<std::uint16_t>(v)); }
  static UserRegValue Dint(std::int32_t v) { return Make(UserRegType::Dint, static_cast<std::uint32_t>(v)); }
  static UserRegValue Real(float v) {
    UserRegValue r = Make(UserRegType::Real, 0);
    controller::PutF32(v, r.raw.data());
    return r;
  }
  // Reads the four bytes of a polled value with the type the reader chose.
  static UserRegValue FromRaw(UserRegType type, const std::array<std::uint8_t, 4>& raw) {
    UserRegValue r;
    r.type = type;
    r.raw = raw;
    return r;
  }

  std::uint16_t AsWord() const { return controller::GetU16(raw.data()); }
  std::int16_t AsInt() const { return controller::GetI16(raw.data()); }
  std::int32_t AsDint() const { return controller::GetI32(raw.data()); }
  float AsReal() const { return controller::GetF32(raw.data()); }
  // Bytes the value takes in a write request: 2 for WORD and INT, else 4.
  std::size_t Width() const { return type == UserRegType::Word || type == UserRegType::Int ? 2 : 4; }

  UserRegType type = UserRegType::Word;
  std::array<std::uint8_t, 4> raw{};
  friend bool operator==(const UserRegValue&, const UserRegValue&) = default;

 private:
  static UserRegValue Make(UserRegType t, std::uint32_t bits) {
    UserRegValue r;
    r.type = t;
    controller::PutU32(bits, r.raw.data());
    return r;
  }
};

using PolledRegisterValues = std::array<std::array<std::uint8_t, 4>, kPolledRegisterCount>;

struct TransferHeader {
  std::uint16_t count = 0;
  std::uint16_t checksum = 0;
  std::uint8_t bank = 0;
  friend bool operator==(const TransferHeader&, const TransferHeader&) = default;
};

// Encodes a layout at the end of `out`.
template <class T>
void Append(Payload& out, const T& value) {
  FieldWriter w(out);
  Walk(w, value);
}

// Decodes a layout from `bytes` at `offset`; fields that are not wholly there
// keep their values. True when the whole layout was present.
template <class T>
bool Extract(std::span<const std::uint8_t> bytes, std::size_t offset, T& value) {
  FieldReader r(bytes, offset);
  Walk(r, value);
  return r.Complete();
}

}  // namespace devlink
