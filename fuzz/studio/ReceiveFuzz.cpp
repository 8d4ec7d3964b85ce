#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "AppPaths.h"
#include "Frame.h"
#include "HandClock.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "MessageBox.h"

// The input is what a controller (or noise) sends the studio on its serial
// line. The console and its link manager take it, connected to one end of a
// pseudo-terminal whose other end the harness drains. Steps, each a control
// byte c whose low two bits say what happens:
//   0  the next byte n, then n bytes as one read of the transport
//   1  the next byte n, then n bytes wrapped in a correct frame, handed on in
//      two reads cut at (c >> 2) % (frame length + 1), so replies reach the
//      dispatcher and the settings chains
//   2  one tick of the link timer picked by c >> 2, and (c >> 4) ms pass
//   3  the console's display refresh, and queued calls run
// The link timers are ticked only here and the clock moves only here, so a
// run depends on its input (and the device state earlier inputs left).
namespace {

struct Line {
  int master = -1;
  int slave = -1;
  QString path;
};

Line* line = nullptr;

void Drain() {
  std::uint8_t buffer[4096];
  while (::read(line->master, buffer, sizeof buffer) > 0) {
  }
}

struct Rig {
  HandClock clock;  // the link's four timers, ticked by the input
  std::vector<HandTimer*> timers;
  std::int64_t nowMs = 1000;
  devlink::InProcessHidController hid;
  LinkManager link{hid, clock.Factory(), [this] { return nowMs; }};
  console::TFMain console;
  Rig() {
    for (const auto& [name, timer] : clock.timers) timers.push_back(timer);
    console.Attach(&link, nullptr, nullptr);
  }
};

}  // namespace

// The font library keeps caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  static QTemporaryDir config;
  apppaths::SetConfigDirOverride(config.path());
  msgbox::SetHook([](const msgbox::Request&) { return true; });
  line = new Line;
  char name[256] = {};
  if (::openpty(&line->master, &line->slave, name, nullptr, nullptr) != 0) std::abort();
  // The harness reads what the studio writes without ever waiting for it.
  ::fcntl(line->master, F_SETFL, ::fcntl(line->master, F_GETFL) | O_NONBLOCK);
  line->path = QString::fromLocal8Bit(name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One console and link for the whole run (building a console takes longer
  // than most inputs); each input starts on a fresh connection, with no chain
  // running and nothing waiting for an answer.
  static Rig rig;
  rig.nowMs += 1000;
  rig.link.Disconnect();
  rig.link.ChooseSerial(line->path, 38400);
  rig.link.Connect();
  if (!rig.link.SerialOpen()) std::abort();
  LinkManager& link = rig.link;
  std::vector<HandTimer*>& timers = rig.timers;

  std::size_t at = 0;
  auto byte = [&] { return at < size ? data[at++] : std::uint8_t(0); };
  auto take = [&](std::size_t n) {
    if (n > size - at) n = size - at;
    std::span<const std::uint8_t> out(data + at, n);
    at += n;
    return out;
  };
  while (at < size) {
    const std::uint8_t c = byte();
    switch (c & 3) {
      case 0: {
        const auto bytes = take(byte());
        link.BytesReceived(bytes.data(), bytes.size());
        break;
      }
      case 1: {
        const auto payload = take(byte());
        std::vector<std::uint8_t> frame(payload.size() + devlink::kFrameOverhead);
        const std::size_t n = devlink::BuildFrame(payload.data(), payload.size(), frame.data());
        const std::size_t cut = (c >> 2) % (n + 1);
        link.BytesReceived(frame.data(), cut);
        link.BytesReceived(frame.data() + cut, n - cut);
        break;
      }
      case 2: {
        HandTimer* t = timers[(c >> 2) % timers.size()];
        rig.nowMs += c >> 4;
        if (t->active) t->tick();
        break;
      }
      default:
        rig.console.DisplayDataTimer();
        QCoreApplication::processEvents();
        break;
    }
    Drain();
  }
  QCoreApplication::processEvents();
  Drain();
  return 0;
}
