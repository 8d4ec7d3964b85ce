#include "SelectRegister.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "InsertDialog.h"

TTHelp_SelectRegister::TTHelp_SelectRegister(QWidget* parent) : QDialog(parent) {
  setObjectName("TTHelp_SelectRegister");
  setWindowTitle(tr("Wybierz rejestr / zmienną"));
  auto* outer = new QVBoxLayout(this);
  auto* group = new QGroupBox(tr("Rejestr / zmienna"), this);
  auto* v = new QVBoxLayout(group);
  // The picker's two types name the same controls as an operand of the
  // register dialogs: user memory is the "$I/$D/$R" form, the other a name.
  operand_ = new OperandSelector("Arg1",
                                 {{insert::OperandKind::ModbusRegister, tr("Pamięć użytkownika")},
                                  {insert::OperandKind::DeviceRegister, tr("Rejestr/zmienna")}},
                                 insert::OperandKind::DeviceRegister, group);
  v->addWidget(operand_);
  outer->addWidget(group, 1);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(tr("Wstaw"), this);
  ok->setObjectName("Btn_OK");
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("Anuluj"), this);
  cancel->setObjectName("Btn_Cancel");
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TTHelp_SelectRegister::Btn_OKClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TTHelp_SelectRegister::showEvent(QShowEvent* event) {
  operand_->Refill(variables_);
  QDialog::showEvent(event);
}

void TTHelp_SelectRegister::Btn_OKClick() {
  result_ = QString::fromUtf8(insert::OperandText(operand_->Value()));
  accept();
}
