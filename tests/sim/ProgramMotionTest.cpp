// Motion statements of programs on the simulated axes, and the example
// programs run to their end.
#include <cmath>
#include <filesystem>

#include "ProgramHarness.h"
#include "ProjectFiles.h"

using namespace simtest;

namespace {

// Axis indexes start at 0 for M1; the position is read through that axis's own entry in the
// device's memory.
double Pos(const Device& d, int axis) { return d.AxisAt(axis).Position(d.Memory().axes[axis]); }

}  // namespace

// "x" leaves an axis out of a position entry, so P1 moves only M1, M2 and M4. The final WAIT DONE
// = 2 never holds, which keeps the program Running so positions can be read once DONE shows that
// WAITPOS returned. At 500 mm/s² the ramp to 50 mm/s takes 0.1 s and 2.5 mm each way, leaving 25
// mm at 50 mm/s for 0.5 s: 0.7 s in all for M1's 30 mm, the longest move.
TEST(ProgramMotion, MovePtpEndsAtTheEntrysCoordinates) {
  auto positions = Positions({{"POS0", {"x", "x", "x", "x"}}, {"P1", {"30", "-20", "x", "5"}}});
  auto run = LoadProgram(Prog({"SET M1 = 1", "SET M2 = 1", "SET M4 = 1", "MOVEPTP @P1", "WAITPOS", "SET T = TIM1",
                               "SET DONE = 1", "WAIT DONE = 2"}),
                         positions);
  Device& d = *run->device;
  ASSERT_TRUE(TickUntil(d, [&] { return run->Var("DONE") == 1; }, 5000));
  EXPECT_EQ(run->State(), controller::RunState::Running);
  EXPECT_NEAR(Pos(d, 0), 30, 1e-6);
  EXPECT_NEAR(Pos(d, 1), -20, 1e-6);
  EXPECT_NEAR(Pos(d, 3), 5, 1e-6);
  EXPECT_NEAR(Pos(d, 2), 0, 1e-9);  // not in the entry
  // 30 mm at the factory ramp (50 mm/s, 500 mm/s²) takes 0.7 s: WAITPOS waited for it.
  EXPECT_NEAR(run->Var("T"), 700, 20);
}

TEST(ProgramMotion, SingleAxisStatements) {
  auto run = LoadProgram(Prog({"SET M1 = 1", "SET M2 = 1", "PABS M1 10", "PREL M2 -5", "WAITPOS", "PREL M1 2.5",
                               "WAITPOS", "VABS M2 20", "DELAY 0.5", "SET V = VactM2", "BRAKE M2", "DELAY 0.5",
                               "SET W = VactM2", "SET P = PosM1", "END"}));
  ASSERT_TRUE(run->RunUntilDone(10000));
  EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
  EXPECT_NEAR(run->Var("P"), 12.5, 1e-5);
  EXPECT_NEAR(run->Var("V"), 20, 1e-3);
  EXPECT_EQ(run->Var("W"), 0);
  // END switched the drives off.
  EXPECT_FALSE(run->device->AxisAt(0).Enabled());
}

// The centre (10, 0) with radius 10 passes through the origin, where the axes start, so a 360°
// turn ends back at the origin.
TEST(ProgramMotion, FullCircleComesBackAndStaysOnTheCircle) {
  auto run = LoadProgram(Prog({"SET M1 = 1", "SET M2 = 1", "SET LinVel = 20", "SET CircX = 10", "SET CircY = 0",
                               "SET CircR = 10", "SET CircA = 360", "DOCIRC 0", "WAITPOS", "SET DONE = 1",
                               "WAIT DONE = 2"}));
  Device& d = *run->device;
  double worst = 0;
  bool sawCircularState = false;
  for (int t = 0; t < 10000 && run->Var("DONE") != 1; ++t) {
    d.Tick(1);
    // Each millisecond the distance from the centre is compared with the radius; the largest gap
    // must stay under 0.01 mm.
    worst = std::max(worst, std::fabs(std::hypot(Pos(d, 0) - 10, Pos(d, 1)) - 10));
    sawCircularState |= StateOf(PollAxes(d)[0]) == AxisState::CircularInterpolation;
  }
  ASSERT_EQ(run->Var("DONE"), 1);
  EXPECT_TRUE(sawCircularState);
  EXPECT_LT(worst, 0.01);
  EXPECT_LT(std::hypot(Pos(d, 0), Pos(d, 1)), 0.01);
  // 62.8 mm at 20 mm/s.
  EXPECT_NEAR(d.NowMs(), 3140, 150);
}

TEST(ProgramMotion, LinesAndArcsEndWhereTheySay) {
  struct Case {
    const char* what;
    std::string program;
    double x, y;
  };
  // MOVELIN_REL adds (3, -4) twice to reach (6, -8). With LinAxis = 1 only M1 moves, so PTPM2 is
  // ignored and y stays 0. MOVETOCIRC ends at (-6, 0), the circle's point nearest the origin. The
  // DOCIRC end (-10, 4) is that point turned 90° about the centre (-10, 0).
  const Case cases[] = {
      {"MOVELIN", Prog({"SET LinX = 30", "SET LinY = 40", "MOVELIN 0"}), 30, 40},
      {"MOVELIN_REL twice", Prog({"SET LinX = 3", "SET LinY = -4", "MOVELIN_REL 0", "WAITPOS", "MOVELIN_REL 0"}), 6, -8},
      {"MOVELIN2 on M1 only", Prog({"SET LinAxis = 1", "SET PTPM1 = 7", "SET PTPM2 = 9", "MOVELIN2 0"}), 7, 0},
      {"MOVETOCIRC", Prog({"SET CircX = -10", "SET CircY = 0", "SET CircR = 4", "MOVETOCIRC 0"}), -6, 0},
      {"DOCIRC from off the circle", Prog({"SET CircX = -10", "SET CircY = 0", "SET CircR = 4", "SET CircA = 90",
                                           "DOCIRC 0"}), -10, 4},
      {"DOARC", Prog({"SET CircX = 10", "SET CircY = 10", "SET CircR = 10", "SET CircA = 0", "DOARC 0"}), 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = LoadProgram("SET M1 = 1\nSET M2 = 1\nSET LinVel = 40\n" + c.program + "WAITPOS\nSET DONE = 1\nWAIT DONE = 2\n");
    Device& d = *run->device;
    // Leaving Running also ends the wait, so a program error is reported at once with its code
    // instead of after 10 s.
    ASSERT_TRUE(TickUntil(d, [&] { return run->Var("DONE") == 1 || run->State() != controller::RunState::Running; }, 10000));
    EXPECT_EQ(run->State(), controller::RunState::Running) << "error " << run->Error();
    EXPECT_NEAR(Pos(d, 0), c.x, 0.01);
    EXPECT_NEAR(Pos(d, 1), c.y, 0.01);
  }
}

// A straight path: every point on the line from start to end (no axis
// running ahead of the other), the distance covered equal to the line's
// length, and the path, not each axis, moving at LinVel.
TEST(ProgramMotion, LineStaysOnTheLineAtThePathSpeed) {
  // (30, 40) lies 50 mm from the origin along the slope 4/3.
  auto run = LoadProgram(Prog({"SET M1 = 1", "SET M2 = 1", "SET LinVel = 20", "SET LinX = 30", "SET LinY = 40",
                               "MOVELIN 0", "WAITPOS", "SET DONE = 1", "WAIT DONE = 2"}));
  Device& d = *run->device;
  double offLine = 0, covered = 0, fastest = 0;
  double x = Pos(d, 0), y = Pos(d, 1);
  int ms = 0;
  for (; ms < 10000 && run->Var("DONE") != 1; ++ms) {
    d.Tick(1);
    const double nx = Pos(d, 0), ny = Pos(d, 1);
    // A point on the line satisfies 4x = 3y; for example, (4, 0) would be 16 / 5 = 3.2 mm off it.
    offLine = std::max(offLine, std::fabs(4 * nx - 3 * ny) / 5);  // distance from the line through (30, 40)
    const double step = std::hypot(nx - x, ny - y);
    covered += step;
    // The distance covered in 1 ms times 1000 is the speed in mm/s. With the path at 20 mm/s, M1
    // moves at 12 mm/s and M2 at 16 mm/s, so only the path speed reaches 20.
    fastest = std::max(fastest, step * 1000);
    x = nx, y = ny;
  }
  ASSERT_EQ(run->Var("DONE"), 1);
  EXPECT_NEAR(x, 30, 1e-6);
  EXPECT_NEAR(y, 40, 1e-6);
  EXPECT_LT(offLine, 1e-6);
  // The summed steps equal sqrt(30² + 40²) = 50 only if the path never leaves the line or doubles
  // back.
  EXPECT_NEAR(covered, 50, 1e-6);
  EXPECT_NEAR(fastest, 20, 0.05);
  EXPECT_GT(ms, 2500);  // 50 mm at 20 mm/s, plus the ramps
}

// MOVELIN drives M1 and M2, but only M1 is switched on, so the program stops with error 109.
TEST(ProgramMotion, PathOverADisabledDriveIsAnError) {
  auto run = LoadProgram(Prog({"SET M1 = 1", "SET LinX = 5", "MOVELIN 0", "WAITPOS", "END"}));
  ASSERT_TRUE(run->RunUntilDone(1000));
  EXPECT_EQ(run->State(), controller::RunState::Error);
  EXPECT_EQ(run->Error(), 109);
}

// After 1 s at up to 20 mm/s the axis is near 20 mm. The stop must cut the 100 mm line short,
// below 30, and WAITPOS must return so DONE is set. The 3 selects axes by bit, here M1 and M2, as
// 4 selects M3 in the interrupt test.
TEST(ProgramMotion, StopByHandEndsThePathAndTheAxisBrakes) {
  auto run = LoadProgram(Prog({"SET M1 = 1", "SET M2 = 1", "SET LinVel = 20", "SET LinX = 100", "MOVELIN 0",
                               "WAITPOS", "SET DONE = 1", "WAIT DONE = 2"}));
  Device& d = *run->device;
  d.Tick(1000);
  Ask(d, BuildAxisCommand(Cmd::Stop, 3));
  ASSERT_TRUE(TickUntil(d, [&] { return run->Var("DONE") == 1; }, 2000));
  EXPECT_LT(Pos(d, 0), 30);
  EXPECT_FALSE(d.AxisAt(0).Moving());
}

// The division by zero ends the program while M1 still runs at 30 mm/s; the drive must come to
// rest within a second of simulated time.
TEST(ProgramMotion, ProgramErrorStopsTheDrivesItMoved) {
  auto run = LoadProgram(Prog({"SET M1 = 1", "VABS M1 30", "DELAY 0.5", "SET A = 0", "SET B = 1 / A", "END"}));
  ASSERT_TRUE(run->RunUntilDone(2000));
  EXPECT_EQ(run->State(), controller::RunState::Error);
  Device& d = *run->device;
  ASSERT_TRUE(TickUntil(d, [&] { return !d.AxisAt(0).Moving(); }, 1000));
}

// Each example is loaded unstarted, with its definitions file and, when a sibling .csv exists, its
// position table, which must load without errors. A missing definitions file counts as empty.
TEST(ProgramMotion, ExamplesRunToTheirEnd) {
  namespace fs = std::filesystem;
  struct Case {
    const char* file;
    bool ends;  // reaches END; otherwise runs on without an error
  };
  for (const Case c : {Case{"circle.prg", true}, Case{"positions.prg", true}, Case{"interrupt_counter.prg", false}}) {
    SCOPED_TRACE(c.file);
    const std::string program = std::string(EXAMPLES_DIR) + "/" + c.file;
    const auto text = kvl::ReadFileBytes(program);
    ASSERT_TRUE(text);
    const auto defs = kvl::ReadFileBytes(kvl::DefinitionsPath(program));
    kvl::PositionTable positions;
    if (const auto csv = kvl::ReadFileBytes(*kvl::SiblingPath(program, "csv"))) {
      ASSERT_EQ(kvl::LoadPositionFile(*csv, positions).status, kvl::PositionLoad::Ok);
    }
    auto run = LoadProgram(*text, positions, false, defs.value_or(""));
    // The operator enables the drives in the console, then starts.
    Ask(*run->device, BuildAxisCommand(Cmd::EnableDrives, 15));
    Ask(*run->device, BuildStartProgram(0, 0));
    if (c.ends) {
      // Up to 120 s of simulated time.
      ASSERT_TRUE(run->RunUntilDone(120000));
      EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error() << " at " << run->Instruction();
      continue;
    }
    // The counter counts rising edges of IN1 and reports them every second.
    Device& d = *run->device;
    d.Tick(10);  // the program configures its interrupts first
    // 30 pulses, each 20 ms high and 20 ms low, take 1.2 s. The further second lets the
    // once-a-second report carry the final count of 30 into word 10.
    for (int i = 0; i < 30; ++i) {
      Ask(d, BuildSimulateInputs(1));
      d.Tick(20);
      Ask(d, BuildSimulateInputs(0));
      d.Tick(20);
    }
    d.Tick(1000);
    EXPECT_EQ(run->State(), controller::RunState::Running) << "error " << run->Error();
    EXPECT_EQ(d.Registers().Word(10), 30);
  }
}

// A path cut short by a program error does not claim to have arrived: its
// drives brake and show "on".
TEST(ProgramMotion, ErrorDuringAPathBrakesWithoutClaimingArrival) {
  // After 0.5 s at no more than 20 mm/s, M1 has covered under 10 mm. Braking from 20 mm/s at 500
  // mm/s² adds 20² / (2 · 500) = 0.4 mm, so the axis stays under 15.
  auto run = LoadProgram(Prog({"SET M1 = 1", "SET M2 = 1", "SET LinVel = 20", "SET LinX = 100", "MOVELIN 0",
                               "DELAY 0.5", "SET A = 0", "SET B = 1 / A", "END"}));
  Device& d = *run->device;
  ASSERT_TRUE(run->RunUntilDone(2000));
  EXPECT_EQ(run->State(), controller::RunState::Error);
  EXPECT_NE(StateOf(PollAxes(d)[0]), AxisState::PositionReached);
  ASSERT_TRUE(TickUntil(d, [&] { return !d.AxisAt(0).Moving(); }, 2000));
  EXPECT_EQ(StateOf(PollAxes(d)[0]), AxisState::On);
  EXPECT_LT(Pos(d, 0), 15);
}

// ENC1 is written like a variable. DestPos1, read 0.1 s into the move, already shows the target
// 40. F works out to 40 · 400 = 16000 pulses, times 4000 / 1600 = 40000 counts, plus the starting
// 1000, giving 41000.
TEST(ProgramMotion, EncoderAndDestinationRegisters) {
  auto run = LoadProgram(Prog({"SET M1 = 1", "SET ENC1 = 1000", "SET E = ENC1", "PABS M1 40", "DELAY 0.1",
                               "SET D = DestPos1", "WAITPOS", "SET F = ENC1", "SET G = DestPos1", "END"}));
  ASSERT_TRUE(run->RunUntilDone(5000));
  EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error();
  EXPECT_EQ(run->Var("E"), 1000);
  EXPECT_EQ(run->Var("D"), 40);
  EXPECT_EQ(run->Var("G"), 40);
  // 40 mm at 400 pulses/mm, 4000 encoder counts per 1600 pulses.
  EXPECT_EQ(run->Var("F"), 1000 + 40 * 400 * 4000 / 1600);
}
