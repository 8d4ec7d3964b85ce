/*
 * Reads the command line and answers help, version or an error on the terminal before any window
 * exists. Then it builds the studio, shows the console and runs the event loop until the console
 * closes.
 */
#include <QTimer>
#include <cstdio>

#include "AppInfo.h"
#include "Application.h"
#include "ConsoleWindow.h"

int main(int argc, char** argv) {
  StartOptions options;
  std::string error;
  if (!ParseStartOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "QT316: %s\n%s", error.c_str(), UsageText().c_str());
    // Exit status 2 is for a command line not understood; 1 is for a start-up that threw.
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s %s\n", appinfo::kTitle, appinfo::kVersion);
    return 0;
  }

  StudioApplication app(argc, argv);
  try {
    Studio studio(options);
    studio.Console()->show();
    // Ends the way a user does, so the check covers storing the settings too.
    if (options.smoke) QTimer::singleShot(0, studio.Console(), &QWidget::close);
    return app.exec();
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowErrorBox(QString());
  }
  return 1;
}
