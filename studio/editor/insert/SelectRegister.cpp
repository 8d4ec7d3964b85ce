#include "SelectRegister.h"

#include <QGroupBox>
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
  connect(AddInsertButtons(this, outer), &QPushButton::clicked, this, &TTHelp_SelectRegister::Btn_OKClick);
}

void TTHelp_SelectRegister::showEvent(QShowEvent* event) {
  operand_->Refill(variables_);
  QDialog::showEvent(event);
}

void TTHelp_SelectRegister::Btn_OKClick() {
  result_ = QString::fromUtf8(insert::OperandText(operand_->Value()));
  accept();
}
