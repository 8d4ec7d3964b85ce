#pragma once
// Start-up of the studio: the command line, every window created once in a
// fixed order, the connections between them, and the error box for
// exceptions that escape an event handler.

#include <QApplication>
#include <memory>
#include <string>

class TFMain;
class TFInfo;
class TFSettings;

struct StartOptions {
  bool version = false;  // print the version and exit
  bool help = false;
  bool smoke = false;    // create every window, show the console, run one loop pass, exit 0
};

// False with `error` set when the command line is not understood.
bool ParseStartOptions(int argc, char** argv, StartOptions& out, std::string& error);
std::string UsageText();

// Shows exceptions thrown from event handlers in the error box instead of
// letting them end the program unannounced.
class StudioApplication : public QApplication {
 public:
  StudioApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

void ShowErrorBox(const QString& message);

// Every window of the studio. The console comes first: the windows after it
// may look at it, and it may touch only its own controls while it is built.
// Windows are shown and hidden, never re-created, so they keep their values
// for the whole run.
class Studio {
 public:
  Studio();
  ~Studio();
  Studio(const Studio&) = delete;
  Studio& operator=(const Studio&) = delete;

  TFMain* Console() const { return main_.get(); }
  TFInfo* Info() const { return info_; }
  TFSettings* Settings() const { return settings_; }

 private:
  void CreateWindows();
  void ConnectWindows();

  std::unique_ptr<TFMain> main_;
  TFInfo* info_ = nullptr;          // owned by the console
  TFSettings* settings_ = nullptr;  // owned by the console
};
