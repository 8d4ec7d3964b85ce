// qt316ctl: the controller from a script. One command per run on the same
// link manager, settings code and transfer as the studio; see --help and
// the manual page qt316ctl(1).

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "CtlCommands.h"
#include "CtlOptions.h"
#include "NumberFormat.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const ctl::ParseResult parsed = ctl::ParseArguments(args);
  if (!parsed.options) {
    std::fprintf(stderr, "qt316ctl: %s\n", parsed.error.c_str());
    return ctl::kExitUsage;
  }
  if (parsed.options->help) {
    std::fputs(ctl::Usage(), stdout);
    return ctl::kExitOk;
  }
  QCoreApplication app(argc, argv);
  // Settings files are written with "."; either sign is read back.
  numfmt::SetDecimalSeparator('.');
  ctl::CommandRunner runner(*parsed.options);
  QTimer::singleShot(0, &runner, &ctl::CommandRunner::Run);
  return app.exec();
}
