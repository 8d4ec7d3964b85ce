// The work a poll reply costs the user-interface thread: the dispatcher
// storing an I/O status and an axis status reply, and one refresh of the
// display. It runs every 50 ms while connected, so it must stay far below
// a millisecond. The console is connected to the in-process virtual
// controller, as with QT316 --simulator, so the display takes its live path.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "AppPaths.h"
#include "Application.h"
#include "ConnectionDialog.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "Replies.h"

namespace {

devlink::Payload AxisReply(int i) {
  devlink::AxisStatus s{};
  for (int a = 0; a < 4; ++a) s[a] = {static_cast<std::uint8_t>(a == 0 ? 7 : 3), 1500.25f + i, -999.5f + a * i};
  return devlink::EncodeAxisStatusReply(s);
}

void BM_PollReplyDispatchAndDisplay(benchmark::State& state) {
  QTemporaryDir dir;
  apppaths::SetConfigDirOverride(dir.path());
  StartOptions options;
  options.simulator = true;
  Studio studio(options);
  console::TFMain* console = studio.Console();
  console->show();
  QElapsedTimer waited;
  waited.start();
  while (studio.Link()->State() != ConnState::Connected && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (studio.Link()->State() != ConnState::Connected) {
    state.SkipWithError("the console did not connect to the virtual controller");
    return;
  }
  devlink::IoStatus io{};
  io.runState = 1;
  const devlink::Payload ioReply = devlink::EncodeIoStatusReply(io);
  int i = 0;
  for (auto _ : state) {
    const devlink::Payload axisReply = AxisReply(i++ % 100);
    console->DispatchReply(ioReply.data(), ioReply.size());
    console->DispatchReply(axisReply.data(), axisReply.size());
    console->DisplayDataTimer();
  }
}
BENCHMARK(BM_PollReplyDispatchAndDisplay)->Unit(benchmark::kMicrosecond);

}  // namespace
