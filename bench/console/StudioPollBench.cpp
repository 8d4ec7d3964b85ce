// What a poll reply costs the whole studio's user-interface thread, as a
// user has it: qtr316sim behind a pseudo-terminal, the serial link at 38400
// baud, a program in the controller moving all four axes back and forth, the
// windows shown on the offscreen platform, which paints them into their
// backing stores like a screen would. For a few seconds the event loop runs
// as in the studio; the thread's CPU time over that span, divided by the
// replies the link handed on, is the figure. Timers that run whether or not
// a reply came (the XY view's drawing, the display refresh) are counted too:
// they are what keeping the studio open costs.
//
//   ConsoleAlone   only the console, on its manual page
//   EveryView      also the XY view, the I/O preview, the position panel,
//                  the jog window, the trend recorder (recording) and the
//                  editor
//
// Each runs five times; Google Benchmark prints the median of the counters
// (ms_per_reply is the figure; cpu_ms and replies what it came from).

#include <benchmark/benchmark.h>
#include <time.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "AppPaths.h"
#include "Application.h"
#include "ConsoleWindow.h"
#include "LinkManager.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "PositionPanel.h"
#include "ProgramEditor.h"
#include "ProgramStateFile.h"
#include "TrendWindow.h"

namespace {

constexpr int kSpanMs = 4000;  // one measured run

// All four axes, 0 to 80..200 and back, for ever: the values on the screen
// change with every reply.
constexpr const char* kProgram =
    "SET VmaxM1 = 40\nSET VmaxM2 = 30\nSET VmaxM3 = 20\nSET VmaxM4 = 10\n"
    "START:\n"
    "SET PTPM1 = 200\nSET PTPM2 = 150\nSET PTPM3 = 100\nSET PTPM4 = 80\n"
    "MOVEPTP 0\nWAITPOS\n"
    "SET PTPM1 = 0\nSET PTPM2 = 0\nSET PTPM3 = 0\nSET PTPM4 = 0\n"
    "MOVEPTP 0\nWAITPOS\n"
    "JUMP START\n";

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs the event loop until `done` holds or `ms` have passed; true when it held.
template <typename F>
bool RunUntil(F done, int ms) {
  QElapsedTimer waited;
  waited.start();
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done() || waited.elapsed() >= ms) loop.quit();
  });
  tick.start(10);
  if (!done()) loop.exec();
  return done();
}

void RunFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The controller, the studio connected to it, the program running.
class Bench {
 public:
  Bench() { error_ = Start(); }

  // An empty text when the studio is connected and the axes move, else why not.
  std::string Start() {
    if (!dir_.isValid()) return std::string("no temporary folder");
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
    msgbox::SetHook([this](const msgbox::Request& r) {
      boxes_ << r.text;
      return true;
    });
    std::string error;
    const std::string stateFile = dir_.filePath("controller.state").toStdString();
    if (!WriteProgramState(stateFile, kProgram, error)) return std::string("the benchmark's program: " + error);
    controller_.start(QT316_SIM, {"--pty", "--state", QString::fromStdString(stateFile)});
    if (!controller_.waitForStarted(3000)) return std::string("qtr316sim did not start");
    if (!RunUntil([&] { return controller_.canReadLine(); }, 5000)) return std::string("qtr316sim printed no port");
    const QString port = QString::fromLocal8Bit(controller_.readLine()).trimmed();

    StartOptions options;
    options.link = StartOptions::Link::Serial;
    options.serialPort = port.toStdString();
    options.baud = 38400;
    studio_ = std::make_unique<Studio>(options);
    console::TFMain* console = studio_->Console();
    console->show();
    LinkManager* link = studio_->Link();
    if (!RunUntil([&] { return link->State() == ConnState::Connected && console->LiveValuesFresh() &&
                               !console->SettingsReadRunning(); },
                  10000))
      return std::string("the studio did not connect to qtr316sim and read its settings");
    for (int axis = 1; axis <= 4; ++axis) {
      auto* enable = console->findChild<QPushButton*>(QString("Btn_En_M%1").arg(axis));
      enable->click();
      if (!RunUntil([&] { return console->State().AxisStatus[axis - 1].state != 0; }, 3000))
        return std::string("drive M" + std::to_string(axis) + " did not switch on");
    }
    if (!RunUntil([&] { return link->GetAckState() == devlink::AckState::Idle; }, 3000))
      return std::string("the link stayed busy after switching the drives on");
    link->SendCodeWord(0xBE, 0x0000);  // start bank 0
    if (!RunUntil([&] { return console->State().AxisStatus[0].position > 1.0f; }, 5000))
      return std::string("the program did not move M1");
    connect_ = QObject::connect(link, &LinkManager::replyReceived, [this] { ++replies_; });
    // The console says the editor's program is not the one running; answered.
    boxes_.clear();
    return {};
  }

  ~Bench() {
    QObject::disconnect(connect_);
    studio_.reset();
    controller_.terminate();
    controller_.waitForFinished(3000);
    msgbox::SetHook({});
  }
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  const std::string& Error() const { return error_; }

  void OpenEveryView() {
    if (viewsOpen_) return;
    viewsOpen_ = true;
    console::TFMain* console = studio_->Console();
    for (const char* action : {"ShowVisualisation", "ShowPreview", "ShowJog", "ShowTrend"})
      console->Action(action)->trigger();
    ShowWindow(studio_->PosPanel());
    ShowWindow(studio_->Editor());
    studio_->Trend()->findChild<QPushButton*>("Btn_Record")->click();
    RunFor(500);  // the first paint of each window is not the cost of a reply
  }

  // Runs the studio for kSpanMs; the GUI thread's CPU milliseconds and the
  // replies handed on meanwhile.
  __attribute__((noinline)) std::pair<double, long> Measure() {
    replies_ = 0;
    const double start = ThreadCpuMs();
    RunFor(kSpanMs);
    const double used = ThreadCpuMs() - start;
    return {used, replies_};
  }

  bool Healthy(std::string& why) const {
    if (studio_->Link()->State() != ConnState::Connected) {
      why = "the link was lost during the run";
      return false;
    }
    if (!boxes_.isEmpty()) {
      why = "a message box came up: " + boxes_.last().toStdString();
      return false;
    }
    return true;
  }

 private:
  QTemporaryDir dir_;
  QProcess controller_;
  std::unique_ptr<Studio> studio_;
  QStringList boxes_;
  QMetaObject::Connection connect_;
  long replies_ = 0;
  bool viewsOpen_ = false;
  std::string error_;
};

Bench* theBench = nullptr;

void Run(benchmark::State& state, bool everyView) {
  if (!theBench->Error().empty()) {
    state.SkipWithError(theBench->Error().c_str());
    return;
  }
  if (everyView) theBench->OpenEveryView();
  double cpuMs = 0;
  long replies = 0;
  for (auto _ : state) std::tie(cpuMs, replies) = theBench->Measure();
  std::string why;
  if (!theBench->Healthy(why) || replies == 0) {
    state.SkipWithError(replies == 0 ? "no reply came during the run" : why.c_str());
    return;
  }
  state.counters["cpu_ms"] = cpuMs;
  state.counters["replies"] = static_cast<double>(replies);
  state.counters["ms_per_reply"] = cpuMs / static_cast<double>(replies);
}

void BM_ConsoleAlone(benchmark::State& state) { Run(state, false); }
void BM_EveryView(benchmark::State& state) { Run(state, true); }
// Console alone first: the views, once open, stay open.
BENCHMARK(BM_ConsoleAlone)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryView)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Bench bench;
  theBench = &bench;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  theBench = nullptr;
  return 0;
}
