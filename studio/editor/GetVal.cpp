/*
 * Builds the modal register-number dialog: a combo box of the numbers 0 to 255, starting at 0, and
 * an OK button that accepts. Value reads the combo's current text, so the last choice stays while
 * the same dialog object is reused.
 */
#include "GetVal.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

TFGetVal::TFGetVal(QWidget* parent) : QDialog(parent) {
  setObjectName("TFGetVal");
  setWindowTitle(tr("Numer rejestru"));
  setModal(true);
  auto* v = new QVBoxLayout(this);
  Cb_RegIndex = new QComboBox(this);
  Cb_RegIndex->setObjectName("Cb_RegIndex");
  for (int i = 0; i <= 255; ++i) Cb_RegIndex->addItem(QString::number(i));
  Cb_RegIndex->setCurrentIndex(0);
  v->addWidget(Cb_RegIndex);
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("Btn_OK");
  ok->setDefault(true);
  v->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString TFGetVal::Value() const { return Cb_RegIndex->currentText(); }
