#pragma once
// "Ustawienia programu": how many decimal places the console shows, and the
// language of the program (Polish, English or the system's).

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// DecimalPoint of section Settings in config.ini, 0..4, default 2.
int ReadDecimalPlaces();
void WriteDecimalPlaces(int places);

class TFSettings : public QDialog {
  Q_OBJECT

 public:
  explicit TFSettings(QWidget* parent = nullptr);

 signals:
  // OK was pressed with this choice; the console shows it from its next refresh.
  void DecimalPlacesChosen(int places);
  // OK was pressed; the choice means this language (translations::kPolish
  // or kEnglish). The console's language selector takes it.
  void LanguageChosen(int language);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormShow();
  void BtnOKClick();
  void BtnCancelClick();
  void RetranslateUi();

  QGroupBox* group_;
  QLabel* label_;
  QComboBox* CB_DecimalPoint;
  QGroupBox* languageGroup_;
  QLabel* languageLabel_;
  QComboBox* CB_Language;
  QPushButton* BtnOK;
  QPushButton* BtnCancel;
};
