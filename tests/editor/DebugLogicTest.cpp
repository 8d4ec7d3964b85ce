// The debugger's decisions: status line, button table, current line, watch
// list, breakpoint instruction, past-the-end refusals, program match and the
// changed-value marks.
#include <gtest/gtest.h>

#include "DebugLogic.h"

using namespace debugger;

namespace {

// Value-initialising with {} zeroes every other field, so Io(1) means running, with no program
// error, no MODBUS error and instruction 0.
devlink::IoStatus Io(std::uint8_t state, std::uint8_t error = 0, std::int16_t modbus = 0, std::uint16_t at = 0) {
  devlink::IoStatus io{};
  io.runState = state;
  io.programError = error;
  io.modbusError = modbus;
  io.instruction = at;
  return io;
}

}  // namespace

// With run state 3, a nonzero MODBUS code wins over a program error: Io(3, 5, 2) expects the
// MODBUS text. Codes without a description leave the text ending after the prefix, as 7 and 42
// show.
TEST(ProgramStatusText, FollowsRunStateAndErrorCodes) {
  struct Case {
    bool connected;
    devlink::IoStatus io;
    std::string text;
    colors::Rgb colour;
    ButtonState buttons;
  };
  const colors::Rgb red{255, 0, 0};
  const Case cases[] = {
      {false, Io(1), "Brak połączenia", {253, 124, 102}, ButtonState::Offline},
      {true, Io(0), "Program wyłączony", {211, 211, 211}, ButtonState::Stopped},
      {true, Io(1), "Program uruchomiony", {154, 205, 50}, ButtonState::Running},
      {true, Io(2), "Program wstrzymany", {255, 165, 0}, ButtonState::Paused},
      {true, Io(3, 0, 1), "Błąd MODBUS: Błędna funkcja (kod 1)", red, ButtonState::Stopped},
      {true, Io(3, 5, 2), "Błąd MODBUS: Nieistniejący rejestr (kod 2)", red, ButtonState::Stopped},
      {true, Io(3, 0, 3), "Błąd MODBUS: Zakres wartości (kod 3)", red, ButtonState::Stopped},
      {true, Io(3, 0, 16), "Błąd MODBUS: Brak odpowiedzi (TIMEOUT)", red, ButtonState::Stopped},
      {true, Io(3, 0, 7), "Błąd MODBUS: ", red, ButtonState::Stopped},
      {true, Io(3, 1), "Błąd programu: Komenda SET", red, ButtonState::Stopped},
      {true, Io(3, 42), "Błąd programu:  ", red, ButtonState::Stopped},
      {true, Io(3, 249), "Błąd programu:  brak etykiety przerwania", red, ButtonState::Stopped},
      {true, Io(3, 250), "Błąd programu:  brak pozycji.", red, ButtonState::Stopped},
      {true, Io(3, 251), "Błąd programu:  brak programu.", red, ButtonState::Stopped},
      {true, Io(3, 252), "Błąd programu:  CRC", red, ButtonState::Stopped},
      {true, Io(3, 253), "Błąd programu:  niepoprawna komenda.", red, ButtonState::Stopped},
      {true, Io(3, 254), "Błąd programu:  skok do nieistniejącej linii.", red, ButtonState::Stopped},
  };
  // Streaming c.text after each check names the failing case, since Case has no name of its own.
  for (const Case& c : cases) {
    const ProgramStatus s = StatusFor(c.connected, c.io);
    EXPECT_EQ(s.Untranslated(), c.text);
    EXPECT_EQ(s.colour, c.colour) << c.text;
    EXPECT_EQ(s.buttons, c.buttons) << c.text;
    EXPECT_FALSE(s.keep) << c.text;
  }
  // A run state this studio does not know leaves the line as it is.
  EXPECT_TRUE(StatusFor(true, Io(9)).keep);
}

// rfind with position 0 is a starts-with test, and the size check demands some text after the
// prefix for every opcode from 1 to 41.
TEST(ProgramStatusText, NamesTheCommandOfEachOpcode) {
  // Opcodes without a command in the table are shown as "???".
  for (int op = 1; op <= 41; ++op) {
    const std::string text = StatusFor(true, Io(3, static_cast<std::uint8_t>(op))).Untranslated();
    EXPECT_EQ(text.rfind("Błąd programu: Komenda ", 0), 0u) << op;
    EXPECT_GT(text.size(), std::string("Błąd programu: Komenda ").size()) << op;
  }
}

TEST(RunButtons, FollowTheTableAndStopIsAlwaysUsable) {
  struct Case {
    ButtonState state;
    ButtonEnables enables;
  };
  //                       start  stop  pause  steps  timers readOnly
  const Case cases[] = {
      {ButtonState::Stopped, {true, true, false, false, false, false}},
      {ButtonState::Running, {false, true, true, false, false, true}},
      {ButtonState::Paused, {true, true, true, true, true, true}},
      {ButtonState::Offline, {false, true, false, false, false, false}},
  };
  // The cast lets a failing case print the state's number.
  for (const Case& c : cases) EXPECT_EQ(EnablesFor(c.state), c.enables) << static_cast<int>(c.state);
}

TEST(CurrentLine, MovesOnlyToANewInstructionWithALine) {
  const auto lineOf = [](int i) { return i == 7 ? -1 : i * 2; };
  EXPECT_EQ(LineToMark(Io(1, 0, 0, 3), 0xFFFF, 100, lineOf), 6);
  EXPECT_EQ(LineToMark(Io(2, 0, 0, 3), 0xFFFF, 100, lineOf), 6);
  EXPECT_EQ(LineToMark(Io(1, 0, 0, 3), 3, 100, lineOf), std::nullopt);     // already shown
  EXPECT_EQ(LineToMark(Io(0, 0, 0, 3), 0xFFFF, 100, lineOf), std::nullopt);  // stopped
  EXPECT_EQ(LineToMark(Io(1, 0, 0, 4000), 0xFFFF, 100000, lineOf), std::nullopt);
  EXPECT_EQ(LineToMark(Io(1, 0, 0, 7), 0xFFFF, 100, lineOf), std::nullopt);  // no line recorded
  EXPECT_EQ(LineToMark(Io(1, 0, 0, 60), 0xFFFF, 100, lineOf), std::nullopt); // past the document
}

TEST(WatchList, BuiltFromVariablesAndIndexedRegisters) {
  const std::vector<std::string> vars = {"N", "SUMA", "PosM"};
  devlink::WatchList previous{};
  // This slot is overwritten by the OUTPUTS entry below, so entries that are built replace the
  // previous bytes.
  previous[3] = {99, 9};
  // From seven names only five entries result: "nic" and the empty name build nothing and get -1
  // in rowEntry. Every other row holds its index in the list.
  const WatchBuild b = BuildWatch({"SUMA", "PosM2", "nic", "", "MEM_DINT10", "OUTPUTS", "PosM"}, vars, previous);
  EXPECT_EQ(b.entries, 5);
  EXPECT_EQ(b.rowEntry, (std::vector<int>{0, 1, -1, -1, 2, 3, 4}));
  EXPECT_EQ(b.list[0], (devlink::WatchEntry{controller::operand::kVariable, 1}));
  EXPECT_EQ(b.list[1], (devlink::WatchEntry{9, 2}));     // PosM, axis 2
  EXPECT_EQ(b.list[2], (devlink::WatchEntry{122, 10}));  // MEM_DINT10
  EXPECT_EQ(b.list[3], (devlink::WatchEntry{1, 0}));     // OUTPUTS, no index
  // A variable named like a register is the variable: exact match first.
  EXPECT_EQ(b.list[4], (devlink::WatchEntry{controller::operand::kVariable, 2}));
  // Entries after the last one built keep their bytes.
  const WatchBuild shorter = BuildWatch({"N"}, vars, b.list);
  // With one name only slot 0 is rebuilt, and slot 1 still holds the PosM2 entry.
  EXPECT_EQ(shorter.list[0], (devlink::WatchEntry{controller::operand::kVariable, 0}));
  EXPECT_EQ(shorter.list[1], b.list[1]);
}

TEST(WatchList, RefusedEntriesAreNeitherSentNorShown) {
  ControllerProgram program{true, 10, 1, 0x1234};
  // The program declares one variable, so SUMA, which is variable index 1, is refused. Its row
  // gets -1, and OUT3 moves up into list slot 1.
  const WatchBuild b = BuildWatch({"N", "SUMA", "OUT3"}, {"N", "SUMA"}, {},
                                  [&](const devlink::WatchEntry& e) { return PastEndRefusal(e, program); });
  EXPECT_EQ(b.rowEntry, (std::vector<int>{0, -1, 1}));
  EXPECT_NE(b.refusal, nullptr);
  EXPECT_EQ(b.list[1], (devlink::WatchEntry{0, 3}));
}

TEST(Breakpoint, InstructionOfALine) {
  // Odd lines give -1. In C++, -1 % 2 is -1, which is truthy, so line -1 also maps to -1.
  const auto instructionOf = [](int line) { return line % 2 ? -1 : line / 2; };
  EXPECT_EQ(BreakpointInstruction(8, instructionOf), std::uint16_t(4));
  EXPECT_EQ(BreakpointInstruction(9, instructionOf), std::nullopt);  // a comment: no instruction
  EXPECT_EQ(BreakpointInstruction(10000, instructionOf), std::nullopt);
  EXPECT_EQ(BreakpointInstruction(-1, instructionOf), std::nullopt);
}

TEST(Breakpoint, PastTheEndOfTheProgramInTheControllerIsRefused) {
  // The fields read as valid, 12 instructions, 3 variables and checksum. Instruction 11 is the
  // last accepted and variable 2 the last allowed, as the checks below show.
  const ControllerProgram sent{true, 12, 3, 0xBEEF};
  EXPECT_EQ(PastEndRefusal(std::uint16_t(11), sent), nullptr);
  EXPECT_NE(PastEndRefusal(std::uint16_t(12), sent), nullptr);
  EXPECT_EQ(PastEndRefusal(std::uint16_t(0xFFFF), sent), nullptr);  // clearing always goes
  // A default ControllerProgram carries no size, so nothing is refused against it.
  EXPECT_EQ(PastEndRefusal(std::uint16_t(500), ControllerProgram{}), nullptr);  // size not known
  EXPECT_EQ(PastEndRefusal(devlink::WatchEntry{controller::operand::kVariable, 2}, sent), nullptr);
  EXPECT_NE(PastEndRefusal(devlink::WatchEntry{controller::operand::kVariable, 3}, sent), nullptr);
  EXPECT_EQ(PastEndRefusal(devlink::WatchEntry{9, 30}, sent), nullptr);  // registers are not the program's
}

TEST(ProgramMatchTest, ComparesChecksumsWhenBothAreKnown) {
  // The result is Unknown whenever either checksum is missing: an empty ControllerProgram or no
  // editor checksum.
  EXPECT_EQ(CompareWithEditor({true, 5, 0, 0x1111}, 0x1111), ProgramMatch::Same);
  EXPECT_EQ(CompareWithEditor({true, 5, 0, 0x1111}, 0x2222), ProgramMatch::Differs);
  EXPECT_EQ(CompareWithEditor({}, 0x1111), ProgramMatch::Unknown);
  EXPECT_EQ(CompareWithEditor({true, 5, 0, 0x1111}, std::nullopt), ProgramMatch::Unknown);
}

TEST(ChangedValues, ComparedWithWhereTheProgramLastStoodStill) {
  ChangeTracker t;
  devlink::WatchValues v{};
  v[0] = 1;
  v[1] = 5;
  // Nothing to compare with before the program first stood still and moved.
  EXPECT_EQ(t.Update(2, v), std::vector<bool>(12, false));
  t.Depart(v);  // a step
  devlink::WatchValues after = v;
  after[0] = 2;
  // after[0] is 2 against the 1 stored by Depart, so row 0 is marked. Row 1 stays at 5 and is not.
  std::vector<bool> changed = t.Update(2, after);
  EXPECT_TRUE(changed[0]);
  EXPECT_FALSE(changed[1]);
  // The next step compares with this stop, not with the first.
  t.Depart(after);
  changed = t.Update(2, after);
  EXPECT_FALSE(changed[0]);
  // Started from elsewhere: leaving the standstill takes the values last seen standing.
  devlink::WatchValues running = after;
  running[1] = 6;
  // A paused Update records the standstill values. The following running Update then compares with
  // them: row 1 went from 5 to 6, row 0 is unchanged.
  t.Update(2, after);
  changed = t.Update(1, running);
  EXPECT_FALSE(changed[0]);
  EXPECT_TRUE(changed[1]);
  // Forget drops the baseline, so the next Update marks nothing, as at the start.
  t.Forget();
  EXPECT_EQ(t.Update(1, running), std::vector<bool>(12, false));
}
