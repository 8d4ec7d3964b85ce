// The GUI-thread time of the view windows' timers: the XY view's 20 ms
// plotting tick with a 10,000-point path behind it, the I/O preview's
// 50 ms refresh, and the trend recorder's work per poll reply (taking the
// reply, and the 100 ms redraw of a full window of 8 channels). Both run whether the windows are shown or not, so each must
// stay below a millisecond. The "AndPaint" runs include the repaint the tick
// asks for on a shown window (offscreen platform); compare the CPU column,
// the wall time also holds the platform's flush.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <cmath>

#include "XYView.h"
#include "IoPreview.h"
#include "Replies.h"
#include "TrendPlot.h"
#include "TrendWindow.h"
#include <QComboBox>
#include <QSpinBox>

namespace {

devlink::Payload AxisReply(float p1, float p2) {
  devlink::AxisStatus s{};
  s[0] = {3, 10.0f, p1};
  s[1] = {3, 10.0f, p2};
  return devlink::EncodeAxisStatusReply(s);
}

// A slow spiral: every step moves the point, none is a jump.
void Step(TFVisualisation& view, int i) {
  const double angle = i * 0.01;
  const double radius = 20 + std::fmod(i * 0.02, 200);
  const devlink::Payload r = AxisReply(static_cast<float>(radius * std::cos(angle)),
                                       static_cast<float>(radius * std::sin(angle)));
  view.TakeReply(r.data(), r.size());
  view.TimerDrawTimer();
}

void PlotTick(benchmark::State& state, bool paint) {
  TFVisualisation view;
  view.findChild<QTimer*>("TimerDraw")->stop();
  if (paint) view.show();
  int i = 0;
  for (; i < 10000; ++i) Step(view, i);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    Step(view, i++);
    if (paint) QCoreApplication::processEvents();
  }
  state.counters["path"] = static_cast<double>(view.Path().Samples().size());
}

void BM_PlotTick10k(benchmark::State& state) { PlotTick(state, false); }
void BM_PlotTick10kAndPaint(benchmark::State& state) { PlotTick(state, true); }
BENCHMARK(BM_PlotTick10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlotTick10kAndPaint)->Unit(benchmark::kMicrosecond);

enum Change { kEverything = 0, kLampsOnly = 1, kNumbersOnly = 2 };

// state.range(0): what changes on each refresh. Everything is the dearest
// case; a moving axis changes numbers and a few lamps.
void PreviewRefresh(benchmark::State& state, bool paint) {
  const auto change = static_cast<Change>(state.range(0));
  TFPreview preview;
  preview.findChild<QTimer*>("TimDisplay")->stop();
  devlink::IoStatus io{};
  devlink::AxisStatus axes{};
  preview.Attach(nullptr, {&io, &axes, [] { return true; }});
  if (paint) preview.show();
  QCoreApplication::processEvents();
  std::uint32_t i = 0;
  for (auto _ : state) {
    ++i;
    if (change != kNumbersOnly) {
      io.inputs = (i & 1) ? 0x0FFFFFFF : 0;
      io.outputs = (i & 1) ? 0xFFFF : 0;
      io.driveOutputs = (i & 1) ? 0x7777 : 0;
      io.lamps = static_cast<std::uint8_t>(i);
      io.portActivity = static_cast<std::uint8_t>(i);
    }
    if (change != kLampsOnly) {
      io.cpuLoad = static_cast<std::uint8_t>(i % 100);
      for (int a = 0; a < 4; ++a) {
        io.encoderCounts[a] = static_cast<std::int32_t>(i * 7 + a);
        io.encoderPositions[a] = i * 0.01f + a;
        axes[a] = {3, 1500.25f + i, -999.5f + a * i};
      }
      io.analogMillivolts = {static_cast<std::uint16_t>(i % 10000), static_cast<std::uint16_t>(9999 - i % 10000)};
    }
    preview.TimDisplayTimer();
    if (paint) QCoreApplication::processEvents();
  }
}

void BM_PreviewRefresh(benchmark::State& state) { PreviewRefresh(state, false); }
void BM_PreviewRefreshAndPaint(benchmark::State& state) { PreviewRefresh(state, true); }
BENCHMARK(BM_PreviewRefresh)->Arg(kEverything)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewRefreshAndPaint)->Arg(kEverything)->Arg(kLampsOnly)->Arg(kNumbersOnly)->Unit(benchmark::kMicrosecond);

// Eight channels: four from each status reply, so every reply feeds four.
struct TrendRig {
  TFTrend window;
  std::int64_t now = 0;
  std::uint32_t i = 0;

  TrendRig(bool shown, int windowSeconds) {
    window.findChild<QTimer*>("TimerRedraw")->stop();
    window.SetClock([this] { return now; });
    const char* names[] = {"Pozycja M1", "Prędkość M1", "Pozycja M2", "Stan M1", "Enkoder M1", "IN1", "OUT1", "AIN1 [V]"};
    for (int c = 0; c < 8; ++c) {
      auto* box = window.findChild<QComboBox*>(QString("Cb_Signal%1").arg(c + 1));
      box->setCurrentIndex(box->findText(names[c]));
    }
    window.findChild<QSpinBox*>("Spin_Window")->setValue(windowSeconds);
    window.Btn_RecordClick();
    if (shown) {
      window.resize(1200, 700);
      window.show();
    }
    // A full window at 20 replies a second.
    while (now < windowSeconds * 1000) Reply();
    QCoreApplication::processEvents();
  }
  void Reply() {
    now += 50;
    ++i;
    devlink::Payload r;
    if (i & 1) {
      devlink::AxisStatus s{};
      s[0] = {3, static_cast<float>(i % 300), static_cast<float>(std::sin(i * 0.01) * 100)};
      s[1].position = static_cast<float>(i % 1000);
      r = devlink::EncodeAxisStatusReply(s);
    } else {
      devlink::IoStatus s{};
      s.encoderPositions[0] = static_cast<float>(i);
      s.inputs = (i / 7) & 1;
      s.outputs = (i / 13) & 1;
      s.analogMillivolts[0] = static_cast<std::uint16_t>(i % 10000);
      r = devlink::EncodeIoStatusReply(s);
    }
    window.TakeReply(r.data(), r.size());
  }
};

void BM_TrendTakeReply(benchmark::State& state) {
  TrendRig rig(false, 600);
  for (auto _ : state) rig.Reply();
}
BENCHMARK(BM_TrendTakeReply)->Unit(benchmark::kMicrosecond);

// Poll replies every 50 ms and the window's redraw every 100 ms on a shown
// window: the whole GUI-thread cost per reply while the recorder is open.
// state.range(0): the rolling window in seconds. A short window moves the
// plot by several pixels with every redraw; a long one by a pixel now and
// then.
void BM_TrendReplyAndRedraw(benchmark::State& state) {
  TrendRig rig(true, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    rig.Reply();
    if (rig.i % 2 == 0) {
      rig.window.TimerRedrawTimer();
      QCoreApplication::processEvents();
    }
  }
}
BENCHMARK(BM_TrendReplyAndRedraw)->Arg(10)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
