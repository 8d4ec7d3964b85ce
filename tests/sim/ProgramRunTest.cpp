// Controller programs compiled with the toolchain and run by the virtual
// controller in simulated time.
#include <cmath>
#include <functional>

#include "Crc16.h"

#include "ProgramHarness.h"

using namespace simtest;

// Each expression runs in a program of its own. Angles are in degrees (sin 30 = 0.5), 448 >> 5 =
// 14, and the logical operators give 0 or 1. 16777215 + 1 = 2^24 checks that the result stays
// exact at the top of a float's run of exact integers.
TEST(ProgramRun, AssignmentOperatorsAndFunctions) {
  struct Case {
    const char* expression;  // assigned to R, with A = 7 and B = 5 (or as set)
    float expected;
  };
  const Case cases[] = {
      {"SET R = A + B", 12}, {"SET R = A - B", 2}, {"SET R = A * B", 35}, {"SET R = A / B", 1.4f},
      {"SET R = A % B", 2}, {"SET R = A & B", 5 & 7}, {"SET R = A | B", 7 | 5}, {"SET R = A << B", 7 << 5},
      {"SET R = 448 >> B", 14}, {"SET R = A && 0", 0}, {"SET R = A || 0", 1}, {"SET R = min(A, B)", 5},
      {"SET R = max(A, B)", 7}, {"SET R = sqrt(B)", std::sqrt(5.0f)}, {"SET R = sin(30)", 0.5f},
      {"SET R = cos(60)", 0.5f}, {"SET R = tg(45)", 1}, {"SET R = ctg(45)", 1}, {"SET R = asin(0.5)", 30},
      {"SET R = acos(0.5)", 60}, {"SET R = -A", -7}, {"SET R = !A", 0}, {"SET R = !Z", 1},
      {"SET R = A", 7}, {"SET R = 1.5", 1.5f}, {"SET R = 16777215 + 1", 16777216.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // R is set to 0 first, so a statement that does nothing still leaves a known value behind.
    auto run = LoadProgram(Prog({"SET A = 7", "SET B = 5", "SET Z = 0", "SET R = 0", c.expression, "END"}));
    ASSERT_TRUE(run->RunUntilDone(100));
    EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
    EXPECT_NEAR(run->Var("R"), c.expected, 1e-5);
  }
}

// 1 + 2 + … + 10 = 55 is summed in the double-word register $D100 and read back from its four
// bytes as a Dint.
TEST(ProgramRun, LoopSumsIntoAUserRegister) {
  auto run = LoadProgram(Prog({"SET $D100 = 0", "SET I = 1", "WHILE I <= 10", "SET $D100 = $D100 + I",
                               "SET I = I + 1", "ENDWHILE", "END"}));
  ASSERT_TRUE(run->RunUntilDone(100));
  EXPECT_EQ(run->State(), controller::RunState::Stopped);
  EXPECT_EQ(run->Dint(100), 55);
}

// X = 1 takes the IF branch and CASE 1; X = 2 takes ELSE and CASE 2; X = 3 takes ELSE and no CASE,
// so S stays 0. With X = 1, S is 100 and not 200, which shows that a CASE does not fall through
// into the next one.
TEST(ProgramRun, ConditionsAndSwitchChooseTheirBranch) {
  struct Case {
    float x;
    float ifResult, switchResult;
  };
  const Case cases[] = {{1, 10, 100}, {2, 20, 200}, {3, 20, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // The cast writes X as an integer, since std::to_string of a float would give "1.000000".
    const std::string program = "SET X = " + std::to_string(static_cast<int>(c.x)) + "\n" +
                                Prog({"SET R = 0", "SET S = 0", "IF X = 1", "SET R = 10", "ELSE", "SET R = 20",
                                      "ENDIF", "SWITCH X", "CASE 1", "SET S = 100", "CASE 2", "SET S = 200",
                                      "ENDSWITCH", "END"});
    auto run = LoadProgram(program);
    ASSERT_TRUE(run->RunUntilDone(100));
    EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
    EXPECT_EQ(run->Var("R"), c.ifResult);
    EXPECT_EQ(run->Var("S"), c.switchResult);
  }
}

// Each of the two calls adds 1 and returns to the line after its jump, and then the product gives
// 20. END stops the program before it reaches the ADD1 label on its own.
TEST(ProgramRun, SubroutineReturnsAfterItsJump) {
  auto run = LoadProgram(Prog({"SET R = 0", "JUMP ADD1", "JUMP ADD1", "SET R = R * 10", "END", "ADD1:",
                               "SET R = R + 1", "RETURN"}));
  ASSERT_TRUE(run->RunUntilDone(100));
  EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
  EXPECT_EQ(run->Var("R"), 20);
}

// Over the same 0.5 s, TIM1 counts about 500 and TIMA2 about 50. The clock may run up to 2 ms past
// the delay for the statements around it.
TEST(ProgramRun, DelayAndTimersRunInSimulatedTime) {
  auto run = LoadProgram(Prog({"SET TIM1 = 0", "SET TIMA2 = 0", "DELAY 0.5", "SET R = TIM1", "SET S = TIMA2",
                               "END"}));
  ASSERT_TRUE(run->RunUntilDone(2000));
  EXPECT_EQ(run->State(), controller::RunState::Stopped);
  EXPECT_GE(run->device->NowMs(), 500u);
  EXPECT_LE(run->device->NowMs(), 502u);
  EXPECT_NEAR(run->Var("R"), 500, 1);
  EXPECT_NEAR(run->Var("S"), 50, 1);
}

// About 100 handler runs fall within the one-second delay, one every 10 ms or so.
TEST(ProgramRun, TickInterruptCounts) {
  auto run = LoadProgram(Prog({"SET N = 0", "SET CFGINT_TICK = 4", "DELAY 1", "SET CFGINT_TICK = 0", "SET R = N",
                               "END", "INT_TICK:", "SET N = N + 1", "RETURN"}));
  ASSERT_TRUE(run->RunUntilDone(3000));
  EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
  EXPECT_NEAR(run->Var("R"), 100, 1);
}

// The first 5 ms let the program configure the interrupt before any edge. 0x02 sets IN2, and two
// rises bring N to 2 so the WAIT passes.
TEST(ProgramRun, InputInterruptAndOutputs) {
  auto run = LoadProgram(Prog({"SET N = 0", "SET CFGINT_IN2 = RIS", "WAIT N >= 2", "SET OUT3 = 1", "END",
                               "INT_IN2:", "SET N = N + 1", "RETURN"}));
  run->device->Tick(5);
  for (int i = 0; i < 2; ++i) {
    Ask(*run->device, BuildSimulateInputs(0x02));
    run->device->Tick(5);
    Ask(*run->device, BuildSimulateInputs(0));
    run->device->Tick(5);
  }
  EXPECT_EQ(run->Var("N"), 2);
  // END switches the outputs off again.
  ASSERT_TRUE(run->RunUntilDone(100));
  EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
  EXPECT_EQ(run->device->Outputs(), 0);
}

// MEM_INDEX = 10 offsets the indexed names: MEM_INT2 is $I12 and MEM_REAL4 is $R14. MEM_SET fills
// 20 to 22 with 7 and MEM_COPY copies them to 30 to 32, so $I33, one past the block, stays 0.
TEST(ProgramRun, UserMemoryThroughIndexAndBlocks) {
  auto run = LoadProgram(Prog({"SET MEM_INDEX = 10", "SET MEM_INT2 = -3", "SET MEM_REAL4 = 2.5",
                               "MEM_SET(20, 7, 3)", "MEM_COPY(30, 20, 3)", "SET A = $I12", "SET B = $R14",
                               "SET C = $I32", "SET D = $I33", "END"}));
  ASSERT_TRUE(run->RunUntilDone(100));
  EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
  EXPECT_EQ(run->Var("A"), -3);
  EXPECT_EQ(run->Var("B"), 2.5f);
  EXPECT_EQ(run->Var("C"), 7);
  EXPECT_EQ(run->Var("D"), 0);
}

// The pulse lasts 0.2 s: OUT2 (0x02) is on at 100 ms and off at 250 ms, while the DELAY keeps the
// program running.
TEST(ProgramRun, PulseSwitchesItsOutputOffAgain) {
  auto run = LoadProgram(Prog({"PULSE(OUT2, 0.2)", "DELAY 1", "END"}));
  run->device->Tick(100);
  EXPECT_EQ(run->device->Outputs(), 0x02);
  run->device->Tick(150);
  EXPECT_EQ(run->device->Outputs(), 0);
}

TEST(ProgramRun, ErrorsStopWithTheirCode) {
  struct Case {
    std::string program;
    int code;
  };
  const Case cases[] = {
      {Prog({"SET A = 0", "SET R = 1 / A", "END"}), 1},
      {Prog({"SET A = -1", "SET R = sqrt(A)", "END"}), 1},
      {Prog({"SET $I5 = 40000", "END"}), 1},
      {Prog({"RETURN", "END"}), 10},
      {Prog({"SET CFGINT_TICK = 4", "END"}), 249},
      {Prog({"MEM_SET(1999, 0, 2)", "END"}), 31},
      {Prog({"SET A = 1"}), 254},
      {Prog({"MOVEPTP 5", "END"}), 250},
      {Prog({"DELAY -1", "END"}), 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    auto run = LoadProgram(c.program);
    ASSERT_TRUE(run->RunUntilDone(100));
    EXPECT_EQ(run->State(), controller::RunState::Error);
    EXPECT_EQ(run->Error(), c.code);
    EXPECT_EQ(PollIo(*run->device).runState, static_cast<int>(controller::RunState::Error));
  }
}

// Each 16-byte record overwrites the first instruction of a bank that holds END; the rest of the
// array is zero. The checksum is recomputed over that one record, so the CRC check passes and the
// record's content reaches the interpreter, which must stop with the given code within 5 ms.
TEST(ProgramRun, BadImagesAreErrorsNotCrashes) {
  struct Case {
    const char* what;
    std::array<std::uint8_t, 16> record;
    int code;
  };
  const Case cases[] = {
      {"unknown opcode", {200}, 253},
      {"jump outside", {9, 0x10, 0x27}, 254},
      {"variable index 500", {1, 253, 0xF4, 0x01, 0, 254, 0, 0, 0x80, 0x3F, 0xF0, 0xF0}, 1},
      {"register without index", {1, 0, 0, 0, 0, 254, 0, 0, 0x80, 0x3F, 0xF0, 0xF0}, 1},
      {"unknown operand type", {2, 77, 0, 0, 0, 0, 0x3D, 254}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = LoadProgram("END\n", kvl::PositionTable(), false);
    // The edited copy goes into a new device, leaving run's own device as it was.
    qtrsim::NonVolatileMemory m = run->device->Memory();
    std::copy(c.record.begin(), c.record.end(), m.programs[0].records.begin());
    m.programs[0].checksum = Crc16(m.programs[0].records.data(), controller::kInstructionRecordSize);
    DeviceConfig cfg;
    cfg.memory = m;
    Device d(cfg);
    Ask(d, BuildStartProgram(0, 0));
    d.Tick(5);
    EXPECT_EQ(d.Program().state, controller::RunState::Error);
    EXPECT_EQ(d.Program().error, c.code);
  }
}

// One bit is flipped in the stored image without a new checksum, so the start request alone fails,
// before any tick.
TEST(ProgramRun, DamagedBankIsACrcError) {
  auto run = LoadProgram("END\n", kvl::PositionTable(), false);
  qtrsim::NonVolatileMemory m = run->device->Memory();
  m.programs[0].records[3] ^= 1;
  DeviceConfig cfg;
  cfg.memory = m;
  Device d(cfg);
  Ask(d, BuildStartProgram(0, 0));
  EXPECT_EQ(d.Program().state, controller::RunState::Error);
  EXPECT_EQ(d.Program().error, controller::kErrCrc);
}

// The breakpoint at instruction 2 pauses before that instruction runs: instructions 0 and 1 leave
// A = 2. A step forward runs instruction 2 (A = 3). A step back returns the instruction pointer to
// 2; A is not checked there.
TEST(ProgramRun, BreakpointStopsAndStepsGoOneByOne) {
  auto run = LoadProgram(Prog({"SET A = 1", "SET A = 2", "SET A = 3", "SET A = 4", "SET A = 5", "END"}), {}, false);
  Device& d = *run->device;
  Ask(d, BuildSetBreakpoint(2));
  Ask(d, BuildStartProgram(0, 0));
  d.Tick(1);
  EXPECT_EQ(run->State(), controller::RunState::Paused);
  EXPECT_EQ(run->Instruction(), 2);
  EXPECT_EQ(run->Var("A"), 2);
  Ask(d, BuildStepForward());
  EXPECT_EQ(run->Instruction(), 3);
  EXPECT_EQ(run->Var("A"), 3);
  EXPECT_EQ(PollIo(d).instruction, 3);
  Ask(d, BuildStepBack());
  EXPECT_EQ(run->Instruction(), 2);
  d.Tick(10);  // paused: nothing runs
  EXPECT_EQ(run->Instruction(), 2);
  Ask(d, BuildStartProgram(0, 0));  // resumes, through the breakpoint
  ASSERT_TRUE(run->RunUntilDone(100));
  EXPECT_EQ(run->State(), controller::RunState::Stopped);
  EXPECT_EQ(run->Var("A"), 5);
}

// The program resets TIM1 and sits in a 10 s delay. After 100 ms it pauses for 300 ms. The watched
// value is expected at 100 when the pause holds the timers, and at 100 + 300 = 400 when it does
// not.
TEST(ProgramRun, PauseHoldsTimersWhenAsked) {
  for (bool hold : {true, false}) {
    SCOPED_TRACE(hold);
    auto run = LoadProgram(Prog({"SET TIM1 = 0", "DELAY 10", "END"}));
    Device& d = *run->device;
    d.Tick(100);
    Ask(d, BuildPauseProgram(hold));
    d.Tick(300);
    Ask(d, BuildStartProgram(0, 0));
    WatchList w{};
    w[0] = {110, 1};
    WatchValues v{};
    ASSERT_TRUE(DecodeWatchValues(Ask(d, BuildPollWatch(w)).bytes(), v));
    EXPECT_NEAR(v[0], hold ? 100 : 400, 1);
  }
}

// Watch entries of kind kVariable are indexed like the compiler's variable list, where A comes
// first (0) and B second (1). 5 ms is enough for both SETs to run before the DELAY.
TEST(ProgramRun, WatchValuesShowVariables) {
  auto run = LoadProgram(Prog({"SET A = 2.5", "SET B = A * 4", "DELAY 1", "END"}));
  Device& d = *run->device;
  d.Tick(5);
  WatchList w{};
  w[0] = {controller::operand::kVariable, 1};
  w[1] = {controller::operand::kVariable, 0};
  WatchValues v{};
  ASSERT_TRUE(DecodeWatchValues(Ask(d, BuildPollWatch(w)).bytes(), v));
  EXPECT_EQ(v[0], 10.0f);
  EXPECT_EQ(v[1], 2.5f);
}

TEST(ProgramRun, ModbusWithoutALineFailsAfterTheTimeOutAndRetries) {
  // Factory COM2: 100 ms time-out, 3 retries: 400 ms without an answer.
  auto run = LoadProgram(Prog({"MODBUSW_W(1, 10, 5)", "END"}));
  // Ticking to 390 ms and then past 400 ms brackets the moment the last retry gives up.
  Device& d = *run->device;
  d.Tick(390);
  EXPECT_EQ(run->State(), controller::RunState::Running);
  d.Tick(20);
  EXPECT_EQ(run->State(), controller::RunState::Error);
  EXPECT_EQ(run->Error(), 23);
  const IoStatus io = PollIo(d);
  EXPECT_EQ(io.modbusError, 16);
  WatchList w{};
  w[0] = {5, 0};  // STATUS: a Modbus master error
  WatchValues v{};
  ASSERT_TRUE(DecodeWatchValues(Ask(d, BuildPollWatch(w)).bytes(), v));
  EXPECT_EQ(v[0], 3.0f);
}

TEST(ProgramRun, InterruptSources) {
  struct Case {
    const char* what;
    std::string program;
    std::function<void(Device&)> event;
    float expected;  // N after the event
  };
  // Every case first ticks 10 ms so the program has configured its interrupt before the event.
  // Mask 4 switches M3 on, which changes its state. The falling-edge case raises and then lowers
  // IN4 (0x08) and counts 1, for the fall alone. The hard handler ends with END, so the main
  // program's SET N = 99 never runs. The 100 ms tick fires 5 times in 0.55 s.
  const Case cases[] = {
      {"user register 2 changes", Prog({"SET N = 0", "SET CFGINT_USER_REG2 = 4", "WAIT N = 1", "DELAY 0.1", "END",
                                        "INT_USER_REG2:", "SET N = N + 1", "RETURN"}),
       [](Device& d) { Ask(d, BuildWriteUserRegister(2, UserRegValue::Word(9))); }, 1},
      {"drive M3 changes its state", Prog({"SET N = 0", "SET CFGINT_M3 = 4", "WAIT N = 1", "DELAY 0.1", "END",
                                           "INT_M3:", "SET N = N + 1", "RETURN"}),
       [](Device& d) { Ask(d, BuildAxisCommand(Cmd::EnableDrives, 4)); }, 1},
      {"falling edge only", Prog({"SET N = 0", "SET CFGINT_IN4 = FALL", "DELAY 0.5", "END", "INT_IN4:",
                                  "SET N = N + 1", "RETURN"}),
       [](Device& d) {
         Ask(d, BuildSimulateInputs(0x08));
         d.Tick(5);
         Ask(d, BuildSimulateInputs(0));
       }, 1},
      {"hard handler takes over", Prog({"SET N = 0", "SET CFGINT_IN1 = RIS", "DELAY 5", "SET N = 99", "END",
                                        "HARDINT_IN1:", "SET N = N + 1", "END"}),
       [](Device& d) { Ask(d, BuildSimulateInputs(0x01)); }, 1},
      {"100 ms tick over half a second", Prog({"SET N = 0", "SET CFGINT_TICK_100MS = 4", "DELAY 0.55", "END",
                                               "INT_TICK_100MS:", "SET N = N + 1", "RETURN"}),
       [](Device&) {}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = LoadProgram(c.program);
    Device& d = *run->device;
    d.Tick(10);
    c.event(d);
    ASSERT_TRUE(run->RunUntilDone(3000));
    EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
    EXPECT_EQ(run->Var("N"), c.expected);
  }
}

// About 30 tick handler runs happen inside the 0.3 s delay, yet the clock ends near 301 ms: the
// delay goes on with the time it had left instead of starting again.
TEST(ProgramRun, InterruptedDelayGoesOnWhereItWas) {
  auto run = LoadProgram(Prog({"SET CFGINT_TICK = 4", "DELAY 0.3", "SET CFGINT_TICK = 0", "END", "INT_TICK:",
                               "SET N = N + 1", "RETURN"}));
  ASSERT_TRUE(run->RunUntilDone(2000));
  EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
  EXPECT_NEAR(run->device->NowMs(), 301, 2);
  EXPECT_NEAR(run->Var("N"), 30, 1);
}

// The return stack is full of a loop's jumps when the handler calls a
// subroutine: the subroutine's RETURN must not end the handler, or a second
// interrupt would run in the middle of the first.
TEST(ProgramRun, HandlerWithASubroutineIsNotInterrupted) {
  // K counts to 20 through JUMP L, leaving jumps on the return stack. IN1 rises at 10 ms, and its
  // handler is in SUB's 50 ms delay when IN2 rises 10 ms later (0x03 keeps IN1 high). IN2's
  // handler may run only after IN1's final RETURN, when A is 1 + 100 = 101; had SUB's RETURN ended
  // the handler, ORDER would have caught A at 1.
  auto run = LoadProgram(Prog({"SET K = 0", "SET A = 0", "SET ORDER = -1", "L:", "SET K = K + 1", "IF K < 20",
                               "JUMP L", "ENDIF", "SET CFGINT_IN1 = RIS", "SET CFGINT_IN2 = RIS", "DELAY 0.5", "END",
                               "INT_IN1:", "SET A = A + 1", "JUMP SUB", "DELAY 0.02", "SET A = A + 100", "RETURN", "SUB:",
                               "DELAY 0.05", "RETURN", "INT_IN2:", "SET ORDER = A", "RETURN"}));
  Device& d = *run->device;
  d.Tick(10);
  Ask(d, BuildSimulateInputs(0x01));
  d.Tick(10);
  Ask(d, BuildSimulateInputs(0x03));
  ASSERT_TRUE(run->RunUntilDone(2000));
  EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
  EXPECT_EQ(run->Var("A"), 101);
  EXPECT_EQ(run->Var("ORDER"), 101);
}

// Axis parameters a program writes are live only: the non-volatile memory
// keeps what the studio wrote, so a power cycle brings that back.
TEST(ProgramRun, ProgramAxisParametersAreNotStored) {
  // Loaded unstarted, then rebuilt as a device whose persist callback keeps a copy of whatever
  // memory it stores. The program's writes show in the live memory, but the copy stored by the
  // next studio write keeps 50, 500 and 0.
  auto loaded = LoadProgram(Prog({"SET VmaxM1 = 20", "SET AccM1 = 100", "SET LimRM1 = 300", "END"}), {}, false);
  qtrsim::NonVolatileMemory stored;
  DeviceConfig cfg;
  cfg.memory = loaded->device->Memory();
  cfg.persist = [&](const qtrsim::NonVolatileMemory& m) {
    stored = m;
    return true;
  };
  Device d(cfg);
  Ask(d, BuildStartProgram(0, 0));
  d.Tick(5);
  ASSERT_EQ(d.Program().state, controller::RunState::Stopped);
  EXPECT_EQ(d.Memory().axes[0].speed, 20.0f);
  EXPECT_EQ(d.Memory().axes[0].acceleration, 100.0f);
  EXPECT_EQ(d.Memory().axes[0].limitRight, 300.0f);
  Ask(d, BuildWriteActivation({0, 1, 2}));  // any write stores the memory
  EXPECT_EQ(stored.activation, (Activation{0, 1, 2}));
  EXPECT_EQ(stored.axes[0].speed, 50.0f);
  EXPECT_EQ(stored.axes[0].acceleration, 500.0f);
  EXPECT_EQ(stored.axes[0].limitRight, 0.0f);
  // What the studio writes is stored.
  RampSet ramps{};
  // Every axis gets the same ramp set. Speed 40 is stored, while limitRight stays 0 because the
  // program's 300 was never stored.
  ramps.fill({40.0f, 400.0f, 400.0f});
  Ask(d, BuildSetRamps(ramps));
  EXPECT_EQ(stored.axes[0].speed, 40.0f);
  EXPECT_EQ(stored.axes[0].limitRight, 0.0f);
}
