// The virtual controller's answers: reply code and size of every request,
// identity, configuration blocks, user registers, retentive memory, I/O.
#include <cmath>

#include "DeviceHarness.h"
#include "controller/Memory.h"

using namespace simtest;

// Each case gives a request and the full reply length, code byte included, and every reply must
// echo the request's code first. One device serves all cases in order, so state from earlier
// requests carries into later ones.
TEST(Replies, EveryRequestGetsItsLayout) {
  struct Case {
    const char* what;
    Payload request;
    std::size_t replySize;
  };
  // Zero-filled records, only to build items of the right sizes.
  const std::array<std::uint8_t, controller::kInstructionRecordSize> record{};
  const std::array<std::uint8_t, controller::kPositionRecordSize> position{};
  const Case cases[] = {
      {"identify", BuildIdentify(), 57},
      {"poll I/O", BuildPollIoStatus({}), 63},
      {"poll axes", BuildPollAxisStatus({}), 37},
      {"poll registers", BuildPollUserRegisters({}), 61},
      {"poll watch", BuildPollWatch({}), 49},
      {"read axis block", BuildReadAxisBlock(3), 50},
      {"read axis block without number", BuildReadAxisBlockNoNumber(), 50},
      {"read axis block out of range", BuildReadAxisBlock(4), 2},
      {"read inputs", BuildReadInputBlock(), 61},
      {"read analog", BuildReadAnalogBlock(), 17},
      {"read communication", BuildReadCommBlock(), 26},
      {"read activation", BuildReadActivation(), 4},
      {"simulate inputs", BuildSimulateInputs(1), 1},
      {"force outputs", BuildForceOutputs(1), 1},
      {"write register", BuildWriteUserRegister(5, UserRegValue::Word(1)), 2},
      {"retentive", BuildRetentiveMemory(controller::MEM_READ), 2},
      {"enable", BuildAxisCommand(Cmd::EnableDrives, 15), 1},
      {"disable", BuildAxisCommand(Cmd::DisableDrives, 2), 1},
      {"stop", BuildAxisCommand(Cmd::Stop, 15), 1},
      {"zero", BuildAxisCommand(Cmd::ZeroPosition, 15), 1},
      {"ramps", BuildSetRamps({}), 2},
      {"relative move", BuildMotion(Cmd::MoveRelative, 1, 1.0f), 1},
      {"absolute move", BuildMotion(Cmd::MoveAbsolute, 1, 1.0f), 1},
      {"absolute speed", BuildMotion(Cmd::SpeedAbsolute, 1, 1.0f), 2},
      {"relative speed", BuildMotion(Cmd::SpeedRelative, 1, 1.0f), 2},
      {"home", BuildMotion(Cmd::Home, 1, 1.0f), 2},
      {"write axis block", BuildWriteAxisBlock(0, qtrsim::FactoryMemory().axes[0]), 2},
      {"write inputs", BuildWriteInputBlock({}), 1},
      {"write analog", BuildWriteAnalogBlock({}), 1},
      {"write communication", BuildWriteCommBlock({}), 1},
      {"write activation", BuildWriteActivation({}), 1},
      {"program header", BuildTransferHeader(Cmd::ProgramTransfer, {1, 0, 0}), 3},
      {"program item", BuildProgramItem(0, record), 3},
      {"position header", BuildTransferHeader(Cmd::PositionTransfer, {1, 0, 0}), 3},
      {"position item", BuildPositionItem(0, position), 3},
      {"start", BuildStartProgram(0, 0), 3},
      {"stop program", BuildStopProgram(), 1},
      {"pause", BuildPauseProgram(), 1},
      {"pause with timers", BuildPauseProgram(true), 1},
      {"step forward", BuildStepForward(), 1},
      {"step back", BuildStepBack(), 1},
      {"breakpoint", BuildSetBreakpoint(3), 1},
      {"factory", BuildRestoreFactory(), 1},
      {"unknown code", Payload(static_cast<Cmd>(0x55)), 1},
  };
  // Among the expected sizes, an axis block read for block 4, which does not exist, answers only
  // two bytes, and an unknown code answers a one-byte echo.
  Device d;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Payload reply = Ask(d, c.request);
    // reply[0] needs a non-empty reply, so emptiness is checked first and stops the case.
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply[0], c.request[0]);
    EXPECT_EQ(reply.size(), c.replySize);
  }
  // An empty request gets no reply at all, not even an error byte.
  EXPECT_FALSE(d.Handle({}).has_value());
}

// The firmware version comes from the config and must come back in the identity, along with the
// fixed name, a non-empty note and hardware 1.0.
TEST(Identity, NameNoteAndVersions) {
  for (float fw : {1.80f, 1.69f}) {
    DeviceConfig cfg;
    cfg.firmwareVersion = fw;
    Device d(cfg);
    DeviceIdentity id;
    ASSERT_TRUE(DecodeIdentity(Ask(d, BuildIdentify()).bytes(), id));
    EXPECT_EQ(id.firmware, fw);
    EXPECT_EQ(id.name, "QTR316");
    EXPECT_FALSE(id.note.empty());
    EXPECT_EQ(id.hardware, 1.0f);
  }
}

// Writing block n answers n + 1, the next block to send. kp values 10 to 13 tell the blocks apart
// on read-back.
TEST(Blocks, WriteChainAsksForTheNextBlockAndReadsBack) {
  Device d;
  AxisBlock b = qtrsim::FactoryMemory().axes[0];
  for (std::uint8_t n = 0; n < kAxisCount; ++n) {
    b.kp = static_cast<std::uint8_t>(10 + n);
    EXPECT_EQ(ByteOf(Ask(d, BuildWriteAxisBlock(n, b))), n + 1);
  }
  EXPECT_EQ(ByteOf(Ask(d, BuildWriteAxisBlock(4, b))), 0);  // no such block
  for (std::uint8_t n = 0; n < kAxisCount; ++n) {
    std::uint8_t got = 0xFF;
    AxisBlock back;
    ASSERT_TRUE(DecodeAxisBlock(Ask(d, BuildReadAxisBlock(n)).bytes(), got, back));
    EXPECT_EQ(got, n);
    EXPECT_EQ(back.kp, 10 + n);
  }

  // The other blocks each get one changed entry, then must read back equal to what was written.
  InputBlock in;
  in.inputs[4] = {3, 1, 9};
  Ask(d, BuildWriteInputBlock(in));
  AnalogBlock an;
  an.inputs[1] = {-1.0f, 1.0f};
  Ask(d, BuildWriteAnalogBlock(an));
  CommBlock comm;
  comm.slaveAddress = 17;
  comm.com1Baud = 115200;
  Ask(d, BuildWriteCommBlock(comm));
  Ask(d, BuildWriteActivation({2, 3, 7}));

  InputBlock inBack;
  AnalogBlock anBack;
  CommBlock commBack;
  Activation actBack;
  EXPECT_TRUE(DecodeInputBlock(Ask(d, BuildReadInputBlock()).bytes(), inBack));
  EXPECT_TRUE(DecodeAnalogBlock(Ask(d, BuildReadAnalogBlock()).bytes(), anBack));
  EXPECT_TRUE(DecodeCommBlock(Ask(d, BuildReadCommBlock()).bytes(), commBack));
  EXPECT_TRUE(DecodeActivation(Ask(d, BuildReadActivation()).bytes(), actBack));
  EXPECT_EQ(inBack, in);
  EXPECT_EQ(anBack, an);
  EXPECT_EQ(commBack, comm);
  EXPECT_EQ(actBack, (Activation{2, 3, 7}));
}

// Resize(7) leaves 1 + 1 + 1 + 4 bytes. New values go into byte 2 and the float at byte 3.
TEST(Blocks, ShortWriteKeepsTheFieldsItDoesNotCarry) {
  Device d;
  const AxisBlock before = d.Memory().axes[1];
  // Code, block number, unit and gear only.
  Payload p = BuildWriteAxisBlock(1, before);
  p.Resize(7);
  p.data()[2] = 5;
  controller::PutF32(1000.0f, p.data() + 3);
  // The reply is the next block number, 2, as for a full write. Every field the request no longer
  // carries keeps its value.
  EXPECT_EQ(ByteOf(Ask(d, p)), 2);
  AxisBlock expected = before;
  expected.unit = 5;
  expected.gear = 1000.0f;
  EXPECT_EQ(d.Memory().axes[1], expected);
}

// The saved register 1500 lands in retentive[500], index = address - 1000. The restore resets axes
// and activation but leaves that copy.
TEST(Blocks, FactoryRestoreResetsConfigurationOnly) {
  Device d;
  AxisBlock b = d.Memory().axes[2];
  b.gear = 1.0f;
  Ask(d, BuildWriteAxisBlock(2, b));
  Ask(d, BuildWriteActivation({1, 2, 3}));
  Ask(d, BuildWriteUserRegister(1500, UserRegValue::Word(77)));
  EXPECT_EQ(ByteOf(Ask(d, BuildRetentiveMemory(controller::MEM_SAVE))), static_cast<int>(RetentiveResult::Saved));

  EXPECT_EQ(Ask(d, BuildRestoreFactory()).size(), 1u);
  const auto factory = qtrsim::FactoryMemory();
  EXPECT_EQ(d.Memory().axes, factory.axes);
  EXPECT_EQ(d.Memory().activation, factory.activation);
  EXPECT_EQ(d.Memory().retentive[500], 77);  // retentive registers stay
  // After the restore the studio sends the one-byte block read.
  std::uint8_t n = 9;
  AxisBlock back;
  ASSERT_TRUE(DecodeAxisBlock(Ask(d, BuildReadAxisBlockNoNumber()).bytes(), n, back));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(back, factory.axes[0]);
}

// The motion tests start from this block, so it must have positive scaling and ramps and a speed
// within its own maximum.
TEST(Blocks, FactoryAxisIsAMillimetreStepper) {
  const AxisBlock b = qtrsim::FactoryMemory().axes[0];
  EXPECT_EQ(b.unit, 3);  // mm
  EXPECT_GT(b.gear, 0.0f);
  EXPECT_GT(b.speed, 0.0f);
  EXPECT_LE(b.speed, qtrsim::Axis::MaxSpeed(b));
  EXPECT_GT(b.acceleration, 0.0f);
  EXPECT_GT(b.deceleration, 0.0f);
  EXPECT_GT(b.motorResolution, 0);
}

// Typed writes and the four-byte values of the register poll.
TEST(UserRegisters, TypedRoundTrips) {
  // Dint and Real take two registers. The refusals at 1999 show that 1998 is the highest start a
  // four-byte value can use.
  struct Case {
    std::uint16_t address;
    UserRegValue value;
  };
  const Case cases[] = {
      {0, UserRegValue::Word(65535)},    {17, UserRegValue::Word(1234)},
      {2, UserRegValue::Int(-5)},        {1002, UserRegValue::Int(-32768)},
      {100, UserRegValue::Dint(-100000)}, {1998, UserRegValue::Dint(2147483647)},
      {1004, UserRegValue::Real(1.5f)},   {300, UserRegValue::Real(-3.14159f)},
      {1500, UserRegValue::Word(9)},
  };
  Device d;
  // Each case's address goes into the same slot of the poll, so values[i] belongs to cases[i].
  RegisterAddresses addresses{};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ByteOf(Ask(d, BuildWriteUserRegister(cases[i].address, cases[i].value))), kUserRegWritten);
    addresses[i] = cases[i].address;
  }
  PolledRegisterValues values{};
  ASSERT_TRUE(DecodeRegisterValues(Ask(d, BuildPollUserRegisters(addresses)).bytes(), values));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const UserRegValue& sent = cases[i].value;
    // The poll returns four raw bytes per address, and the written type decides how they are read
    // back.
    const UserRegValue got = UserRegValue::FromRaw(sent.type, values[i]);
    switch (sent.type) {
      case UserRegType::Word: EXPECT_EQ(got.AsWord(), sent.AsWord()); break;
      case UserRegType::Int: EXPECT_EQ(got.AsInt(), sent.AsInt()); break;
      case UserRegType::Dint: EXPECT_EQ(got.AsDint(), sent.AsDint()); break;
      case UserRegType::Real: EXPECT_EQ(got.AsReal(), sent.AsReal()); break;
    }
  }
}

// Int at 1999 fits in the last word. Dint and Real at 1999 would need a word at 2000, so they are
// refused, as are 2000 and 65535 themselves.
TEST(UserRegisters, WritesOutsideTheMemoryAreRefused) {
  struct Case {
    Payload request;
    std::uint8_t reply;
  };
  Payload badType = BuildWriteUserRegister(10, UserRegValue::Word(1));
  // Byte 1 carries the value's type; 4 is refused as a bad type.
  badType.data()[1] = 4;
  Payload cut = BuildWriteUserRegister(12, UserRegValue::Dint(-1));
  // Six bytes cut the Dint value short. The write is refused as out of range, and register 12
  // stays 0.
  cut.Resize(6);
  const Case cases[] = {
      {BuildWriteUserRegister(1999, UserRegValue::Int(1)), kUserRegWritten},
      {BuildWriteUserRegister(1999, UserRegValue::Dint(1)), kUserRegOutOfRange},
      {BuildWriteUserRegister(1999, UserRegValue::Real(1)), kUserRegOutOfRange},
      {BuildWriteUserRegister(2000, UserRegValue::Word(1)), kUserRegOutOfRange},
      {BuildWriteUserRegister(65535, UserRegValue::Word(1)), kUserRegOutOfRange},
      {badType, kUserRegBadType},
      {cut, kUserRegOutOfRange},
  };
  Device d;
  for (const auto& c : cases) EXPECT_EQ(ByteOf(Ask(d, c.request)), c.reply);
  // Of all the cases, only the Int write at 1999 took effect.
  EXPECT_EQ(d.Registers().Word(10), 0);
  EXPECT_EQ(d.Registers().Word(12), 0);
  EXPECT_EQ(d.Registers().Word(1999), 1);
}

TEST(UserRegisters, PollPastTheEndReadsZero) {
  Device d;
  Ask(d, BuildWriteUserRegister(1999, UserRegValue::Word(0xBEEF)));
  PolledRegisterValues values{};
  ASSERT_TRUE(DecodeRegisterValues(Ask(d, BuildPollUserRegisters({1999, 2000, 65535})).bytes(), values));
  // The word is little-endian in the low two bytes, so 0xBEEF reads as EF BE; the upper two bytes
  // are zero.
  EXPECT_EQ(values[0], (std::array<std::uint8_t, 4>{0xEF, 0xBE, 0, 0}));
  EXPECT_EQ(values[1], (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(values[2], (std::array<std::uint8_t, 4>{}));
}

TEST(Retentive, SaveAtMostOncePerSecond) {
  int commits = 0;
  DeviceConfig cfg;
  // Counts commits; each successful save calls persist once.
  cfg.persist = [&](const qtrsim::NonVolatileMemory&) { return ++commits, true; };
  Device d(cfg);
  auto retentive = [&](std::uint16_t op) { return static_cast<RetentiveResult>(ByteOf(Ask(d, BuildRetentiveMemory(op)))); };

  Ask(d, BuildWriteUserRegister(1000, UserRegValue::Dint(123456)));
  EXPECT_EQ(retentive(controller::MEM_SAVE), RetentiveResult::Saved);
  EXPECT_EQ(commits, 1);
  Ask(d, BuildWriteUserRegister(1000, UserRegValue::Dint(7)));
  d.Tick(999);
  EXPECT_EQ(retentive(controller::MEM_SAVE), RetentiveResult::TooSoon);
  EXPECT_EQ(commits, 1);
  // Register 1000 maps to retentive[0]. 123456 is 0x1E240, and this word holds its low 16 bits,
  // 0xE240.
  EXPECT_EQ(d.Memory().retentive[0], 0xE240);  // still the first save
  // 999 + 1 ms completes the full second since the first save.
  d.Tick(1);
  EXPECT_EQ(retentive(controller::MEM_SAVE), RetentiveResult::Saved);
  EXPECT_EQ(d.Memory().retentive[0], 7);
  // Nothing changed since the last save, so it answers AlreadyEqual without a commit.
  d.Tick(1000);
  EXPECT_EQ(retentive(controller::MEM_SAVE), RetentiveResult::AlreadyEqual);
  // An unchanged save wrote nothing, so the next save is not held back.
  Ask(d, BuildWriteUserRegister(1001, UserRegValue::Word(5)));
  EXPECT_EQ(retentive(controller::MEM_SAVE), RetentiveResult::Saved);
}

TEST(Retentive, ReadResetAndWriteError) {
  bool storable = true;
  DeviceConfig cfg;
  cfg.persist = [&](const qtrsim::NonVolatileMemory&) { return storable; };
  Device d(cfg);
  auto retentive = [&](std::uint16_t op) { return static_cast<RetentiveResult>(ByteOf(Ask(d, BuildRetentiveMemory(op)))); };

  Ask(d, BuildWriteUserRegister(1998, UserRegValue::Real(2.5f)));
  EXPECT_EQ(retentive(controller::MEM_SAVE), RetentiveResult::Saved);
  Ask(d, BuildWriteUserRegister(1998, UserRegValue::Real(9.0f)));
  Ask(d, BuildWriteUserRegister(5, UserRegValue::Word(5)));
  // MEM_READ copies the saved retentive area back, so 9.0 at 1998 reverts to 2.5.
  EXPECT_EQ(retentive(controller::MEM_READ), RetentiveResult::Read);
  EXPECT_EQ(UserRegValue::FromRaw(UserRegType::Real, d.Registers().Raw4(1998)).AsReal(), 2.5f);
  EXPECT_EQ(d.Registers().Word(5), 5);  // outside the retentive area

  storable = false;
  // The extra second keeps the save from being refused as TooSoon, so the failing persist is what
  // answers.
  d.Tick(1000);
  Ask(d, BuildWriteUserRegister(1200, UserRegValue::Word(3)));
  EXPECT_EQ(retentive(controller::MEM_SAVE), RetentiveResult::WriteError);
  EXPECT_EQ(d.Memory().retentive[200], 0);  // the failed save left the old copy
  // Reset also commits, so it fails while storing is off.
  EXPECT_EQ(retentive(controller::MEM_RESET), RetentiveResult::WriteError);
  storable = true;
  // A successful reset clears both the register and its stored copy at index 998.
  EXPECT_EQ(retentive(controller::MEM_RESET), RetentiveResult::Reset);
  EXPECT_EQ(d.Registers().Word(1998), 0);
  EXPECT_EQ(d.Memory().retentive[998], 0);
  EXPECT_EQ(retentive(0x1234), RetentiveResult::UnknownOperation);
}

TEST(Io, SimulatedInputsAndForcedOutputs) {
  Device d;
  Ask(d, BuildSimulateInputs(0x0004));
  Ask(d, BuildForceOutputs(0x0081));
  IoStatus s = PollIo(d);
  EXPECT_EQ(s.inputs, 0x0004u);
  EXPECT_EQ(s.outputs, 0x0081);
  Ask(d, BuildSimulateInputs(0));
  EXPECT_EQ(PollIo(d).inputs, 0u);
}

// Level 1 inverts input index 5, so with nothing applied its bit reads 1.
TEST(Io, InputLevelLowInvertsAnInput) {
  Device d;
  InputBlock in = d.Memory().inputs;
  in.inputs[5].level = 1;  // LOW
  Ask(d, BuildWriteInputBlock(in));
  EXPECT_EQ(PollIo(d).inputs, 1u << 5);
}

TEST(Io, ExtensionWidensInputsAndOutputs) {
  for (bool ext : {false, true}) {
    DeviceConfig cfg;
    cfg.ioExtension = ext;
    Device d(cfg);
    // 0xFF00 forces only the upper byte. Without the extension those outputs read 0.
    Ask(d, BuildForceOutputs(0xFF00));
    const IoStatus s = PollIo(d);
    EXPECT_EQ(s.extension, ext ? 1 : 0);
    EXPECT_EQ(s.outputs, ext ? 0xFF00 : 0);
  }
}

TEST(Io, LampsLoadAndAnalogInputs) {
  Device d;
  IoStatus s = PollIo(d);
  // The first poll is itself a request, so the Com lamp and receive and send activity show.
  EXPECT_TRUE(s.lamps & kLampCom);
  EXPECT_TRUE(s.lamps & kLampRunSwitch);
  EXPECT_FALSE(s.lamps & kLampRun);
  EXPECT_EQ(s.portActivity, kCom0Rx | kCom0Tx);
  EXPECT_LE(s.cpuLoad, 100);
  EXPECT_GT(s.cpuLoad, 0);
  // Reading IoStatusBlock directly sends no request, so after 500 ms of silence the Com lamp and
  // port activity are clear.
  d.Tick(500);
  EXPECT_FALSE(d.IoStatusBlock().lamps & kLampCom);  // no request for a while
  EXPECT_EQ(d.IoStatusBlock().portActivity, 0);

  // Both analog inputs stay within 0..10 V and change over time.
  std::array<std::uint16_t, 2> lo{10000, 10000}, hi{0, 0};
  // Sixty samples one second apart. Each input's spread between lowest and highest must exceed
  // 5000 mV, and its highest must stay at or below 10000 mV.
  for (int i = 0; i < 60; ++i) {
    d.Tick(1000);
    const auto mv = d.IoStatusBlock().analogMillivolts;
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], mv[k]);
      hi[k] = std::max(hi[k], mv[k]);
    }
  }
  for (int k = 0; k < 2; ++k) {
    EXPECT_LE(hi[k], 10000);
    EXPECT_GT(hi[k] - lo[k], 5000) << "analog input " << k + 1 << " hardly moves";
  }
}

TEST(Watch, RegistersOfTheControllerLanguage) {
  Device d;
  Ask(d, BuildWriteUserRegister(40, UserRegValue::Real(6.25f)));
  Ask(d, BuildWriteUserRegister(42, UserRegValue::Int(-3)));
  Ask(d, BuildForceOutputs(0x0002));
  // Mask 2 enables axis index 1, so StatM2 reads On.
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 2));
  WatchList watch{};
  watch[0] = {123, 40};  // MEM_REAL40
  watch[1] = {121, 42};  // MEM_INT42
  watch[2] = {0, 2};     // OUT2
  watch[3] = {10, 1};    // VmaxM1
  watch[4] = {12, 2};    // StatM2
  watch[5] = {9, 5};     // PosM5 does not exist
  watch[6] = {controller::operand::kVariable, 0};
  // Watch values come back as floats, so the Int -3 reads -3.0 and a forced output reads 1.0.
  WatchValues v{};
  ASSERT_TRUE(DecodeWatchValues(Ask(d, BuildPollWatch(watch)).bytes(), v));
  EXPECT_EQ(v[0], 6.25f);
  EXPECT_EQ(v[1], -3.0f);
  EXPECT_EQ(v[2], 1.0f);
  EXPECT_EQ(v[3], d.Memory().axes[0].speed);
  EXPECT_EQ(v[4], static_cast<float>(AxisState::On));
  // An operand that does not exist reads 0.
  EXPECT_EQ(v[5], 0.0f);
  EXPECT_EQ(v[6], 0.0f);
}
