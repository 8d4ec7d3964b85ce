/*
 * Reads the command line, sets up the application object and builds the studio's windows and their
 * connections. ParseStartOptions only sets flags and stops at the first unknown argument.
 * StudioApplication sets the name and version, leaves quitting to the console, picks the decimal
 * separator numfmt uses, and turns exceptions from event delivery into an error box. Studio
 * creates the console and then the dialogs it owns, and only then wires console actions to them,
 * so CreateWindows must run before ConnectWindows.
 */
#include "Application.h"

#include <QAction>
#include <QMessageBox>
#include <cstring>

#include "AppInfo.h"
#include "App_about.h"
#include "App_settings.h"
#include "Main.h"
#include "NumberFormat.h"

bool ParseStartOptions(int argc, char** argv, StartOptions& out, std::string& error) {
  // Index 0 is the program name. Repeated options simply set the same flag again.
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--version")) out.version = true;
    else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) out.help = true;
    else if (!std::strcmp(a, "--smoke")) out.smoke = true;
    else {
      // Only the first unknown argument is named; the arguments after it are not read.
      error = std::string("unknown option '") + a + "'";
      return false;
    }
  }
  return true;
}

std::string UsageText() {
  return "Usage: QT316 [option]\n"
         "  --version   print the version and exit\n"
         "  --smoke     create every window, show the console once and exit (start-up check)\n"
         "  --help      show this text\n";
}

void ShowErrorBox(const QString& message) {
  QMessageBox::critical(nullptr, appinfo::kTitle, message);
}

StudioApplication::StudioApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(appinfo::kTitle);
  setApplicationVersion(appinfo::kVersion);
  // The console decides when the program ends, not the last visible window.
  setQuitOnLastWindowClosed(false);
  const QString point = QLocale::system().decimalPoint();
  // Only a one-character comma selects ','. A "." or any longer text gives '.'.
  numfmt::SetDecimalSeparator(point.size() == 1 && point[0] == ',' ? ',' : '.');
}

bool StudioApplication::notify(QObject* receiver, QEvent* event) {
  try {
    // An exception that escapes a handler becomes an error box here, and the event is reported as
    // not handled (false).
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    // Exceptions not derived from std::exception carry no text, so the box shows an empty message.
    ShowErrorBox(QString());
  }
  return false;
}

Studio::Studio() {
  CreateWindows();
  ConnectWindows();
}

Studio::~Studio() = default;

// The start-up order of the windows. Each window that is built joins this list
// at its place.
void Studio::CreateWindows() {
  main_ = std::make_unique<TFMain>();
  // The dialogs take the console as their parent, so they are deleted with it; Studio keeps only
  // raw pointers to them.
  info_ = new TFInfo(main_.get());
  settings_ = new TFSettings(main_.get());
}

void Studio::ConnectWindows() {
  // Each action is found by name, connected with the console as its context, and enabled.
  auto wire = [this](const char* action, auto slot) {
    QAction* a = main_->Action(action);
    QObject::connect(a, &QAction::triggered, main_.get(), slot);
    a->setEnabled(true);
  };
  // exec shows the same dialog object modally every time, so it keeps its values between showings.
  wire("Info1", [this] { info_->exec(); });
  wire("ApplicationSettings", [this] { settings_->exec(); });
  QObject::connect(settings_, &TFSettings::DecimalPlacesChosen, main_.get(), &TFMain::SetDecimalPlaces);
  // Quitting on the last closed window is off, so the console's Closed signal is what ends the
  // event loop.
  QObject::connect(main_.get(), &TFMain::Closed, qApp, &QCoreApplication::quit);
}
