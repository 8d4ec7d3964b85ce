#pragma once
// Talks to an in-process virtual controller the way the studio does:
// builds requests, hands them over, decodes the replies.

#include <gtest/gtest.h>

#include "Device.h"
#include "Replies.h"
#include "Requests.h"

namespace simtest {

using namespace devlink;
using qtrsim::Device;
using qtrsim::DeviceConfig;

inline Payload Ask(Device& d, const Payload& request) {
  auto reply = d.Handle(request.bytes());
  EXPECT_TRUE(reply.has_value()) << "no reply to code " << int(request[0]);
  return reply.value_or(Payload());
}

inline AxisStatus PollAxes(Device& d, const JogSpeeds& jog = {}) {
  AxisStatus s{};
  EXPECT_TRUE(DecodeAxisStatus(Ask(d, BuildPollAxisStatus(jog)).bytes(), s));
  return s;
}

inline IoStatus PollIo(Device& d, const JogSpeeds& jog = {}) {
  IoStatus s{};
  EXPECT_TRUE(DecodeIoStatus(Ask(d, BuildPollIoStatus(jog)).bytes(), s));
  return s;
}

inline std::uint8_t ByteOf(const Payload& reply) {
  std::uint8_t v = 0xEE;
  EXPECT_TRUE(DecodeByteField(reply.bytes(), v));
  return v;
}

inline std::uint16_t WordOf(const Payload& reply) {
  std::uint16_t v = 0xEEEE;
  EXPECT_TRUE(DecodeWordField(reply.bytes(), v));
  return v;
}

inline AxisState StateOf(const AxisStatusRecord& r) { return static_cast<AxisState>(r.state); }

// Sets fast ramps so that moves in tests take little simulated time.
inline void FastRamps(Device& d, float speed = 100.0f, float accel = 1000.0f) {
  RampSet ramps{};
  ramps.fill({speed, accel, accel});
  EXPECT_EQ(ByteOf(Ask(d, BuildSetRamps(ramps))), 0);
}

// Ticks in 10 ms steps until `done` holds or `limitMs` passed; true if it held.
template <class Pred>
bool TickUntil(Device& d, Pred done, std::uint32_t limitMs) {
  for (std::uint32_t t = 0; t <= limitMs; t += 10) {
    if (done()) return true;
    d.Tick(10);
  }
  return done();
}

// Moves one axis (0 = M1) to an absolute position and waits for "position
// reached"; false if it did not arrive within the time given.
inline bool MoveAndWait(Device& d, int axis, float position, std::uint32_t limitMs = 5000) {
  Ask(d, BuildMotion(Cmd::MoveAbsolute, static_cast<std::uint8_t>(1u << axis), position));
  return TickUntil(d, [&] { return StateOf(PollAxes(d)[axis]) == AxisState::PositionReached; }, limitMs);
}

}  // namespace simtest
