#pragma once
// TFormCom: the connection dialog "Ustawienia połączenia " and, for the whole
// run, the one object through which the studio talks to the controller. It
// owns the serial and USB transports and the outgoing frame store, connects
// and disconnects, searches ports and baud rates for a controller, watches the
// link, runs the poll timer, and offers the send functions every other part
// uses. Replies from either transport pass its receive path on their way to
// the console (LinkClient).
//
// The window's code is in Communication.cpp; the link's timers, sends and
// receive path in CommunicationLink.cpp.

#include <QDialog>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "ComHID.h"
#include "ComSerial.h"
#include "LinkClient.h"
#include "LinkTimer.h"
#include "OutgoingFrames.h"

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
  // Makes the timer called `name` (TimerCom, TimeCheckConnection,
  // TimerReadData, TimerTimeout) that calls `onTick` on each tick. The
  // default makes QTimers, children of the form with that object name.
  using TimerFactory = std::function<std::unique_ptr<devlink::LinkTimer>(
      QObject* owner, const char* name, std::function<void()> onTick)>;

  enum TransportKind { kUsb = 0, kSerial = 1 };
  enum ConnStates { kPortClosed = 0, kPortOpen = 1, kDisconnected = 2, kConnected = 3, kNotFound = 4 };
  enum SearchStates {
    kSearchIdle = 0,
    kSearchStart = 1,
    kSearchNextPort = 2,
    kSearchIdentify = 3,
    kSearchConnect = 4,
    kSearchReplied = 5,
    kSearchNotFound = 6,
    kSearchWaitAck = 7,
    kSearchNextBaud = 8,
  };
  enum SearchKinds { kPortScan = 2, kSingleConnect = 4, kBaudScan = 8 };

  static constexpr int kBaudRates[] = {9600, 19200, 38400, 57600, 115200};
  static constexpr int kDefaultBaudIndex = 2;
  static constexpr int kCheckPeriodMs = 200;
  static constexpr int kPollPeriodMs = 50;
  static constexpr int kUsbPausePeriodMs = 100;
  static constexpr int kSearchStepMs = 20;
  static constexpr int kIdentifyStepMs = 50;
  static constexpr int kConnectWaitMs = 200;
  // Poll ticks without a valid reply after which the link counts as lost.
  static constexpr int kLossTicks = 30;
  static constexpr std::uint8_t kIdentify = 0x00;
  static constexpr char kProductName[] = "QTR316";

  // `hid` and `client` must outlive the form.
  TFormCom(QWidget* parent, devlink::HidDeviceController& hid, LinkClient& client,
           TimerFactory timers = {});
  ~TFormCom() override;

  void Connect();
  void Disconnect();

  // The link chosen on the command line, as if chosen in the dialog. False
  // when the baud rate is not one the dialog offers.
  bool ChooseSerial(const QString& port, int baud);
  void ChooseUsb();
  // Stores the link's settings in config.ini (when the console closes).
  void WriteSettings() const;

  // The send family: the only way to send to the controller. Over USB the
  // payload goes out as one report; over the serial link in a frame. All but
  // SendPoll pause polling until the command is acknowledged (serial, USB) or
  // 100 ms have passed (USB).
  void SendPoll(const std::uint8_t* payload, std::size_t n);
  void SendBlock(const std::uint8_t* payload, std::size_t n);
  void SendCode(std::uint8_t code);
  void SendCodeNoAck(std::uint8_t code);
  void SendCode2(std::uint8_t code, std::uint8_t argument);
  void SendCodeWord(std::uint8_t code, std::uint16_t value);

  // A reply that acknowledges the last command arrived: when polling is
  // paused, stop the serial retries and resume polling. Called by the
  // console's dispatcher.
  void AcknowledgeCommand();
  void Serial_DevAcked();
  void Serial_SetRxSize(int n);

  int ConnState() const { return connState_; }
  bool LinkActive() const { return linkActive_; }
  int SearchState() const { return searchState_; }
  int TransportType() const { return transportType_; }
  devlink::AckState GetAckState() const { return frames_.GetAckState(); }
  bool IsPolling() const { return timerReadData_->IsActive(); }
  bool SerialOpen() const { return serial_.IsOpen(); }
  // A serial send still going out; a new one would be dropped.
  bool SerialWriteBusy() const { return serial_.WriteBusy(); }
  bool UsbAttached() const { return hid_.IsAttached(); }

  void ShowComInfo(int state);
  void ControlsEnable();
  void ControlsDisable();

  // The timers' handlers.
  void TimerComTimer();
  void TimeCheckConnectionTimer();
  void TimerReadDataTimer();
  void TimerTimeoutTimer();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void RetranslateUi();
  void FormCreate();
  void ReadSettings();
  void ChangeComType();
  void Btn_ComConnectClick() { Connect(); }
  void Btn_DisconnectClick() { Disconnect(); }
  void Btn_ComSearchClick();
  void Btn_CloseClick();
  void RefreshPortList();
  QString StatusText(int state) const;

  void Serial_SendFrame(const std::uint8_t* payload, std::size_t n, bool expectReply);
  void Serial_SendSearchFrame(const std::uint8_t* payload, std::size_t n);
  void SendPausingPolls(const std::uint8_t* payload, std::size_t n, bool expectReply);
  void SerialReceived(const std::uint8_t* bytes, std::size_t count);
  void UsbReceived(const std::uint8_t* data, std::size_t count);
  void AcceptReply(const std::uint8_t* payload, std::size_t n);
  bool OpenSelectedPort();
  void CloseSerial();
  void SearchStartStep();
  void SearchNextPortStep();
  void SearchIdentifyStep();
  void SearchConnectStep();
  void SearchNextBaudStep();

  LinkClient& client_;
  CComSerial serial_;
  CComHID hid_;
  std::unique_ptr<devlink::LinkTimer> timerCom_;
  std::unique_ptr<devlink::LinkTimer> timeCheckConnection_;
  std::unique_ptr<devlink::LinkTimer> timerReadData_;
  std::unique_ptr<devlink::LinkTimer> timerTimeout_;
  devlink::OutgoingFrames frames_;

  int transportType_ = kUsb;
  // The dialog starts out showing "Rozłączony", so both start there: a
  // first Connect that fails then shows "Port zamknięty".
  int connState_ = kDisconnected;
  int prevConnState_ = kDisconnected;
  int shownState_ = kDisconnected;
  bool linkActive_ = false;
  int searchState_ = kSearchIdle;
  int searchKind_ = kPortScan;
  int searchAttempts_ = 0;
  int portIndex_ = 0;
  int baudIndex_ = 0;
  int portCount_ = 0;
  bool connectWaited_ = false;
  int lossCounter_ = 0;
  bool prevOpen_ = false;
  bool searching_ = false;  // the status box shows the search text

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
  QLabel* firmwareLabel_;
  QLabel* Label_FirmwareInfo;
  QLabel* hardwareLabel_;
  QLabel* Label_HardwareInfo;
  QPushButton* Btn_ComConnect;
  QPushButton* Btn_Disconnect;
  QPushButton* Btn_Close;
};
