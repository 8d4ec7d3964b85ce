#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Crc16.h"
#include "Frame.h"
#include "OutgoingFrames.h"

using namespace devlink;
using Bytes = std::vector<std::uint8_t>;

TEST(Crc16, KnownVectors) {
  struct Case { Bytes data; std::uint16_t expected; };
  const std::string digits = "123456789";
  const Case cases[] = {
      {Bytes(digits.begin(), digits.end()), 0x374B},
      {{0xEA, 0x01, 0x01}, 0x9064},
      {{}, 0xFFFF},
      // Modbus "read holding registers" request, slave 1, address 0, count 1:
      // its CRC goes out as 0x84 0x0A.
      {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0x840A},
  };
  for (const auto& c : cases) EXPECT_EQ(Crc16(c.data.data(), c.data.size()), c.expected);
}

static Bytes Frame(const Bytes& payload) {
  Bytes out(payload.size() + kFrameOverhead);
  out.resize(BuildFrame(payload.data(), payload.size(), out.data()));
  return out;
}

TEST(Frame, IdentifyRequestLayout) {
  const Bytes f = Frame({0x00});
  ASSERT_EQ(f.size(), 5u);
  const std::uint16_t crc = Crc16(f.data(), 3);
  EXPECT_EQ(f, (Bytes{0xEA, 0x01, 0x00, static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)}));
}

TEST(Frame, PayloadThatDoesNotFitIsRefused) {
  Bytes payload(kMaxPayload + 1, 0x11), out(kMaxFrame + 8);
  EXPECT_EQ(BuildFrame(payload.data(), payload.size(), out.data()), 0u);
  payload.pop_back();
  EXPECT_EQ(BuildFrame(payload.data(), payload.size(), out.data()), kMaxFrame);
  EXPECT_TRUE(CheckRxFrame(out.data(), kMaxFrame));
}

TEST(Frame, Check) {
  Bytes poll(kPollPayload);
  for (std::size_t i = 0; i < poll.size(); ++i) poll[i] = static_cast<std::uint8_t>(i * 7);
  const Bytes good = Frame(poll);
  ASSERT_EQ(good.size(), kPollFrame);

  Bytes flipped = good;
  flipped[20] ^= 0x04;
  Bytes trailing = good;
  trailing.insert(trailing.end(), {0x01, 0x02, 0x03});
  Bytes shortByOne(good.begin(), good.end() - 1);
  Bytes wrongStart = good;
  wrongStart[0] = 0xEB;
  Bytes badCrc = good;
  badCrc.back() ^= 0xFF;

  struct Case { const char* name; Bytes bytes; bool ok; };
  const Case cases[] = {
      {"poll-sized frame", good, true},
      {"one payload bit changed", flipped, false},
      {"trailing bytes ignored", trailing, true},
      {"cut short", shortByOne, false},
      {"wrong start byte", wrongStart, false},
      {"wrong CRC", badCrc, false},
      {"three bytes starting with 0xEA", {0xEA, 0x00, 0x00}, false},
      {"empty payload", Frame({}), true},
      {"nothing", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckRxFrame(c.bytes.data(), c.bytes.size()), c.ok) << c.name;
}

TEST(RetryPeriod, FollowsTheWireTimeAtLowBaudRates) {
  struct Case { int baud; std::size_t frame; int ms; };
  const Case cases[] = {
      {9600, kPollFrame, 160},  // 140 ms for request and reply on the wire, plus 20 ms
      {9600, 5, 100},           // a short command and a long reply: 75 ms + 20 ms
      {14400, kPollFrame, 114},
      {19200, kPollFrame, 100},
      {38400, kPollFrame, 100},
      {115200, kPollFrame, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(RetryPeriodMs(c.baud, c.frame), c.ms) << c.baud << " baud";
}

// A timer driven by hand: the test plays the ticks.
struct HandTimer : RetryTimer {
  bool running = false;
  int period = 0;
  void Start(int ms) override { running = true; period = ms; }
  void Stop() override { running = false; }
};

struct StoreFixture : ::testing::Test {
  HandTimer timer;
  std::vector<Bytes> sent;
  OutgoingFrames store{timer, [this](const std::uint8_t* d, std::size_t n) { sent.emplace_back(d, d + n); }};

  // Plays timer ticks until the store stops its timer (bounded).
  int RunTicks() {
    int ticks = 0;
    while (timer.running && ticks < 50) {
      store.RetryStep();
      ++ticks;
    }
    return ticks;
  }
};

TEST_F(StoreFixture, UnansweredCommandGoesOutFiveTimesThenFails) {
  const Bytes enable = {0x94, 0x01};
  ASSERT_TRUE(store.Send(enable.data(), enable.size(), true));
  EXPECT_EQ(store.GetAckState(), AckState::Waiting);
  EXPECT_TRUE(timer.running);
  EXPECT_EQ(timer.period, 100);
  RunTicks();
  ASSERT_EQ(sent.size(), 5u);
  for (const auto& f : sent) EXPECT_EQ(f, Frame(enable));
  EXPECT_EQ(store.GetAckState(), AckState::Failed);
  EXPECT_FALSE(timer.running);
}

TEST_F(StoreFixture, AnswerAfterSecondTransmissionStopsRetries) {
  const Bytes stop = {0x96, 0x0F};
  store.Send(stop.data(), stop.size(), true);
  store.RetryStep();
  ASSERT_EQ(sent.size(), 2u);
  store.DevAcked();
  EXPECT_FALSE(timer.running);
  EXPECT_EQ(store.GetAckState(), AckState::Idle);
  RunTicks();
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(StoreFixture, PollWhileWaitingKeepsTheCommandForRetries) {
  const Bytes command = {0x99, 0x01, 0, 0, 0x20, 0x41};
  const Bytes poll(kPollPayload, 0x0A);
  store.Send(command.data(), command.size(), true);
  store.Send(poll.data(), poll.size(), false);
  store.RetryStep();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1], Frame(poll));
  EXPECT_EQ(sent[2], Frame(command));
}

TEST_F(StoreFixture, NewCommandReplacesTheWaitingOneAndRestartsItsRetries) {
  const Bytes first = {0x94, 0x01}, second = {0x95, 0x01};
  store.Send(first.data(), first.size(), true);
  store.RetryStep();
  store.RetryStep();
  store.Send(second.data(), second.size(), true);
  EXPECT_EQ(store.RetryCount(), kRetries);
  sent.clear();
  RunTicks();
  ASSERT_EQ(sent.size(), 4u);
  for (const auto& f : sent) EXPECT_EQ(f, Frame(second));
}

TEST_F(StoreFixture, SlowLinkStretchesThePeriod) {
  store.SetBaudRate(9600);
  const Bytes poll(kPollPayload, 0x0B);
  store.Send(poll.data(), poll.size(), true);
  EXPECT_EQ(timer.period, 160);
}
