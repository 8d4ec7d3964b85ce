/*
 * Builds the communication page: a slave address list and three port boxes, each with a baud list,
 * a parity list and a fixed stop-bits text, with COM2 also getting a master checkbox and timeout
 * and retry lists. Every value moves as a list index. Show sets each list from a
 * params::CommSettings and Settings reads the same indices back. FillCommPage merges a controller
 * block into the page's current indices before showing them. Labels get their text in
 * RetranslateUi, which runs at the end of the constructor and again on each LanguageChange.
 */
#include "CommPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QComboBox* List(QWidget* parent, const char* name, const QStringList& items, int selected) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  c->setCurrentIndex(selected);
  return c;
}

// Both ends are included, so Numbers(1, 3) gives "1", "2", "3", and from > to gives an empty list.
// Item index i shows the number from + i.
QStringList Numbers(int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QString::number(i);
  return out;
}

}  // namespace

CommPage::CommPage(QWidget* parent) : QWidget(parent) {
  setObjectName("CommPage");
  QStringList bauds;
  // The baud lists follow params::kBaudRates in its order, so a baud index in CommSettings is a
  // position in that array.
  for (int b : params::kBaudRates) bauds << QString::number(b);
  const QStringList parities = {"None", "Odd", "Even"};

  addressLabel_ = new QLabel(this);
  // The list starts at 1, so slaveItem index 0 shows "1" and, in general, index = shown address -
  // 1.
  ComboBox_SlaveID = List(this, "ComboBox_SlaveID", Numbers(1, params::kSlaveAddressItems), 0);
  auto* layout = new QVBoxLayout(this);
  auto* addressRow = new QHBoxLayout;
  addressRow->addWidget(addressLabel_);
  addressRow->addWidget(ComboBox_SlaveID);
  addressRow->addStretch();
  layout->addLayout(addressRow);

  // Builds one port box and stores its widgets through the reference parameters. It also appends
  // the box's three labels to the lists RetranslateUi walks. The grid is returned so COM2 can add
  // columns 3 to 5 beside rows 0 to 2. Baud starts at item 2 of kBaudRates and parity at "None".
  auto port = [&](QGroupBox*& box, QComboBox*& baud, QComboBox*& parity, const char* baudName,
                  const char* parityName) {
    box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    baud = List(box, baudName, bauds, 2);
    parity = List(box, parityName, parities, 0);
    auto* b = new QLabel(box);
    auto* p = new QLabel(box);
    auto* s = new QLabel(box);
    baudLabels_ << b;
    parityLabels_ << p;
    stopLabels_ << s;
    grid->addWidget(b, 0, 0);
    grid->addWidget(baud, 0, 1);
    grid->addWidget(p, 1, 0);
    grid->addWidget(parity, 1, 1);
    grid->addWidget(s, 2, 0);
    // The stop bits are a fixed label with no list, so Settings carries no stop-bits value.
    grid->addWidget(new QLabel("1", box), 2, 1);
    grid->setColumnStretch(2, 1);
    layout->addWidget(box);
    return grid;
  };
  port(com0_, Cb_COM0_Baud, Cb_COM0_Parity, "Cb_COM0_Baud", "Cb_COM0_Parity");
  // COM0 is the link the studio itself may be using: shown, not changed here.
  Cb_COM0_Baud->setEnabled(false);
  Cb_COM0_Parity->setEnabled(false);
  port(com1_, Cb_COM1_Baud, Cb_COM1_Parity, "Cb_COM1_Baud", "Cb_COM1_Parity");
  // Only COM2's grid is kept, for the extra master, timeout and retry widgets.
  QGridLayout* grid2 = port(com2_, Cb_COM2_Baud, Cb_COM2_Parity, "Cb_COM2_Baud", "Cb_COM2_Parity");
  Cb_COM2_Mode = new QCheckBox("Modbus Master", com2_);
  Cb_COM2_Mode->setObjectName("Cb_COM2_Mode");
  // Both lists start at 0, so the index equals the number shown; both preselect index 5.
  Cb_COM2_Timout = List(com2_, "Cb_COM2_Timout", Numbers(0, params::kMaxTimeout), 5);
  Cb_COM2_Retry = List(com2_, "Cb_COM2_Retry", Numbers(0, params::kMaxRetry), 5);
  timeoutLabel_ = new QLabel(com2_);
  retryLabel_ = new QLabel(com2_);
  grid2->addWidget(Cb_COM2_Mode, 0, 3);
  grid2->addWidget(timeoutLabel_, 1, 3);
  grid2->addWidget(Cb_COM2_Timout, 1, 4);
  grid2->addWidget(new QLabel("[ms]", com2_), 1, 5);
  grid2->addWidget(retryLabel_, 2, 3);
  grid2->addWidget(Cb_COM2_Retry, 2, 4);
  layout->addStretch();
  // Runs last because it sets the text of every label created above.
  RetranslateUi();
}

void CommPage::RetranslateUi() {
  addressLabel_->setText(tr("Adres slave QTR316:"));
  com0_->setTitle(tr("Port COM0 (RS485)"));
  com1_->setTitle(tr("Port COM1 (RS232)"));
  com2_->setTitle(tr("Port COM2 (RS485)"));
  for (QLabel* l : baudLabels_) l->setText(tr("Baudrate:"));
  for (QLabel* l : parityLabels_) l->setText(tr("Parity:"));
  for (QLabel* l : stopLabels_) l->setText(tr("Stop bits:"));
  timeoutLabel_->setText(tr("Timeout:"));
  retryLabel_->setText(tr("Retry:"));
}

void CommPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

void CommPage::FillCommPage(const devlink::CommBlock& block) {
  // Starts from the page's current indices, so any field FillCommSettings leaves untouched keeps
  // what the page shows.
  params::CommSettings s = Settings();
  params::FillCommSettings(block, s);
  Show(s);
}

void CommPage::Show(const params::CommSettings& s) {
  ComboBox_SlaveID->setCurrentIndex(s.slaveItem);
  // Slots 0, 1 and 2 of baudItem and parityItem belong to COM0, COM1 and COM2; Settings packs them
  // in the same order.
  Cb_COM0_Baud->setCurrentIndex(s.baudItem[0]);
  Cb_COM1_Baud->setCurrentIndex(s.baudItem[1]);
  Cb_COM2_Baud->setCurrentIndex(s.baudItem[2]);
  Cb_COM0_Parity->setCurrentIndex(s.parityItem[0]);
  Cb_COM1_Parity->setCurrentIndex(s.parityItem[1]);
  Cb_COM2_Parity->setCurrentIndex(s.parityItem[2]);
  Cb_COM2_Mode->setChecked(s.com2Master);
  Cb_COM2_Timout->setCurrentIndex(s.timeoutItem);
  Cb_COM2_Retry->setCurrentIndex(s.retryItem);
}

params::CommSettings CommPage::Settings() const {
  params::CommSettings s;
  s.slaveItem = ComboBox_SlaveID->currentIndex();
  // COM0's lists are disabled but still read, so the block built from Settings carries COM0 as
  // shown.
  s.baudItem = {Cb_COM0_Baud->currentIndex(), Cb_COM1_Baud->currentIndex(), Cb_COM2_Baud->currentIndex()};
  s.parityItem = {Cb_COM0_Parity->currentIndex(), Cb_COM1_Parity->currentIndex(), Cb_COM2_Parity->currentIndex()};
  s.com2Master = Cb_COM2_Mode->isChecked();
  s.timeoutItem = Cb_COM2_Timout->currentIndex();
  s.retryItem = Cb_COM2_Retry->currentIndex();
  return s;
}
