#pragma once
// Start-up of the studio: the command line, every window created once in a
// fixed order, the connections between them, and the error box for
// exceptions that escape an event handler.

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
  bool smoke = false;    // create every window, show the console, close it as a user does, exit 0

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
// Windows are shown and hidden, never re-created, so they keep their values
// for the whole run.
class Studio {
 public:
  // `hid` is the USB device controller the link uses: the system's HID
  // devices when null.
  explicit Studio(const StartOptions& options = {}, std::unique_ptr<devlink::HidDeviceController> hid = nullptr);
  ~Studio();
  Studio(const Studio&) = delete;
  Studio& operator=(const Studio&) = delete;

  console::TFMain* Console() const { return main_.get(); }
  TFInfo* Info() const { return info_; }
  TFSettings* Settings() const { return settings_; }
  TFormCom* Communication() const { return formCom_; }
  LinkManager* Link() const { return link_.get(); }
  TFJog* Jog() const { return jog_; }
  TFEditName* EditName() const { return editName_; }
  TFVisualisation* Visualisation() const { return visualisation_; }
  TFPreview* Preview() const { return preview_; }
  TFTrend* Trend() const { return trend_; }
  TFDevSignals* DevSignals() const { return devSignals_; }
  TFDavOruz* Editor() const { return editor_; }
  TFAxisConfig* AxisConfig() const { return axisConfig_; }
  TFPosPanel* PosPanel() const { return posPanel_; }
  TFormUpload* Upload() const { return upload_; }
  // The virtual controller with --simulator, else null.
  SimulatedUsbDevice* Simulator() const { return simulator_.get(); }

 private:
  void CreateWindows();
  void ConnectWindows();
  void ApplyStartOptions(const StartOptions& options);
  void OpenDocument(const QString& path);

  // Declared in this order so that the windows go first, then the link they
  // talk to, then the simulated device, which stays plugged while the link
  // holds it open, then the controller both use.
  std::unique_ptr<devlink::HidDeviceController> hid_;
  std::unique_ptr<SimulatedUsbDevice> simulator_;
  std::unique_ptr<LinkManager> link_;
  // The axis dialog's view of the configuration page: it outlives both.
  std::unique_ptr<ConfigAxisParameters> axisParams_;
  std::unique_ptr<console::TFMain> main_;
  TFInfo* info_ = nullptr;          // owned by the console
  TFSettings* settings_ = nullptr;  // owned by the console
  TFAxisConfig* axisConfig_ = nullptr;  // owned by the console
  TFDavOruz* editor_ = nullptr;     // owned by the console
  TFPosPanel* posPanel_ = nullptr;  // owned by the console
  TFormUpload* upload_ = nullptr;   // owned by the console
  TFJog* jog_ = nullptr;            // owned by the console
  TFormCom* formCom_ = nullptr;     // owned by the console
  TFEditName* editName_ = nullptr;  // owned by the console
  TFVisualisation* visualisation_ = nullptr;  // owned by the console
  TFPreview* preview_ = nullptr;              // owned by the console
  TFTrend* trend_ = nullptr;                  // owned by the console
  TFDevSignals* devSignals_ = nullptr;        // owned by the console
};
