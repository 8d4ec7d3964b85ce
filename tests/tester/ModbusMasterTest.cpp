#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CModbus.h"
#include "ModbusFrames.h"

using namespace modbus;

namespace {

Bytes WithCrc(Bytes b) {
  AppendCrc(b);
  return b;
}

// A master whose line the test plays: what it sends is recorded, and time
// is whatever the test says.
struct Line {
  std::vector<Bytes> sent;
  std::vector<Result> results;
  std::vector<std::pair<Bytes, Discard>> discards;
  bool refuseSend = false;
  static constexpr std::uint64_t kSilence = 2000;
  static constexpr std::uint64_t kTimeout = 100'000;
  CModbus master{CModbus::Hooks{
                     [this](const Bytes& f) {
                       if (refuseSend) return false;
                       sent.push_back(f);
                       return true;
                     },
                     [this](const Result& r) { results.push_back(r); },
                     [this](const Bytes& f, Discard why) { discards.emplace_back(f, why); }},
                 kSilence, kTimeout};
};

}  // namespace

TEST(ModbusFrames, RequestsAsTheWireCarriesThem) {
  struct Case {
    const char* what;
    Bytes frame;
    Bytes expected;
  };
  const Case cases[] = {
      {"read one register at 10000", ReadFrame(1, 10000, 1), {0x01, 0x03, 0x27, 0x10, 0x00, 0x01, 0x8F, 0x7B}},
      {"read one register at 0", ReadFrame(1, 0, 1), {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}},
      {"write 2 to 10003", WriteSingleFrame(1, 10003, 2), WithCrc({0x01, 0x06, 0x27, 0x13, 0x00, 0x02})},
      {"DINT 1 to 10020", Write32Frame(1, 10020, 1),
       WithCrc({0x01, 0x10, 0x27, 0x24, 0x00, 0x02, 0x04, 0x00, 0x01, 0x00, 0x00})},
      {"DINT -1 to 10020", Write32Frame(1, 10020, 0xFFFFFFFFu),
       WithCrc({0x01, 0x10, 0x27, 0x24, 0x00, 0x02, 0x04, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"REAL 1.0 to 10020", Write32Frame(1, 10020, RealBits(1.0f)),
       WithCrc({0x01, 0x10, 0x27, 0x24, 0x00, 0x02, 0x04, 0x00, 0x00, 0x3F, 0x80})},
      {"slave 5", ReadFrame(5, 10020, 2), WithCrc({0x05, 0x03, 0x27, 0x24, 0x00, 0x02})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.frame, c.expected) << c.what;
}

TEST(ModbusFrames, ValuesFromDataBytes) {
  EXPECT_EQ(Value32(Bytes{0x00, 0x01, 0x00, 0x00}), 1u);
  EXPECT_EQ(Value32(Bytes{0x33, 0x44, 0x11, 0x22}), 0x11223344u);
  EXPECT_EQ(Value16(Bytes{0x12, 0x34}), 0x1234);
  EXPECT_EQ(RealFromBits(Value32(Bytes{0x00, 0x00, 0x40, 0x00})), 2.0f);
}

// Every answer is checked against the read of two registers at 10020 or
// the write it answers.
TEST(ModbusMaster, AnswersAreClassified) {
  struct Case {
    const char* what;
    bool write;
    Bytes block;
    Outcome outcome;
    Bytes data;
    std::uint8_t exception;
  };
  const Bytes readAnswer{0x01, 0x03, 0x04, 0x00, 0x01, 0x00, 0x00, 0xAB, 0xF3};
  Bytes badCrc = readAnswer;
  badCrc.back() ^= 0x01;
  const Case cases[] = {
      {"read answer", false, readAnswer, Outcome::Answer, {0x00, 0x01, 0x00, 0x00}, 0},
      {"exception 2", false, {0x01, 0x83, 0x02, 0xC0, 0xF1}, Outcome::Exception, {}, 2},
      {"last byte changed", false, badCrc, Outcome::BadFrame, {}, 0},
      {"write echo", true, WithCrc({0x01, 0x10, 0x27, 0x24, 0x00, 0x02}), Outcome::Answer, {0x27, 0x24, 0x00, 0x02}, 0},
      {"write exception 4", true, WithCrc({0x01, 0x90, 0x04}), Outcome::Exception, {}, 4},
  };
  for (const auto& c : cases) {
    Line line;
    if (c.write)
      line.master.Write32(1, 10020, 7, 0);
    else
      line.master.Read(1, 10020, 2, 0);
    line.master.Receive(c.block, 1000);
    ASSERT_EQ(line.results.size(), 1u) << c.what;
    const Result& r = line.results[0];
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_EQ(r.frame, c.block) << c.what;
    if (c.outcome == Outcome::Answer) {
      EXPECT_EQ(r.data, c.data) << c.what;
    }
    EXPECT_EQ(r.exceptionCode, c.exception) << c.what;
    EXPECT_TRUE(line.master.Idle()) << c.what;
    EXPECT_EQ(line.master.counters().answers, c.outcome == Outcome::BadFrame ? 0u : 1u) << c.what;
  }
}

// An answer is one answer however the operating system cut it into blocks,
// as long as the pieces come closer together than the silence.
TEST(ModbusMaster, SplitAnswerIsOneAnswer) {
  const Bytes answer{0x01, 0x03, 0x04, 0x00, 0x01, 0x00, 0x00, 0xAB, 0xF3};
  for (std::size_t cut = 1; cut < answer.size(); ++cut) {
    Line line;
    line.master.Read(1, 10020, 2, 0);
    line.master.Receive(std::span(answer).first(cut), 500);
    EXPECT_TRUE(line.results.empty()) << "cut at " << cut;
    line.master.Poll(500 + Line::kSilence - 1);
    line.master.Receive(std::span(answer).subspan(cut), 500 + Line::kSilence - 1);
    ASSERT_EQ(line.results.size(), 1u) << "cut at " << cut;
    EXPECT_EQ(line.results[0].outcome, Outcome::Answer) << "cut at " << cut;
    EXPECT_EQ(Value32(line.results[0].data), 1u);
    EXPECT_EQ(line.master.counters().badFrames, 0u);
  }
}

// Short blocks end by the silence; bytes beyond a frame's length start the
// next frame and do not spoil the answer before them.
TEST(ModbusMaster, ShortAndOverlongBlocks) {
  const Bytes answer{0x01, 0x03, 0x04, 0x00, 0x01, 0x00, 0x00, 0xAB, 0xF3};
  {
    Line line;
    line.master.Read(1, 10020, 2, 0);
    line.master.Receive(Bytes{0x01, 0x03, 0x04, 0x00}, 500);
    ASSERT_EQ(line.master.NextDeadline(), 500 + Line::kSilence);
    line.master.Poll(500 + Line::kSilence);
    ASSERT_EQ(line.results.size(), 1u);
    EXPECT_EQ(line.results[0].outcome, Outcome::BadFrame);
    EXPECT_EQ(line.results[0].frame.size(), 4u);
  }
  {
    Line line;
    line.master.Read(1, 10020, 2, 0);
    Bytes block = answer;
    block.insert(block.end(), {0x00, 0x55});
    line.master.Receive(block, 500);
    ASSERT_EQ(line.results.size(), 1u);
    EXPECT_EQ(line.results[0].outcome, Outcome::Answer);
    line.master.Poll(500 + Line::kSilence);
    ASSERT_EQ(line.discards.size(), 1u);
    EXPECT_EQ(line.discards[0].second, Discard::BadFrame);
    EXPECT_EQ(line.master.counters().badFrames, 1u);
  }
}

// One request on the line: a second one waits until the first is answered
// or timed out, and a stop goes ahead of what waits.
TEST(ModbusMaster, OneRequestOnTheLine) {
  Line line;
  line.master.Read(1, 10020, 2, 0);
  line.master.WriteRegister(1, 10003, 1, 10);
  line.master.WriteRegister(1, 10016, 15, 20, /*urgent=*/true);
  ASSERT_EQ(line.sent.size(), 1u);
  EXPECT_EQ(line.master.Queued(), 2u);
  line.master.Poll(Line::kTimeout - 1);
  EXPECT_EQ(line.sent.size(), 1u);
  line.master.Poll(Line::kTimeout);
  ASSERT_EQ(line.results.size(), 1u);
  EXPECT_EQ(line.results[0].outcome, Outcome::TimedOut);
  EXPECT_EQ(line.master.counters().timeouts, 1u);
  ASSERT_EQ(line.sent.size(), 2u);
  EXPECT_EQ(line.sent[1], WriteSingleFrame(1, 10016, 15));
  line.master.Receive(line.sent[1], Line::kTimeout + 3000);  // a write is answered by its echo
  ASSERT_EQ(line.sent.size(), 3u);
  EXPECT_EQ(line.sent[2], WriteSingleFrame(1, 10003, 1));

  // A full queue turns reads away, never a stop.
  while (line.master.Queued() < CModbus::kMaxQueued) ASSERT_EQ(line.master.Read(1, 10009, 1, 0), Refusal::None);
  EXPECT_EQ(line.master.Read(1, 10009, 1, 0), Refusal::QueueFull);
  EXPECT_EQ(line.master.WriteRegister(1, 10016, 15, 0, /*urgent=*/true), Refusal::None);
}

// An answer that comes after its request timed out is thrown away and
// counted, whether the line is idle or a newer request waits; the newer
// request still gets its own answer.
TEST(ModbusMaster, LateAnswersAreDiscarded) {
  const Bytes answerTwo = WithCrc({0x01, 0x03, 0x04, 0x00, 0x07, 0x00, 0x00});
  const Bytes answerOne = WithCrc({0x01, 0x03, 0x02, 0x00, 0x05});
  {
    Line line;
    line.master.Read(1, 10020, 2, 0);
    line.master.Poll(Line::kTimeout);
    line.master.Receive(answerTwo, Line::kTimeout + 10);
    EXPECT_EQ(line.results.size(), 1u);
    EXPECT_EQ(line.master.counters().late, 1u);
    ASSERT_EQ(line.discards.size(), 1u);
    EXPECT_EQ(line.discards[0].second, Discard::Late);
  }
  {
    Line line;
    line.master.Read(1, 10020, 2, 0);
    line.master.Read(1, 10009, 1, 0);
    line.master.Poll(Line::kTimeout);
    ASSERT_EQ(line.sent.size(), 2u);
    line.master.Receive(answerTwo, Line::kTimeout + 10);  // answers the first read
    ASSERT_EQ(line.results.size(), 1u);
    EXPECT_EQ(line.master.counters().late, 1u);
    line.master.Receive(answerOne, Line::kTimeout + 5000);
    ASSERT_EQ(line.results.size(), 2u);
    EXPECT_EQ(line.results[1].outcome, Outcome::Answer);
    EXPECT_EQ(line.results[1].request.reg, 10009);
    EXPECT_EQ(Value16(line.results[1].data), 5);
  }
  {
    // Another slave's answer, or the echo of another register, is not ours.
    Line line;
    line.master.WriteRegister(2, 10003, 1, 0);
    line.master.Receive(WriteSingleFrame(1, 10003, 1), 500);
    line.master.Receive(WriteSingleFrame(2, 10004, 1), 5000);
    EXPECT_TRUE(line.results.empty());
    EXPECT_EQ(line.master.counters().late, 2u);
  }
  {
    // Half an answer from before a request is not joined to its answer.
    Line line;
    line.master.Receive(std::span(answerTwo).first(3), 0);
    line.master.Read(1, 10009, 1, 10);
    EXPECT_EQ(line.master.counters().late, 1u);
    line.master.Receive(answerOne, 20);
    ASSERT_EQ(line.results.size(), 1u);
    EXPECT_EQ(line.results[0].outcome, Outcome::Answer);
  }
}

TEST(ModbusMaster, RefusedRequestsSendNothing) {
  struct Case {
    const char* what;
    int slave;
    std::int64_t value;
    Refusal expected;
  };
  const Case cases[] = {
      {"word 65536", 1, 65536, Refusal::ValueOutOfRange}, {"word -1", 1, -1, Refusal::ValueOutOfRange},
      {"word 65535", 1, 65535, Refusal::None},           {"word 0", 1, 0, Refusal::None},
      {"slave 0", 0, 1, Refusal::SlaveOutOfRange},       {"slave 248", 248, 1, Refusal::SlaveOutOfRange},
  };
  for (const auto& c : cases) {
    Line line;
    EXPECT_EQ(line.master.WriteRegister(c.slave, 100, c.value, 0), c.expected) << c.what;
    EXPECT_EQ(line.sent.size(), c.expected == Refusal::None ? 1u : 0u) << c.what;
  }
  Line line;
  EXPECT_EQ(line.master.Read(1, 100, 3, 0), Refusal::CountOutOfRange);
  EXPECT_EQ(line.master.Read(1, 100, 0, 0), Refusal::CountOutOfRange);
  EXPECT_TRUE(line.sent.empty());
}

TEST(ModbusMaster, LostLinkEndsEveryRequest) {
  Line line;
  line.master.Read(1, 10020, 2, 0);
  line.master.WriteRegister(1, 10016, 1, 0);
  line.master.Abort();
  ASSERT_EQ(line.results.size(), 2u);
  EXPECT_EQ(line.results[0].outcome, Outcome::NotSent);
  EXPECT_EQ(line.results[1].outcome, Outcome::NotSent);
  EXPECT_TRUE(line.master.Idle());

  line.refuseSend = true;
  line.master.Read(1, 10020, 2, 0);
  ASSERT_EQ(line.results.size(), 3u);
  EXPECT_EQ(line.results[2].outcome, Outcome::NotSent);
  EXPECT_TRUE(line.master.Idle());
}

// The next request keeps 3.5 characters of quiet after the last byte
// received, so that the slave can tell the frames apart.
TEST(ModbusMaster, RequestWaitsForTheGap) {
  Line line;
  const std::uint64_t gap = CModbus::GapUs(115200);
  line.master.SetTiming(Line::kSilence, Line::kTimeout, gap);
  line.master.Read(1, 10009, 1, 0);
  line.master.Read(1, 10010, 1, 0);
  line.master.Receive(WithCrc({0x01, 0x03, 0x02, 0x00, 0x05}), 1000);
  ASSERT_EQ(line.results.size(), 1u);
  EXPECT_EQ(line.sent.size(), 1u);
  EXPECT_EQ(line.master.NextDeadline(), 1000 + gap);
  line.master.Poll(1000 + gap - 1);
  EXPECT_EQ(line.sent.size(), 1u);
  line.master.Poll(1000 + gap);
  ASSERT_EQ(line.sent.size(), 2u);
  EXPECT_EQ(line.sent[1], ReadFrame(1, 10010, 1));
  // A request made on a quiet line goes at once.
  line.master.Receive(WithCrc({0x01, 0x03, 0x02, 0x00, 0x06}), 2000 + gap);
  line.master.Read(1, 10011, 1, 3000 + 2 * gap);
  EXPECT_EQ(line.sent.size(), 3u);
}

TEST(ModbusMaster, SilenceFollowsTheBaudRate) {
  EXPECT_EQ(CModbus::GapUs(115200), 304u);  // 3.5 x 10 bits, rounded up
  EXPECT_EQ(CModbus::GapUs(9600), 3646u);
  EXPECT_EQ(CModbus::SilenceUs(9600), 4010u);  // 3.5 x 11 bits
  EXPECT_EQ(CModbus::SilenceUs(115200), 1750u);
  EXPECT_EQ(CModbus::SilenceUs(115200, 16000), 17750u);
}
