// A client built from the link's frames and the command set talks to
// qtr316sim over a pseudo-terminal, as the studio will.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <thread>

#include "Crc16.h"
#include "Replies.h"
#include "Requests.h"
#include "controller/Memory.h"
#include "SimProcess.h"
#include "TempDir.h"

using namespace devlink;
using namespace simtest;
using Clock = std::chrono::steady_clock;

namespace {

class Session {
 public:
  explicit Session(const std::vector<std::string>& args) : sim_(args), link_(sim_.Path()) {}

  bool Ready() const { return !sim_.Path().empty() && link_.Open(); }

  Payload Ask(const Payload& request, int attempts = 5, std::chrono::milliseconds wait = std::chrono::milliseconds(400)) {
    auto reply = link_.Request(request, attempts, wait);
    EXPECT_TRUE(reply.has_value()) << "no reply to code " << int(request[0]);
    return reply.value_or(Payload());
  }

  AxisStatus Axes() {
    AxisStatus s{};
    EXPECT_TRUE(DecodeAxisStatus(Ask(BuildPollAxisStatus({})).bytes(), s));
    return s;
  }

  IoStatus Io() {
    IoStatus s{};
    EXPECT_TRUE(DecodeIoStatus(Ask(BuildPollIoStatus({})).bytes(), s));
    return s;
  }

  // Polls every 20 ms until `done` holds, for at most `limit`.
  template <class Pred>
  bool PollUntil(Pred done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }

  int Stop() { return sim_.Stop(); }
  void Signal(int signal) { sim_.Signal(signal); }
  LinkClient& Link() { return link_; }

 private:
  SimProcess sim_;
  LinkClient link_;
};

std::uint8_t ByteOf(const Payload& p) {
  std::uint8_t v = 0xEE;
  EXPECT_TRUE(DecodeByteField(p.bytes(), v));
  return v;
}

std::uint16_t WordOf(const Payload& p) {
  std::uint16_t v = 0xEEEE;
  EXPECT_TRUE(DecodeWordField(p.bytes(), v));
  return v;
}

// A program that runs until stopped: count - 1 assignments of 1 to the first
// variable, then a WAIT for 1 = 0.
std::vector<std::uint8_t> SomeProgram(std::size_t count) {
  const std::uint8_t set[16] = {1, 253, 0, 0, 0, 254, 0, 0, 0x80, 0x3F, 0xF0, 0xF0};
  const std::uint8_t wait[16] = {7, 254, 0, 0, 0x80, 0x3F, 0x3D, 254};
  std::vector<std::uint8_t> image;
  for (std::size_t i = 0; i + 1 < count; ++i) image.insert(image.end(), set, set + 16);
  image.insert(image.end(), wait, wait + 16);
  return image;
}

// The controller-driven transfer: header, then each index it asks for.
std::uint16_t SendProgram(Session& s, std::uint8_t bank, const std::vector<std::uint8_t>& image) {
  const auto count = static_cast<std::uint16_t>(image.size() / controller::kInstructionRecordSize);
  const std::uint16_t crc = Crc16(image.data(), image.size());
  std::uint16_t step = WordOf(s.Ask(BuildTransferHeader(Cmd::ProgramTransfer, {count, crc, bank})));
  for (int guard = 0; step < count && guard < 2 * count + 10; ++guard) {
    const std::span<const std::uint8_t, controller::kInstructionRecordSize> record(image.data() + step * controller::kInstructionRecordSize, controller::kInstructionRecordSize);
    step = WordOf(s.Ask(BuildProgramItem(step, record)));
  }
  return step;
}

}  // namespace

TEST(EndToEnd, StudioSessionOverThePseudoTerminal) {
  Session s({});
  ASSERT_TRUE(s.Ready());

  // Identify.
  DeviceIdentity id;
  ASSERT_TRUE(DecodeIdentity(s.Ask(BuildIdentify()).bytes(), id));
  EXPECT_EQ(id.name, "QTR316");
  EXPECT_NEAR(id.firmware, 1.80f, 1e-6);
  EXPECT_NEAR(id.hardware, 1.00f, 1e-6);

  // Read every block, as the settings chain does.
  std::array<AxisBlock, kAxisCount> axes{};
  for (std::uint8_t n = 0; n < kAxisCount; ++n) {
    std::uint8_t got = 0xFF;
    ASSERT_TRUE(DecodeAxisBlock(s.Ask(BuildReadAxisBlock(n)).bytes(), got, axes[n]));
    EXPECT_EQ(got, n);
    EXPECT_EQ(axes[n].unit, 3);
  }
  InputBlock in;
  AnalogBlock an;
  CommBlock comm;
  Activation act{9, 9, 9};
  EXPECT_TRUE(DecodeInputBlock(s.Ask(BuildReadInputBlock()).bytes(), in));
  EXPECT_TRUE(DecodeAnalogBlock(s.Ask(BuildReadAnalogBlock()).bytes(), an));
  EXPECT_TRUE(DecodeCommBlock(s.Ask(BuildReadCommBlock()).bytes(), comm));
  EXPECT_TRUE(DecodeActivation(s.Ask(BuildReadActivation()).bytes(), act));
  EXPECT_EQ(act, Activation{});
  EXPECT_GE(comm.slaveAddress, 1);

  // Poll.
  EXPECT_EQ(s.Io().runState, static_cast<int>(controller::RunState::Stopped));
  EXPECT_EQ(s.Axes()[0].state, static_cast<int>(AxisState::Off));

  // Enable M1, set brisk ramps, move it to 100 and see it arrive.
  EXPECT_EQ(s.Ask(BuildAxisCommand(Cmd::EnableDrives, 1)).size(), 1u);
  EXPECT_TRUE(s.PollUntil([&] { return s.Axes()[0].state == static_cast<int>(AxisState::On); }, std::chrono::seconds(2)));
  RampSet ramps{};
  ramps.fill({200.0f, 2000.0f, 2000.0f});
  EXPECT_EQ(ByteOf(s.Ask(BuildSetRamps(ramps))), 0);
  s.Ask(BuildMotion(Cmd::MoveAbsolute, 1, 100.0f));
  float fastest = 0;
  EXPECT_TRUE(s.PollUntil([&] {
    const AxisStatusRecord r = s.Axes()[0];
    fastest = std::max(fastest, std::fabs(r.speed));
    return r.state == static_cast<int>(AxisState::PositionReached);
  }, std::chrono::seconds(15)));
  EXPECT_NEAR(s.Axes()[0].position, 100.0f, 1e-3);
  EXPECT_LE(fastest, 200.0f + 1e-3f);
  EXPECT_TRUE(s.Io().driveOutputs & kDriveEnable);

  // Zero it.
  s.Ask(BuildAxisCommand(Cmd::ZeroPosition, 1));
  EXPECT_EQ(s.Axes()[0].position, 0.0f);

  // Write a user register and read it back.
  EXPECT_EQ(ByteOf(s.Ask(BuildWriteUserRegister(1002, UserRegValue::Real(1.5f)))), kUserRegWritten);
  EXPECT_EQ(ByteOf(s.Ask(BuildWriteUserRegister(7, UserRegValue::Int(-5)))), kUserRegWritten);
  PolledRegisterValues values{};
  ASSERT_TRUE(DecodeRegisterValues(s.Ask(BuildPollUserRegisters({1002, 7})).bytes(), values));
  EXPECT_EQ(UserRegValue::FromRaw(UserRegType::Real, values[0]).AsReal(), 1.5f);
  EXPECT_EQ(UserRegValue::FromRaw(UserRegType::Int, values[1]).AsInt(), -5);

  // Transfer a program and start it.
  const auto image = SomeProgram(40);
  EXPECT_EQ(SendProgram(s, 1, image), controller::kTransferDone);
  EXPECT_EQ(WordOf(s.Ask(BuildStartProgram(1, 0))), Crc16(image.data(), image.size()));
  // It runs, waits at its last instruction, and its variable is watched.
  IoStatus io = s.Io();
  EXPECT_EQ(io.runState, static_cast<int>(controller::RunState::Running));
  EXPECT_TRUE(s.PollUntil([&] { return s.Io().instruction == 39; }, std::chrono::seconds(2)));
  WatchList watch{};
  watch[0] = {controller::operand::kVariable, 0};
  watch[1] = {9, 1};  // PosM1
  WatchValues seen{};
  ASSERT_TRUE(DecodeWatchValues(s.Ask(BuildPollWatch(watch)).bytes(), seen));
  EXPECT_EQ(seen[0], 1.0f);
  EXPECT_EQ(seen[1], 0.0f);
  s.Ask(BuildStopProgram());
  EXPECT_EQ(s.Io().runState, static_cast<int>(controller::RunState::Stopped));

  // Restore factory settings: a changed block comes back as it was.
  AxisBlock changed = axes[2];
  changed.kp = 99;
  EXPECT_EQ(ByteOf(s.Ask(BuildWriteAxisBlock(2, changed))), 3);
  EXPECT_EQ(s.Ask(BuildRestoreFactory()).size(), 1u);
  std::uint8_t n = 0;
  AxisBlock back;
  ASSERT_TRUE(DecodeAxisBlock(s.Ask(BuildReadAxisBlock(2)).bytes(), n, back));
  EXPECT_EQ(back, axes[2]);

  EXPECT_EQ(s.Stop(), 0);
}

TEST(EndToEnd, StateSurvivesARestart) {
  TempDir dir;
  const std::string state = dir.File("controller.state");
  const auto image = SomeProgram(12);
  AxisBlock block;
  {
    Session s({"--state", state});
    ASSERT_TRUE(s.Ready());
    std::uint8_t n = 0;
    ASSERT_TRUE(DecodeAxisBlock(s.Ask(BuildReadAxisBlock(3)).bytes(), n, block));
    block.gear = 1000.0f;
    block.limitRight = 250.0f;
    EXPECT_EQ(ByteOf(s.Ask(BuildWriteAxisBlock(3, block))), 4);
    s.Ask(BuildWriteActivation({0, 2, 5}));
    EXPECT_EQ(SendProgram(s, 2, image), controller::kTransferDone);
    s.Ask(BuildWriteUserRegister(1500, UserRegValue::Dint(-123456)));
    s.Ask(BuildWriteUserRegister(20, UserRegValue::Word(20)));
    EXPECT_EQ(ByteOf(s.Ask(BuildRetentiveMemory(controller::MEM_SAVE))), static_cast<int>(RetentiveResult::Saved));
    EXPECT_EQ(s.Stop(), 0);
  }
  Session s({"--state", state});
  ASSERT_TRUE(s.Ready());
  std::uint8_t n = 0;
  AxisBlock back;
  ASSERT_TRUE(DecodeAxisBlock(s.Ask(BuildReadAxisBlock(3)).bytes(), n, back));
  EXPECT_EQ(back, block);
  Activation act;
  EXPECT_TRUE(DecodeActivation(s.Ask(BuildReadActivation()).bytes(), act));
  EXPECT_EQ(act, (Activation{0, 2, 5}));
  EXPECT_EQ(WordOf(s.Ask(BuildStartProgram(2, 5))), Crc16(image.data(), image.size()));
  PolledRegisterValues values{};
  ASSERT_TRUE(DecodeRegisterValues(s.Ask(BuildPollUserRegisters({1500, 20})).bytes(), values));
  EXPECT_EQ(UserRegValue::FromRaw(UserRegType::Dint, values[0]).AsDint(), -123456);
  EXPECT_EQ(UserRegValue::FromRaw(UserRegType::Word, values[1]).AsWord(), 0);  // not retentive
  EXPECT_EQ(s.Stop(), 0);
}

TEST(EndToEnd, LinkSurvivesLostAndDamagedFrames) {
  Session s({"--drop", "0.15", "--corrupt", "0.15", "--seed", "11"});
  ASSERT_TRUE(s.Ready());
  // Like the studio, the client repeats a request until it is answered.
  for (int i = 0; i < 30; ++i) {
    IoStatus io;
    const Payload reply = s.Ask(BuildPollIoStatus({}), 12, std::chrono::milliseconds(150));
    ASSERT_TRUE(DecodeIoStatus(reply.bytes(), io)) << "poll " << i;
  }
  EXPECT_GT(s.Link().Discarded(), 0u);  // some damaged replies reached the client
  EXPECT_EQ(s.Stop(), 0);
}

// SIGUSR1 ends the fault injection of a running controller: a line that
// lost or damaged every frame answers every request intact from then on.
TEST(EndToEnd, SigusrOneEndsTheFaults) {
  Session s({"--drop", "1", "--corrupt", "1"});
  ASSERT_TRUE(s.Ready());
  EXPECT_FALSE(s.Link().Request(BuildIdentify(), 3, std::chrono::milliseconds(100)));
  s.Signal(SIGUSR1);
  // The signal is taken between two passes of the serving loop: the first
  // request may still meet the faults, none after it does.
  DeviceIdentity id;
  ASSERT_TRUE(DecodeIdentity(s.Ask(BuildIdentify(), 10, std::chrono::milliseconds(200)).bytes(), id));
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(s.Link().Request(BuildPollIoStatus({}), 1)) << "poll " << i;
  EXPECT_EQ(s.Link().Discarded(), 0u);
  EXPECT_EQ(s.Stop(), 0);
}

TEST(EndToEnd, RepliesLeaveAtTheWireSpeed) {
  Session s({"--baud-pace", "9600", "--firmware", "1.69"});
  ASSERT_TRUE(s.Ready());
  const auto t0 = Clock::now();
  DeviceIdentity id;
  ASSERT_TRUE(DecodeIdentity(s.Ask(BuildIdentify()).bytes(), id));
  // 61 bytes at 9600 baud take 63 ms; they cannot arrive sooner.
  EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(60));
  EXPECT_NEAR(id.firmware, 1.69f, 1e-6);
}

// Bytes a studio sent before the controller came up are stale: opening the
// port discards them rather than carrying them out later.
TEST(EndToEnd, InputWaitingAtStartIsDiscarded) {
  int master = -1, slave = -1;
  char name[256] = {};
  termios raw{};
  cfmakeraw(&raw);
  ASSERT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
  // The slave side stays open here so that the request waits in its input.
  Payload stale = BuildWriteUserRegister(7, UserRegValue::Word(1234));
  std::uint8_t frame[kMaxFrame];
  const std::size_t len = BuildFrame(stale.data(), stale.size(), frame);
  ASSERT_EQ(write(master, frame, len), static_cast<ssize_t>(len));
  pollfd waiting{slave, POLLIN, 0};
  ASSERT_EQ(poll(&waiting, 1, 5000), 1) << "the request did not reach the device side";

  SimProcess sim({"--tty", name}, false);
  ASSERT_EQ(sim.Path(), name);
  LinkClient link(master);
  const auto reply = link.Request(BuildPollUserRegisters({7}));
  PolledRegisterValues values{};
  ASSERT_TRUE(reply && DecodeRegisterValues(reply->bytes(), values));
  EXPECT_EQ(UserRegValue::FromRaw(UserRegType::Word, values[0]).AsWord(), 0);
  EXPECT_EQ(link.Discarded(), 0u);  // no answer to the stale request came either
  EXPECT_EQ(sim.Stop(), 0);
  close(slave);
}

TEST(EndToEnd, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  };
  TempDir dir;
  const Case cases[] = {
      {{}, 2, "no port given"},
      {{"--pty", "--drop", "2"}, 2, "--drop needs a fraction from 0 to 1"},
      {{"--tty", dir.File("no-such-device")}, 4, "cannot open"},
      {{"--pty", "--state", dir.File("missing/dir/state")}, 3, "Give a writable --state path"},
      {{"--help"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProcessResult r = RunToExit(c.args, std::chrono::seconds(10));
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.stderrText.find(c.says), std::string::npos) << r.stderrText;
  }
}

TEST(EndToEnd, DamagedStateFileIsRefused) {
  TempDir dir;
  const std::string state = dir.File("broken.state");
  { std::ofstream(state) << "not a state"; }
  const ProcessResult r = RunToExit({"--pty", "--state", state}, std::chrono::seconds(10));
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.stderrText.find("delete the file"), std::string::npos) << r.stderrText;
}
