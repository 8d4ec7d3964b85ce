// qtr316sim's Modbus slave from outside: libmodbus's master and the
// tester's own master talk to it over its pseudo-terminal, and the studio's
// link sees the same controller move.
#include <gtest/gtest.h>

#include <modbus/modbus.h>

#include <chrono>
#include <thread>

#include "ModbusPeer.h"
#include "Replies.h"
#include "Requests.h"
#include "SimProcess.h"

using namespace modbus;
using namespace modbustest;
using simtest::SimProcess;
using Clock = std::chrono::steady_clock;

namespace {

// Waits up to `limit` for `done`, asking again every 20 ms.
template <class Pred>
bool WaitFor(Pred done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

constexpr auto kMoveLimit = std::chrono::seconds(20);

}  // namespace

TEST(SimModbusSlave, LibmodbusMasterMovesAnAxis) {
  SimProcess sim({"--modbus-pty"}, /*ownPty=*/false);
  ASSERT_FALSE(sim.Path().empty()) << "qtr316sim printed no Modbus path";
  modbus_t* ctx = modbus_new_rtu(sim.Path().c_str(), 115200, 'N', 8, 1);
  ASSERT_NE(ctx, nullptr);
  modbus_set_slave(ctx, 1);
  ASSERT_EQ(modbus_connect(ctx), 0) << modbus_strerror(errno);
  modbus_set_response_timeout(ctx, 1, 0);

  EXPECT_EQ(modbus_write_register(ctx, 10014, 1), 1);  // M_ENABLE M1
  std::uint16_t w[2] = {};
  ASSERT_EQ(modbus_read_registers(ctx, 10010, 1, w), 1);
  EXPECT_EQ(w[0], 1);  // M1_STATUS: enabled, standing

  const std::uint32_t hundred = 0x42C80000;  // REAL 100.0
  const std::uint16_t target[2] = {static_cast<std::uint16_t>(hundred), static_cast<std::uint16_t>(hundred >> 16)};
  EXPECT_EQ(modbus_write_registers(ctx, 10084, 2, target), 2);  // M1_POS_ABS
  EXPECT_TRUE(WaitFor([&] {
    return modbus_read_registers(ctx, 10020, 2, w) == 2 && w[0] == target[0] && w[1] == target[1];
  }, kMoveLimit)) << "M1_POS_ACT did not reach 100";

  // Unknown registers and functions are refused with the standard exceptions.
  EXPECT_EQ(modbus_read_registers(ctx, 5000, 1, w), -1);
  EXPECT_EQ(errno, EMBXILADD);
  std::uint8_t bits[1];
  EXPECT_EQ(modbus_read_bits(ctx, 0, 1, bits), -1);
  EXPECT_EQ(errno, EMBXILFUN);
  modbus_close(ctx);
  modbus_free(ctx);
}

TEST(SimModbusSlave, TesterMasterInRealAndDint) {
  SimProcess sim({"--modbus-pty", "--modbus-address", "5"}, /*ownPty=*/false);
  ASSERT_FALSE(sim.Path().empty());
  MasterLine line(sim.Path());
  ASSERT_TRUE(line.Open());

  ASSERT_EQ(line.Write16(10014, 1, 5)->outcome, Outcome::Answer);
  const auto status = line.Read(10010, 1, 5);
  ASSERT_EQ(status->outcome, Outcome::Answer);
  EXPECT_EQ(Value16(status->data), 1);
  ASSERT_EQ(line.Write32(10084, RealBits(100.0f), 5)->outcome, Outcome::Answer);
  EXPECT_TRUE(WaitFor([&] {
    const auto r = line.Read(10020, 2, 5);
    return r && r->outcome == Outcome::Answer && RealFromBits(Value32(r->data)) == 100.0f;
  }, kMoveLimit)) << "M1_POS_ACT did not reach 100";

  ASSERT_EQ(line.Write16(10000, 1, 5)->outcome, Outcome::Answer);  // DATA_TYPE: DINT pulses
  const auto pulses = line.Read(10020, 2, 5);
  ASSERT_EQ(pulses->outcome, Outcome::Answer);
  EXPECT_EQ(static_cast<std::int32_t>(Value32(pulses->data)), 100 * 400);  // factory 400 pulses per mm

  const auto refused = line.Write16(10000, 2, 5);  // no DATA_TYPE 2
  ASSERT_EQ(refused->outcome, Outcome::Exception);
  EXPECT_EQ(refused->exceptionCode, 3);
  EXPECT_EQ(line.Master().counters().late, 0u);
  EXPECT_EQ(line.Master().counters().badFrames, 0u);
}

// On a shared bus: a request for another slave goes unanswered and the next
// one for this slave is answered; a broadcast write is carried out and
// never answered, not even when it is refused.
TEST(SimModbusSlave, OtherAddressesAndBroadcast) {
  SimProcess sim({"--modbus-pty", "--modbus-address", "5"}, /*ownPty=*/false);
  ASSERT_FALSE(sim.Path().empty());
  MasterLine line(sim.Path());
  ASSERT_TRUE(line.Open());

  for (int round = 0; round < 2; ++round) {
    const auto other = line.Read(10010, 1, /*slave=*/1);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->outcome, Outcome::TimedOut);
    const auto ours = line.Read(10000, 1, 5);
    ASSERT_TRUE(ours) << "round " << round;
    EXPECT_EQ(ours->outcome, Outcome::Answer) << "round " << round;
  }

  ASSERT_TRUE(line.SendRaw(WriteSingleFrame(0, 10000, 2)));  // refused by every slave
  ASSERT_TRUE(line.SendRaw(WriteSingleFrame(0, 10000, 1)));  // DATA_TYPE 1 on every slave
  const auto type = line.Read(10000, 1, 5);
  ASSERT_TRUE(type);
  ASSERT_EQ(type->outcome, Outcome::Answer);
  EXPECT_EQ(Value16(type->data), 1);
  // An answer to either broadcast would have come before this one.
  const Counters& n = line.Master().counters();
  EXPECT_EQ(n.late + n.foreign + n.malformed + n.badFrames, 0u);
}

// One controller, two links: the studio's link reports the axis that the
// Modbus master enabled and moved.
TEST(SimModbusSlave, LinkAndModbusShareTheController) {
  SimProcess sim({"--modbus-pty"});
  ASSERT_FALSE(sim.Path().empty());
  const std::string modbusPath = sim.NextLine();
  ASSERT_FALSE(modbusPath.empty()) << "no second path for the Modbus port";
  simtest::LinkClient link(sim.Path());
  MasterLine line(modbusPath);
  ASSERT_TRUE(link.Open());
  ASSERT_TRUE(line.Open());

  auto axes = [&] {
    devlink::AxisStatus s{};
    const auto reply = link.Request(devlink::BuildPollAxisStatus({}));
    EXPECT_TRUE(reply && devlink::DecodeAxisStatus(reply->bytes(), s));
    return s;
  };
  EXPECT_EQ(axes()[1].state, 0);
  ASSERT_EQ(line.Write16(10014, 2)->outcome, Outcome::Answer);  // M2
  EXPECT_EQ(axes()[1].state, 1);
  ASSERT_EQ(line.Write32(10086, RealBits(-25.0f))->outcome, Outcome::Answer);  // M2_POS_ABS
  EXPECT_TRUE(WaitFor([&] { return axes()[1].position == -25.0f; }, kMoveLimit));
  // And the other way: the studio's zeroing shows in M2_POS_ACT.
  ASSERT_TRUE(link.Request(devlink::BuildAxisCommand(devlink::Cmd::ZeroPosition, 2)));
  const auto pos = line.Read(10022, 2);
  ASSERT_EQ(pos->outcome, Outcome::Answer);
  EXPECT_EQ(RealFromBits(Value32(pos->data)), 0.0f);
}
