#include "SettingsWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "AppPaths.h"
#include "IniFile.h"

namespace {
constexpr int kDefaultPlaces = 2;
constexpr int kMaxPlaces = 4;

}  // namespace

int ReadDecimalPlaces() {
  const long places = IniFile(apppaths::ConfigIniPath()).ReadInteger("Settings", "DecimalPoint", kDefaultPlaces);
  // Only the dialog's choices mean anything; a hand-edited value outside
  // them falls back to the default.
  return places >= 0 && places <= kMaxPlaces ? static_cast<int>(places) : kDefaultPlaces;
}

void WriteDecimalPlaces(int places) {
  IniFile ini(apppaths::ConfigIniPath());
  ini.WriteInteger("Settings", "DecimalPoint", places);
  ini.Save();  // a settings file that cannot be written is not reported
}

TFSettings::TFSettings(QWidget* parent) : QDialog(parent) {
  setObjectName("TFSettings");
  group_ = new QGroupBox(this);
  label_ = new QLabel(group_);
  CB_DecimalPoint = new QComboBox(group_);
  CB_DecimalPoint->setObjectName("CB_DecimalPoint");
  for (int i = 0; i <= kMaxPlaces; ++i) CB_DecimalPoint->addItem(QString::number(i));
  CB_DecimalPoint->setCurrentIndex(kDefaultPlaces);
  BtnOK = new QPushButton(this);
  BtnOK->setObjectName("BtnOK");
  BtnOK->setDefault(true);
  BtnCancel = new QPushButton(this);
  BtnCancel->setObjectName("BtnCancel");

  auto* groupLayout = new QHBoxLayout(group_);
  groupLayout->addWidget(label_);
  groupLayout->addWidget(CB_DecimalPoint);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BtnOK, &QPushButton::clicked, this, &TFSettings::BtnOKClick);
  connect(BtnCancel, &QPushButton::clicked, this, &TFSettings::BtnCancelClick);
  RetranslateUi();
}

void TFSettings::RetranslateUi() {
  setWindowTitle(tr("Ustawienia programu"));
  group_->setTitle(tr("Wyświetlanie"));
  label_->setText(tr("Ilość miejsc dziesiętnych wyświetlanych wartości:"));
  BtnOK->setText(tr("OK"));
  BtnCancel->setText(tr("Anuluj"));
}

void TFSettings::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFSettings::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TFSettings::FormShow() { CB_DecimalPoint->setCurrentIndex(ReadDecimalPlaces()); }

void TFSettings::BtnOKClick() {
  const int places = CB_DecimalPoint->currentIndex();
  emit DecimalPlacesChosen(places);
  WriteDecimalPlaces(places);
  accept();
}

void TFSettings::BtnCancelClick() { reject(); }
