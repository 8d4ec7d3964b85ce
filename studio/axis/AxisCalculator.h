#pragma once
// The group "Kalkulator skalowania ruchu" of the axis configuration dialog:
// four numbered steps (motion type, unit, drive, travel per motor
// revolution) and the button that puts the gear factor into Edit_Gear, where
// it can still be edited by hand. It also tells the dialog the unit keyword
// and the pulses per motor revolution of the last calculation.

#include <QGroupBox>
#include <cstdint>
#include <string_view>

#include "ScalingMath.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class AxisCalculator : public QGroupBox {
  Q_OBJECT

 public:
  explicit AxisCalculator(QWidget* parent = nullptr);

  axiscalc::MotionType MotionType() const;
  // The keyword the axis's UNIT takes: the unit label without its full stop.
  QString UnitKeyword() const;
  // Pulses per motor revolution of the last drive evaluation; 0 before the
  // first. It belongs to the dialog, not to an axis.
  std::uint32_t Pulses() const { return pulses_; }
  QString GearText() const;

  // Selects motion type and unit for an axis's UNIT value; a value that is
  // none of the six keywords changes nothing.
  void Preselect(std::string_view unit);

  // The tip the dialog shows while the mouse is over this group. It is shown
  // in Polish whatever the language.
  static QString TipText();

  // Handlers.
  void RG_MotionTypeClick();
  void RB_Unit_StClick();
  void RB_MotorTypeClick();
  void Btn_CalcGearClick();

 signals:
  // The mouse moves over the group.
  void hovered();

 protected:
  bool event(QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void RetranslateUi();
  axiscalc::UnitButton CheckedUnit() const;
  // The pulses of the chosen drive; none when the servo box is not usable
  // (the box is marked or the user told).
  std::optional<std::uint32_t> DrivePulses();

  std::uint32_t pulses_ = 0;

  QGroupBox* RG_MotionType;
  QRadioButton* linear_;
  QRadioButton* rotary_;
  QButtonGroup* motionGroup_;
  QGroupBox* unitsGroup_;
  QRadioButton* RB_UnitMM_Obr;
  QRadioButton* RB_UnitCM_St;
  QRadioButton* RB_UnitM;
  QRadioButton* RB_UnitImp;
  QButtonGroup* unitGroup_;
  QGroupBox* driveGroup_;
  QRadioButton* RB_MotorStepper;
  QRadioButton* RB_MotorServo;
  QLabel* Label_StepDiv_ServoResol;
  QComboBox* ComboBox_StepDiv;
  QLabel* Label_SkokSilnika;
  QComboBox* ComboBox_MotorResol;
  QLineEdit* Edit_ServoResol;
  QGroupBox* ratioGroup_;
  QLabel* revCaption_;
  QLineEdit* Edit_RevCoef;
  QLabel* Label_unit;
  QLabel* resultCaption_;
  QPushButton* Btn_CalcGear;
  QLineEdit* Edit_Gear;
};
