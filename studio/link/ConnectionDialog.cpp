/*
 * The connection dialog on top of LinkManager. The form keeps no link of its own: it only drives
 * the manager and shows what the manager reports. Choices made in the widgets go through
 * ApplyChoice into the manager's settings. The manager's signals come back into ShowSettings,
 * ShowComInfo, SearchStepped, SearchEnded and OpenFailed. QSignalBlockers stop those updates from
 * coming back as new choices, and applying_ stops a setting the form has just applied from being
 * written back over the widgets. The serial port list is filled lazily, at the first show, the
 * first serial choice or the first settings write, and again before each popup.
 */
#include "ConnectionDialog.h"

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
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "AppPaths.h"
#include "Colors.h"
#include "ComSerial.h"
#include "NumberFormat.h"
#include "RefreshingComboBox.h"
#include "ValueEntry.h"

namespace {

// The bar's range before any search; Btn_ComSearchClick and SearchStepped replace it with the
// search's own step count.
constexpr int kSearchProgressMax = 64;

QString VersionText(float version) {
  return QString::fromStdString(numfmt::FormatFixed(version, 7, 2));
}

}  // namespace

// Order matters: the widgets must exist before ShowSettings and RetranslateUi touch them. The
// first state is shown by a direct call, and only after that are the manager's signals connected.
TFormCom::TFormCom(QWidget* parent, LinkManager& link) : QDialog(parent), link_(link) {
  setObjectName("TFormCom");
  BuildControls();
  ProgressBar_ComSearch->setMaximum(kSearchProgressMax);
  ShowSettings();
  RetranslateUi();
  ShowComInfo(link_.State());
  connect(&link_, &LinkManager::settingsChanged, this, &TFormCom::ShowSettings);
  connect(&link_, &LinkManager::stateChanged, this, &TFormCom::ShowComInfo);
  connect(&link_, &LinkManager::searchStepped, this, &TFormCom::SearchStepped);
  connect(&link_, &LinkManager::searchEnded, this, &TFormCom::SearchEnded);
  connect(&link_, &LinkManager::openFailed, this, &TFormCom::OpenFailed);
  // A controller that identifies itself anew (another one found after the
  // link came back) has its versions shown, once the console has taken them.
  connect(
      &link_, &LinkManager::replyReceived, this,
      [this](const std::uint8_t* payload, std::size_t n) {
        // Only an identify reply counts, and only while "Połączony" is shown. The queued call runs
        // after the current dispatch and checks the state again, because the link may have dropped
        // in between.
        if (n == 0 || payload[0] != LinkManager::kIdentify || shownState_ != ConnState::Connected) return;
        QMetaObject::invokeMethod(
            this, [this] { if (shownState_ == ConnState::Connected) ShowComInfo(ConnState::Connected); },
            Qt::QueuedConnection);
      });
}

void TFormCom::BuildControls() {
  typeGroup_ = new QGroupBox(this);
  comSerial = new QRadioButton(typeGroup_);
  comSerial->setObjectName("comSerial");
  comUSBHID = new QRadioButton(typeGroup_);
  comUSBHID->setObjectName("comUSBHID");
  // Only the starting choice; ShowSettings then checks whichever transport the manager's settings
  // name.
  comUSBHID->setChecked(true);
  auto* typeRow = new QHBoxLayout(typeGroup_);
  typeRow->addWidget(comSerial);
  typeRow->addWidget(comUSBHID);

  comGroup_ = new QGroupBox(this);
  portLabel_ = new QLabel(comGroup_);
  // The port list keeps what the user typed (a pseudo-terminal's path, say)
  // and offers the ports the system reports at the moment it opens.
  auto* ports = new RefreshingComboBox(comGroup_);
  // The system's ports are read again each time the list is opened, so a port plugged in later
  // appears.
  ports->beforePopup = [this] { RefreshPortList(); };
  ComboBox_ComName = ports;
  ComboBox_ComName->setObjectName("ComboBox_ComName");
  ComboBox_ComName->setEditable(true);
  // Typed text never becomes an item; it stays as edit text, which ApplyChoice reads through
  // currentText.
  ComboBox_ComName->setInsertPolicy(QComboBox::NoInsert);
  ComboBox_ComName->setMinimumContentsLength(14);
  baudLabel_ = new QLabel(comGroup_);
  ComboBox_Baudrate = new QComboBox(comGroup_);
  ComboBox_Baudrate->setObjectName("ComboBox_Baudrate");
  for (int baud : LinkManager::kBaudRates) ComboBox_Baudrate->addItem(QString::number(baud));
  // The rate list comes from LinkManager::kBaudRates, so a list index and a rate index match.
  ComboBox_Baudrate->setCurrentIndex(LinkManager::kDefaultBaudIndex);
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
  Label_LinkError = new QLabel(this);
  Label_LinkError->setObjectName("Label_LinkError");
  Label_LinkError->setWordWrap(true);
  Label_LinkError->setMaximumWidth(320);
  Label_LinkError->setStyleSheet("color: rgb(200, 0, 0);");
  // Hidden until OpenFailed gives a reason; Connect and a started search hide it again.
  Label_LinkError->hide();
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
  layout->addWidget(Label_LinkError);
  layout->addLayout(versions);
  layout->addLayout(buttons);
  // The dialog resizes to fit as the error label appears and disappears.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(comSerial, &QRadioButton::clicked, this, &TFormCom::ChangeComType);
  connect(comUSBHID, &QRadioButton::clicked, this, &TFormCom::ChangeComType);
  // A port typed or picked, or a rate picked, is the link's setting at once:
  // the dialog closed any way, or the menu's "Połącz", uses it.
  connect(ComboBox_ComName, &QComboBox::editTextChanged, this, &TFormCom::ApplyChoice);
  connect(ComboBox_Baudrate, &QComboBox::currentIndexChanged, this, &TFormCom::ApplyChoice);
  connect(Btn_ComConnect, &QPushButton::clicked, this, &TFormCom::Btn_ComConnectClick);
  connect(Btn_Disconnect, &QPushButton::clicked, this, &TFormCom::Btn_DisconnectClick);
  connect(Btn_ComSearch, &QPushButton::clicked, this, &TFormCom::Btn_ComSearchClick);
  connect(Btn_Close, &QPushButton::clicked, this, &TFormCom::Btn_CloseClick);
}

void TFormCom::RetranslateUi() {
  setWindowTitle(tr("Ustawienia połączenia "));
  typeGroup_->setTitle(tr("Typ połączenia"));
  comSerial->setText(tr("COM0"));
  // NameVirtualController sets the flag, and then the USB choice carries the in-program
  // controller's name.
  comUSBHID->setText(virtualController_ ? tr("Sterownik wirtualny (w programie)") : tr("USB"));
  comGroup_->setTitle(tr("Połączenie COM "));
  portLabel_->setText(tr("Port PC:"));
  baudLabel_->setText(tr("Baudrate:"));
  Btn_ComSearch->setText(tr("Wyszukaj"));
  firmwareLabel_->setText(tr("Wersja firmware:"));
  hardwareLabel_->setText(tr("Wersja hardware:"));
  Btn_ComConnect->setText(tr("Połącz"));
  Btn_Disconnect->setText(tr("Rozłącz"));
  Btn_Close->setText(tr("Ok"));
  // While a search runs, the search text stays on screen through a language change instead of the
  // last state.
  Edit_ConnectStatus->setText(link_.Searching() ? tr("Wyszukiwanie portu", "IDS_9") : StatusText(shownState_));
}

void TFormCom::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

QString TFormCom::StatusText(ConnState state) const {
  switch (state) {
    case ConnState::PortClosed: return tr("Port zamknięty", "IDS_4");
    case ConnState::PortOpen: return tr("Port otwarty", "IDS_5");
    case ConnState::Disconnected: return tr("Rozłączony", "IDS_6");
    case ConnState::Connected: return tr("Połączony", "IDS_7");
    case ConnState::NotFound: return tr("Nie znaleziono urządzenia", "IDS_8");
  }
  // Reached only for a value outside the enum; the status then reads empty.
  return QString();
}

void TFormCom::WriteSettings() {
  EnsurePortList();  // SerialComName counts in the system's list
  QStringList listed;
  // Every item is passed on, including a remembered port the system does not list.
  for (int i = 0; i < ComboBox_ComName->count(); ++i) listed << ComboBox_ComName->itemText(i);
  // A settings file that cannot be written is not reported.
  WriteLinkSettings(apppaths::ConfigIniPath(), link_.Settings(), listed);
}

// The manager's settings on the screen. A port the system does not list (a
// pseudo-terminal, a path typed earlier) joins the list.
void TFormCom::ShowSettings() {
  // ApplyChoice's own SetSettings emits settingsChanged. Rewriting the combo boxes then would
  // disturb the text the user is editing.
  if (applying_) return;
  const LinkSettings& s = link_.Settings();
  const QSignalBlocker portsQuiet(ComboBox_ComName);
  const QSignalBlocker baudQuiet(ComboBox_Baudrate);
  (s.serial ? comSerial : comUSBHID)->setChecked(true);
  // Adding the port first means the findText below finds it. An empty name falls through to
  // setEditText with empty text.
  if (!s.portName.isEmpty() && ComboBox_ComName->findText(s.portName) < 0) RememberPort(s.portName);
  const int found = ComboBox_ComName->findText(s.portName);
  if (found >= 0) ComboBox_ComName->setCurrentIndex(found);
  else ComboBox_ComName->setEditText(s.portName);
  const int baud = LinkBaudIndex(s.baud);
  // A rate the list does not offer shows as the default entry; the manager's setting itself is
  // left as it is.
  ComboBox_Baudrate->setCurrentIndex(baud >= 0 ? baud : LinkManager::kDefaultBaudIndex);
  ShowTypeControls();
}

void TFormCom::RefreshPortList() {
  // Without the blocker, clear would emit editTextChanged and ApplyChoice would store an empty
  // port.
  const QSignalBlocker quiet(ComboBox_ComName);
  const QString current = ComboBox_ComName->currentText();
  ComboBox_ComName->clear();
  ComboBox_ComName->addItems(CComSerial::AvailablePorts());
  // The remembered port is added back after each refresh, so a path the system does not report
  // survives reopening the list.
  if (!rememberedPort_.isEmpty() && ComboBox_ComName->findText(rememberedPort_) < 0)
    ComboBox_ComName->addItem(rememberedPort_);
  const int found = ComboBox_ComName->findText(current);
  if (found >= 0) ComboBox_ComName->setCurrentIndex(found);
  else if (!current.isEmpty()) ComboBox_ComName->setEditText(current);
}

// Lists the ports once only; after that the popup refreshes them.
void TFormCom::EnsurePortList() {
  if (portsListed_) return;
  portsListed_ = true;
  RefreshPortList();
}

void TFormCom::setVisible(bool visible) {
  if (visible) EnsurePortList();
  QDialog::setVisible(visible);
}

// The port is stored so later refreshes keep it, and it is selected without going through
// ApplyChoice.
void TFormCom::RememberPort(const QString& port) {
  const QSignalBlocker quiet(ComboBox_ComName);
  rememberedPort_ = port;
  if (ComboBox_ComName->findText(port) < 0) ComboBox_ComName->addItem(port);
  ComboBox_ComName->setCurrentIndex(ComboBox_ComName->findText(port));
}

void TFormCom::ChangeComType() {
  ApplyChoice();
  ShowTypeControls();
}

void TFormCom::ShowTypeControls() {
  if (comSerial->isChecked()) EnsurePortList();
  // The port widgets are enabled only when both hold. With USB checked they stay grey even after
  // ControlsEnable.
  const bool serial = controlsEnabled_ && comSerial->isChecked();
  ComboBox_ComName->setEnabled(serial);
  ComboBox_Baudrate->setEnabled(serial);
  Btn_ComSearch->setEnabled(serial);
}

// The search owns the port and rate while it runs, and leaves in the
// settings where it found the controller.
void TFormCom::ApplyChoice() {
  // Ignored during a search, so its port and rate steps never become the user's choice.
  if (link_.Searching()) return;
  LinkSettings choice = link_.Settings();
  choice.serial = comSerial->isChecked();
  choice.portName = ComboBox_ComName->currentText().trimmed();
  choice.baud = ComboBox_Baudrate->currentText().toInt();
  // Nothing changes, so no SetSettings is made and no settingsChanged follows.
  if (choice == link_.Settings()) return;
  applying_ = true;
  link_.SetSettings(choice);
  applying_ = false;
}

void TFormCom::NameVirtualController() {
  virtualController_ = true;
  RetranslateUi();
}

void TFormCom::Connect() {
  // The manager connects with exactly what is on screen. A serial port missing from the list is
  // remembered so a refresh does not drop it.
  ApplyChoice();
  Label_LinkError->hide();
  const QString& port = link_.SerialPortName();
  if (link_.Settings().serial && !port.isEmpty() && ComboBox_ComName->findText(port) < 0) RememberPort(port);
  link_.Connect();
}

void TFormCom::Disconnect() { link_.Disconnect(); }

void TFormCom::Btn_ComSearchClick() {
  ApplyChoice();
  QStringList ports;
  // The search tries the list's items only; text typed but not listed is not among them.
  for (int i = 0; i < ComboBox_ComName->count(); ++i) ports << ComboBox_ComName->itemText(i);
  link_.SetSearchPorts(ports);
  // When the manager refuses to start, the dialog is left untouched.
  if (!link_.StartSearch()) return;
  Label_LinkError->hide();
  Edit_ConnectStatus->setText(tr("Wyszukiwanie portu", "IDS_9"));
  ControlsDisable();
  ProgressBar_ComSearch->setValue(0);
  // One step per port plus one; SearchStepped then replaces this with the manager's own count.
  ProgressBar_ComSearch->setMaximum(ports.size() + 1);
}

void TFormCom::SearchStepped(const QString& port, int baud, int step, int steps) {
  // The blockers stop these moves from reaching ApplyChoice. A port not in the list leaves the
  // port box as it is, and a rate not offered gets index -1, which clears the rate box's
  // selection.
  const QSignalBlocker portsQuiet(ComboBox_ComName);
  const QSignalBlocker baudQuiet(ComboBox_Baudrate);
  const int found = ComboBox_ComName->findText(port);
  if (found >= 0) ComboBox_ComName->setCurrentIndex(found);
  ComboBox_Baudrate->setCurrentIndex(ComboBox_Baudrate->findText(QString::number(baud)));
  ProgressBar_ComSearch->setMaximum(steps);
  ProgressBar_ComSearch->setValue(step);
}

// The settings shown already: where the search found the controller, or
// the user's own choice when it found nothing.
void TFormCom::SearchEnded(bool found) {
  // The bar empties at the end of every search, whether or not a controller was found.
  ProgressBar_ComSearch->setValue(0);
  Q_UNUSED(found);  // the manager's state follows: found, or not found
}

void TFormCom::OpenFailed(const QString& reason) {
  Label_LinkError->setText(reason);
  Label_LinkError->show();
}

void TFormCom::Btn_CloseClick() {
  ApplyChoice();
  accept();
}

// Each state maps to a colour, enabled or disabled controls, and whether the versions are cleared.
// NotFound, for example, shows the error colour and re-enables the controls but keeps the versions
// last shown. A value outside the table returns early and leaves everything, shownState_ included,
// as it was.
void TFormCom::ShowComInfo(ConnState state) {
  struct Look {
    colors::Rgb colour;
    bool enableControls;
    bool clearVersions;
  };
  Look look;
  switch (state) {
    case ConnState::PortClosed: look = {colors::kError, true, true}; break;
    case ConnState::PortOpen: look = {colors::kClamped, false, false}; break;
    case ConnState::Disconnected: look = {colors::kError, true, true}; break;
    case ConnState::Connected: look = {colors::kReceived, false, false}; break;
    case ConnState::NotFound: look = {colors::kError, true, false}; break;
    default: return;
  }
  shownState_ = state;
  Edit_ConnectStatus->setText(StatusText(state));
  SetBackground(Edit_ConnectStatus, ToQColor(look.colour));
  if (look.enableControls) ControlsEnable();
  else ControlsDisable();
  if (look.clearVersions) {
    Label_FirmwareInfo->setText("---");
    Label_HardwareInfo->setText("---");
  }
  // Versions come from the versions_ callback, when one is set, and are shown on each Connected
  // call, including the queued call after an identify reply.
  if (state == ConnState::Connected && versions_) {
    const auto [firmware, hardware] = versions_();
    Label_FirmwareInfo->setText(VersionText(firmware));
    Label_HardwareInfo->setText(VersionText(hardware));
  }
}

void TFormCom::ControlsDisable() {
  controlsEnabled_ = false;
  for (QWidget* w : std::initializer_list<QWidget*>{comSerial, comUSBHID, ComboBox_ComName, ComboBox_Baudrate,
                                                    Btn_ComSearch, Btn_ComConnect})
    w->setEnabled(false);
  // Disconnect stays available while everything else is locked, so a connection or search can
  // still be ended.
  Btn_Disconnect->setEnabled(true);
}

void TFormCom::ControlsEnable() {
  controlsEnabled_ = true;
  comSerial->setEnabled(true);
  comUSBHID->setEnabled(true);
  // The port widgets follow the transport choice, not a blanket enable.
  ShowTypeControls();
  Btn_ComConnect->setEnabled(true);
  Btn_Disconnect->setEnabled(false);
}
