#pragma once
// Start-up of the studio: the command line, each window created once (the
// console at start, the others when first opened), the connections between
// them, and the error box for exceptions that escape an event handler.

#include <QApplication>
#include <memory>
#include <string>

#include "HidDeviceController.h"

namespace console {
class TFMain;
}
class TFInfo;
class TFSettings;
class TFormCom;
class LinkManager;
class TFJog;
class TFEditName;
class TFVisualisation;
class TFPreview;
class TFTrend;
class TFDevSignals;
class TFDavOruz;
class TFAxisConfig;
class ConfigAxisParameters;
class TFPosPanel;
class TFormUpload;
class QWidget;
class SimulatedUsbDevice;

struct StartOptions {
  bool version = false;  // print the version and exit
  bool help = false;
  bool smoke = false;    // start as usual, show the console, close it as a user does, exit 0

  // The link chosen on the command line; otherwise config.ini's choice.
  enum class Link { Saved, Serial, Usb };
  Link link = Link::Saved;
  std::string serialPort;  // --serial PORT: connect to it at start-up
  int baud = 38400;        // --baud RATE, with --serial
  // --simulator: a virtual controller on the in-process USB link.
  bool simulator = false;
  // A program (.prg) to open in the editor, or a settings file (.cfg) to load
  // into the configuration page, as a file manager passes it. Kept as the
  // text the system gave, so a name in any alphabet reaches the file.
  QString document;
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
// Shows a tool window, bringing it back when it was minimised.
void ShowWindow(QWidget* window);

// Every window of the studio. The console comes first: the windows after it
// may look at it, and it may touch only its own controls while it is built.
// The console, the connection dialog, the transfer dialog and the small
// windows the console's handlers hold (jog, axis names) are made at start;
// every other window is made when it is first asked for, by its accessor,
// which is what the menus and buttons call. Windows are then shown and
// hidden, never re-created, so they keep their values for the whole run.
class Studio {
 public:
  // `hid` is the USB device controller the link uses: the system's HID
  // devices when null.
  explicit Studio(const StartOptions& options = {}, std::unique_ptr<devlink::HidDeviceController> hid = nullptr);
  ~Studio();
  Studio(const Studio&) = delete;
  Studio& operator=(const Studio&) = delete;

  console::TFMain* Console() const { return main_.get(); }
  TFormCom* Communication() const { return formCom_; }
  LinkManager* Link() const { return link_.get(); }
  TFJog* Jog() const { return jog_; }
  TFEditName* EditName() const { return editName_; }
  TFormUpload* Upload() const { return upload_; }
  // Made on first call.
  TFInfo* Info();
  TFSettings* Settings();
  TFVisualisation* Visualisation();
  TFPreview* Preview();
  TFTrend* Trend();
  TFDevSignals* DevSignals();
  TFDavOruz* Editor();
  TFAxisConfig* AxisConfig();
  TFPosPanel* PosPanel();
  // The virtual controller with --simulator, else null.
  SimulatedUsbDevice* Simulator() const { return simulator_.get(); }

 private:
  void CreateWindows();
  void ConnectWindows();
  void ApplyStartOptions(const StartOptions& options);
  void OpenDocument(const QString& path);
  void CreateEditor();
  void CreateTrend();
  // The trend recorder follows the editor's watch grid once both exist.
  void ConnectTrendToWatch();

  // Declared in this order so that the windows go first, then the link they
  // talk to, then the simulated device, which stays plugged while the link
  // holds it open, then the controller both use.
  std::unique_ptr<devlink::HidDeviceController> hid_;
  std::unique_ptr<SimulatedUsbDevice> simulator_;
  std::unique_ptr<LinkManager> link_;
  // The axis dialog's view of the configuration page: it outlives both.
  std::unique_ptr<ConfigAxisParameters> axisParams_;
  std::unique_ptr<console::TFMain> main_;
  // Owned by the console; null until made.
  TFInfo* info_ = nullptr;
  TFSettings* settings_ = nullptr;
  TFAxisConfig* axisConfig_ = nullptr;
  TFDavOruz* editor_ = nullptr;
  TFPosPanel* posPanel_ = nullptr;
  TFormUpload* upload_ = nullptr;
  TFJog* jog_ = nullptr;
  TFormCom* formCom_ = nullptr;
  TFEditName* editName_ = nullptr;
  TFVisualisation* visualisation_ = nullptr;
  TFPreview* preview_ = nullptr;
  TFTrend* trend_ = nullptr;
  TFDevSignals* devSignals_ = nullptr;
};
