#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CModbus.h"
#include "DataTypeWatch.h"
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
    EXPECT_EQ(line.discards[0].second, Discard::Malformed);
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
  // The write behind the stop waits out the guard of the time-out.
  EXPECT_EQ(line.sent.size(), 2u);
  line.master.Poll(Line::kTimeout + 3000 + Line::kTimeout);
  ASSERT_EQ(line.sent.size(), 3u);
  EXPECT_EQ(line.sent[2], WriteSingleFrame(1, 10003, 1));

  // A full queue turns reads away, never a stop.
  while (line.master.Queued() < CModbus::kMaxQueued) ASSERT_EQ(line.master.Read(1, 10009, 1, 0), Refusal::None);
  EXPECT_EQ(line.master.Read(1, 10009, 1, 0), Refusal::QueueFull);
  EXPECT_EQ(line.master.WriteRegister(1, 10016, 15, 0, /*urgent=*/true), Refusal::None);
}

// An answer that comes after its request timed out is thrown away and
// counted as late, whether the line is idle or a newer request waits; the
// newer request goes out only once the line has been quiet for the guard
// time, and still gets its own answer.
TEST(ModbusMaster, LateAnswersAreDiscarded) {
  const Bytes answerTwo = WithCrc({0x01, 0x03, 0x04, 0x00, 0x07, 0x00, 0x00});
  const Bytes answerOne = WithCrc({0x01, 0x03, 0x02, 0x00, 0x05});
  constexpr std::uint64_t kGuard = Line::kTimeout;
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
    // The slow answer to M1_POS_ACT would match a read of M1_VEL_ACT: both
    // are two registers from slave 1.
    Line line;
    line.master.Read(1, 10020, 2, 0);
    line.master.Read(1, 10028, 2, 0);
    line.master.Poll(Line::kTimeout);
    EXPECT_EQ(line.sent.size(), 1u) << "the next read went out on a line that was not quiet";
    EXPECT_EQ(line.master.NextDeadline(), Line::kTimeout + kGuard);
    const std::uint64_t lateAt = Line::kTimeout + kGuard / 2;
    line.master.Receive(answerTwo, lateAt);
    ASSERT_EQ(line.results.size(), 1u);
    EXPECT_EQ(line.master.counters().late, 1u);
    // The guard starts again with every byte heard.
    line.master.Poll(Line::kTimeout + kGuard);
    EXPECT_EQ(line.sent.size(), 1u);
    line.master.Poll(lateAt + kGuard);
    ASSERT_EQ(line.sent.size(), 2u);
    EXPECT_EQ(line.sent[1], ReadFrame(1, 10028, 2));
    line.master.Receive(WithCrc({0x01, 0x03, 0x04, 0x00, 0x09, 0x00, 0x00}), lateAt + kGuard + 5000);
    ASSERT_EQ(line.results.size(), 2u);
    EXPECT_EQ(line.results[1].outcome, Outcome::Answer);
    EXPECT_EQ(line.results[1].request.reg, 10028);
    EXPECT_EQ(Value32(line.results[1].data), 9u);
    // An answer after the guard only ends the guard; the line is then used
    // at once again.
    line.master.Read(1, 10009, 1, lateAt + kGuard + 6000);
    EXPECT_EQ(line.sent.size(), 3u);
    line.master.Receive(answerOne, lateAt + kGuard + 7000);
    ASSERT_EQ(line.results.size(), 3u);
    EXPECT_EQ(Value16(line.results[2].data), 5);
  }
  {
    // A stop does not wait out the guard: the echo of a write names its
    // register and value.
    Line line;
    line.master.Read(1, 10020, 2, 0);
    line.master.Read(1, 10028, 2, 0);
    line.master.Poll(Line::kTimeout);
    line.master.WriteRegister(1, 10016, 1, Line::kTimeout + 1, /*urgent=*/true);
    ASSERT_EQ(line.sent.size(), 2u);
    EXPECT_EQ(line.sent[1], WriteSingleFrame(1, 10016, 1));
    line.master.Receive(answerTwo, Line::kTimeout + 50);  // the slow read's answer
    EXPECT_EQ(line.master.counters().late, 1u);
    line.master.Receive(line.sent[1], Line::kTimeout + 60);
    ASSERT_EQ(line.results.size(), 2u);
    EXPECT_EQ(line.results[1].outcome, Outcome::Answer);
    EXPECT_EQ(line.sent.size(), 2u);  // the read behind the stop still waits for the guard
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

// Frames that do not answer the request on the line are set aside and
// named; the request keeps waiting for its own answer.
TEST(ModbusMaster, UnmatchedAnswersAreNamed) {
  enum Ask { ReadTwo, WriteWord, WriteDint };
  struct Case {
    const char* what;
    Ask ask;
    Bytes frame;
    Discard why;
  };
  const Case cases[] = {
      {"read answered by slave 2", ReadTwo, WithCrc({0x02, 0x03, 0x04, 0, 1, 0, 0}), Discard::Foreign},
      {"read answered by a write echo", ReadTwo, WriteSingleFrame(1, 10003, 1), Discard::Foreign},
      {"read answered by another function's exception", ReadTwo, WithCrc({0x01, 0x86, 0x02}), Discard::Foreign},
      {"read answered with one register", ReadTwo, WithCrc({0x01, 0x03, 0x02, 0x00, 0x05}), Discard::Malformed},
      {"read answered with three registers", ReadTwo, WithCrc({0x01, 0x03, 0x06, 0, 1, 0, 0, 0, 0}), Discard::Malformed},
      {"write echo of another register", WriteWord, WriteSingleFrame(1, 10004, 1), Discard::Malformed},
      {"write echo of another value", WriteWord, WriteSingleFrame(1, 10003, 2), Discard::Malformed},
      {"write echo from slave 3", WriteWord, WriteSingleFrame(3, 10003, 1), Discard::Foreign},
      {"DINT write echo of one register", WriteDint, WithCrc({0x01, 0x10, 0x27, 0x64, 0x00, 0x01}), Discard::Malformed},
      {"DINT write echo of another register", WriteDint, WithCrc({0x01, 0x10, 0x27, 0x66, 0x00, 0x02}), Discard::Malformed},
      {"DINT write answered by a read", WriteDint, WithCrc({0x01, 0x03, 0x04, 0, 1, 0, 0}), Discard::Foreign},
  };
  for (const auto& c : cases) {
    Line line;
    switch (c.ask) {
      case ReadTwo: line.master.Read(1, 10020, 2, 0); break;
      case WriteWord: line.master.WriteRegister(1, 10003, 1, 0); break;
      case WriteDint: line.master.Write32(1, 10084, 7, 0); break;
    }
    line.master.Receive(c.frame, 1000);
    EXPECT_TRUE(line.results.empty()) << c.what;
    ASSERT_EQ(line.discards.size(), 1u) << c.what;
    EXPECT_EQ(line.discards[0].second, c.why) << c.what;
    const Counters& n = line.master.counters();
    EXPECT_EQ(n.foreign, c.why == Discard::Foreign ? 1u : 0u) << c.what;
    EXPECT_EQ(n.malformed, c.why == Discard::Malformed ? 1u : 0u) << c.what;
    EXPECT_EQ(n.late, 0u) << c.what;
    // The request's own answer still ends it.
    const Bytes own = c.ask == ReadTwo ? WithCrc({0x01, 0x03, 0x04, 0, 1, 0, 0}) : line.sent[0];
    line.master.Receive(c.ask == WriteDint ? WithCrc({0x01, 0x10, 0x27, 0x64, 0x00, 0x02}) : own, 5000);
    ASSERT_EQ(line.results.size(), 1u) << c.what;
    EXPECT_EQ(line.results[0].outcome, Outcome::Answer) << c.what;
  }
  // With nothing asked: another slave's frame is foreign, a damaged one
  // malformed, and an answer to the request that ended last is late.
  Line line;
  line.master.WriteRegister(1, 10003, 1, 0);
  line.master.Receive(line.sent[0], 1000);
  line.master.Receive(WriteSingleFrame(1, 10003, 1), 10'000);
  line.master.Receive(WriteSingleFrame(4, 10003, 1), 20'000);
  Bytes damaged = WriteSingleFrame(1, 10003, 1);
  damaged[4] ^= 0x40;
  line.master.Receive(damaged, 30'000);
  ASSERT_EQ(line.discards.size(), 3u);
  EXPECT_EQ(line.discards[0].second, Discard::Late);
  EXPECT_EQ(line.discards[1].second, Discard::Foreign);
  EXPECT_EQ(line.discards[2].second, Discard::Malformed);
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

// The tester writes a motion value only while it knows the controller's
// DATA_TYPE and the chosen type agrees with it.
TEST(DataTypeWatch, KnowsTheTypeOnlyFromAnswersAfterTheLastWrite) {
  auto answer = [](std::uint64_t id, int slave, std::uint16_t reg, int count, std::uint16_t value) {
    Result r;
    r.outcome = Outcome::Answer;
    r.request.id = id;
    r.request.slave = static_cast<std::uint8_t>(slave);
    r.request.function = kReadHolding;
    r.request.reg = reg;
    r.request.count = static_cast<std::uint16_t>(count);
    r.data = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return r;
  };
  DataTypeWatch w;
  EXPECT_EQ(w.Check(1, 0), DataTypeWatch::Verdict::Unknown);
  w.Observe(answer(1, 1, 10000, 1, 1));
  EXPECT_EQ(w.Check(1, 1), DataTypeWatch::Verdict::Agrees);
  EXPECT_EQ(w.Check(1, 0), DataTypeWatch::Verdict::Disagrees);
  EXPECT_EQ(w.Check(2, 1), DataTypeWatch::Verdict::Unknown);  // another controller
  w.Observe(answer(2, 1, 10001, 1, 0));                      // another register teaches nothing
  EXPECT_EQ(w.Known(1), 1);

  // A write of DATA_TYPE: unknown until a read queued after it answers.
  w.Writing(10000, 1, 5);
  EXPECT_EQ(w.Check(1, 1), DataTypeWatch::Verdict::Unknown);
  w.Observe(answer(4, 1, 10000, 1, 1));  // queued before the write: stale
  EXPECT_EQ(w.Known(1), std::nullopt);
  w.Observe(answer(6, 1, 10000, 1, 0));
  EXPECT_EQ(w.Known(1), 0);
  w.Writing(10001, 1, 7);   // another register
  w.Writing(10020, 2, 8);
  EXPECT_EQ(w.Known(1), 0);
  w.Writing(9999, 2, 9);    // a 32-bit write that covers it
  EXPECT_EQ(w.Known(1), std::nullopt);

  // A request that went unanswered or unsent: the controller may have
  // restarted, and starts in REAL.
  for (const Outcome lost : {Outcome::TimedOut, Outcome::NotSent}) {
    w.Observe(answer(20, 1, 10000, 1, 1));
    ASSERT_EQ(w.Known(1), 1);
    Result r = answer(21, 1, 10020, 2, 0);
    r.outcome = lost;
    w.Observe(r);
    EXPECT_EQ(w.Known(1), std::nullopt);
  }
}
