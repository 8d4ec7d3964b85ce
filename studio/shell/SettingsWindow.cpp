/*
 * Holds the program settings dialog and the two functions that keep the decimal-places setting in
 * config.ini. The dialog builds its widgets in code and gets its texts from RetranslateUi, both
 * when it is built and on every language change. Each time it is shown, FormShow loads the saved
 * places and language choice into the two lists. On OK the places are emitted and saved, the
 * language choice is saved, the dialog closes, and only then is the resolved language emitted.
 */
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
#include "Translations.h"

namespace {
// Also the index preselected at construction, since item i of the places list shows i places.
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
  // Item i reads "i", so the current index is the number of places; FormShow and BtnOKClick depend
  // on this.
  for (int i = 0; i <= kMaxPlaces; ++i) CB_DecimalPoint->addItem(QString::number(i));
  CB_DecimalPoint->setCurrentIndex(kDefaultPlaces);
  languageGroup_ = new QGroupBox(this);
  languageLabel_ = new QLabel(languageGroup_);
  CB_Language = new QComboBox(languageGroup_);
  CB_Language->setObjectName("CB_Language");
  // The items follow translations::Choice; each language is named in itself.
  CB_Language->addItems({QString(), "Polski", "English"});
  BtnOK = new QPushButton(this);
  BtnOK->setObjectName("BtnOK");
  BtnOK->setDefault(true);
  BtnCancel = new QPushButton(this);
  BtnCancel->setObjectName("BtnCancel");

  auto* groupLayout = new QHBoxLayout(group_);
  groupLayout->addWidget(label_);
  groupLayout->addWidget(CB_DecimalPoint);
  auto* languageLayout = new QHBoxLayout(languageGroup_);
  languageLayout->addWidget(languageLabel_);
  languageLayout->addWidget(CB_Language);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group_);
  layout->addWidget(languageGroup_);
  layout->addLayout(buttons);
  // The dialog takes its layout's size, so it grows or shrinks to fit the texts of a new language.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BtnOK, &QPushButton::clicked, this, &TFSettings::BtnOKClick);
  connect(BtnCancel, &QPushButton::clicked, this, &TFSettings::BtnCancelClick);
  RetranslateUi();
}

void TFSettings::RetranslateUi() {
  setWindowTitle(tr("Ustawienia programu"));
  group_->setTitle(tr("Wyświetlanie"));
  label_->setText(tr("Ilość miejsc dziesiętnych wyświetlanych wartości:"));
  languageGroup_->setTitle(tr("Język"));
  languageLabel_->setText(tr("Język programu:"));
  // Only the System item is translated; the two language names stay as they are in every language.
  CB_Language->setItemText(static_cast<int>(translations::Choice::System), tr("Język systemu"));
  BtnOK->setText(tr("OK"));
  BtnCancel->setText(tr("Anuluj"));
}

void TFSettings::showEvent(QShowEvent* event) {
  // Runs before the base class shows the dialog, so each opening starts from config.ini and a
  // choice left by Cancel is gone.
  FormShow();
  QDialog::showEvent(event);
}

void TFSettings::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TFSettings::FormShow() {
  CB_DecimalPoint->setCurrentIndex(ReadDecimalPlaces());
  CB_Language->setCurrentIndex(static_cast<int>(translations::ReadChoice()));
}

void TFSettings::BtnOKClick() {
  const int places = CB_DecimalPoint->currentIndex();
  // Emitted before the write, so the console takes the new value even when config.ini cannot be
  // saved.
  emit DecimalPlacesChosen(places);
  WriteDecimalPlaces(places);
  const auto choice = static_cast<translations::Choice>(CB_Language->currentIndex());
  translations::WriteChoice(choice);  // like the places, a write failure is not reported
  // Closed first: the language then changes under a settled window.
  accept();
  // Resolve turns System into kPolish or kEnglish from the system locale, so receivers never see a
  // Choice.
  emit LanguageChosen(translations::Resolve(choice));
}

void TFSettings::BtnCancelClick() { reject(); }
