#pragma once
// TFormCom: the connection dialog "Ustawienia połączenia ", a view of the link
// manager. It chooses the link (USB or a serial port and baud rate), connects,
// disconnects and starts a search through the manager, and shows the
// manager's state, the search's progress and why a port did not open.

#include <QDialog>
#include <functional>
#include <utility>

#include "LinkManager.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TFormCom : public QDialog {
  Q_OBJECT

 public:
  // The firmware and hardware versions the controller reported, shown while
  // connected.
  using VersionSource = std::function<std::pair<float, float>()>;

  // `link` must outlive the dialog. The dialog shows the link's settings,
  // follows their changes and writes the user's choice into them as it is
  // made.
  TFormCom(QWidget* parent, LinkManager& link);

  void SetVersionSource(VersionSource source) { versions_ = std::move(source); }
  // The USB link leads to the virtual controller inside the studio: say so.
  void NameVirtualController();

  // Hands the dialog's choice to the manager and connects.
  void Connect();
  void Disconnect();

  // Stores the link's settings in config.ini (when the console closes),
  // the port's position counted in the list the dialog shows.
  void WriteSettings();

  void ShowComInfo(ConnState state);
  void ControlsEnable();
  void ControlsDisable();

  void setVisible(bool visible) override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void RetranslateUi();
  void ShowSettings();
  void ShowTypeControls();
  void ChangeComType();
  void ApplyChoice();
  void Btn_ComConnectClick() { Connect(); }
  void Btn_DisconnectClick() { Disconnect(); }
  void Btn_ComSearchClick();
  void Btn_CloseClick();
  void RefreshPortList();
  // The system's serial ports are listed when first needed: the dialog
  // shown, or the serial link chosen. Listing asks the system about every
  // device, which slows the start, and a USB session never needs it.
  void EnsurePortList();
  void RememberPort(const QString& port);
  void SearchStepped(const QString& port, int baud, int step, int steps);
  void SearchEnded(bool found);
  void OpenFailed(const QString& reason);
  QString StatusText(ConnState state) const;

  LinkManager& link_;
  VersionSource versions_;
  ConnState shownState_ = ConnState::Disconnected;
  bool virtualController_ = false;
  // The user's choice on its way into the manager: the change it announces
  // is already on the screen.
  bool applying_ = false;
  bool controlsEnabled_ = true;
  // A path the user typed (a pseudo-terminal, a symlink): kept in the list.
  QString rememberedPort_;
  bool portsListed_ = false;

  QGroupBox* typeGroup_;
  QRadioButton* comSerial;
  QRadioButton* comUSBHID;
  QGroupBox* comGroup_;
  QLabel* portLabel_;
  QComboBox* ComboBox_ComName;
  QLabel* baudLabel_;
  QComboBox* ComboBox_Baudrate;
  QPushButton* Btn_ComSearch;
  QProgressBar* ProgressBar_ComSearch;
  QLineEdit* Edit_ConnectStatus;
  QLabel* Label_LinkError;
  QLabel* firmwareLabel_;
  QLabel* Label_FirmwareInfo;
  QLabel* hardwareLabel_;
  QLabel* Label_HardwareInfo;
  QPushButton* Btn_ComConnect;
  QPushButton* Btn_Disconnect;
  QPushButton* Btn_Close;
};
