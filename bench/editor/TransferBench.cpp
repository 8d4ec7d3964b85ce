// A whole transfer of the largest program (4000 records) and a full position
// table (200 positions) from the editor to qtr316sim over a serial line of
// 115200 baud: a relay between the studio's pseudo-terminal and the
// controller's carries every byte, both ways, at the wire's pace. The figure
// is the ratio of the time taken to the wire time of every byte of the
// transfer, requests and replies, at 10 bits a byte.
//
//   build/bin/bench_transfer

// Before any Qt header: the program builder names a lambda `emit`.
#include "LargestProgram.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QEventLoop>
#include <QTimer>

#include "AppPaths.h"
#include "Application.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "PositionPanel.h"
#include "PacedRelay.h"
#include "TransferDialog.h"

namespace {

constexpr int kBaud = 115200;
constexpr int kFrameOverhead = 4;  // start byte, length, two CRC bytes

// Runs the event loop until `done` or `ms` pass, looking every 2 ms (a
// loop that spun would take the processor from the link it measures).
bool WaitFor(const std::function<bool()>& done, int ms) {
  QEventLoop loop;
  QTimer check;
  QElapsedTimer t;
  t.start();
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done() || t.elapsed() > ms) loop.quit();
  });
  check.start(2);
  if (!done()) loop.exec();
  return done();
}

void BM_TransferLargestProgram(benchmark::State& state) {
  QTemporaryDir dir;
  apppaths::SetConfigDirOverride(dir.path());
  QProcess controller;
  controller.start(QT316_SIM, {"--pty"});
  if (!controller.waitForStarted(3000) || !WaitFor([&] { return controller.canReadLine(); }, 5000)) {
    state.SkipWithError("qtr316sim --pty did not print its port");
    return;
  }
  const std::string controllerEnd = controller.readLine().trimmed().toStdString();
  benchline::PacedRelay line(controllerEnd, kBaud);
  if (!line.Ok()) {
    state.SkipWithError("the relay could not open its pseudo-terminals");
    return;
  }

  StartOptions options;
  options.link = StartOptions::Link::Serial;
  options.serialPort = line.Path();
  options.baud = kBaud;
  {
    Studio studio(options);
    studio.Console()->show();
    if (!WaitFor([&] { return studio.Link()->LinkActive(); }, 10000)) {
      state.SkipWithError("the studio did not connect");
      return;
    }
    const kvl::ProgramSources sources = kvlbench::LargestProgram();
    TFDavOruz* editor = studio.Editor();
    editor->ProgramView()->SetLines(sources.program);
    editor->DefinitionsView()->SetLines(sources.definitions);
    studio.PosPanel()->SetTable(kvlbench::LargestTable());
    editor->Upload();
    TFormUpload* upload = studio.Upload();
    upload->findChild<QCheckBox*>("Cb_SendProgram")->setChecked(true);
    upload->findChild<QCheckBox*>("Cb_SendPos")->setChecked(true);
    auto* log = upload->findChild<QTextEdit*>("RichEdit_Info");
    const int records = editor->Compiler().Image().count;
    const int positions = editor->Compiler().Positions().Count();
    for (auto _ : state) {
      QElapsedTimer t;
      t.start();
      upload->findChild<QPushButton*>("Btn_Upload")->click();
      const bool done = WaitFor([&] { return log->toPlainText().contains("======") || log->toPlainText().contains("Błąd"); },
                                120000);
      const double seconds = t.nsecsElapsed() / 1e9;
      if (!done || !log->toPlainText().contains("Programowanie zakonczone")) {
        state.SkipWithError(qPrintable("the transfer failed: " + log->toPlainText()));
        break;
      }
      state.SetIterationTime(seconds);
      // Requests: a 7-byte header and 20-byte items for the program, 22-byte
      // items for positions; every request gets a 3-byte reply.
      const double bytes = (7 + kFrameOverhead) * 2 + (3 + kFrameOverhead) * (2 + records + positions) +
                           (20 + kFrameOverhead) * records + (22 + kFrameOverhead) * positions;
      const double wire = bytes * 10 / kBaud;
      state.counters["records"] = records;
      state.counters["positions"] = positions;
      state.counters["wire_s"] = wire;
      state.counters["ratio"] = seconds / wire;
      // The dialog closes itself half a second after the end.
      WaitFor([&] { return !upload->isVisible(); }, 3000);
      editor->Upload();
    }
  }
  controller.kill();
  controller.waitForFinished(3000);
}

BENCHMARK(BM_TransferLargestProgram)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
