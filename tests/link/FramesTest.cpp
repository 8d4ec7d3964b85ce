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

// Crc16 takes eight bytes a step; it must give what the classic one byte at
// a time gives, for every length around the step and any starting address.
TEST(Crc16, SameAsByteByByteForEveryLength) {
  auto reference = [](const std::uint8_t* p, std::size_t n) {
    std::uint16_t reg = 0xFFFF;
    for (std::size_t i = 0; i < n; ++i) {
      reg ^= p[i];
      for (int bit = 0; bit < 8; ++bit) reg = (reg & 1) ? (reg >> 1) ^ 0xA001 : reg >> 1;
    }
    return static_cast<std::uint16_t>((reg << 8) | (reg >> 8));
  };
  Bytes data(200);
  std::uint32_t seed = 12345;
  for (auto& b : data) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(seed >> 16);
  }
  for (std::size_t start = 0; start < 8; ++start)
    for (std::size_t n = 0; start + n <= data.size(); ++n)
      ASSERT_EQ(Crc16(data.data() + start, n), reference(data.data() + start, n)) << start << "+" << n;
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
  using Mode = OutgoingFrames::Mode;
  HandTimer timer;
  std::vector<Bytes> sent;
  std::vector<bool> queued;  // per write: must it wait for a busy transport rather than be dropped
  OutgoingFrames store{timer, [this](const std::uint8_t* d, std::size_t n, bool queue) {
                         sent.emplace_back(d, d + n);
                         queued.push_back(queue);
                       }};

  // Plays timer ticks until the store stops its timer (bounded).
  int RunTicks(int most = 50) {
    int ticks = 0;
    while (timer.running && ticks < most) {
      store.RetryStep();
      ++ticks;
    }
    return ticks;
  }
};

TEST_F(StoreFixture, UnansweredCommandGoesOutFiveTimesThenFails) {
  const Bytes enable = {0x94, 0x01};
  ASSERT_TRUE(store.Send(enable.data(), enable.size(), Mode::Retries));
  EXPECT_EQ(store.GetAckState(), AckState::Waiting);
  EXPECT_TRUE(timer.running);
  EXPECT_EQ(timer.period, 100);
  RunTicks();
  ASSERT_EQ(sent.size(), 5u);
  for (const auto& f : sent) EXPECT_EQ(f, Frame(enable));
  EXPECT_EQ(store.GetAckState(), AckState::Failed);
  EXPECT_FALSE(timer.running);
}

// A relative move run twice goes twice as far: it leaves once, and after
// the same window as a retried command it is given up, not repeated.
TEST_F(StoreFixture, CommandSentOnceIsNeverRepeatedAndFailsAfterTheWindow) {
  const Bytes move = {0x99, 0x01, 0, 0, 0x20, 0x41};
  store.Send(move.data(), move.size(), Mode::Once);
  EXPECT_EQ(RunTicks(), kRetries + 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(store.GetAckState(), AckState::Failed);
  EXPECT_EQ(store.WaitingCode(), 0x99);
}

TEST_F(StoreFixture, StopIsRepeatedUntilAnsweredAndNeverDropped) {
  const Bytes stop = {0x96, 0x0F};
  store.Send(stop.data(), stop.size(), Mode::UntilAnswered);
  EXPECT_EQ(RunTicks(20), 20);
  EXPECT_EQ(sent.size(), 21u);
  EXPECT_EQ(store.GetAckState(), AckState::Waiting);
  for (bool q : queued) EXPECT_TRUE(q);
  EXPECT_FALSE(store.AnsweredBy(0x0A));  // a poll reply is not the stop's answer
  EXPECT_TRUE(store.AnsweredBy(0x96));
  EXPECT_FALSE(timer.running);
  EXPECT_EQ(store.GetAckState(), AckState::Idle);
}

TEST_F(StoreFixture, AnswerAfterSecondTransmissionStopsRetries) {
  const Bytes stop = {0x96, 0x0F};
  store.Send(stop.data(), stop.size(), Mode::Retries);
  store.RetryStep();
  ASSERT_EQ(sent.size(), 2u);
  store.DevAcked();
  EXPECT_FALSE(timer.running);
  EXPECT_EQ(store.GetAckState(), AckState::Idle);
  RunTicks();
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(StoreFixture, PollWhileWaitingKeepsTheCommandForRetries) {
  const Bytes command = {0x94, 0x01};
  const Bytes poll(kPollPayload, 0x0A);
  store.Send(command.data(), command.size(), Mode::Retries);
  store.Send(poll.data(), poll.size(), Mode::NoReply);
  store.RetryStep();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1], Frame(poll));
  EXPECT_FALSE(queued[1]);  // a poll dropped by a busy transport is followed by the next
  EXPECT_EQ(sent[2], Frame(command));
}

TEST_F(StoreFixture, NewCommandReplacesTheWaitingOneAndRestartsItsRetries) {
  const Bytes first = {0x94, 0x01}, second = {0x95, 0x01};
  store.Send(first.data(), first.size(), Mode::Retries);
  store.RetryStep();
  store.RetryStep();
  store.Send(second.data(), second.size(), Mode::Retries);
  EXPECT_EQ(store.RetryCount(), kRetries);
  sent.clear();
  RunTicks();
  ASSERT_EQ(sent.size(), 4u);
  for (const auto& f : sent) EXPECT_EQ(f, Frame(second));
}

TEST_F(StoreFixture, PeriodCoversSlowLinksAndTheMeasuredRoundTrip) {
  const Bytes poll(kPollPayload, 0x0B);
  store.SetBaudRate(9600);
  store.Send(poll.data(), poll.size(), Mode::Retries);
  EXPECT_EQ(timer.period, 160);
  store.SetBaudRate(115200);
  store.SetMinPeriodMs(245);  // a controller that takes its time
  store.Send(poll.data(), poll.size(), Mode::Retries);
  EXPECT_EQ(timer.period, 245);
}
