#pragma once
// "Ustawienia programu": how many decimal places the console shows.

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
  QPushButton* BtnOK;
  QPushButton* BtnCancel;
};
