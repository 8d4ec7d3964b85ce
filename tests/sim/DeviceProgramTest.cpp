// Program and position transfer into the banks, run control, program
// activation, and what survives a power cycle.
#include <vector>

#include "Crc16.h"
#include "DeviceHarness.h"
#include "controller/Memory.h"

using namespace simtest;

namespace {

// Deterministic test bytes: count records of size bytes each, byte i being seed + 7i reduced to 8
// bits. Different seeds give different contents for the same size.
std::vector<std::uint8_t> Records(std::size_t count, std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> v(count * size);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(seed + i * 7);
  return v;
}

// CRC-16 over the whole flat buffer; the same value goes into the header and is compared with what
// the bank stores.
std::uint16_t Crc(const std::vector<std::uint8_t>& v) { return Crc16(v.data(), v.size()); }

// A program the controller can run: count - 1 assignments of 1 to the first
// variable, then a WAIT for 1 = 0, which waits for ever.
std::vector<std::uint8_t> WaitingProgram(std::size_t count) {
  // Listed bytes fill the front of each 16-byte array; the rest are zero-initialised.
  const std::uint8_t set[16] = {1, 253, 0, 0, 0, 254, 0, 0, 0x80, 0x3F, 0xF0, 0xF0};
  const std::uint8_t wait[16] = {7, 254, 0, 0, 0x80, 0x3F, 0x3D, 254};
  std::vector<std::uint8_t> v;
  // count - 1 copies, so WaitingProgram(8) yields eight records with the waiting one last. Count 0
  // still yields that one record, since the condition is never true.
  for (std::size_t i = 0; i + 1 < count; ++i) v.insert(v.end(), set, set + 16);
  v.insert(v.end(), wait, wait + 16);
  return v;
}

// Slices the index-th record out of the flat buffer as a fixed-size span. index must stay below
// the record count.
Payload Item(Cmd code, std::uint16_t index, const std::vector<std::uint8_t>& records) {
  if (code == Cmd::ProgramTransfer)
    return BuildProgramItem(index, std::span<const std::uint8_t, controller::kInstructionRecordSize>(records.data() + index * controller::kInstructionRecordSize, controller::kInstructionRecordSize));
  return BuildPositionItem(index, std::span<const std::uint8_t, controller::kPositionRecordSize>(records.data() + index * controller::kPositionRecordSize, controller::kPositionRecordSize));
}

// Runs a transfer the way the studio's dialog does: header, then whatever
// index the controller asks for, until a final answer. Returns that answer
// and the indexes asked for.
std::uint16_t Transfer(Device& d, Cmd code, std::uint8_t bank, const std::vector<std::uint8_t>& records,
                       std::uint16_t checksum, std::vector<std::uint16_t>* asked = nullptr) {
  const std::size_t size = code == Cmd::ProgramTransfer ? controller::kInstructionRecordSize : controller::kPositionRecordSize;
  // The number of whole records the buffer holds; bytes past the last whole record are never sent.
  const auto count = static_cast<std::uint16_t>(records.size() / size);
  // The header reply is the first index the controller wants. Any reply not below count ends the
  // loop, which is how the final answers stop it.
  std::uint16_t step = WordOf(Ask(d, BuildTransferHeader(code, {count, checksum, bank})));
  // The guard caps the exchange at 10000 items, so a controller that keeps asking ends the test
  // instead of hanging it.
  for (int guard = 0; step < count && guard < 10000; ++guard) {
    if (asked) asked->push_back(step);
    step = WordOf(Ask(d, Item(code, step, records)));
  }
  return step;
}

}  // namespace

// Two program banks and two position banks, including full banks of kProgramSlots and
// kPositionSlots records. The bank number doubles as the seed.
TEST(Transfer, RightChecksumFillsTheBank) {
  struct Case {
    Cmd code;
    std::uint8_t bank;
    std::size_t count;
  };
  const Case cases[] = {
      {Cmd::ProgramTransfer, 2, 25},
      {Cmd::ProgramTransfer, 3, controller::kProgramSlots},
      {Cmd::PositionTransfer, 7, 3},
      {Cmd::PositionTransfer, 0, controller::kPositionSlots},
  };
  for (const auto& c : cases) {
    const bool program = c.code == Cmd::ProgramTransfer;
    SCOPED_TRACE(testing::Message() << (program ? "program" : "positions") << " bank " << int(c.bank));
    Device d;
    const std::size_t size = program ? controller::kInstructionRecordSize : controller::kPositionRecordSize;
    const auto records = Records(c.count, size, c.bank);
    std::vector<std::uint16_t> asked;
    // asked must come back as 0, 1, …, count - 1: one request per record, in order.
    EXPECT_EQ(Transfer(d, c.code, c.bank, records, Crc(records), &asked), controller::kTransferDone);
    ASSERT_EQ(asked.size(), c.count);
    for (std::size_t i = 0; i < asked.size(); ++i) ASSERT_EQ(asked[i], i);
    const qtrsim::Bank& bank = (program ? d.Memory().programs : d.Memory().positions)[c.bank];
    EXPECT_EQ(bank.count, c.count);
    EXPECT_EQ(bank.checksum, Crc(records));
    // Only the first records.size() bytes of the bank are compared.
    EXPECT_TRUE(std::equal(records.begin(), records.end(), bank.records.begin()));
  }
}

// A good transfer first fills program bank 1. A second one, with its checksum's lowest bit flipped
// by ^ 1, must leave the whole bank equal to the snapshot.
TEST(Transfer, WrongChecksumLeavesTheBankAsItWas) {
  Device d;
  const auto first = Records(10, controller::kInstructionRecordSize, 1);
  ASSERT_EQ(Transfer(d, Cmd::ProgramTransfer, 1, first, Crc(first)), controller::kTransferDone);
  const qtrsim::Bank before = d.Memory().programs[1];
  const auto second = Records(12, controller::kInstructionRecordSize, 2);
  EXPECT_EQ(Transfer(d, Cmd::ProgramTransfer, 1, second, Crc(second) ^ 1), controller::kTransferChecksumError);
  EXPECT_EQ(d.Memory().programs[1], before);

  const auto pos = Records(4, controller::kPositionRecordSize, 3);
  // A zero checksum for four position records is refused, and the bank keeps count 0.
  EXPECT_EQ(Transfer(d, Cmd::PositionTransfer, 5, pos, 0x0000), controller::kTransferChecksumError);
  EXPECT_EQ(d.Memory().positions[5].count, 0);
}

// Three records sent by hand so each reply can be checked. The reply to an item is the next index
// wanted.
TEST(Transfer, RepeatedItemsAndRepeatedEndAreHarmless) {
  Device d;
  const auto records = Records(3, controller::kInstructionRecordSize, 9);
  const std::uint16_t crc = Crc(records);
  // Header fields are count, checksum and bank; the first index asked for is 0.
  EXPECT_EQ(WordOf(Ask(d, BuildTransferHeader(Cmd::ProgramTransfer, {3, crc, 0}))), 0);
  EXPECT_EQ(WordOf(Ask(d, Item(Cmd::ProgramTransfer, 0, records))), 1);
  // The studio lost the reply and sends item 0 again.
  EXPECT_EQ(WordOf(Ask(d, Item(Cmd::ProgramTransfer, 0, records))), 1);
  EXPECT_EQ(WordOf(Ask(d, Item(Cmd::ProgramTransfer, 1, records))), 2);
  EXPECT_EQ(WordOf(Ask(d, Item(Cmd::ProgramTransfer, 2, records))), controller::kTransferDone);
  // ... and the last item once more after the end.
  EXPECT_EQ(WordOf(Ask(d, Item(Cmd::ProgramTransfer, 2, records))), controller::kTransferDone);
  EXPECT_EQ(d.Memory().programs[0].checksum, crc);
}

TEST(Transfer, EdgeCasesOfTheHeader) {
  Device d;
  // An empty program: nothing to ask for; the checksum of no bytes is 0xFFFF.
  EXPECT_EQ(WordOf(Ask(d, BuildTransferHeader(Cmd::ProgramTransfer, {0, 0xFFFF, 0}))), controller::kTransferDone);
  // With nothing to send, any checksum other than the empty one is still refused.
  EXPECT_EQ(WordOf(Ask(d, BuildTransferHeader(Cmd::PositionTransfer, {0, 0x1234, 0}))), controller::kTransferChecksumError);
  // Banks and counts that do not exist.
  EXPECT_EQ(WordOf(Ask(d, BuildTransferHeader(Cmd::ProgramTransfer, {1, 0, 4}))), controller::kTransferChecksumError);
  EXPECT_EQ(WordOf(Ask(d, BuildTransferHeader(Cmd::PositionTransfer, {1, 0, 8}))), controller::kTransferChecksumError);
  EXPECT_EQ(WordOf(Ask(d, BuildTransferHeader(Cmd::ProgramTransfer, {4001, 0, 0}))), controller::kTransferChecksumError);
  EXPECT_EQ(WordOf(Ask(d, BuildTransferHeader(Cmd::PositionTransfer, {201, 0, 0}))), controller::kTransferChecksumError);
  // An item without a header.
  Device fresh;
  const auto records = Records(1, controller::kPositionRecordSize, 0);
  EXPECT_EQ(WordOf(Ask(fresh, Item(Cmd::PositionTransfer, 0, records))), controller::kTransferChecksumError);
}

TEST(Transfer, MemoryWriteErrorKeepsTheOldBank) {
  bool storable = true;
  DeviceConfig cfg;
  // persist decides whether a commit succeeds. The flag is captured by reference, so the test can
  // switch it between transfers.
  cfg.persist = [&](const qtrsim::NonVolatileMemory&) { return storable; };
  Device d(cfg);
  const auto first = Records(5, controller::kInstructionRecordSize, 4);
  ASSERT_EQ(Transfer(d, Cmd::ProgramTransfer, 0, first, Crc(first)), controller::kTransferDone);
  storable = false;
  const auto second = Records(6, controller::kInstructionRecordSize, 5);
  // Only the final commit fails, so the reply is a write error and the bank keeps the first
  // program's count and checksum.
  EXPECT_EQ(Transfer(d, Cmd::ProgramTransfer, 0, second, Crc(second)), controller::kTransferWriteError);
  EXPECT_EQ(d.Memory().programs[0].count, 5);
  EXPECT_EQ(d.Memory().programs[0].checksum, Crc(first));
}

// The start names program bank 2 and position bank 5; its reply is the program's checksum.
TEST(RunControl, StartReportsTheChecksumAndShowsInTheStatus) {
  Device d;
  const auto records = WaitingProgram(8);
  ASSERT_EQ(Transfer(d, Cmd::ProgramTransfer, 2, records, Crc(records)), controller::kTransferDone);

  EXPECT_EQ(WordOf(Ask(d, BuildStartProgram(2, 5))), Crc(records));
  IoStatus s = PollIo(d);
  EXPECT_EQ(s.runState, static_cast<int>(controller::RunState::Running));
  EXPECT_EQ(s.instruction, 0);
  EXPECT_TRUE(s.lamps & kLampRun);

  // Pause with true holds the timers. A following pause with false keeps the program paused but
  // drops the hold.
  Ask(d, BuildPauseProgram(true));
  EXPECT_EQ(PollIo(d).runState, static_cast<int>(controller::RunState::Paused));
  EXPECT_TRUE(d.Program().timersHeldInPause);
  Ask(d, BuildPauseProgram(false));  // the editor's box toggled: still paused
  EXPECT_EQ(PollIo(d).runState, static_cast<int>(controller::RunState::Paused));
  EXPECT_FALSE(d.Program().timersHeldInPause);

  // Each step moves the instruction by one while paused. Twenty steps forward stop at the last
  // index, 7.
  Ask(d, BuildStepForward());
  Ask(d, BuildStepForward());
  EXPECT_EQ(PollIo(d).instruction, 2);
  Ask(d, BuildStepBack());
  EXPECT_EQ(PollIo(d).instruction, 1);
  for (int i = 0; i < 20; ++i) Ask(d, BuildStepForward());
  EXPECT_EQ(PollIo(d).instruction, 7);  // the last instruction of 8

  Ask(d, BuildStartProgram(2, 5));  // start while paused resumes
  s = PollIo(d);
  EXPECT_EQ(s.runState, static_cast<int>(controller::RunState::Running));
  EXPECT_EQ(s.instruction, 7);
  Ask(d, BuildStepForward());  // steps only act while paused
  EXPECT_EQ(PollIo(d).instruction, 7);

  // Stop sets the state to Stopped and resets the instruction to 0.
  Ask(d, BuildStopProgram());
  s = PollIo(d);
  EXPECT_EQ(s.runState, static_cast<int>(controller::RunState::Stopped));
  EXPECT_EQ(s.instruction, 0);
}

// Empty bank 1 and bank 9 both answer 0xFFFF in place of a checksum, and set the error state with
// kErrNoProgram.
TEST(RunControl, EmptyBankIsAnError) {
  Device d;
  EXPECT_EQ(WordOf(Ask(d, BuildStartProgram(1, 0))), 0xFFFF);
  const IoStatus s = PollIo(d);
  EXPECT_EQ(s.runState, static_cast<int>(controller::RunState::Error));
  EXPECT_EQ(s.programError, controller::kErrNoProgram);
  EXPECT_TRUE(s.lamps & kLampError);
  EXPECT_EQ(WordOf(Ask(d, BuildStartProgram(9, 0))), 0xFFFF);
  EXPECT_EQ(PollIo(d).programError, controller::kErrNoProgram);
}

// A breakpoint at index 0 pauses the start before the first instruction runs. Once kNoBreakpoint
// clears it, the same start runs.
TEST(RunControl, BreakpointOnTheFirstInstructionHoldsTheStart) {
  Device d;
  const auto records = Records(3, controller::kInstructionRecordSize, 1);
  ASSERT_EQ(Transfer(d, Cmd::ProgramTransfer, 0, records, Crc(records)), controller::kTransferDone);
  Ask(d, BuildSetBreakpoint(0));
  Ask(d, BuildStartProgram(0, 0));
  EXPECT_EQ(PollIo(d).runState, static_cast<int>(controller::RunState::Paused));
  Ask(d, BuildStopProgram());
  Ask(d, BuildSetBreakpoint(kNoBreakpoint));
  Ask(d, BuildStartProgram(0, 0));
  EXPECT_EQ(PollIo(d).runState, static_cast<int>(controller::RunState::Running));
}

TEST(Activation, AtPowerOnAndByInput8) {
  // Memory is prepared directly, without a transfer: a one-record waiting program in bank 3. The
  // activation holds mode, program bank 3 and position bank 1.
  qtrsim::NonVolatileMemory memory = qtrsim::FactoryMemory();
  const auto program = WaitingProgram(1);
  memory.programs[3].count = 1;
  memory.programs[3].checksum = Crc(program);
  std::copy(program.begin(), program.end(), memory.programs[3].records.begin());
  memory.activation = {static_cast<std::uint8_t>(ActivationMode::AtPowerOn), 3, 1};
  {
    // The first device lives only in this block and starts the program as it is constructed.
    DeviceConfig cfg;
    cfg.memory = memory;
    Device d(cfg);
    EXPECT_EQ(d.Program().state, controller::RunState::Running);
    EXPECT_EQ(d.Program().programBank, 3);
    EXPECT_EQ(d.Program().positionBank, 1);
  }
  memory.activation.mode = static_cast<std::uint8_t>(ActivationMode::ByInput8);
  DeviceConfig cfg;
  cfg.memory = memory;
  Device d(cfg);
  // With ByInput8 nothing runs after power-on until input 8 goes high, and dropping it stops the
  // program again. Each change shows after one tick.
  d.Tick(10);
  EXPECT_EQ(d.Program().state, controller::RunState::Stopped);
  Ask(d, BuildSimulateInputs(0x80));  // IN8 high
  d.Tick(1);
  EXPECT_EQ(d.Program().state, controller::RunState::Running);
  Ask(d, BuildSimulateInputs(0));
  d.Tick(1);
  EXPECT_EQ(d.Program().state, controller::RunState::Stopped);
}

// What the persist callback stores is what the next power-on starts from.
TEST(PowerCycle, NonVolatileMemorySurvivesAndTheRestStartsAfresh) {
  // Starts as factory memory and is replaced by each copy handed to persist, so it ends up holding
  // the last commit.
  qtrsim::NonVolatileMemory stored = qtrsim::FactoryMemory();
  int writes = 0;
  DeviceConfig cfg;
  cfg.persist = [&](const qtrsim::NonVolatileMemory& m) {
    stored = m;
    ++writes;
    return true;
  };
  const auto records = Records(6, controller::kInstructionRecordSize, 2);
  {
    // The first device ends with this block. The second is then built from stored, as after a
    // power cycle.
    Device d(cfg);
    AxisBlock b = d.Memory().axes[1];
    b.gear = 123.0f;
    Ask(d, BuildWriteAxisBlock(1, b));
    Ask(d, BuildWriteActivation({0, 2, 6}));
    ASSERT_EQ(Transfer(d, Cmd::ProgramTransfer, 1, records, Crc(records)), controller::kTransferDone);
    // Register 1010 lies in the retentive area and is kept by the save; register 10 does not, and
    // comes back 0.
    Ask(d, BuildWriteUserRegister(1010, UserRegValue::Dint(-42)));
    Ask(d, BuildWriteUserRegister(10, UserRegValue::Word(42)));
    ASSERT_EQ(ByteOf(Ask(d, BuildRetentiveMemory(controller::MEM_SAVE))), static_cast<int>(RetentiveResult::Saved));
    // Enabled drives live only in the running device, so the next power-on starts with the axis
    // Off.
    Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  }
  // The axis block, the activation, the program transfer and the retentive save each commit, so
  // there are at least four writes.
  EXPECT_GE(writes, 4);
  cfg.memory = stored;
  Device d(cfg);
  EXPECT_EQ(d.Memory().axes[1].gear, 123.0f);
  EXPECT_EQ(d.Memory().activation, (Activation{0, 2, 6}));
  // Starting bank 1 answers the transferred program's checksum, so the program survived.
  EXPECT_EQ(WordOf(Ask(d, BuildStartProgram(1, 0))), Crc(records));
  EXPECT_EQ(UserRegValue::FromRaw(UserRegType::Dint, d.Registers().Raw4(1010)).AsDint(), -42);
  EXPECT_EQ(d.Registers().Word(10), 0);
  EXPECT_EQ(StateOf(PollAxes(d)[0]), AxisState::Off);
}
