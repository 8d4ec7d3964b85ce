// The framed link in front of the device, the command line and the state
// file of qtr316sim, without a port: bytes and time are handed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Crc16.h"
#include "Frame.h"
#include "LinkServer.h"
#include "Options.h"
#include "Replies.h"
#include "Requests.h"
#include "StateFile.h"
#include "TempDir.h"

using namespace devlink;
using namespace qtrsim;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The buffer is sized for the payload plus the frame overhead. BuildFrame returns the length it
// actually wrote, and the resize trims the buffer to that length.
Bytes Framed(const Payload& p) {
  Bytes f(p.size() + kFrameOverhead);
  f.resize(BuildFrame(p.data(), p.size(), f.data()));
  return f;
}

// Joining frames lets a single Receive call carry several requests back to back.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

// With default options the reply is due at the same instant the request arrived.
TEST(LinkServer, AnswersWithAFramedReply) {
  Device d;
  LinkServer link(d, {});
  link.Receive(Framed(BuildIdentify()), 0);
  const Bytes out = link.TakeDue(0);
  ASSERT_TRUE(CheckRxFrame(out.data(), out.size()));
  EXPECT_EQ(out.size(), kIdentityReplySize + kFrameOverhead);
  EXPECT_EQ(out[2], 0x00);
  // An empty NextDueUs means nothing is left queued after the reply was taken.
  EXPECT_FALSE(link.NextDueUs());
}

// The reported fault: a "run M1 at 100" frame inside the payload of a poll
// that arrived in pieces set M1 moving.
TEST(LinkServer, FrameInsideAPollIsNotCarriedOut) {
  Device d;
  LinkServer link(d, {});
  // The drive is enabled first, so if the hidden speed command were carried out it could actually
  // move M1.
  link.Receive(Framed(BuildAxisCommand(Cmd::EnableDrives, 1)), 0);
  Payload run = BuildMotion(Cmd::SpeedAbsolute, 1, 100.0f);
  run.Resize(6);
  const Bytes hidden = Framed(run);
  Payload poll = BuildPollIoStatus({});
  // The hidden frame is copied into the poll's payload starting at byte 10, so a complete, valid
  // frame sits inside the outer frame.
  std::copy(hidden.begin(), hidden.end(), poll.data() + 10);
  const Bytes frame = Framed(poll);
  // The frame is delivered in 16-byte pieces, each stamped 1000 µs plus its offset, so the outer
  // frame arrives split across several Receive calls.
  for (std::size_t at = 0; at < frame.size(); at += 16)
    link.Receive({frame.data() + at, std::min<std::size_t>(16, frame.size() - at)}, 1000 + at);
  // Fifty ticks give a move started by the hidden frame time to show up as motion.
  for (int ms = 0; ms < 50; ++ms) d.Tick(1);
  EXPECT_FALSE(d.AxisAt(0).Moving());
  EXPECT_EQ(d.AxisAt(0).State(), AxisState::On);
  // Both requests were answered; nothing else was.
  const Bytes out = link.TakeDue(10'000);
  // The two replies are the enable reply, with a 1-byte payload, and the I/O status reply, each
  // framed.
  EXPECT_EQ(out.size(), 2 * kFrameOverhead + 1 + kIoStatusReplySize);
}

TEST(LinkServer, DelayAndBaudPacing) {
  Device d;
  LinkOptions o;
  o.delayMs = 30;
  o.paceBaud = 9600;  // 10 bits a byte: 1041.7 µs a byte
  LinkServer link(d, o);
  // Received at 1000 µs with a 30 ms delay, the first byte is due at 1000 + 30 000 = 31 000 µs.
  // That is why 30 999 yields nothing.
  link.Receive(Framed(BuildIdentify()), 1000);
  EXPECT_TRUE(link.TakeDue(30'999).empty());
  EXPECT_EQ(link.NextDueUs(), 31'000u);
  Bytes out = link.TakeDue(31'000);
  EXPECT_EQ(out.size(), 1u);
  // 10 000 µs divided by 1041.7 µs a byte is 9.6 byte times, so only 9 whole bytes follow the
  // first one.
  const Bytes more = link.TakeDue(31'000 + 10'000);  // 10 ms later: 9.6 byte times
  EXPECT_EQ(more.size(), 9u);
  out.insert(out.end(), more.begin(), more.end());
  // By 200 000 µs every remaining byte is due, so the pieces joined together must form the
  // complete identify reply.
  const Bytes rest = link.TakeDue(200'000);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_TRUE(CheckRxFrame(out.data(), out.size()));
  EXPECT_EQ(out.size(), kIdentityReplySize + kFrameOverhead);
}

TEST(LinkServer, PacedRepliesQueueBehindEachOther) {
  Device d;
  LinkOptions o;
  o.paceBaud = 10000;  // 1 ms a byte
  LinkServer link(d, o);
  // Each Stop reply is 5 bytes long. At 1 ms a byte, the first reply's bytes are due at 0, 1000,
  // 2000, 3000 and 4000 µs.
  link.Receive(Cat({Framed(BuildAxisCommand(Cmd::Stop, 1)), Framed(BuildAxisCommand(Cmd::Stop, 2))}), 0);
  // Two 5-byte frames: the second starts when the first is on the wire.
  EXPECT_EQ(link.TakeDue(4'000).size(), 5u);
  EXPECT_EQ(link.NextDueUs(), 5'000u);
  EXPECT_EQ(link.TakeDue(9'000).size(), 5u);
}

TEST(LinkServer, ReplyQueueIsBounded) {
  Device d;
  LinkOptions o;
  o.delayMs = 1000;
  std::vector<std::string> log;
  // The callback collects each log line, so the number of dropped requests can be counted
  // afterwards.
  LinkServer link(d, o, [&](const std::string& line) { log.push_back(line); });
  // A flood of register writes, each to its own word, faster than replies
  // may leave.
  const std::uint16_t flood = 3 * LinkServer::kMaxQueuedReplies;
  for (std::uint16_t i = 0; i < flood; ++i)
    link.Receive(Framed(BuildWriteUserRegister(i, UserRegValue::Word(i + 1))), i * 10ull);
  const auto dropped = std::count_if(log.begin(), log.end(), [](const std::string& l) {
    return l.find("dropped: the reply queue is full") != std::string::npos;
  });
  EXPECT_EQ(dropped, flood - LinkServer::kMaxQueuedReplies);
  // The requests that found the queue full were not carried out.
  for (std::uint16_t i = 0; i < flood; ++i)
    EXPECT_EQ(d.Registers().Word(i), i < LinkServer::kMaxQueuedReplies ? i + 1 : 0) << "word " << i;
  // The last queued reply was received at about (kMaxQueuedReplies - 1) × 10 µs and is due 1 s
  // later, so by 2 s all of them have been sent.
  const Bytes out = link.TakeDue(2'000'000);
  EXPECT_EQ(out.size(), LinkServer::kMaxQueuedReplies * (kByteReplySize + kFrameOverhead));
  // Once the queue has drained, requests are served again.
  link.Receive(Framed(BuildIdentify()), 2'000'000);
  // A request received at 2 s with the 1000 ms delay is due at 3 000 000 µs.
  EXPECT_EQ(link.TakeDue(3'000'000).size(), kIdentityReplySize + kFrameOverhead);
}

TEST(LinkServer, FaultInjection) {
  struct Case {
    double drop, corrupt;
    bool allAnswered, someDamaged, someLost;
  };
  // The rows test no faults, dropping every reply, dropping 30%, and damaging 30%. The damage row
  // expects some replies to go missing as well as some to be damaged.
  const Case cases[] = {
      {0, 0, true, false, false},
      {1, 0, false, false, true},
      {0.3, 0, false, false, true},
      {0, 0.3, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "drop " << c.drop << " corrupt " << c.corrupt);
    Device d;
    LinkOptions o;
    o.dropFraction = c.drop;
    o.corruptFraction = c.corrupt;
    // A fixed seed makes the pattern of dropped and damaged replies the same on every run, so the
    // boolean expectations are repeatable.
    o.seed = 42;
    LinkServer link(d, o);
    int intact = 0, damaged = 0;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
      link.Receive(Framed(BuildAxisCommand(Cmd::Stop, 1)), i * 100'000ull);
      // Each reply is taken at the instant its request arrives, since no delay or pacing is set.
      const Bytes out = link.TakeDue(i * 100'000ull);
      if (out.empty()) continue;
      (CheckRxFrame(out.data(), out.size()) ? intact : damaged)++;
    }
    EXPECT_EQ(intact == n, c.allAnswered);
    EXPECT_EQ(damaged > 0, c.someDamaged);
    EXPECT_EQ(intact + damaged < n, c.someLost);
  }
}

// The faults end in the middle of a run (qtr316sim's SIGUSR1): every
// request after that is answered intact.
TEST(LinkServer, StopFaultsEndsLossAndDamage) {
  Device d;
  LinkOptions o;
  o.dropFraction = 0.5;
  o.corruptFraction = 0.5;
  o.seed = 3;
  LinkServer link(d, o);
  // A reply counts only if its frame checks out and it has the 5-byte length of a Stop reply. Each
  // call sends 100 requests, 100 ms apart.
  auto intactReplies = [&](std::uint64_t fromUs) {
    int intact = 0;
    for (int i = 0; i < 100; ++i) {
      const std::uint64_t at = fromUs + i * 100'000ull;
      link.Receive(Framed(BuildAxisCommand(Cmd::Stop, 1)), at);
      const Bytes out = link.TakeDue(at);
      intact += CheckRxFrame(out.data(), out.size()) && out.size() == kFrameOverhead + 1;
    }
    return intact;
  };
  // With drop and damage each at 0.5, fewer than half of the replies come through intact.
  EXPECT_LT(intactReplies(0), 50);
  link.StopFaults();
  // This batch starts at 100 s, after the first batch, and every reply in it must be intact.
  EXPECT_EQ(intactReplies(100'000'000), 100);
}

TEST(Options, CommandLines) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    const char* errorHas;
  };
  const Case cases[] = {
      {{"--pty"}, true, ""},
      {{"--tty", "/dev/ttyS0", "--baud", "115200"}, true, ""},
      {{"--pty", "--drop", "0.25", "--corrupt=0.5", "--delay", "20", "--baud-pace", "9600", "--verbose", "--firmware", "1.69",
        "--state", "s.bin", "--seed", "3", "--io-extension"}, true, ""},
      {{"--help"}, true, ""},
      {{}, false, "no port given"},
      {{"--pty", "--tty", "/dev/x"}, false, "cannot be used together"},
      {{"--pty", "--baud", "9600"}, false, "--baud sets the line speed"},
      {{"--tty", "/dev/x", "--baud", "12345"}, false, "--baud needs one of"},
      {{"--pty", "--drop", "1.5"}, false, "--drop needs a fraction from 0 to 1 (got \"1.5\")"},
      {{"--pty", "--corrupt", "x"}, false, "--corrupt needs a fraction"},
      {{"--pty", "--delay", "-1"}, false, "--delay needs milliseconds"},
      {{"--pty", "--baud-pace", "0"}, false, "--baud-pace needs a baud rate"},
      {{"--pty", "--firmware", "abc"}, false, "--firmware needs a version number"},
      {{"--pty", "--state"}, false, "--state needs a value"},
      {{"--pty", "--verbose=1"}, false, "takes no value"},
      {{"--pty", "--speed", "3"}, false, "unknown option \"--speed\""},
      {{"--modbus-pty"}, true, ""},
      {{"--pty", "--modbus-pty", "--modbus-address", "247"}, true, ""},
      {{"--modbus-tty", "/dev/ttyUSB0", "--modbus-baud", "115200"}, true, ""},
      {{"--modbus-pty", "--modbus-tty", "/dev/x"}, false, "choose one Modbus port"},
      {{"--modbus-pty", "--modbus-baud", "9600"}, false, "--modbus-baud sets the line speed"},
      {{"--modbus-pty", "--modbus-address", "0"}, false, "a slave address from 1 to 247"},
      {{"--pty", "--modbus-address", "2"}, false, "--modbus-address needs a Modbus port"},
      {{"--run", "p.kvc", "--input", "IN3=1@1", "--expect", "OUT1=1", "--expect-at", "1:OUT1=0"}, true, ""},
      {{"--run", "p.kvc", "--input", "IN3=1"}, false, "--input: \"IN3=1\" needs OPERAND=VALUE@SECONDS"},
      {{"--run", "p.kvc", "--expect", "OUT1"}, false, "--expect: \"OUT1\" needs OPERAND OP VALUE"},
      {{"--run", "p.kvc", "--expect-at", "OUT1=1"}, false, "--expect-at: \"OUT1=1\" needs SECONDS:EXPR"},
      {{"--pty", "--expect", "OUT1=1"}, false, "belong to --run"},
      {{"--test", "t.tests", "--state", "s.bin", "--io-extension"}, true, ""},
      {{"--test", "t.tests", "--run", "p.kvc"}, false, "leave out --run"},
      {{"--test", "t.tests", "--expect", "OUT1=1"}, false, "takes programs, inputs, expectations"},
      {{"--test", "t.tests", "--pty"}, false, "without a port"},
  };
  for (const auto& c : cases) {
    // argv[0] is the program name, so the listed arguments start at argv[1], as they do on a real
    // command line.
    std::vector<const char*> argv{"qtr316sim"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SimOptions o;
    std::string error;
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error), c.ok);
    // An empty errorHas is always found, because find("") returns 0. So accepted lines are not
    // checked for error text.
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
  }
  {
    // Program test options may be repeated: their lists add up.
    SimOptions o;
    std::string error;
    // "A=1,B<2" adds two expectations, "0.5:C>3" adds one at 500 ms, and "D!=4" adds one, for 4 in
    // total. The inputs add 1 + 2 = 3, and the third is AIN1.
    const char* argv[] = {"qtr316sim", "--run", "p.kvc", "--expect", "A=1,B<2", "--expect-at", "0.5:C>3",
                          "--expect", "D!=4", "--input", "IN1=1@0", "--input", "IN1=0@1,AIN1=2@1"};
    ASSERT_TRUE(ParseOptions(static_cast<int>(std::size(argv)), argv, o, error)) << error;
    ASSERT_EQ(o.expectations.size(), 4u);
    EXPECT_EQ(o.expectations[2].operand, "C");
    EXPECT_EQ(o.expectations[2].atMs, 500u);
    EXPECT_EQ(o.expectations[3].operand, "D");
    ASSERT_EQ(o.inputs.size(), 3u);
    EXPECT_EQ(o.inputs[2].operand, "AIN1");
  }
  SimOptions o;
  std::string error;
  // "--corrupt=0.5" checks the name=value form alongside the separate-argument form used by the
  // other options.
  const char* argv[] = {"qtr316sim", "--pty", "--drop", "0.25", "--corrupt=0.5", "--delay", "20", "--baud-pace", "9600",
                        "--firmware", "1.69", "--state", "s.bin", "--seed", "3"};
  ASSERT_TRUE(ParseOptions(static_cast<int>(std::size(argv)), argv, o, error));
  EXPECT_TRUE(o.pty);
  EXPECT_EQ(o.drop, 0.25);
  EXPECT_EQ(o.corrupt, 0.5);
  EXPECT_EQ(o.delayMs, 20u);
  EXPECT_EQ(o.paceBaud, 9600u);
  EXPECT_EQ(o.firmware, 1.69f);
  EXPECT_EQ(o.stateFile, "s.bin");
  EXPECT_EQ(o.seed, 3u);
}

namespace {

// The factory memory is changed in many sections, so a round trip that loses any one of them fails
// the comparison.
NonVolatileMemory SomeState() {
  NonVolatileMemory m = FactoryMemory();
  m.axes[3].gear = 1.25f;
  m.axes[0].homeMode = 4;
  m.inputs.inputs[19] = {5, 1, 7};
  m.analog.inputs[1] = {-3, 3};
  m.comm.slaveAddress = 99;
  m.activation = {2, 3, 4};
  m.retentive[0] = 1;
  m.retentive[998] = 0xFFFF;
  m.programs[3].count = 2;
  m.programs[3].records[31] = 0x5A;
  // The checksum is recomputed over the first 32 record bytes after record 31 changes, so the
  // program block stays consistent with its data.
  m.programs[3].checksum = Crc16(m.programs[3].records.data(), 32);
  m.positions[7].count = 200;
  m.positions[7].records.back() = 0xA5;
  return m;
}

}  // namespace

TEST(StateFile, RoundTripAndDamage) {
  const NonVolatileMemory m = SomeState();
  const auto bytes = SerializeState(m);
  NonVolatileMemory back;
  std::string error;
  ASSERT_TRUE(DeserializeState(bytes, back, error)) << error;
  EXPECT_EQ(back, m);

  struct Damage {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* errorHas;
  };
  auto flipped = bytes;
  // These copies damage the serialized bytes: one flips the low bit of the middle byte, one cuts
  // off the last 100 bytes, and one replaces the first byte.
  flipped[bytes.size() / 2] ^= 1;
  auto shortened = bytes;
  shortened.resize(bytes.size() - 100);
  auto foreign = bytes;
  foreign[0] = 'X';
  const Damage cases[] = {
      {"flipped bit", flipped, "checksum"},
      {"cut short", shortened, "checksum"},
      {"not ours", foreign, "not a qtr316sim state file"},
      {"empty", {}, "not a qtr316sim state file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A failed load must leave its target untouched, so it is checked against the factory memory
    // afterwards.
    NonVolatileMemory untouched = FactoryMemory();
    error.clear();
    EXPECT_FALSE(DeserializeState(c.bytes, untouched, error));
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    EXPECT_EQ(untouched, FactoryMemory());
  }
}

TEST(StateFile, SaveAndLoadOnDisk) {
  const simtest::TempDir dir;
  const std::string path = dir.File("state.bin");
  NonVolatileMemory m;
  std::string error;
  // Loading a path that does not exist yet reports Missing rather than failing.
  EXPECT_EQ(LoadStateFile(path, m, error), StateLoad::Missing);
  ASSERT_TRUE(SaveStateFile(path, SomeState(), error)) << error;
  // After a save, no ".tmp" file may be left next to the state file.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  ASSERT_EQ(LoadStateFile(path, m, error), StateLoad::Loaded) << error;
  EXPECT_EQ(m, SomeState());
  // Saving into a directory that does not exist must fail and must say why.
  EXPECT_FALSE(SaveStateFile(dir.File("no/such/dir"), m, error));
  EXPECT_FALSE(error.empty());
}
