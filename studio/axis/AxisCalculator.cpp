/*
 * A group box that turns a drive description into the pulses-per-unit factor written to Edit_Gear.
 * The user picks a motion type, a unit and a drive type. Each click handler updates the captions,
 * the visible drive fields and Label_unit, whose text later gives UnitKeyword. Btn_CalcGearClick
 * collects the drive's pulses per motor revolution from DrivePulses and the travel per revolution
 * from Edit_RevCoef, then passes both to axiscalc::Gear. Preselect sets the choices from a unit
 * string and replays the click handlers. Any mouse movement over the box emits hovered.
 */
#include "AxisCalculator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "MessageBox.h"
#include "NumberFormat.h"
#include "ValueEntry.h"

using axiscalc::MotionType;
using axiscalc::UnitButton;

namespace {

// The caption may stay empty here, since RetranslateUi or the click handlers set most captions
// later.
QRadioButton* Radio(QWidget* parent, const char* name, const QString& text = {}) {
  auto* b = new QRadioButton(text, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

AxisCalculator::AxisCalculator(QWidget* parent) : QGroupBox(parent) {
  setObjectName("GroupBox5");
  // Mouse tracking and WA_Hover let MouseMove and HoverMove reach event() without a pressed
  // button, so hovered fires on plain movement.
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);

  RG_MotionType = new QGroupBox(this);
  RG_MotionType->setObjectName("RG_MotionType");
  linear_ = Radio(RG_MotionType, "RG_MotionType_Linear");
  rotary_ = Radio(RG_MotionType, "RG_MotionType_Rotary");
  // Ids 0 and 1 serve only idClicked; MotionType() reads the rotary button directly.
  motionGroup_ = new QButtonGroup(this);
  motionGroup_->addButton(linear_, 0);
  motionGroup_->addButton(rotary_, 1);
  linear_->setChecked(true);
  auto* motionRow = new QHBoxLayout(RG_MotionType);
  motionRow->addWidget(linear_);
  motionRow->addWidget(rotary_);

  unitsGroup_ = new QGroupBox(this);
  RB_UnitMM_Obr = Radio(unitsGroup_, "RB_UnitMM_Obr");
  RB_UnitCM_St = Radio(unitsGroup_, "RB_UnitCM_St");
  RB_UnitM = Radio(unitsGroup_, "RB_UnitM");
  RB_UnitImp = Radio(unitsGroup_, "RB_UnitImp", "imp");
  // Each id equals its UnitButton value, so CheckedUnit can cast checkedId back and Preselect can
  // find a button by the same value.
  unitGroup_ = new QButtonGroup(this);
  unitGroup_->addButton(RB_UnitMM_Obr, int(UnitButton::MmRev));
  unitGroup_->addButton(RB_UnitCM_St, int(UnitButton::CmDeg));
  unitGroup_->addButton(RB_UnitM, int(UnitButton::M));
  unitGroup_->addButton(RB_UnitImp, int(UnitButton::Imp));
  // At start the unit is imp, so CheckedUnit gives Imp until the user or Preselect picks another.
  RB_UnitImp->setChecked(true);
  auto* unitRow = new QHBoxLayout(unitsGroup_);
  for (auto* b : {RB_UnitMM_Obr, RB_UnitCM_St, RB_UnitM, RB_UnitImp}) unitRow->addWidget(b);

  driveGroup_ = new QGroupBox(this);
  RB_MotorStepper = Radio(driveGroup_, "RB_MotorStepper");
  RB_MotorServo = Radio(driveGroup_, "RB_MotorServo");
  // This group has no ids and is not kept as a member; it keeps stepper and servo exclusive and
  // feeds RB_MotorTypeClick.
  auto* motorGroup = new QButtonGroup(this);
  motorGroup->addButton(RB_MotorStepper);
  motorGroup->addButton(RB_MotorServo);
  RB_MotorStepper->setChecked(true);
  Label_StepDiv_ServoResol = new QLabel(driveGroup_);
  Label_StepDiv_ServoResol->setObjectName("Label_StepDiv_ServoResol");
  ComboBox_StepDiv = new QComboBox(driveGroup_);
  ComboBox_StepDiv->setObjectName("ComboBox_StepDiv");
  for (const auto& d : axiscalc::kStepDivisions) ComboBox_StepDiv->addItem(QString::fromUtf8(d.text));
  ComboBox_StepDiv->setCurrentIndex(axiscalc::kDefaultStepDivision);
  // Hidden until servo is chosen; it shares grid cell (1,1) with ComboBox_StepDiv, and
  // RB_MotorTypeClick shows only one of the two.
  Edit_ServoResol = new QLineEdit("10000", driveGroup_);
  Edit_ServoResol->setObjectName("Edit_ServoResol");
  InstallNumberKeyFilter(Edit_ServoResol);
  Edit_ServoResol->hide();
  Label_SkokSilnika = new QLabel(driveGroup_);
  Label_SkokSilnika->setObjectName("Label_SkokSilnika");
  ComboBox_MotorResol = new QComboBox(driveGroup_);
  ComboBox_MotorResol->setObjectName("ComboBox_MotorResol");
  for (const auto& m : axiscalc::kMotorResolutions) ComboBox_MotorResol->addItem(QString::fromUtf8(m.text));
  ComboBox_MotorResol->setCurrentIndex(axiscalc::kDefaultMotorResolution);
  auto* drive = new QGridLayout(driveGroup_);
  drive->addWidget(RB_MotorStepper, 0, 0);
  drive->addWidget(RB_MotorServo, 0, 1);
  drive->addWidget(Label_StepDiv_ServoResol, 1, 0);
  drive->addWidget(ComboBox_StepDiv, 1, 1);
  drive->addWidget(Edit_ServoResol, 1, 1);
  drive->addWidget(Label_SkokSilnika, 2, 0);
  drive->addWidget(ComboBox_MotorResol, 2, 1);

  ratioGroup_ = new QGroupBox(this);
  revCaption_ = new QLabel(ratioGroup_);
  Edit_RevCoef = new QLineEdit("1", ratioGroup_);
  Edit_RevCoef->setObjectName("Edit_RevCoef");
  // The starting text matches the linear default. UnitKeyword reads this label, so the label's
  // text is the unit state.
  Label_unit = new QLabel("mm", ratioGroup_);
  Label_unit->setObjectName("Label_unit");
  auto* ratio = new QHBoxLayout(ratioGroup_);
  ratio->addWidget(revCaption_);
  ratio->addWidget(Edit_RevCoef, 1);
  ratio->addWidget(Label_unit);

  resultCaption_ = new QLabel(this);
  Btn_CalcGear = new QPushButton(this);
  Btn_CalcGear->setObjectName("Btn_CalcGear");
  Edit_Gear = new QLineEdit("1", this);
  Edit_Gear->setObjectName("Edit_Gear");
  InstallNumberKeyFilter(Edit_Gear);
  // Created without a parent, it is owned by the column once added at the end.
  auto* result = new QHBoxLayout;
  result->addWidget(Btn_CalcGear);
  result->addWidget(Edit_Gear, 1);

  auto* column = new QVBoxLayout(this);
  for (QWidget* w : {static_cast<QWidget*>(RG_MotionType), static_cast<QWidget*>(unitsGroup_),
                     static_cast<QWidget*>(driveGroup_), static_cast<QWidget*>(ratioGroup_)})
    column->addWidget(w);
  column->addStretch();
  column->addWidget(resultCaption_);
  column->addLayout(result);

  // The lambdas drop the clicked id, because each handler reads the checked buttons itself.
  connect(motionGroup_, &QButtonGroup::idClicked, this, [this] { RG_MotionTypeClick(); });
  connect(unitGroup_, &QButtonGroup::idClicked, this, [this] { RB_Unit_StClick(); });
  connect(motorGroup, &QButtonGroup::buttonClicked, this, [this] { RB_MotorTypeClick(); });
  connect(Btn_CalcGear, &QPushButton::clicked, this, &AxisCalculator::Btn_CalcGearClick);
  // Sets every caption once at construction; later language changes repeat it through changeEvent.
  RetranslateUi();
}

void AxisCalculator::RetranslateUi() {
  setTitle(tr("Kalkulator skalowania ruchu"));
  RG_MotionType->setTitle(tr("1: Typ ruchu"));
  linear_->setText(tr("liniowy"));
  rotary_->setText(tr("obrotowy"));
  unitsGroup_->setTitle(tr("2: Jednostki"));
  driveGroup_->setTitle(tr("3: Typ i parametry napędu"));
  RB_MotorStepper->setText(tr("s. krokowy"));
  RB_MotorServo->setText(tr("serwonapęd"));
  Label_SkokSilnika->setText(tr("Skok silnika:"));
  ratioGroup_->setTitle(tr("4: Przełożenie napędu "));
  ratioGroup_->setToolTip(tr("Określa o ile jednostek zmieni się pozycja napędu, gdy silnik napędowy wykona 1 obrót."));
  revCaption_->setText(tr("1 obrót silnika = "));
  resultCaption_->setText(tr("Przelicznik impulsów / jednostkę:"));
  Btn_CalcGear->setText(tr("Oblicz przelicznik ->"));
  // The unit captions and the drive caption depend on the choices made.
  const bool rotary = MotionType() == MotionType::Rotary;
  RB_UnitMM_Obr->setText(rotary ? tr("obroty") : QString("mm"));
  RB_UnitCM_St->setText(rotary ? tr("stopnie") : QString("cm"));
  RB_UnitM->setText("m");
  Label_StepDiv_ServoResol->setText(RB_MotorServo->isChecked() ? tr("Impulsów/obrót:") : tr("Podział kroku:"));
}

// LanguageChange reaches each widget when a translator is installed or removed, so the captions
// follow the new language.
void AxisCalculator::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) RetranslateUi();
  QGroupBox::changeEvent(e);
}

// The event is always passed on, so emitting hovered does not change how the box handles it.
bool AxisCalculator::event(QEvent* e) {
  if (e->type() == QEvent::MouseMove || e->type() == QEvent::HoverMove || e->type() == QEvent::Enter)
    emit hovered();
  return QGroupBox::event(e);
}

MotionType AxisCalculator::MotionType() const {
  return rotary_->isChecked() ? MotionType::Rotary : MotionType::Linear;
}

// checkedId is -1 while no unit button is checked, and Imp is returned then.
UnitButton AxisCalculator::CheckedUnit() const {
  const int id = unitGroup_->checkedId();
  return id < 0 ? UnitButton::Imp : static_cast<UnitButton>(id);
}

QString AxisCalculator::UnitKeyword() const {
  return QString::fromStdString(axiscalc::UnitKeyword(Label_unit->text().toStdString()));
}

QString AxisCalculator::GearText() const { return Edit_Gear->text(); }

// A rotary motion hides the metre button. The unit handler runs again so Label_unit matches the
// new motion type.
void AxisCalculator::RG_MotionTypeClick() {
  const bool rotary = MotionType() == MotionType::Rotary;
  RB_UnitMM_Obr->setText(rotary ? tr("obroty") : QString("mm"));
  RB_UnitCM_St->setText(rotary ? tr("stopnie") : QString("cm"));
  RB_UnitM->setVisible(!rotary);
  RB_Unit_StClick();
}

void AxisCalculator::RB_Unit_StClick() {
  // When UnitLabel yields nothing for this pair, Label_unit keeps its previous text.
  if (const auto label = axiscalc::UnitLabel(MotionType(), CheckedUnit()))
    Label_unit->setText(QString::fromStdString(*label));
}

// The stepper fields and the servo pulse entry swap visibility, and the shared label changes its
// caption to match.
void AxisCalculator::RB_MotorTypeClick() {
  const bool servo = RB_MotorServo->isChecked();
  ComboBox_StepDiv->setVisible(!servo);
  ComboBox_MotorResol->setVisible(!servo);
  Label_SkokSilnika->setVisible(!servo);
  Edit_ServoResol->setVisible(servo);
  Label_StepDiv_ServoResol->setText(servo ? tr("Impulsów/obrót:") : tr("Podział kroku:"));
}

// An unknown unit leaves every choice as it was. setChecked emits no clicked signal, so
// RG_MotionTypeClick is called here to refresh the captions and Label_unit.
void AxisCalculator::Preselect(std::string_view unit) {
  const auto pick = axiscalc::PreselectionFor(unit);
  if (!pick) return;
  (pick->type == MotionType::Rotary ? rotary_ : linear_)->setChecked(true);
  unitGroup_->button(int(pick->button))->setChecked(true);
  RG_MotionTypeClick();
}

// A stepper's pulses come from the two combo indexes. For a servo, an empty entry turns red and
// returns nothing silently, while text that is not a non-negative integer brings a warning box and
// returns nothing.
std::optional<std::uint32_t> AxisCalculator::DrivePulses() {
  if (!RB_MotorServo->isChecked())
    return axiscalc::StepperPulses(ComboBox_StepDiv->currentIndex(), ComboBox_MotorResol->currentIndex());
  const QString text = Edit_ServoResol->text().trimmed();
  if (text.isEmpty()) {
    SetBackground(Edit_ServoResol, ToQColor(colors::kError));
    return std::nullopt;
  }
  // Cleared before parsing, so a red mark from an earlier empty entry goes even when the new text
  // is then rejected.
  SetBackground(Edit_ServoResol, Qt::white);
  long value = 0;
  if (!numfmt::ParseInt(text.toStdString(), value) || value < 0) {
    msgbox::Show(window(), msgbox::Kind::Warning, tr("Błąd parametru"),
                 tr("„%1” nie jest liczbą impulsów na obrót serwonapędu. Wpisz liczbę całkowitą nie mniejszą niż 0 "
                    "i oblicz ponownie.")
                     .arg(text));
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// pulses_ is stored before the travel is read, so it keeps the new pulses even when the travel is
// refused. ReadEditFloat holds the travel between kMinTravel and kMaxTravel. A refused travel or
// no gear leaves Edit_Gear unchanged.
void AxisCalculator::Btn_CalcGearClick() {
  const auto pulses = DrivePulses();
  if (!pulses) return;
  pulses_ = *pulses;
  float travel = 0;
  if (!ReadEditFloat(Edit_RevCoef, travel, axiscalc::kMaxTravel, axiscalc::kMinTravel)) return;
  const auto gear = axiscalc::Gear(pulses_, travel);
  if (!gear) return;
  Edit_Gear->setText(QString::fromStdString(axiscalc::FormatGear(*gear)));
}

// The help text walks through a stepper driving a 5 mm screw, step by step in the dialog's
// numbered order.
QString AxisCalculator::TipText() {
  return QString::fromUtf8(
      "Kalkulator skalowania ruchu ułatwia obliczyć współczynnik (parametr GEAR)  skalujący, służący do "
      "przeskalowania impulsów (podawanych na napęd) na daną jednostkę drogi.\n\nPrzykład: silnik krokowy "
      "(200imp/obr, sterowany z podziałem kroku 1/64) napędza śrubę o skoku 5mm. Oczekiwaną jednostką ruchu mają "
      "być mm. W konfiguratorze wprowadzamy:\n    1: Typ ruchu - Liniowy\n    2: Jednostki - mm\n    3: Typ i "
      "parametry napędu - s.krokowy, podział kroku 1/64, skok silnika 200\n    4: Przełożenie - 5 (1 obrót śruby "
      "= 5 mm).\nNastępnie wciskamy przycisk \"Oblicz przelicznik\". Obliczony przelicznik pojawia się w oknie "
      "obok. ");
}
