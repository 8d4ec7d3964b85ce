/*
 * A dialog that asks for an axis name, with a caption label, a line edit and an OK button stacked
 * vertically. The caller sets the caption with SetCaptionText, shows the dialog, then reads
 * Confirmed() and Name(). Each show clears the confirmation, and only OK sets it again, after
 * cutting the text to 8 characters.
 */
#include "AxisNames.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMaxNameLength = 8;
}

TFEditName::TFEditName(QWidget* parent) : QDialog(parent) {
  setObjectName("TFEditName");
  Label_CaptionName = new QLabel(this);
  Label_CaptionName->setObjectName("Label_CaptionName");
  Edit_Name = new QLineEdit(this);
  Edit_Name->setObjectName("Edit_Name");
  BtnClose = new QPushButton(this);
  BtnClose->setObjectName("BtnClose");
  BtnClose->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_CaptionName);
  layout->addWidget(Edit_Name);
  layout->addWidget(BtnClose, 0, Qt::AlignRight);
  // A fixed-size constraint lets the dialog take exactly the size its three widgets need, so the
  // user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(BtnClose, &QPushButton::clicked, this, &TFEditName::BtnCloseClick);
  RetranslateUi();
}

void TFEditName::RetranslateUi() {
  setWindowTitle(tr("Edycja nazwy osi"));
  BtnClose->setText(tr("OK"));
}

void TFEditName::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TFEditName::SetCaptionText(const QString& text) { Label_CaptionName->setText(text); }

QString TFEditName::Name() const { return Edit_Name->text(); }

void TFEditName::showEvent(QShowEvent* event) {
  // This is reset on every show, so a dialog reopened and then closed without OK reports false
  // instead of the earlier answer.
  confirmed_ = false;
  QDialog::showEvent(event);
}

void TFEditName::BtnCloseClick() {
  // Longer text is cut to its first 8 QString characters before accepting, so Name() never returns
  // more than 8.
  if (Edit_Name->text().size() > kMaxNameLength) Edit_Name->setText(Edit_Name->text().left(kMaxNameLength));
  confirmed_ = true;
  accept();
}
