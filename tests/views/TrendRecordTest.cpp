#include <gtest/gtest.h>

#include <limits>

#include "TrendRecord.h"

using namespace trend;

namespace {

SampleRing Ring(std::initializer_list<Sample> samples, std::size_t capacity = 100) {
  SampleRing r(capacity);
  for (const Sample& s : samples) r.Push(s);
  return r;
}

devlink::AxisStatus Axes(float position, float speed = 0, std::uint8_t state = 0) {
  devlink::AxisStatus s{};
  s[0] = {state, speed, position};
  return s;
}

}  // namespace

TEST(SampleRing, DropsTheOldestWhenFullAndFindsByTime) {
  SampleRing r(3);
  EXPECT_FALSE(r.Push({0, 1.0}));
  EXPECT_FALSE(r.Push({10, 2.0}));
  EXPECT_FALSE(r.Push({20, 3.0}));
  EXPECT_TRUE(r.Push({30, 4.0}));
  ASSERT_EQ(r.Size(), 3u);
  EXPECT_EQ(r.Front().ms, 10);
  EXPECT_EQ(r.Back().ms, 30);
  EXPECT_EQ(r.LowerBound(15), 1u);
  EXPECT_EQ(r.LowerBound(20), 1u);
  EXPECT_EQ(r.LowerBound(31), 3u);
  EXPECT_EQ(r.LowerBound(-5), 0u);
}

// A ring grows its storage as samples come, also after a rolling window
// has dropped samples from its front, and keeps them in order; it drops
// only at its capacity.
TEST(SampleRing, GrowsInOrderUpToItsCapacity) {
  SampleRing r(5000);
  std::int64_t next = 0, first = 0;
  for (int i = 0; i < 7000; ++i) {
    EXPECT_EQ(r.Push({next++, double(i)}), i >= 5000 + 300);
    if (i % 10 == 9 && first < 300) {  // a rolling window lets 300 go early on
      r.PopFront();
      ++first;
    }
  }
  ASSERT_EQ(r.Size(), 5000u);
  EXPECT_EQ(r.Back().ms, 6999);
  for (std::size_t i = 0; i < r.Size(); ++i) ASSERT_EQ(r[i].ms, 2000 + std::int64_t(i)) << i;
}

TEST(Signal, TakesItsValueFromTheRightReply) {
  devlink::AxisStatus axes{};
  axes[2] = {4, -12.5f, 100.25f};
  devlink::IoStatus io{};
  io.encoderPositions[1] = 7.5f;
  io.inputs = 1u << 27;  // IN28
  io.outputs = 1u << 15;  // OUT16
  io.analogMillivolts = {4200, 10000};
  struct Case {
    Signal s;
    bool axis;
    double expected;
    const char* name;
  };
  const Case cases[] = {
      {{Source::Position, 2}, true, 100.25, "Pozycja M3"},
      {{Source::Speed, 2}, true, -12.5, "Prędkość M3"},
      {{Source::State, 2}, true, 4, "Stan M3"},
      {{Source::Position, 0}, true, 0, "Pozycja M1"},
      {{Source::Encoder, 1}, false, 7.5, "Enkoder M2"},
      {{Source::Input, 27}, false, 1, "IN28"},
      {{Source::Input, 26}, false, 0, "IN27"},
      {{Source::Output, 15}, false, 1, "OUT16"},
      {{Source::Analog, 0}, false, 4.2, "AIN1 [V]"},
      {{Source::Analog, 1}, false, 10, "AIN2 [V]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.s.Name(), c.name);
    EXPECT_EQ(c.s.FromAxisStatus(), c.axis);
    EXPECT_EQ(c.s.FromIoStatus(), !c.axis);
    EXPECT_DOUBLE_EQ(c.axis ? c.s.ValueIn(axes) : c.s.ValueIn(io), c.expected);
  }
  EXPECT_EQ(AllSignals().size(), 16u + 28u + 16u + 2u);
}

struct TraceCase {
  const char* name;
  std::vector<Sample> samples;
  bool steps;
  std::vector<PlotLine> expected;
};

class TraceTest : public testing::TestWithParam<TraceCase> {};

// Span 0..1000 ms on 100 pixels: 10 ms a pixel.
TEST_P(TraceTest, DrawsWhatTheSamplesSay) {
  const TraceCase& c = GetParam();
  SampleRing r(100);
  for (const Sample& s : c.samples) r.Push(s);
  EXPECT_EQ(Trace(r, c.steps, 0, 1000, 100), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceTest,
    testing::Values(
        TraceCase{"joined", {{0, 1.0}, {100, 2.0}, {200, 3.0}}, false, {{{0, 1}, {10, 2}, {20, 3}}}},
        TraceCase{"break_splits", {{0, 1.0}, {100, 2.0}, {150, {}}, {300, 5.0}, {400, 6.0}}, false,
                  {{{0, 1}, {10, 2}}, {{30, 5}, {40, 6}}}},
        TraceCase{"lone_sample_after_break_is_a_point", {{0, 1.0}, {150, {}}, {300, 5.0}}, false,
                  {{{0, 1}}, {{30, 5}}}},
        // Longer silence than a lost link takes: not joined.
        TraceCase{"silence_splits", {{-1000, 1.0}, {600, 2.0}, {700, 3.0}}, false, {{{-100, 1}}, {{60, 2}, {70, 3}}}},
        TraceCase{"steps_hold_until_the_next_sample", {{0, 0.0}, {100, 1.0}, {200, 1.0}, {300, 0.0}}, true,
                  {{{0, 0}, {10, 0}, {10, 1}, {20, 1}, {30, 1}, {30, 0}}}},
        // One sample either side of the span keeps the line running off it.
        TraceCase{"edges", {{-500, 1.0}, {-100, 2.0}, {500, 3.0}, {1200, 4.0}, {1300, 5.0}}, false,
                  {{{-10, 2}, {50, 3}, {120, 4}}}},
        TraceCase{"not_a_number_breaks",
                  {{0, 1.0}, {100, std::numeric_limits<double>::quiet_NaN()}, {200, 3.0}, {300, 4.0},
                   {400, std::numeric_limits<double>::infinity()}},
                  false, {{{0, 1}}, {{20, 3}, {30, 4}}}},
        // Five samples in one column: first, lowest, highest, last.
        TraceCase{"shared_column_reduced", {{0, 5.0}, {2, 9.0}, {4, 1.0}, {6, 7.0}, {8, 6.0}, {100, 6.0}}, false,
                  {{{0, 5}, {0, 1}, {0, 9}, {0.8, 6}, {10, 6}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Recorder, RegistersAreAskedForAndReadByTheirChannelsType) {
  Recorder rec;
  EXPECT_EQ(rec.RegisterRequest(), std::nullopt);
  rec.SetSignal(1, Signal::UserRegister(1002, devlink::UserRegType::Int));
  rec.SetSignal(3, Signal::UserRegister(20, devlink::UserRegType::Real));
  rec.SetSignal(4, Signal::UserRegister(7, devlink::UserRegType::Word));
  EXPECT_EQ(rec.SignalOf(1).Name(), "R1002 INT");
  const auto asked = rec.RegisterRequest();
  ASSERT_TRUE(asked);
  EXPECT_EQ((*asked)[0], 1002);
  EXPECT_EQ((*asked)[1], 20);
  EXPECT_EQ((*asked)[2], 7);
  EXPECT_EQ((*asked)[14], 1002);
  rec.Start(0);
  devlink::PolledRegisterValues values{};
  values[0] = {0xFB, 0xFF, 0, 0};  // -5 as INT
  values[1] = devlink::UserRegValue::Real(3.14159f).raw;
  values[2] = {0xFF, 0xFF, 0xAA, 0xBB};  // 65535 as WORD; the other two bytes are the next register
  rec.TakeRegisterValues(100, *asked, values);
  EXPECT_EQ(rec.Samples(1).Back().value, -5.0);
  EXPECT_EQ(rec.Samples(3).Back().value, static_cast<double>(3.14159f));
  EXPECT_EQ(rec.Samples(4).Back().value, 65535.0);
  // A reply to a request that did not ask for a channel's register gives it
  // nothing.
  devlink::RegisterAddresses other{};
  other.fill(1002);
  rec.TakeRegisterValues(200, other, values);
  EXPECT_EQ(rec.Samples(1).Size(), 2u);
  EXPECT_EQ(rec.Samples(3).Size(), 1u);
  EXPECT_NE(rec.Csv(',').find("0,100;-5;3,14159;65535\r\n"), std::string::npos);
}

TEST(ValueAt, HoldsTheLastSampleUntilABreakOrTheJoinLimit) {
  const SampleRing r = Ring({{100, 1.5}, {200, 2.5}, {300, {}}, {400, 4.0}});
  EXPECT_EQ(ValueAt(r, 50), std::nullopt);  // before anything
  EXPECT_EQ(ValueAt(r, 100), 1.5);
  EXPECT_EQ(ValueAt(r, 250), 2.5);
  EXPECT_EQ(ValueAt(r, 300), std::nullopt);  // the link was lost
  EXPECT_EQ(ValueAt(r, 399), std::nullopt);
  EXPECT_EQ(ValueAt(r, 400 + kJoinLimitMs), 4.0);
  EXPECT_EQ(ValueAt(r, 401 + kJoinLimitMs), std::nullopt);  // stale
}

TEST(Recorder, RecordsOnlyWhileStartedAndOnlyTheChannelsInUse) {
  Recorder rec;
  rec.SetSignal(0, {Source::Position, 0});
  rec.SetSignal(1, {Source::Input, 0});
  rec.TakeAxisStatus(1000, Axes(5));
  EXPECT_TRUE(rec.Samples(0).Empty());
  rec.Start(1000);
  rec.TakeAxisStatus(1100, Axes(5));
  devlink::IoStatus io{};
  io.inputs = 1;
  rec.TakeIoStatus(1150, io);
  ASSERT_EQ(rec.Samples(0).Size(), 1u);
  EXPECT_EQ(rec.Samples(0).Back().ms, 100);
  ASSERT_EQ(rec.Samples(1).Size(), 1u);
  EXPECT_EQ(rec.Samples(1).Back().ms, 150);
  EXPECT_TRUE(rec.Samples(2).Empty());
  // A break goes into every channel in use, once.
  rec.MarkBreak(1200);
  rec.MarkBreak(1250);
  EXPECT_EQ(rec.Samples(0).Size(), 2u);
  EXPECT_FALSE(rec.Samples(0).Back().value);
  EXPECT_TRUE(rec.Samples(2).Empty());
  // Another signal on a channel starts it afresh.
  rec.SetSignal(0, {Source::Speed, 0});
  EXPECT_TRUE(rec.Samples(0).Empty());
  rec.Stop();
  rec.TakeAxisStatus(1300, Axes(6));
  EXPECT_TRUE(rec.Samples(0).Empty());
}

TEST(Recorder, RollingWindowKeepsItsSpanAndGrowingRecordingSaysWhenItDrops) {
  Recorder rolling(1000);
  rolling.SetWindow(5000);  // below the least: 10 s
  EXPECT_EQ(rolling.Window(), kMinWindowMs);
  rolling.SetSignal(0, {Source::Position, 0});
  rolling.Start(0);
  for (int t = 0; t <= 20000; t += 100) rolling.TakeAxisStatus(t, Axes(static_cast<float>(t)));
  EXPECT_EQ(rolling.Samples(0).Front().ms, 9900);  // the line into the window starts there
  EXPECT_FALSE(rolling.DroppedOldest());

  Recorder growing(50);
  growing.SetWindow(0);
  growing.SetSignal(0, {Source::Position, 0});
  growing.Start(0);
  for (int t = 0; t < 50 * 100; t += 100) growing.TakeAxisStatus(t, Axes(1));
  EXPECT_FALSE(growing.DroppedOldest());
  growing.TakeAxisStatus(5000, Axes(2));
  EXPECT_TRUE(growing.DroppedOldest());
  EXPECT_EQ(growing.Samples(0).Front().ms, 100);
  growing.Start(6000);
  EXPECT_FALSE(growing.DroppedOldest());
}

TEST(Recorder, CsvHoldsEachReplysValuesWithTheSystemsSign) {
  Recorder rec;
  rec.SetSignal(0, {Source::Position, 0});
  rec.SetSignal(2, {Source::Analog, 0});
  rec.Start(10'000);
  rec.TakeAxisStatus(10'000, Axes(0.1f));
  devlink::IoStatus io{};
  io.analogMillivolts[0] = 4200;
  rec.TakeIoStatus(10'050, io);
  rec.TakeAxisStatus(10'100, Axes(-1234.567f));
  rec.MarkBreak(11'000);
  rec.TakeAxisStatus(12'345, Axes(100));
  EXPECT_EQ(rec.Csv(','),
            "t [s];Pozycja M1;AIN1 [V]\r\n"
            "0,000;0,1;\r\n"
            "0,050;0,1;4,2\r\n"
            "0,100;-1234,567;4,2\r\n"
            "1,000;;\r\n"
            "2,345;100;\r\n");
  EXPECT_NE(rec.Csv('.').find("0.100;-1234.567;4.2\r\n"), std::string::npos);
}

// Watched variables: a channel follows a watched name wherever its row is;
// a row without a value, or no row of that name, is a break, never a held
// value.
struct WatchCase {
  const char* name;
  std::vector<WatchSnapshot> snapshots;  // taken at 100, 200, 300, ...
  std::vector<Sample> expected;
};

class WatchTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(WatchTest, RecordsTheWatchedNamesValues) {
  Recorder rec;
  rec.SetSignal(2, Signal::Watch("LICZNIK"));
  rec.Start(0);
  std::int64_t t = 100;
  for (const WatchSnapshot& s : GetParam().snapshots) rec.TakeWatch(t, s), t += 100;
  const SampleRing& ring = rec.Samples(2);
  ASSERT_EQ(ring.Size(), GetParam().expected.size());
  for (std::size_t i = 0; i < ring.Size(); ++i) {
    EXPECT_EQ(ring[i].ms, GetParam().expected[i].ms) << i;
    EXPECT_EQ(ring[i].value, GetParam().expected[i].value) << i;
  }
  // Nothing else follows a watched value.
  EXPECT_TRUE(rec.Samples(0).Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Samples, WatchTest,
    ::testing::Values(
        WatchCase{"values", {{{"LICZNIK", 1.0}}, {{"LICZNIK", 2.5}}, {{"LICZNIK", -7.0}}},
                  {{100, 1.0}, {200, 2.5}, {300, -7.0}}},
        // Not current (link down, or not the answer to the list yet): a
        // break, once, and the value again when it comes.
        WatchCase{"missing_value_is_a_break",
                  {{{"LICZNIK", 1.0}}, {{"LICZNIK", std::nullopt}}, {{"LICZNIK", std::nullopt}}, {{"LICZNIK", 4.0}}},
                  {{100, 1.0}, {200, std::nullopt}, {400, 4.0}}},
        // The rows moved: the channel follows its name, not the row.
        WatchCase{"rows_moved",
                  {{{"LICZNIK", 1.0}, {"PosM2", 50.0}}, {{"PosM2", 60.0}, {"LICZNIK", 2.0}}},
                  {{100, 1.0}, {200, 2.0}}},
        // The row was renamed (or removed): no value of that name any more.
        WatchCase{"renamed_row_is_a_break",
                  {{{"LICZNIK", 1.0}, {"PosM2", 50.0}}, {{"LICZNIK2", 2.0}, {"PosM2", 51.0}}, {{"LICZNIK", 3.0}}},
                  {{100, 1.0}, {200, std::nullopt}, {300, 3.0}}},
        // Names are matched exactly, case included.
        WatchCase{"exact_name", {{{"licznik", 9.0}, {"LICZNIK", 8.0}}}, {{100, 8.0}}},
        WatchCase{"empty_snapshot", {{}, {{"LICZNIK", 5.0}}}, {{200, 5.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Recorder, WatchedChannelsAreNamedAsWatchedAndBreakWhileNotRead) {
  Recorder rec;
  rec.SetSignal(0, {Source::Position, 0});
  rec.SetSignal(1, Signal::Watch("PosM2"));
  const Signal watched = rec.SignalOf(1);
  EXPECT_EQ(watched.Name(), "PosM2");
  EXPECT_FALSE(watched.Steps());
  EXPECT_TRUE(watched.IsFloat());
  EXPECT_FALSE(watched.FromAxisStatus());
  EXPECT_FALSE(watched.FromIoStatus());
  EXPECT_NE(Signal::Watch("A"), Signal::Watch("B"));
  EXPECT_TRUE(rec.FollowsWatched());
  rec.TakeWatch(50, {{"PosM2", 1.0}});
  EXPECT_TRUE(rec.Samples(1).Empty());  // not recording yet

  rec.Start(0);
  rec.TakeAxisStatus(100, Axes(5));
  rec.TakeWatch(120, {{"PosM2", static_cast<double>(0.1f)}});
  // The editor was closed: only the watched channel breaks.
  rec.MarkWatchBreak(300);
  EXPECT_EQ(rec.Samples(0).Size(), 1u);
  ASSERT_EQ(rec.Samples(1).Size(), 2u);
  EXPECT_FALSE(rec.Samples(1).Back().value);
  EXPECT_EQ(ValueAt(rec.Samples(1), 350), std::nullopt);
  // No line across the break.
  rec.TakeWatch(400, {{"PosM2", 3.0}});
  EXPECT_EQ(Trace(rec.Samples(1), watched.Steps(), 0, 1000, 1000),
            (std::vector<PlotLine>{{{120, static_cast<double>(0.1f)}}, {{400, 3.0}}}));
  // The CSV's column is the watched name; the value as the float it was.
  EXPECT_EQ(rec.Csv(','),
            "t [s];Pozycja M1;PosM2\r\n"
            "0,100;5;\r\n"
            "0,120;5;0,1\r\n"
            "0,300;5;\r\n"
            "0,400;5;3\r\n");
  rec.SetSignal(1, {});
  EXPECT_FALSE(rec.FollowsWatched());
}
