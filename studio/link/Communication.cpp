/*
 * The connection dialog. The user chooses a serial or USB HID link, a port and a baud rate, which
 * are kept in config.ini. It shows the link's state by text and colour, with the firmware and
 * hardware versions once connected. Four link timers come from an injectable factory, with a
 * QTimer by default. frames_ sends outgoing frames through serial_ and uses timerTimeout_.
 * Construction builds the controls and sets their texts, then FormCreate wires the transports,
 * starts the timers and restores the settings. ShowComInfo is the one place that sets the shown
 * state, its colour and the enabled controls, and tells the client.
 */
#include "Communication.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "AppPaths.h"
#include "Colors.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "ValueEntry.h"

namespace {

// The config.ini section that holds every setting of this dialog.
constexpr char kSection[] = "Communication";
// serial_ starts with this rate, but every Open replaces it.
constexpr int kInitialSerialBaud = 57600;
// The progress bar's maximum during a port search.
constexpr int kSearchProgressMax = 64;


// Adapts a QTimer to LinkTimer. Its timeout runs onTick in the owner's context, so no tick is
// delivered once the owner is destroyed.
class QtLinkTimer : public devlink::LinkTimer {
 public:
  QtLinkTimer(QObject* owner, const char* name, std::function<void()> onTick) : timer_(owner) {
    timer_.setObjectName(name);
    QObject::connect(&timer_, &QTimer::timeout, owner, std::move(onTick));
  }
  void Start(int periodMs) override { timer_.start(periodMs); }
  void Stop() override { timer_.stop(); }
  void SetInterval(int ms) override { timer_.setInterval(ms); }
  int Interval() const override { return timer_.interval(); }
  bool IsActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

std::unique_ptr<devlink::LinkTimer> MakeTimer(const TFormCom::TimerFactory& factory, QObject* owner,
                                              const char* name, std::function<void()> onTick) {
  // A supplied factory replaces QtLinkTimer, so a test can drive the timers by hand.
  if (factory) return factory(owner, name, std::move(onTick));
  return std::make_unique<QtLinkTimer>(owner, name, std::move(onTick));
}

// The port list keeps what the user typed (a pseudo-terminal's path, say)
// and offers the ports the system reports at the moment it opens.
class PortComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> beforePopup;
  // The list is refreshed just before it opens, so it shows ports plugged in since the last look.
  void showPopup() override {
    if (beforePopup) beforePopup();
    QComboBox::showPopup();
  }
};

QString VersionText(float version) {
  return QString::fromStdString(numfmt::FormatFixed(version, 7, 2));
}

}  // namespace

// frames_ takes *timerTimeout_, which must already be made when frames_ is built.
TFormCom::TFormCom(QWidget* parent, devlink::HidDeviceController& hid, LinkClient& client,
                   TimerFactory timers)
    : QDialog(parent),
      client_(client),
      serial_(kInitialSerialBaud),
      hid_(hid),
      timerCom_(MakeTimer(timers, this, "TimerCom", [this] { TimerComTimer(); })),
      timeCheckConnection_(
          MakeTimer(timers, this, "TimeCheckConnection", [this] { TimeCheckConnectionTimer(); })),
      timerReadData_(MakeTimer(timers, this, "TimerReadData", [this] { TimerReadDataTimer(); })),
      timerTimeout_(MakeTimer(timers, this, "TimerTimeout", [this] { TimerTimeoutTimer(); })),
      frames_(*timerTimeout_, [this](const std::uint8_t* f, std::size_t n) { serial_.Send(f, n); }) {
  setObjectName("TFormCom");
  BuildControls();
  RetranslateUi();
  FormCreate();
}

TFormCom::~TFormCom() {
  // Stop the timers before the transports they use go.
  for (auto* t : {timerCom_.get(), timeCheckConnection_.get(), timerReadData_.get(), timerTimeout_.get()})
    t->Stop();
}

void TFormCom::BuildControls() {
  typeGroup_ = new QGroupBox(this);
  comSerial = new QRadioButton(typeGroup_);
  comSerial->setObjectName("comSerial");
  comUSBHID = new QRadioButton(typeGroup_);
  comUSBHID->setObjectName("comUSBHID");
  // USB is chosen until ReadSettings restores the saved choice.
  comUSBHID->setChecked(true);
  auto* typeRow = new QHBoxLayout(typeGroup_);
  typeRow->addWidget(comSerial);
  typeRow->addWidget(comUSBHID);

  comGroup_ = new QGroupBox(this);
  portLabel_ = new QLabel(comGroup_);
  auto* ports = new PortComboBox(comGroup_);
  ports->beforePopup = [this] { RefreshPortList(); };
  ComboBox_ComName = ports;
  ComboBox_ComName->setObjectName("ComboBox_ComName");
  ComboBox_ComName->setEditable(true);
  // NoInsert keeps a typed name as edit text rather than a list entry. RefreshPortList puts that
  // text back after clearing the list.
  ComboBox_ComName->setInsertPolicy(QComboBox::NoInsert);
  ComboBox_ComName->setMinimumContentsLength(14);
  baudLabel_ = new QLabel(comGroup_);
  ComboBox_Baudrate = new QComboBox(comGroup_);
  ComboBox_Baudrate->setObjectName("ComboBox_Baudrate");
  for (int baud : kBaudRates) ComboBox_Baudrate->addItem(QString::number(baud));
  ComboBox_Baudrate->setCurrentIndex(kDefaultBaudIndex);
  Btn_ComSearch = new QPushButton(comGroup_);
  Btn_ComSearch->setObjectName("Btn_ComSearch");
  ProgressBar_ComSearch = new QProgressBar(comGroup_);
  ProgressBar_ComSearch->setObjectName("ProgressBar_ComSearch");
  ProgressBar_ComSearch->setTextVisible(false);
  auto* comGrid = new QGridLayout(comGroup_);
  comGrid->addWidget(portLabel_, 0, 0);
  comGrid->addWidget(ComboBox_ComName, 0, 1);
  comGrid->addWidget(baudLabel_, 1, 0);
  comGrid->addWidget(ComboBox_Baudrate, 1, 1);
  comGrid->addWidget(Btn_ComSearch, 2, 0);
  comGrid->addWidget(ProgressBar_ComSearch, 2, 1);

  Edit_ConnectStatus = new QLineEdit(this);
  Edit_ConnectStatus->setObjectName("Edit_ConnectStatus");
  Edit_ConnectStatus->setReadOnly(true);
  Edit_ConnectStatus->setAlignment(Qt::AlignCenter);
  firmwareLabel_ = new QLabel(this);
  Label_FirmwareInfo = new QLabel("---", this);
  Label_FirmwareInfo->setObjectName("Label_FirmwareInfo");
  hardwareLabel_ = new QLabel(this);
  Label_HardwareInfo = new QLabel("---", this);
  Label_HardwareInfo->setObjectName("Label_HardwareInfo");
  auto* versions = new QGridLayout;
  versions->addWidget(firmwareLabel_, 0, 0);
  versions->addWidget(Label_FirmwareInfo, 0, 1);
  versions->addWidget(hardwareLabel_, 1, 0);
  versions->addWidget(Label_HardwareInfo, 1, 1);

  Btn_ComConnect = new QPushButton(this);
  Btn_ComConnect->setObjectName("Btn_ComConnect");
  Btn_Disconnect = new QPushButton(this);
  Btn_Disconnect->setObjectName("Btn_Disconnect");
  Btn_Close = new QPushButton(this);
  Btn_Close->setObjectName("Btn_Close");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Btn_ComConnect);
  buttons->addWidget(Btn_Disconnect);
  buttons->addStretch();
  buttons->addWidget(Btn_Close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(typeGroup_);
  layout->addWidget(comGroup_);
  layout->addWidget(Edit_ConnectStatus);
  layout->addLayout(versions);
  layout->addLayout(buttons);
  // The dialog keeps the size its layout needs and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(comSerial, &QRadioButton::clicked, this, &TFormCom::ChangeComType);
  connect(comUSBHID, &QRadioButton::clicked, this, &TFormCom::ChangeComType);
  connect(Btn_ComConnect, &QPushButton::clicked, this, &TFormCom::Btn_ComConnectClick);
  connect(Btn_Disconnect, &QPushButton::clicked, this, &TFormCom::Btn_DisconnectClick);
  connect(Btn_ComSearch, &QPushButton::clicked, this, &TFormCom::Btn_ComSearchClick);
  connect(Btn_Close, &QPushButton::clicked, this, &TFormCom::Btn_CloseClick);
}

void TFormCom::RetranslateUi() {
  setWindowTitle(tr("Ustawienia połączenia "));
  typeGroup_->setTitle(tr("Typ połączenia"));
  comSerial->setText(tr("COM0"));
  comUSBHID->setText(tr("USB"));
  comGroup_->setTitle(tr("Połączenie COM "));
  portLabel_->setText(tr("Port PC:"));
  baudLabel_->setText(tr("Baudrate:"));
  Btn_ComSearch->setText(tr("Wyszukaj"));
  firmwareLabel_->setText(tr("Wersja firmware:"));
  hardwareLabel_->setText(tr("Wersja hardware:"));
  Btn_ComConnect->setText(tr("Połącz"));
  Btn_Disconnect->setText(tr("Rozłącz"));
  Btn_Close->setText(tr("Ok"));
  // During a search the status keeps the search text across a language change. Otherwise the last
  // shown state is translated again.
  Edit_ConnectStatus->setText(searching_ ? tr("Wyszukiwanie portu", "IDS_9") : StatusText(shownState_));
}

void TFormCom::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

// An unknown state gives an empty text.
QString TFormCom::StatusText(int state) const {
  switch (state) {
    case kPortClosed: return tr("Port zamknięty", "IDS_4");
    case kPortOpen: return tr("Port otwarty", "IDS_5");
    case kDisconnected: return tr("Rozłączony", "IDS_6");
    case kConnected: return tr("Połączony", "IDS_7");
    case kNotFound: return tr("Nie znaleziono urządzenia", "IDS_8");
    default: return QString();
  }
}

void TFormCom::FormCreate() {
  serial_.SetDataCallback([this](const std::uint8_t* d, std::size_t n) { SerialReceived(d, n); });
  serial_.SetRxSize(static_cast<int>(devlink::kPollFrame));
  hid_.SetProductName(kProductName);
  hid_.SetDataCallback([this](const std::uint8_t* d, std::size_t n) { UsbReceived(d, n); });
  // A controller already plugged in at start-up is found without waiting for
  // the next device change.
  hid_.Rescan();
  // The timers start here, before the settings are read, and run for the dialog's lifetime until
  // the destructor stops them.
  timerCom_->Start(kSearchStepMs);
  timeCheckConnection_->Start(kCheckPeriodMs);
  ProgressBar_ComSearch->setMaximum(kSearchProgressMax);
  // The port list must be filled before ReadSettings so a saved name can be matched to a listed
  // port. ChangeComType comes after it so the controls follow the restored link type.
  RefreshPortList();
  ReadSettings();
  ChangeComType();
  ShowComInfo(kDisconnected);
}

// config.ini, section Communication. The port is kept by its name: the
// index of a port in the list differs between machines and over time. The
// index key stays for files that have no name key.
void TFormCom::ReadSettings() {
  IniFile ini(apppaths::ConfigIniPath());
  (ini.ReadBool(kSection, "SerialEnable", false) ? comSerial : comUSBHID)->setChecked(true);
  const QString name = QString::fromStdString(ini.ReadString(kSection, "SerialPortName", ""));
  const long index = ini.ReadInteger(kSection, "SerialComName", 0);
  // The name key wins over the index. A saved index outside the list, such as 3 with two ports
  // listed, changes nothing.
  if (!name.isEmpty()) {
    const int found = ComboBox_ComName->findText(name);
    if (found >= 0) ComboBox_ComName->setCurrentIndex(found);
    else ComboBox_ComName->setEditText(name);
  } else if (index >= 0 && index < ComboBox_ComName->count()) {
    ComboBox_ComName->setCurrentIndex(static_cast<int>(index));
  }
  // The baud rate is stored as a combo index. A missing or out-of-range index falls back to the
  // default index.
  const long baud = ini.ReadInteger(kSection, "SerialBaudrate", kDefaultBaudIndex);
  ComboBox_Baudrate->setCurrentIndex(baud >= 0 && baud < ComboBox_Baudrate->count() ? static_cast<int>(baud)
                                                                                   : kDefaultBaudIndex);
}

void TFormCom::WriteSettings() const {
  IniFile ini(apppaths::ConfigIniPath());
  ini.WriteBool(kSection, "SerialEnable", comSerial->isChecked());
  // A typed name that is not in the list is saved as index 0, and its text goes to SerialPortName.
  const int index = ComboBox_ComName->findText(ComboBox_ComName->currentText());
  ini.WriteInteger(kSection, "SerialComName", index >= 0 ? index : 0);
  ini.WriteInteger(kSection, "SerialBaudrate", ComboBox_Baudrate->currentIndex());
  ini.WriteString(kSection, "SerialPortName", ComboBox_ComName->currentText().toStdString());
  ini.Save();  // a settings file that cannot be written is not reported
}

void TFormCom::RefreshPortList() {
  // The current text survives the clear. If it is no longer listed but not empty, it stays as edit
  // text.
  const QString current = ComboBox_ComName->currentText();
  ComboBox_ComName->clear();
  ComboBox_ComName->addItems(CComSerial::AvailablePorts());
  const int found = ComboBox_ComName->findText(current);
  if (found >= 0) ComboBox_ComName->setCurrentIndex(found);
  else if (!current.isEmpty()) ComboBox_ComName->setEditText(current);
}

bool TFormCom::ChooseSerial(const QString& port, int baud) {
  // The baud rate must be one of kBaudRates. Otherwise the call returns false and changes nothing.
  int baudIndex = -1;
  for (int i = 0; i < static_cast<int>(std::size(kBaudRates)); ++i)
    if (kBaudRates[i] == baud) baudIndex = i;
  if (baudIndex < 0) return false;
  comSerial->setChecked(true);
  const int found = ComboBox_ComName->findText(port);
  if (found >= 0) ComboBox_ComName->setCurrentIndex(found);
  else ComboBox_ComName->setEditText(port);
  ComboBox_Baudrate->setCurrentIndex(baudIndex);
  ChangeComType();
  return true;
}

void TFormCom::ChooseUsb() {
  comUSBHID->setChecked(true);
  ChangeComType();
}

void TFormCom::ChangeComType() {
  const bool serial = comSerial->isChecked();
  ComboBox_ComName->setEnabled(serial);
  Btn_ComSearch->setEnabled(serial);
  // The port and search controls are usable only for serial. The baud combo is left as it is here.
  transportType_ = serial ? kSerial : kUsb;
}

void TFormCom::Btn_ComSearchClick() {
  // While a link is active the click is ignored. Otherwise it only sets searchState_ to
  // kSearchStart.
  if (!linkActive_) searchState_ = kSearchStart;
}

void TFormCom::Btn_CloseClick() {
  // Closing with USB checked records USB as the transport before the dialog is accepted.
  if (comUSBHID->isChecked()) transportType_ = kUsb;
  accept();
}

void TFormCom::ShowComInfo(int state) {
  struct Look {
    colors::Rgb colour;
    bool enableControls;
    bool clearVersions;
  };
  Look look;
  switch (state) {
    case kPortClosed: look = {colors::kError, true, true}; break;
    case kPortOpen: look = {colors::kClamped, false, false}; break;
    case kDisconnected: look = {colors::kError, true, true}; break;
    case kConnected: look = {colors::kReceived, false, false}; break;
    case kNotFound: look = {colors::kError, true, false}; break;
    // An unknown state returns before anything, including shownState_, changes.
    default: return;
  }
  shownState_ = state;
  // Any shown state ends the search text, so RetranslateUi shows the state from then on.
  searching_ = false;
  Edit_ConnectStatus->setText(StatusText(state));
  SetBackground(Edit_ConnectStatus, ToQColor(look.colour));
  if (look.enableControls) ControlsEnable();
  else ControlsDisable();
  if (look.clearVersions) {
    Label_FirmwareInfo->setText("---");
    Label_HardwareInfo->setText("---");
  }
  // The versions are read from the client only on connecting, then the client is told.
  if (state == kConnected) {
    Label_FirmwareInfo->setText(VersionText(client_.FirmwareVersion()));
    Label_HardwareInfo->setText(VersionText(client_.HardwareVersion()));
    client_.ShowConnected();
  } else if (state == kPortClosed || state == kDisconnected) {
    client_.ShowNotConnected();
  }
}

void TFormCom::ControlsDisable() {
  for (QWidget* w : std::initializer_list<QWidget*>{comSerial, comUSBHID, ComboBox_ComName, ComboBox_Baudrate,
                                                    Btn_ComSearch, Btn_ComConnect})
    w->setEnabled(false);
  // While linked, Disconnect is the only control of this group left enabled.
  Btn_Disconnect->setEnabled(true);
}

void TFormCom::ControlsEnable() {
  comSerial->setEnabled(true);
  comUSBHID->setEnabled(true);
  // The port, baud rate and search controls are enabled again only when serial is chosen. With USB
  // they keep their disabled state.
  if (comSerial->isChecked()) {
    Btn_ComSearch->setEnabled(true);
    ComboBox_ComName->setEnabled(true);
    ComboBox_Baudrate->setEnabled(true);
  }
  Btn_ComConnect->setEnabled(true);
  Btn_Disconnect->setEnabled(false);
}
