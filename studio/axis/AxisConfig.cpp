/*
 * Builds the axis configuration dialog and moves one axis's parameter texts between the parameter
 * table and the controls. The constructor creates the calculator group and the homing, encoder and
 * error groups, fills each list box from the table's option lists once, and wires the handlers.
 * Each showing with a selected axis loads that axis into the controls and keeps in shown_ the
 * texts the controls then stand for. OK rebuilds the same key/text list, keeps the entries that
 * differ from shown_, checks every one before writing any, asks first unless only GEAR changed,
 * then writes and closes. calculated_ decides whether MOTRES comes from the calculator or stays
 * the axis's own.
 */
#include "AxisConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "AxisCalculator.h"
#include "MessageBox.h"
#include "ValueEntry.h"

namespace {

// LIMIT's options in its list: off, left, right, both.
constexpr const char* kLimitFallback[] = {"OFF", "KL", "KR", "KL+KR"};

}  // namespace

// params_ is held by reference, so the parameter table must outlive the dialog; the dialog is
// modal.
TFAxisConfig::TFAxisConfig(AxisParameters& params, QWidget* parent) : QDialog(parent), params_(params) {
  setObjectName("TFAxisConfig");
  setModal(true);

  calculator_ = new AxisCalculator(this);
  // Connected after the calculator's own handler: the pulses are new by then.
  connect(calculator_->findChild<QPushButton*>("Btn_CalcGear"), &QPushButton::clicked, this,
          [this] { calculated_ = true; });

  homingGroup_ = new QGroupBox(this);
  homeModeCaption_ = new QLabel(homingGroup_);
  Cb_HomeMode = ListCombo(homingGroup_, "Cb_HomeMode", "HOME");
  inputLCaption_ = new QLabel(homingGroup_);
  Cb_InputL = ListCombo(homingGroup_, "Cb_InputL", "HOME_KL");
  Cb_LimiitPosL = new QCheckBox(homingGroup_);
  Cb_LimiitPosL->setObjectName("Cb_LimiitPosL");
  inputRCaption_ = new QLabel(homingGroup_);
  // The right input takes its choices from the HOME_KL list as well; LoadAxis and DialogValues
  // still read and write its value as HOME_KR.
  Cb_InputR = ListCombo(homingGroup_, "Cb_InputR", "HOME_KL");
  Cb_LimiitPosR = new QCheckBox(homingGroup_);
  Cb_LimiitPosR->setObjectName("Cb_LimiitPosR");
  auto* homing = new QFormLayout(homingGroup_);
  homing->addRow(homeModeCaption_, Cb_HomeMode);
  homing->addRow(inputLCaption_, Cb_InputL);
  homing->addRow(Cb_LimiitPosL);
  homing->addRow(inputRCaption_, Cb_InputR);
  homing->addRow(Cb_LimiitPosR);

  encoderGroup_ = new QGroupBox(this);
  posModeCaption_ = new QLabel(encoderGroup_);
  Edit_CotrolPosMode = ListCombo(encoderGroup_, "Edit_CotrolPosMode", "POSCTR");
  encResCaption_ = new QLabel(encoderGroup_);
  // These start texts only show until a showing with a selected axis replaces them in LoadAxis.
  Edit_EncoderResolution = NumberEdit(encoderGroup_, "Edit_EncoderResolution", "400");
  encOffsCaption_ = new QLabel(encoderGroup_);
  Edit_EncOffset = NumberEdit(encoderGroup_, "Edit_EncOffset", "0");
  kpCaption_ = new QLabel(encoderGroup_);
  Edit_Kp = NumberEdit(encoderGroup_, "Edit_Kp", "1");
  kpSpeedCaption_ = new QLabel(encoderGroup_);
  Edit_KpSpeed = NumberEdit(encoderGroup_, "Edit_KpSpeed", "10");
  auto* encoder = new QFormLayout(encoderGroup_);
  encoder->addRow(posModeCaption_, Edit_CotrolPosMode);
  encoder->addRow(encResCaption_, Edit_EncoderResolution);
  encoder->addRow(encOffsCaption_, Edit_EncOffset);
  encoder->addRow(kpCaption_, Edit_Kp);
  encoder->addRow(kpSpeedCaption_, Edit_KpSpeed);

  errorGroup_ = new QGroupBox(this);
  errModeCaption_ = new QLabel(errorGroup_);
  Cb_ErrControlMode = ListCombo(errorGroup_, "Cb_ErrControlMode", "ERRCTR");
  errTimeCaption_ = new QLabel(errorGroup_);
  Edit_ErrTime = NumberEdit(errorGroup_, "Edit_ErrTime", "2000");
  auto* error = new QFormLayout(errorGroup_);
  error->addRow(errModeCaption_, Cb_ErrControlMode);
  error->addRow(errTimeCaption_, Edit_ErrTime);

  tipGroup_ = new QGroupBox(this);
  // The placeholder stays until the mouse passes over the calculator or a homing mode is picked.
  Label_HomeModeInfo = new QLabel("...", tipGroup_);
  Label_HomeModeInfo->setObjectName("Label_HomeModeInfo");
  Label_HomeModeInfo->setWordWrap(true);
  Label_HomeModeInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  (new QVBoxLayout(tipGroup_))->addWidget(Label_HomeModeInfo);

  Btn_OK = new QPushButton("OK", this);
  Btn_OK->setObjectName("Btn_OK");
  Btn_OK->setDefault(true);
  Btn_Anuluj = new QPushButton(this);
  Btn_Anuluj->setObjectName("Btn_Anuluj");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Btn_OK);
  buttons->addWidget(Btn_Anuluj);

  auto* right = new QVBoxLayout;
  right->addWidget(homingGroup_);
  right->addWidget(encoderGroup_);
  right->addWidget(errorGroup_);
  auto* columns = new QHBoxLayout;
  columns->addWidget(calculator_);
  columns->addLayout(right);
  auto* all = new QVBoxLayout(this);
  all->addLayout(columns);
  // The stretch factor 1 gives any extra height to the tip group, so long tips wrap inside it
  // rather than growing the forms.
  all->addWidget(tipGroup_, 1);
  all->addLayout(buttons);
  tipGroup_->setMinimumHeight(200);

  connect(Btn_OK, &QPushButton::clicked, this, &TFAxisConfig::Btn_OKClick);
  connect(Btn_Anuluj, &QPushButton::clicked, this, &TFAxisConfig::Btn_AnulujClick);
  // activated fires only on a choice by the user, so loading HOME in LoadAxis leaves the tip
  // alone; currentIndexChanged also fires on changes made in code.
  connect(Cb_HomeMode, &QComboBox::activated, this, &TFAxisConfig::Cb_HomeModeClick);
  connect(Edit_CotrolPosMode, &QComboBox::currentIndexChanged, this, &TFAxisConfig::Edit_CotrolPosModeChange);
  connect(Cb_ErrControlMode, &QComboBox::currentIndexChanged, this, &TFAxisConfig::Edit_CotrolPosModeChange);
  connect(calculator_, &AxisCalculator::hovered, this,
          [this] { Label_HomeModeInfo->setText(AxisCalculator::TipText()); });
  // Sets the enabled state of the position-control fields for the start items, before any axis is
  // loaded.
  Edit_CotrolPosModeChange();
  RetranslateUi();
}

QLineEdit* TFAxisConfig::NumberEdit(QWidget* parent, const char* name, const char* text) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  InstallNumberKeyFilter(e);
  return e;
}

QComboBox* TFAxisConfig::ListCombo(QWidget* parent, const char* name, const char* key) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  for (const std::string& option : params_.Options(key)) c->addItem(QString::fromStdString(option));
  // With an empty option list the box has no current item (-1); otherwise it starts on the first
  // option.
  c->setCurrentIndex(c->count() > 0 ? 0 : -1);
  return c;
}

// The source texts are Polish; this runs once at construction and again on each language change.
void TFAxisConfig::RetranslateUi() {
  setWindowTitle(tr("Konfigurator napędu"));
  homingGroup_->setTitle(tr("Bazowanie napędu"));
  homeModeCaption_->setText(tr("Tryb bazowania:"));
  inputLCaption_->setText(tr("Wejście czujnika KL:"));
  Cb_LimiitPosL->setText(tr("Ogranicz pozycję czujnikiem KL (ruch w stronę -)"));
  inputRCaption_->setText(tr("Wejście czujnika KR: "));
  Cb_LimiitPosR->setText(tr("Ogranicz pozycję czujnikiem KR  (ruch w stronę +)"));
  encoderGroup_->setTitle(tr("Enkodera i kontrola pozycji"));
  posModeCaption_->setText(tr("Kontrola pozycji przez enkoder:"));
  encResCaption_->setText(tr("Rozdzielczość enkodera:"));
  Edit_EncoderResolution->setToolTip(tr("UWAGA: Należy uwzględnić kwadraturę enkodera (rozdzielczość enkodera x 4)"));
  encOffsCaption_->setText(tr("Offset wartości enkodera:"));
  kpCaption_->setText(tr("Współczynnik korekcji pozycji KP:"));
  kpSpeedCaption_->setText(tr("Prędkość korekcji pozycji (%)"));
  errorGroup_->setTitle(tr("Enkoder i kontrola błędów"));
  errModeCaption_->setText(tr("Reakcja sterownika na zablokowanie napędu"));
  errTimeCaption_->setText(tr("Czas zablokowania napędu (ms) do błędu"));
  tipGroup_->setTitle(tr("Podpowiedź:"));
  Btn_Anuluj->setText(tr("Anuluj"));
}

void TFAxisConfig::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

// Without a selected axis the controls keep what they showed last and shown_ is not reset.
void TFAxisConfig::showEvent(QShowEvent* event) {
  const int axis = params_.SelectedAxis();
  if (axis >= 0) {
    calculator_->Preselect(params_.Value(axis, "UNIT"));
    LoadAxis(axis);
    calculated_ = false;
    shown_.clear();
    // The snapshot is taken after LoadAxis and after calculated_ is cleared, so DialogValues gives
    // MOTRES from the axis and, with no edits, OK finds nothing changed.
    for (auto& [key, text] : DialogValues(axis)) shown_[key] = text;
  }
  QDialog::showEvent(event);
}

void TFAxisConfig::LoadAxis(int axis) {
  auto text = [&](const char* key) { return QString::fromStdString(params_.Value(axis, key)); };
  // An empty list value stands for the first option, as the grid shows it.
  auto choose = [&](QComboBox* box, const char* key) {
    const int index = box->findText(text(key));
    box->setCurrentIndex(index >= 0 ? index : 0);
  };
  // Edit_Gear is reached by object name because the calculator keeps it private; if no child has
  // that name the gear box is not filled.
  if (auto* gear = calculator_->findChild<QLineEdit*>("Edit_Gear")) gear->setText(text("GEAR"));
  Edit_EncoderResolution->setText(text("ENCRES"));
  Edit_EncOffset->setText(text("ENCOFFS"));
  Edit_Kp->setText(text("KP"));
  Edit_ErrTime->setText(text("ERR_TIME"));
  Edit_KpSpeed->setText(text("KP_SPEED"));
  choose(Cb_HomeMode, "HOME");
  choose(Cb_InputL, "HOME_KL");
  choose(Cb_InputR, "HOME_KR");
  choose(Edit_CotrolPosMode, "POSCTR");
  choose(Cb_ErrControlMode, "ERRCTR");
  const auto limits = params_.Options("LIMIT");
  const auto at = std::find(limits.begin(), limits.end(), params_.Value(axis, "LIMIT"));
  // LIMIT's position in its option list is read as two bits, bit 0 for the left switch and bit 1
  // for the right: with the list OFF, KL, KR, KL+KR the value "KR" is at index 2, so only the
  // right box is checked. A value not in the list counts as index 0, both unchecked.
  const int limit = at == limits.end() ? 0 : static_cast<int>(at - limits.begin());
  Cb_LimiitPosL->setChecked(limit & 1);
  Cb_LimiitPosR->setChecked(limit & 2);
  // setCurrentIndex on an unchanged index emits nothing, so the enabled state is set here
  // explicitly.
  Edit_CotrolPosModeChange();
}

QString TFAxisConfig::LimitOption() const {
  // The inverse of LoadAxis: left adds 1 and right adds 2, so both give index 3. When the table's
  // list is shorter than the index, kLimitFallback's text for it is used; the index is always
  // 0..3, within its four entries.
  const int index = (Cb_LimiitPosL->isChecked() ? 1 : 0) + (Cb_LimiitPosR->isChecked() ? 2 : 0);
  const auto options = params_.Options("LIMIT");
  return QString::fromStdString(index < static_cast<int>(options.size()) ? options[index] : kLimitFallback[index]);
}

std::vector<std::pair<std::string, QString>> TFAxisConfig::DialogValues(int axis) const {
  // The motor's pulses come from a calculation made in this showing; until
  // then the axis keeps its own.
  const QString pulses = calculated_ && calculator_->Pulses() > 0 ? QString::number(calculator_->Pulses())
                                                                   : QString::fromStdString(params_.Value(axis, "MOTRES"));
  // SetValue is called in this order on OK, and the same texts are compared with shown_, so
  // untouched controls compare equal.
  return {
      {"UNIT", calculator_->UnitKeyword()},
      {"GEAR", calculator_->GearText()},
      {"MOTRES", pulses},
      {"ENCRES", Edit_EncoderResolution->text()},
      {"ENCOFFS", Edit_EncOffset->text()},
      {"HOME", Cb_HomeMode->currentText()},
      {"LIMIT", LimitOption()},
      {"HOME_KL", Cb_InputL->currentText()},
      {"HOME_KR", Cb_InputR->currentText()},
      {"POSCTR", Edit_CotrolPosMode->currentText()},
      {"ERRCTR", Cb_ErrControlMode->currentText()},
      {"KP", Edit_Kp->text()},
      {"ERR_TIME", Edit_ErrTime->text()},
      {"KP_SPEED", Edit_KpSpeed->text()},
  };
}

void TFAxisConfig::Btn_OKClick() {
  const int axis = params_.SelectedAxis();
  // With no selected axis nothing is written and the dialog stays open.
  if (axis < 0) return;
  // Only what the user changed here: a value the dialog merely shows goes
  // back untouched (and exact), so OK after computing the gear changes the
  // gear alone.
  std::vector<std::pair<std::string, QString>> changed;
  for (auto& [key, text] : DialogValues(axis)) {
    const auto before = shown_.find(key);
    // A key not in shown_ counts as changed.
    if (before == shown_.end() || before->second != text) changed.emplace_back(key, text);
  }
  // A value the parameter cannot hold whole is refused before anything is
  // written, so the axis never gets half of the dialog's values or a cut one.
  for (const auto& [key, text] : changed) {
    // The limit counts bytes of the UTF-8 text, so a non-ASCII character counts more than once;
    // with 11 allowed, a 12-byte gear text such as "12345,678901" is refused.
    const std::string bytes = text.toStdString();
    const QString name = QString::fromStdString(key);
    if (bytes.size() > kMaxParamValueChars) {
      msgbox::Show(this, msgbox::Kind::Warning, tr("Konfigurator napędu"),
                   tr("Wartość parametru %1 („%2”) ma %3 znaków, a parametr mieści najwyżej %4. Nic nie zostało "
                      "zapisane: skróć wartość (np. zaokrąglij przelicznik) i zatwierdź ponownie.")
                       .arg(name, text)
                       .arg(text.size())
                       .arg(kMaxParamValueChars));
      // The first refused value stops the check; nothing has been written and the dialog stays
      // open for a correction.
      return;
    }
    if (!params_.Accepts(key, bytes)) {
      msgbox::Show(this, msgbox::Kind::Warning, tr("Konfigurator napędu"),
                   tr("Parametr %1 nie przyjmie wartości „%2”. Nic nie zostało zapisane: popraw ją i zatwierdź "
                      "ponownie.")
                       .arg(name, text));
      return;
    }
  }
  // No change at all also skips the question; the write loop then writes nothing and the dialog
  // closes.
  const bool onlyGear = changed.empty() || (changed.size() == 1 && changed[0].first == "GEAR");
  if (!onlyGear) {
    QStringList lines;
    for (const auto& [key, text] : changed)
      lines << QString("%1: %2 → %3").arg(QString::fromStdString(key), shown_[key], text);
    if (!msgbox::AskOkCancel(this, msgbox::Kind::Warning, tr("Konfigurator napędu"),
                             tr("Zmienić parametry napędu M%1?\n\n%2\n\nZmiany trafią do sterownika po naciśnięciu "
                                "„Zapisz” na stronie „Konfiguracja”.")
                                 .arg(axis + 1)
                                 .arg(lines.join("\n"))))
      return;
  }
  // All values passed both checks above, so either every changed value is written or none is.
  for (const auto& [key, text] : changed) params_.SetValue(axis, key, text.toStdString());
  accept();
}

void TFAxisConfig::Btn_AnulujClick() { reject(); }

void TFAxisConfig::Cb_HomeModeClick() {
  // The tips follow the position in the HOME list, not its texts; an index beyond 4 leaves the tip
  // as it was.
  switch (Cb_HomeMode->currentIndex()) {
    case 0: Label_HomeModeInfo->setText(tr("Tryb HOME0: Dojazd do wykrycia sygnału z czujnika i zatrzymanie.")); break;
    case 1:
      Label_HomeModeInfo->setText(
          tr("Tryb HOME1: Dojazd do wykrycia sygnału z czujnika i wolny odjazd (powrót) do zaniku sygnału z czujnika."));
      break;
    case 2:
      Label_HomeModeInfo->setText(
          tr("Tryb HOME2: Dojazd do wykrycia sygnału z czujnika i wolny przejazd do zaniku sygnału z czujnika."));
      break;
    case 3:
      Label_HomeModeInfo->setText(tr("Tryb HOME3: Dojazd do mechanicznego zatrzymania i powrót do wykrycia sygnału "
                                     "z kanału C enkodera. Wymagany enkoder."));
      break;
    case 4:
      Label_HomeModeInfo->setText(tr("Tryb HOME4: Dojazd do sygnału z czujnika krańcowego, odjazd (pwrót) do "
                                     "wykrycia sygnału z kanału C enkodera. Wymagany enkoder."));
      break;
    default: break;
  }
}

void TFAxisConfig::Edit_CotrolPosModeChange() {
  // Index 0 of the POSCTR list turns off KP, KP speed, error time and error reaction. ERRCTR
  // changes also call this, but the result depends on POSCTR alone.
  const bool on = Edit_CotrolPosMode->currentIndex() > 0;
  for (QWidget* w : {static_cast<QWidget*>(Edit_Kp), static_cast<QWidget*>(Edit_KpSpeed),
                     static_cast<QWidget*>(Edit_ErrTime), static_cast<QWidget*>(Cb_ErrControlMode)})
    w->setEnabled(on);
}
