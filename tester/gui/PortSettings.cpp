/*
 * A tool window that gathers the converter, the baud rate and the response time-out, and passes
 * its button presses and time-out edits on as signals. The main window reads Device, BaudRate and
 * ResponseTimeoutMs when it connects or retimes; it never reads the widgets themselves. The baud
 * rate list index and the time-out are kept in the ini file. On the first show the main window
 * calls LoadSettings and then FillDevices; on close it calls StoreSettings.
 */
#include "PortSettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "CFtdi.h"
#include "IniFile.h"

// Qt::Tool makes this a separate tool window rather than a child drawn inside its parent.
TFComSettings::TFComSettings(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("TFComSettings");
  setWindowTitle(tr("Ustawienia komunikacji"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Konwerter USB-RS485"), this), 0, 0, 1, 2);
  FTDevName = new QComboBox(this);
  FTDevName->setObjectName("FTDevName");
  // A pseudo-terminal or a port the system does not list can be typed in.
  FTDevName->setEditable(true);
  FTDevName->setMinimumWidth(320);
  grid->addWidget(FTDevName, 1, 0, 1, 2);
  grid->addWidget(new QLabel(tr("Baudrate"), this), 2, 0, 1, 2);
  Cb_BaudRate = new QComboBox(this);
  Cb_BaudRate->setObjectName("Cb_BaudRate");
  Cb_BaudRate->addItems({"9600", "19200", "38400", "57600", "115200", "256000", "512000"});
  grid->addWidget(Cb_BaudRate, 3, 0, 1, 2);
  grid->addWidget(new QLabel(tr("Czas oczekiwania na odpowiedź"), this), 4, 0, 1, 2);
  Edit_ResponseTimeout = new QSpinBox(this);
  Edit_ResponseTimeout->setObjectName("Edit_ResponseTimeout");
  // The range is set before the value because a spin box clamps setValue into its current range.
  // With the default top of 99, the 300 ms default would be cut to 99.
  Edit_ResponseTimeout->setRange(kMinTimeoutMs, kMaxTimeoutMs);
  Edit_ResponseTimeout->setSingleStep(50);
  Edit_ResponseTimeout->setSuffix(" ms");
  Edit_ResponseTimeout->setValue(kDefaultTimeoutMs);
  Edit_ResponseTimeout->setToolTip(
      tr("Tyle tester czeka na odpowiedź sterownika. Po przekroczeniu czasu następne zapytanie\n"
         "wychodzi dopiero, gdy linia jest cicha przez taki sam czas, więc spóźniona odpowiedź\n"
         "nie zostanie wzięta za odpowiedź na następne zapytanie."));
  grid->addWidget(Edit_ResponseTimeout, 5, 0, 1, 2);
  Btn_Connect = new QPushButton(tr("Połącz"), this);
  Btn_Connect->setObjectName("Btn_Connect");
  Btn_Disconnect = new QPushButton(tr("Rozłącz"), this);
  Btn_Disconnect->setObjectName("Btn_Disconnect");
  grid->addWidget(Btn_Connect, 6, 0);
  grid->addWidget(Btn_Disconnect, 6, 1);
  // The main window connects responseTimeoutChanged to ApplyTiming, so a new time-out reaches a
  // running connection without reconnecting.
  connect(Edit_ResponseTimeout, &QSpinBox::valueChanged, this, &TFComSettings::responseTimeoutChanged);
  connect(Btn_Connect, &QPushButton::clicked, this, &TFComSettings::connectRequested);
  connect(Btn_Disconnect, &QPushButton::clicked, this, &TFComSettings::disconnectRequested);
  Cb_BaudRate->setCurrentIndex(kDefaultBaudIndex);
}

void TFComSettings::LoadSettings(const std::string& iniPath) {
  IniFile ini(iniPath);
  // The ini holds the list position, not the rate. For example, 1 selects "19200".
  const long index = ini.ReadInteger("Options", "Baudrate", kDefaultBaudIndex);
  // An index outside the list selects nothing; connecting then says so.
  Cb_BaudRate->setCurrentIndex(index >= 0 && index < Cb_BaudRate->count() ? static_cast<int>(index) : -1);
  const long timeout = ini.ReadInteger("Options", "ResponseTimeout", kDefaultTimeoutMs);
  // A stored time-out outside 50..10000, such as 20, falls back to 300 ms rather than being
  // clamped.
  Edit_ResponseTimeout->setValue(timeout >= kMinTimeoutMs && timeout <= kMaxTimeoutMs ? static_cast<int>(timeout) : kDefaultTimeoutMs);
}

bool TFComSettings::StoreSettings(const std::string& iniPath) const {
  IniFile ini(iniPath);
  // With no rate selected this stores -1, which LoadSettings reads back as "select nothing".
  ini.WriteInteger("Options", "Baudrate", Cb_BaudRate->currentIndex());
  ini.WriteInteger("Options", "ResponseTimeout", Edit_ResponseTimeout->value());
  return ini.Save();
}

void TFComSettings::FillDevices() {
  FTDevName->clear();
  // Each entry shows the device label and carries its path as item data, which Device returns.
  for (const CFtdi::Device& d : CFtdi::ListDevices()) FTDevName->addItem(d.label, d.path);
  FTDevName->setCurrentIndex(FTDevName->count() > 0 ? 0 : -1);
}

QString TFComSettings::Device() const {
  const QString text = FTDevName->currentText().trimmed();
  // Text that equals a listed label is turned into that entry's path; any other text is returned
  // as typed.
  const int listed = FTDevName->findText(text);
  return listed >= 0 ? FTDevName->itemData(listed).toString() : text;
}

int TFComSettings::ResponseTimeoutMs() const { return Edit_ResponseTimeout->value(); }

// A missing selection gives 0, which ConnectClick refuses with a message.
int TFComSettings::BaudRate() const { return Cb_BaudRate->currentIndex() < 0 ? 0 : Cb_BaudRate->currentText().toInt(); }

bool TFComSettings::Choose(const QString& path, int baud) {
  // The path is set even when the rate is refused, so a false return leaves the device changed but
  // the baud rate as it was.
  FTDevName->setEditText(path);
  const int index = Cb_BaudRate->findText(QString::number(baud));
  if (index < 0) return false;
  Cb_BaudRate->setCurrentIndex(index);
  return true;
}
