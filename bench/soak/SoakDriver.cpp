// The fault soak's driver program: see Soak.h; bench/soak.sh runs it.
#include <QCommandLineParser>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "AppPaths.h"
#include "Application.h"
#include "ConsoleWindow.h"
#include "Soak.h"

// Exits with 2 on bad arguments, 1 when the event loop ends before the soak finishes or any goal
// is missed, and 0 only when the report finds every goal met.
int main(int argc, char** argv) {
  // The offscreen platform says so whenever a dialog raises itself; the
  // soak's own lines would drown in it.
  static const QtMessageHandler qtDefault = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.startsWith("This plugin does not support")) qtDefault(type, context, text);
  });
  StudioApplication app(argc, argv);
  QCommandLineParser cl;
  cl.setApplicationDescription("Fault soak of the studio against qtr316sim (see bench/soak.sh).");
  cl.addHelpOption();
  cl.addOptions({{"port", "the controller's serial port (qtr316sim --pty prints it)", "path"},
                 {"sim-pid", "process id of qtr316sim: stopped for the outages (SIGSTOP, SIGCONT), told to end its faults (SIGUSR1)", "pid"},
                 {"minutes", "length of the whole run", "minutes", "10"},
                 {"clean-seconds", "the last part of the run, without faults (default: a fifth, at most 60)", "seconds"},
                 {"seed", "seed of the driver's choices (move targets)", "n", "1"}});
  cl.process(app);
  soak::Soak::Options o;
  // Minutes may be fractional: 0.5 gives 30000 ms.
  o.runMs = static_cast<qint64>(cl.value("minutes").toDouble() * 60'000);
  // Without --clean-seconds the clean part is a fifth of the run, capped at 60 s: 10 minutes give
  // min(60000, 120000) = 60000 ms, and 2 minutes give 24000 ms.
  o.cleanMs = cl.isSet("clean-seconds") ? cl.value("clean-seconds").toLongLong() * 1000 : std::min<qint64>(60'000, o.runMs / 5);
  o.simPid = cl.value("sim-pid").toInt();
  o.seed = cl.value("seed").toUInt();
  // A run no longer than its clean part would leave no time with faults, so it is refused here.
  if (cl.value("port").isEmpty() || o.simPid <= 0 || o.runMs <= o.cleanMs || o.cleanMs <= 0) {
    std::fprintf(stderr, "soak_driver: give --port and --sim-pid, and a run longer than its clean part.\n");
    return 2;
  }

  // The folder and its config.ini are deleted when main returns.
  QTemporaryDir config;  // the studio's config.ini goes here, not into the user's folder
  apppaths::SetConfigDirOverride(config.path());
  StartOptions options;
  options.link = StartOptions::Link::Serial;
  options.serialPort = cl.value("port").toStdString();
  options.baud = 38400;
  Studio studio(options);
  studio.Console()->show();
  // The soak is built after the studio and so destroyed before it, because it keeps references
  // into the studio.
  soak::Soak soak(studio, o);
  app.exec();
  if (!soak.Finished()) {
    std::fprintf(stderr, "soak_driver: the event loop ended before the soak did.\n");
    return 1;
  }
  return soak.Report() ? 0 : 1;
}
