#pragma once
// "Konfigurator napędu": one axis set up in a single form (scaling, homing,
// limit switches, encoder and position control, reaction to a blocked
// drive). It does not talk to the controller: OK writes the axis's
// parameters in the console's table, which the user then writes from the
// configuration page. Created once; each showing fills the controls from the
// axis, and OK writes only the parameters the user changed in the dialog,
// asking first when more than the gear changed.

#include <QDialog>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AxisParameters.h"

class AxisCalculator;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFAxisConfig : public QDialog {
  Q_OBJECT

 public:
  // The option lists of the list parameters are copied from `params` now.
  TFAxisConfig(AxisParameters& params, QWidget* parent = nullptr);

  AxisCalculator* Calculator() const { return calculator_; }

  // Handlers.
  void Btn_OKClick();
  void Btn_AnulujClick();
  void Cb_HomeModeClick();
  void Edit_CotrolPosModeChange();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  QLineEdit* NumberEdit(QWidget* parent, const char* name, const char* text);
  QComboBox* ListCombo(QWidget* parent, const char* name, const char* key);
  QString LimitOption() const;
  // Every control from the selected axis's parameters.
  void LoadAxis(int axis);
  // The parameter texts the dialog's controls stand for, in writing order.
  std::vector<std::pair<std::string, QString>> DialogValues(int axis) const;

  AxisParameters& params_;
  AxisCalculator* calculator_;
  // What the controls stood for when shown: OK writes what differs.
  std::map<std::string, QString> shown_;
  bool calculated_ = false;  // "Oblicz" pressed during this showing

  QGroupBox* homingGroup_;
  QLabel* homeModeCaption_;
  QComboBox* Cb_HomeMode;
  QLabel* inputLCaption_;
  QComboBox* Cb_InputL;
  QCheckBox* Cb_LimiitPosL;
  QLabel* inputRCaption_;
  QComboBox* Cb_InputR;
  QCheckBox* Cb_LimiitPosR;

  QGroupBox* encoderGroup_;
  QLabel* posModeCaption_;
  QComboBox* Edit_CotrolPosMode;
  QLabel* encResCaption_;
  QLineEdit* Edit_EncoderResolution;
  QLabel* encOffsCaption_;
  QLineEdit* Edit_EncOffset;
  QLabel* kpCaption_;
  QLineEdit* Edit_Kp;
  QLabel* kpSpeedCaption_;
  QLineEdit* Edit_KpSpeed;

  QGroupBox* errorGroup_;
  QLabel* errModeCaption_;
  QComboBox* Cb_ErrControlMode;
  QLabel* errTimeCaption_;
  QLineEdit* Edit_ErrTime;

  QGroupBox* tipGroup_;
  QLabel* Label_HomeModeInfo;
  QPushButton* Btn_OK;
  QPushButton* Btn_Anuluj;
};
