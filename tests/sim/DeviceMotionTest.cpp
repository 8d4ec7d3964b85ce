// Axis motion as the studio sees it through the status polls: position
// moves, speed mode, jogging, homing, limits, encoders and drive outputs.
#include <cmath>
#include <limits>

#include "DeviceHarness.h"

using namespace simtest;

namespace {

// Absolute tolerance for float positions and speeds. The speed bound adds it to the ramp speed, so
// a reported speed a hair above the ramp speed still passes.
constexpr float kTolerance = 1e-3f;

struct MoveCase {
  const char* what;
  Cmd code;
  float value;
  float start;  // position to reach first
  float expected;
};

}  // namespace

// Polls every 10 ms while the move runs: speed never above the ramp speed,
// position never going back, and the end in "position reached".
TEST(PositionMove, ReachesTargetMonotonicallyWithinTheRampSpeed) {
  // The short case moves only 0.5 mm. Reaching 80 mm/s at 400 mm/s² alone takes 0.2 s and 8 mm, so
  // the axis must brake before full speed, and the checks run on a profile that never flattens.
  const MoveCase cases[] = {
      {"absolute forward", Cmd::MoveAbsolute, 100.0f, 0.0f, 100.0f},
      {"absolute backward", Cmd::MoveAbsolute, -37.5f, 0.0f, -37.5f},
      {"relative forward", Cmd::MoveRelative, 12.25f, 40.0f, 52.25f},
      {"relative backward", Cmd::MoveRelative, -60.0f, 40.0f, -20.0f},
      {"short move, no full speed", Cmd::MoveAbsolute, 0.5f, 0.0f, 0.5f},
  };
  const float rampSpeed = 80.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh device for each case, so no position or state carries over from the previous row.
    Device d;
    FastRamps(d, rampSpeed, 400.0f);
    // Mask 1 enables only the first axis. A move sent to an axis that is not enabled is not
    // carried out, as the disabled-axis test shows.
    Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
    if (c.start != 0.0f) {
      ASSERT_TRUE(MoveAndWait(d, 0, c.start));
    }
    Ask(d, BuildMotion(c.code, 1, c.value));
    // Sign of the expected travel. From 40 to -20 it is -1, so the product of each position step
    // with it must stay at or above zero.
    const float direction = c.expected > c.start ? 1.0f : -1.0f;
    float last = PollAxes(d)[0].position;
    float fastest = 0;
    bool arrived = false;
    // At most 1000 polls of 10 ms, a 10 s bound. The loop also ends on the first poll that reports
    // arrival.
    for (int t = 0; t < 1000 && !arrived; ++t) {
      d.Tick(10);
      const AxisStatusRecord r = PollAxes(d)[0];
      // Peak speed magnitude over the whole move, used after the loop to prove the axis actually
      // ramped.
      fastest = std::max(fastest, std::fabs(r.speed));
      EXPECT_LE(std::fabs(r.speed), rampSpeed + kTolerance);
      EXPECT_GE((r.position - last) * direction, 0.0f) << "position went back at " << t * 10 << " ms";
      last = r.position;
      // Every poll before arrival must report position mode, so a stop, a limit or any other state
      // in between fails the case.
      arrived = StateOf(r) == AxisState::PositionReached;
      if (!arrived) {
        EXPECT_EQ(StateOf(r), AxisState::PositionMode);
      }
    }
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(last, c.expected, kTolerance);
    EXPECT_EQ(PollAxes(d)[0].speed, 0.0f);
    // A move that reached the target without ever reporting speed would pass the other checks;
    // this one catches it.
    EXPECT_GT(fastest, 0.0f);
    // The other axes did not move.
    for (int a = 1; a < kAxisCount; ++a) EXPECT_EQ(PollAxes(d)[a].position, 0.0f);
  }
}

// 50 mm/s at 500 mm/s² takes 0.1 s to reach, so a 100 mm move has a long flat middle at full
// speed.
TEST(PositionMove, TrapezoidRunsAtFullSpeedOnALongMove) {
  Device d;
  FastRamps(d, 50.0f, 500.0f);
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  Ask(d, BuildMotion(Cmd::MoveAbsolute, 1, 100.0f));
  d.Tick(50);  // halfway up the ramp: 0.05 s at 500 mm/s²
  EXPECT_NEAR(PollAxes(d)[0].speed, 25.0f, 0.6f);
  // 1050 ms in, the ramp has long ended and the axis cruises.
  d.Tick(1000);
  EXPECT_NEAR(PollAxes(d)[0].speed, 50.0f, kTolerance);
  // 100 mm at 50 mm/s with 0.1 s ramps at each end: 2.1 s in all.
  EXPECT_TRUE(TickUntil(d, [&] { return StateOf(PollAxes(d)[0]) == AxisState::PositionReached; }, 1200));
  // The test has already spent 1050 ms, and the wait allows up to 1200 ms more. The device clock
  // must land within 30 ms of the 2100 ms the profile needs.
  EXPECT_NEAR(static_cast<double>(d.NowMs()), 2100.0, 30.0);
}

// No enable command is sent, so the drive stays off. A full second after the move request the axis
// has neither moved nor left Off.
TEST(PositionMove, DisabledAxisDoesNotMove) {
  Device d;
  Ask(d, BuildMotion(Cmd::MoveAbsolute, 1, 10.0f));
  d.Tick(1000);
  const AxisStatusRecord r = PollAxes(d)[0];
  EXPECT_EQ(StateOf(r), AxisState::Off);
  EXPECT_EQ(r.position, 0.0f);
}

TEST(PositionMove, MoveWithoutItsValueIsNotCarriedOut) {
  Device d;
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  ASSERT_TRUE(MoveAndWait(d, 0, 5.0f));
  // Resize(2) keeps the code and the axis mask and drops the target value. The axis must stay at 5
  // and must not treat the missing value as a move to 0.
  Payload cut = BuildMotion(Cmd::MoveAbsolute, 1, 0.0f);
  cut.Resize(2);
  Ask(d, cut);
  d.Tick(1000);
  EXPECT_NEAR(PollAxes(d)[0].position, 5.0f, kTolerance);
}

// Two axes head for 500 at 100 mm/s with 200 mm/s² ramps. After 1 s each has cruised for 0.5 s and
// stands about 25 + 50 = 75 mm along, far from the target.
TEST(PositionMove, DisableStopsAtOnceAndStopRampsDown) {
  Device d;
  FastRamps(d, 100.0f, 200.0f);
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 3));
  Ask(d, BuildMotion(Cmd::MoveAbsolute, 3, 500.0f));
  d.Tick(1000);
  // Disable goes to the first axis and Stop to the second, back to back with no tick between. The
  // poll therefore shows the immediate effect of each: the first axis is at zero speed at once,
  // the second is still braking.
  Ask(d, BuildAxisCommand(Cmd::DisableDrives, 1));
  Ask(d, BuildAxisCommand(Cmd::Stop, 2));
  AxisStatus s = PollAxes(d);
  EXPECT_EQ(StateOf(s[0]), AxisState::Off);
  EXPECT_EQ(s[0].speed, 0.0f);
  EXPECT_EQ(StateOf(s[1]), AxisState::PositionMode);  // still braking
  EXPECT_GT(s[1].speed, 0.0f);
  // Position where braking starts. The distance from here to standstill must match 100² / (2 ×
  // 200).
  const float braking = s[1].position;
  // After a stop the axis reports On, not PositionReached, because it never reached its target.
  ASSERT_TRUE(TickUntil(d, [&] { return StateOf(PollAxes(d)[1]) == AxisState::On; }, 2000));
  // From 100 mm/s at 200 mm/s² the axis needs 25 mm to stop.
  EXPECT_NEAR(PollAxes(d)[1].position - braking, 25.0f, 0.5f);
}

// A move to 10 mm at the factory 400 pulses per unit leaves the motor at 4000 pulses. Zeroing
// resets the reported position and the encoder count, but not the pulse count.
TEST(PositionMove, ZeroKeepsTheAxisWhereItIs) {
  Device d;
  FastRamps(d);
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  ASSERT_TRUE(MoveAndWait(d, 0, 10.0f));
  EXPECT_NE(PollIo(d).encoderCounts[0], 0);
  Ask(d, BuildAxisCommand(Cmd::ZeroPosition, 1));
  const IoStatus io = PollIo(d);
  EXPECT_EQ(PollAxes(d)[0].position, 0.0f);
  EXPECT_EQ(io.encoderCounts[0], 0);
  EXPECT_EQ(d.AxisAt(0).PulseCount(), 4000);  // the motor itself stayed put
}

// Mask 15 enables all four axes. max comes from the first axis block, and the second axis is
// checked against it as well.
TEST(SpeedMode, RunsAtTheSpeedAskedAndReportsLimits) {
  Device d;
  FastRamps(d);
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 15));
  const float max = static_cast<float>(qtrsim::Axis::MaxSpeed(d.Memory().axes[0]));
  // Mask 0x05 gives axis indexes 0 and 2 a speed of 30. The reply byte is 0 because neither was
  // cut.
  EXPECT_EQ(ByteOf(Ask(d, BuildMotion(Cmd::SpeedAbsolute, 0x05, 30.0f))), 0);
  // Axis index 1 is asked for more than its maximum backwards. It runs at -max, and the reply sets
  // that axis's bit, 0x02, to report the cut.
  EXPECT_EQ(ByteOf(Ask(d, BuildMotion(Cmd::SpeedAbsolute, 0x02, -(max + 1)))), 0x02);
  d.Tick(2000);
  AxisStatus s = PollAxes(d);
  EXPECT_EQ(StateOf(s[0]), AxisState::SpeedMode);
  EXPECT_NEAR(s[0].speed, 30.0f, kTolerance);
  EXPECT_NEAR(s[2].speed, 30.0f, kTolerance);
  EXPECT_NEAR(s[1].speed, -max, kTolerance);
  // Axis index 3 was enabled but got no speed command, so it stays On.
  EXPECT_EQ(StateOf(s[3]), AxisState::On);

  // Relative speed adds to the current speed. Axis 0 goes from 30 - 10 = 20. Axis 1 would go to
  // -max - 10, so it is cut again and reported with 0x02.
  EXPECT_EQ(ByteOf(Ask(d, BuildMotion(Cmd::SpeedRelative, 0x01, -10.0f))), 0);
  EXPECT_EQ(ByteOf(Ask(d, BuildMotion(Cmd::SpeedRelative, 0x02, -10.0f))), 0x02);
  d.Tick(500);
  s = PollAxes(d);
  EXPECT_NEAR(s[0].speed, 20.0f, kTolerance);
  EXPECT_NEAR(s[1].speed, -max, kTolerance);

  // Stop ramps every axis down. The wait ends only when all four report On, with 5 s allowed.
  Ask(d, BuildAxisCommand(Cmd::Stop, 15));
  ASSERT_TRUE(TickUntil(d, [&] {
    const AxisStatus now = PollAxes(d);
    return std::all_of(now.begin(), now.end(), [](const auto& r) { return StateOf(r) == AxisState::On; });
  }, 5000));
  for (const auto& r : PollAxes(d)) EXPECT_EQ(r.speed, 0.0f);
}

// The ramp speed on axis 1 is twice max and on axis 3 is max + 0.5. Both are over the limit, so
// the reply 0x0A carries bits 1 and 3. The zero acceleration on axis 2 does not show in it.
TEST(Ramps, SpeedAboveTheAxisMaximumIsReportedAndCut) {
  Device d;
  const float max = static_cast<float>(qtrsim::Axis::MaxSpeed(d.Memory().axes[0]));
  RampSet ramps{};
  // Every axis first gets speed 20, acceleration 300 and deceleration 400; then three entries are
  // spoiled.
  ramps.fill({20.0f, 300.0f, 400.0f});
  ramps[1].speed = max * 2;
  ramps[3].speed = max + 0.5f;
  ramps[2].acceleration = 0.0f;  // unusable: the previous value stays
  EXPECT_EQ(ByteOf(Ask(d, BuildSetRamps(ramps))), 0x0A);
  const auto& axes = d.Memory().axes;
  EXPECT_EQ(axes[0].speed, 20.0f);
  EXPECT_EQ(axes[0].acceleration, 300.0f);
  EXPECT_EQ(axes[0].deceleration, 400.0f);
  // Axis 1's excess speed is cut down to max, not refused.
  EXPECT_EQ(axes[1].speed, max);
  EXPECT_EQ(axes[2].acceleration, qtrsim::FactoryMemory().axes[2].acceleration);
  // The ramp shows in the axis block the studio reads.
  std::uint8_t n = 0;
  // n receives the block number the reply names, and b the decoded block.
  AxisBlock b;
  ASSERT_TRUE(DecodeAxisBlock(Ask(d, BuildReadAxisBlock(0)).bytes(), n, b));
  EXPECT_EQ(b.speed, 20.0f);
  EXPECT_EQ(b.acceleration, 300.0f);
}

// Mask 15 enables all axes. The jog speeds ride on the status polls, fed here alternately through
// I/O and axis polls 25 ms apart, for 1 s in all.
TEST(Jog, StartsFromThePollAndStopsAtZero) {
  Device d;
  FastRamps(d, 40.0f, 400.0f);
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 15));
  const JogSpeeds plus{0, 500, 0, 0};  // M2 at 50.0 % of its ramp speed
  for (int i = 0; i < 20; ++i) {
    PollIo(d, plus);
    d.Tick(25);
    PollAxes(d, plus);
    d.Tick(25);
  }
  AxisStatus s = PollAxes(d, plus);
  EXPECT_EQ(StateOf(s[1]), AxisState::SpeedMode);
  EXPECT_NEAR(s[1].speed, 20.0f, kTolerance);
  // 1 s at 20 mm/s, less the short start ramp (0.05 s at 400 mm/s²), gives a little under 20 mm;
  // 15 leaves room.
  EXPECT_GT(s[1].position, 15.0f);
  EXPECT_EQ(StateOf(s[0]), AxisState::On);

  const JogSpeeds minus{-1000, 0, 0, 0};  // M1 backwards at full ramp speed, M2 released
  for (int i = 0; i < 20; ++i) {
    PollAxes(d, minus);
    d.Tick(50);
  }
  s = PollAxes(d, minus);
  EXPECT_NEAR(s[0].speed, -40.0f, kTolerance);
  // M2 is no longer pressed in this list, so it has ramped to a stop and reports On.
  EXPECT_EQ(StateOf(s[1]), AxisState::On);
  EXPECT_EQ(s[1].speed, 0.0f);

  // An empty jog list releases every button. The first axis then brakes to On and must not creep
  // afterwards.
  PollAxes(d, {});
  ASSERT_TRUE(TickUntil(d, [&] { return StateOf(PollAxes(d)[0]) == AxisState::On; }, 1000));
  const float stopped = PollAxes(d)[0].position;
  d.Tick(500);
  EXPECT_EQ(PollAxes(d)[0].position, stopped);
}

// No FastRamps here, so 300 jogs at 30 % of the factory ramp speed.
TEST(Jog, StopsWhenThePollsStop) {
  Device d;
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  PollAxes(d, {300, 0, 0, 0});
  d.Tick(500);
  EXPECT_EQ(StateOf(PollAxes(d, {300, 0, 0, 0})[0]), AxisState::SpeedMode);
  d.Tick(Device::kJogWatchdogMs + 500);  // link lost while the button is held
  // The status is read straight from the device, so no request reaches it during the wait.
  EXPECT_EQ(StateOf(d.AxisStatusBlock()[0]), AxisState::On);
  EXPECT_EQ(d.AxisStatusBlock()[0].speed, 0.0f);
}

// 1000 is full ramp speed, so the final check compares with the ramp speed stored in memory.
TEST(Jog, PressedAgainWhileBrakingJogsAgain) {
  Device d;
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  const JogSpeeds held{1000, 0, 0, 0};
  PollAxes(d, held);
  d.Tick(500);
  PollAxes(d, {});  // released ...
  d.Tick(20);
  ASSERT_GT(PollAxes(d, held)[0].speed, 0.0f);  // ... and pressed again before it stopped
  d.Tick(500);
  // After another 500 ms held, the axis is back in speed mode at full ramp speed.
  const AxisStatusRecord r = PollAxes(d, held)[0];
  EXPECT_EQ(StateOf(r), AxisState::SpeedMode);
  EXPECT_NEAR(r.speed, d.Memory().axes[0].speed, 1e-3);
}

// Only the right limit moves, to 2 mm. Forty polls 50 ms apart at half the factory ramp speed
// drive the axis into it.
TEST(Jog, IntoASoftwareLimitShowsTheLimit) {
  Device d;
  AxisBlock b = d.Memory().axes[0];
  b.limitRight = 2.0f;
  Ask(d, BuildWriteAxisBlock(0, b));
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  const JogSpeeds held{500, 0, 0, 0};
  for (int i = 0; i < 40; ++i) {
    PollAxes(d, held);
    d.Tick(50);
  }
  AxisStatusRecord r = PollAxes(d, held)[0];
  EXPECT_EQ(StateOf(r), AxisState::LimitRight);
  EXPECT_NEAR(r.position, 2.0f, 1e-3);
  // Released and pressed again towards the limit: it stays there.
  PollAxes(d, {});
  PollAxes(d, held);
  d.Tick(100);
  r = PollAxes(d, held)[0];
  EXPECT_EQ(StateOf(r), AxisState::LimitRight);
  EXPECT_NEAR(r.position, 2.0f, 1e-3);
}

// The jog buttons are held backwards while a commanded move to 20 runs. The move must still finish
// at its own target.
TEST(Jog, DoesNotTakeOverACommandedMove) {
  Device d;
  FastRamps(d);
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  Ask(d, BuildMotion(Cmd::MoveAbsolute, 1, 20.0f));
  PollAxes(d, {-1000, 0, 0, 0});
  ASSERT_TRUE(TickUntil(d, [&] { return StateOf(PollAxes(d, {-1000, 0, 0, 0})[0]) == AxisState::PositionReached; }, 5000));
  EXPECT_NEAR(PollAxes(d)[0].position, 20.0f, kTolerance);
}

// All three modes search with a negative speed, towards the first axis's home switch; each case
// writes its mode into the axis block first.
TEST(Homing, FindsTheSwitchInEachMode) {
  struct Case {
    const char* what;
    std::uint8_t mode;
    float speed;
  };
  const Case cases[] = {
      {"HOME0 stops on the switch", 0, -50.0f},
      {"HOME1 backs off the switch", 1, -50.0f},
      {"HOME2 passes over the switch", 2, -50.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Device d;
    AxisBlock b = d.Memory().axes[0];
    b.homeMode = c.mode;
    Ask(d, BuildWriteAxisBlock(0, b));
    Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
    // The reply byte is 0 because -50 lies within the axis maximum.
    EXPECT_EQ(ByteOf(Ask(d, BuildMotion(Cmd::Home, 1, c.speed))), 0);
    EXPECT_EQ(StateOf(PollAxes(d)[0]), AxisState::Homing);
    bool sawSwitch = false;
    ASSERT_TRUE(TickUntil(d, [&] {
      sawSwitch = sawSwitch || (PollIo(d).inputs & 1u);  // IN1 is M1's home switch
      return StateOf(PollAxes(d)[0]) == AxisState::On;
    }, 10000));
    EXPECT_TRUE(sawSwitch);
    // Every mode ends by setting the reference, so the reported position is 0 wherever the
    // carriage stopped.
    EXPECT_EQ(PollAxes(d)[0].position, 0.0f);
    // CarriagePulses is where the simulated carriage stands, in pulses. camEnd lies 20 units left
    // of 0 at the factory gear.
    const double carriage = d.AxisAt(0).CarriagePulses();
    const double camEnd = -20.0 * qtrsim::kFactoryGear;
    // The 10-pulse tolerance is small against the 20-unit gap, so modes 1 and 2 cannot pass at
    // each other's edge.
    switch (c.mode) {
      case 0: EXPECT_TRUE(d.AxisAt(0).LeftCamActive()); break;             // on the switch
      case 1: EXPECT_NEAR(carriage, 0.0, 10.0); break;                       // at its near edge
      case 2: EXPECT_NEAR(carriage, camEnd, 10.0); break;                    // at its far edge
    }
  }
}

TEST(Homing, WithoutASwitchTheReferenceIsWhereTheAxisStands) {
  Device d;
  FastRamps(d);
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  ASSERT_TRUE(MoveAndWait(d, 0, 7.0f));
  // Factory wiring has no right switch.
  EXPECT_EQ(ByteOf(Ask(d, BuildMotion(Cmd::Home, 1, 10.0f))), 0);
  // A positive homing speed searches right, where there is no switch. So after only 10 ms the axis
  // is already On and reads 0, although it stands 7 mm from where it began.
  d.Tick(10);
  const AxisStatusRecord r = PollAxes(d)[0];
  EXPECT_EQ(StateOf(r), AxisState::On);
  EXPECT_EQ(r.position, 0.0f);
}

// Mask 4 selects axis index 2. Three times its maximum backwards is cut and reported with that
// axis's bit, so after 2 s the speed is no faster than -max.
TEST(Homing, SpeedAboveTheMaximumIsLimited) {
  Device d;
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 4));
  const float max = static_cast<float>(qtrsim::Axis::MaxSpeed(d.Memory().axes[2]));
  EXPECT_EQ(ByteOf(Ask(d, BuildMotion(Cmd::Home, 4, -(max * 3)))), 4);
  d.Tick(2000);
  EXPECT_GE(PollAxes(d)[2].speed, -max - kTolerance);
}

// The first axis gets limits at -5 and 20. A move to 50 stops at the right limit, and speed mode
// at -30 then stops at the left.
TEST(Limits, SoftwareLimitStopsMovesAndSpeedMode) {
  Device d;
  FastRamps(d);
  AxisBlock b = d.Memory().axes[0];
  b.limitLeft = -5.0f;
  b.limitRight = 20.0f;
  Ask(d, BuildWriteAxisBlock(0, b));
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  Ask(d, BuildMotion(Cmd::MoveAbsolute, 1, 50.0f));
  ASSERT_TRUE(TickUntil(d, [&] { return StateOf(PollAxes(d)[0]) == AxisState::LimitRight; }, 5000));
  EXPECT_NEAR(PollAxes(d)[0].position, 20.0f, kTolerance);

  Ask(d, BuildMotion(Cmd::SpeedAbsolute, 1, -30.0f));
  ASSERT_TRUE(TickUntil(d, [&] { return StateOf(PollAxes(d)[0]) == AxisState::LimitLeft; }, 5000));
  EXPECT_NEAR(PollAxes(d)[0].position, -5.0f, 0.01f);
  // Away from the limit the axis moves again.
  Ask(d, BuildMotion(Cmd::MoveAbsolute, 1, 0.0f));
  // Moving back towards 0 leaves the left limit, so this move is allowed and must arrive.
  EXPECT_TRUE(TickUntil(d, [&] { return StateOf(PollAxes(d)[0]) == AxisState::PositionReached; }, 5000));
}

TEST(Limits, LimitSwitchStopsTheAxis) {
  Device d;
  // Fast ramps (200 mm/s, 2000 mm/s²) keep the run to the switch short. The target -500 lies
  // beyond it, so the stop comes from the switch, not from the move.
  FastRamps(d, 200.0f, 2000.0f);
  AxisBlock b = d.Memory().axes[0];
  b.limitMode = 1;  // KL
  Ask(d, BuildWriteAxisBlock(0, b));
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  Ask(d, BuildMotion(Cmd::MoveAbsolute, 1, -500.0f));
  ASSERT_TRUE(TickUntil(d, [&] { return StateOf(PollAxes(d)[0]) == AxisState::LimitLeft; }, 5000));
  EXPECT_NEAR(PollAxes(d)[0].position, -100.0f, 1.0f);  // where the switch is
}

// The offset of 500 counts is written before enabling and zeroing. The encoder therefore starts
// from 500, and a 10 mm move backwards takes 10000 counts off.
TEST(Encoder, FollowsTheMotor) {
  Device d;
  FastRamps(d);
  AxisBlock b = d.Memory().axes[3];
  b.encoderOffset = 500;
  Ask(d, BuildWriteAxisBlock(3, b));
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 8));
  Ask(d, BuildAxisCommand(Cmd::ZeroPosition, 8));
  ASSERT_TRUE(MoveAndWait(d, 3, -10.0f));
  const IoStatus io = PollIo(d);
  // 10 mm = 4000 pulses = 2.5 motor turns = 10000 encoder counts.
  EXPECT_EQ(io.encoderCounts[3], 500 - 10000);
  // 10000 counts over 10 mm is 1000 counts per unit, so the 500-count offset adds 0.5: -10 + 0.5 =
  // -9.5.
  EXPECT_NEAR(io.encoderPositions[3], -10.0f + 500.0f / 1000.0f, kTolerance);
}

// Mask 0x04 selects axis index 2, whose output bits sit at DriveBitShift(2); 0x0F00 keeps just
// those four bits. Enabling alone sets enable and direction.
TEST(DriveOutputs, EnableDirectionAndClock) {
  Device d;
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 0x04));
  EXPECT_EQ(PollIo(d).driveOutputs & 0x0F00, kDriveEnable << DriveBitShift(2) | kDriveDirection << DriveBitShift(2));
  Ask(d, BuildMotion(Cmd::SpeedAbsolute, 0x04, -10.25f));
  bool clock = false, forward = false;
  // 50 ticks of 7 ms. A clock bit seen on any sample counts, and the direction bit must never show
  // while the axis runs backwards.
  for (int i = 0; i < 50; ++i) {
    d.Tick(7);
    const std::uint16_t bits = PollIo(d).driveOutputs >> DriveBitShift(2);
    clock = clock || (bits & kDriveClock);
    forward = forward || (bits & kDriveDirection);
  }
  EXPECT_TRUE(clock);
  EXPECT_FALSE(forward);
  Ask(d, BuildAxisCommand(Cmd::DisableDrives, 0x04));
  // Disabling clears enable and clock. The direction bit is left out of this check.
  EXPECT_EQ(PollIo(d).driveOutputs & (kDriveEnable | kDriveClock) << DriveBitShift(2), 0);
}

// At 400 pulses per unit the motor stands at 4000 pulses; with a gear of 100 the same pulses read
// as 40.
TEST(Scaling, GearChangeKeepsTheMotorWhereItIs) {
  Device d;
  FastRamps(d);
  Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
  ASSERT_TRUE(MoveAndWait(d, 0, 10.0f));
  AxisBlock b = d.Memory().axes[0];
  b.gear = 100.0f;
  Ask(d, BuildWriteAxisBlock(0, b));
  EXPECT_NEAR(PollAxes(d)[0].position, 40.0f, kTolerance);
}

// The position and speed in units are pulses divided by GEAR: a GEAR at or
// near zero must not report infinite or undefined values to the studio.
TEST(Scaling, GearNearZeroKeepsReportedValuesFinite) {
  // A gear to write and the pulses per unit the device must then compute with. A tiny or denormal
  // positive gear is raised to kMinGear, and zero, negative, NaN and infinite gears fall back to
  // 1.
  struct Case {
    const char* what;
    float gear;
    double used;  // pulses per unit the axis works with
  };
  const Case cases[] = {
      {"factory", 400.0f, 400.0},
      {"small", 0.01f, 0.01f},
      {"zero", 0.0f, 1.0},
      {"tiny", 1e-30f, qtrsim::kMinGear},
      {"denormal", std::numeric_limits<float>::denorm_min(), qtrsim::kMinGear},
      {"negative tiny", -1e-30f, 1.0},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 1.0},
      {"infinite", std::numeric_limits<float>::infinity(), 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Device d;
    FastRamps(d);
    Ask(d, BuildAxisCommand(Cmd::EnableDrives, 1));
    ASSERT_TRUE(MoveAndWait(d, 0, 10.0f));
    // The gear changes while the axis runs, so the reported speed must follow the new gear at
    // once. At 0.01 pulses per unit, 8000 pulses a second read as 800000.
    Ask(d, BuildMotion(Cmd::SpeedAbsolute, 1, 20.0f));  // 8000 pulses a second
    ASSERT_TRUE(TickUntil(d, [&] { return PollAxes(d)[0].speed == 20.0f; }, 1000));
    AxisBlock b = d.Memory().axes[0];
    b.gear = c.gear;
    Ask(d, BuildWriteAxisBlock(0, b));
    d.Tick(10);
    const double pulses = static_cast<double>(d.AxisAt(0).PulseCount());
    const AxisStatusRecord r = PollAxes(d)[0];
    ASSERT_TRUE(std::isfinite(r.position) && std::isfinite(r.speed)) << r.position << " " << r.speed;
    // Both bounds are relative, 0.1 % of the expected value, because small gears push the numbers
    // into the hundreds of thousands.
    EXPECT_NEAR(r.position, pulses / c.used, 1e-3 * std::fabs(pulses / c.used));
    EXPECT_NEAR(r.speed, 8000.0 / c.used, 1e-3 * 8000.0 / c.used);
    EXPECT_TRUE(std::isfinite(PollIo(d).encoderPositions[0]));
    EXPECT_TRUE(std::isfinite(qtrsim::Axis::MaxSpeed(d.Memory().axes[0])));
    EXPECT_LE(qtrsim::Axis::MaxSpeed(d.Memory().axes[0]), std::numeric_limits<float>::max());
  }
}
