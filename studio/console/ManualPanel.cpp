#include "ManualPanel.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "LinkManager.h"
#include "DeviceState.h"
#include "AxisNames.h"
#include "IniFile.h"
#include "Jog.h"
#include "JogDeadMan.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "Requests.h"
#include "ValueEntry.h"

namespace {

using devlink::Cmd;

// Manual commands take positions and speeds within these bounds, ramp
// parameters within the wider ones; beyond them the value is clamped.
constexpr float kCommandLimit = 99999;
constexpr float kRampLimit = 999999;

constexpr int kJogMin = 10;
constexpr int kJogMax = 1000;
constexpr int kJogStart = 500;

// Column widths: the page has to fit the console's fixed page area. The axis
// columns take what the captions and the column of all axes leave, so that
// the state box holds its longest text.
constexpr int kCaptionWidth = 110;
constexpr int kColumnWidth = 114;
constexpr int kAllColumnWidth = 56;
constexpr int kColumnSpacing = 4;
constexpr int kHalfWidth = (kColumnWidth - 2) / 2;
// The state box's font may shrink to this size to show its longest text.
constexpr qreal kSmallestStateFont = 7;
constexpr int kSmallButton = 24;
constexpr int kCommandBoxWidth = 70;
constexpr int kCommandButton = 28;

// Captions of the axis rows, top to bottom (the row of axis names has none).
const char* const kRowCaptions[] = {
    QT_TRANSLATE_NOOP("ManualPanel", " Jednostka"),
    QT_TRANSLATE_NOOP("ManualPanel", " Stan"),
    QT_TRANSLATE_NOOP("ManualPanel", " Prędkość"),
    QT_TRANSLATE_NOOP("ManualPanel", " Pozycja"),
    QT_TRANSLATE_NOOP("ManualPanel", " Enkoder"),
    QT_TRANSLATE_NOOP("ManualPanel", " Wyjście ENABLE"),
    QT_TRANSLATE_NOOP("ManualPanel", " Napęd STOP"),
    QT_TRANSLATE_NOOP("ManualPanel", " Przesów JOG"),
    QT_TRANSLATE_NOOP("ManualPanel", " Prędkość (rampa)"),
    QT_TRANSLATE_NOOP("ManualPanel", " Acc/Dec. (rampa)"),
};
enum AxisRow { kNameRow, kUnitRow, kStatusRow, kSpeedRow, kPositionRow, kEncoderRow,
               kEnableRow, kStopRow, kJogRow, kRampSpeedRow, kRampAccDecRow };

// The commands of the group "Sterowanie": a row per box, with one set button
// or a minus and a plus button; each button sends the row's command with the
// box's value times its sign. The first four rows form the left block.
struct SetButton {
  const char* name;  // null: the row has one button
  float sign;
};
struct CommandRow {
  const char* caption;
  const char* box;
  const char* initial;
  Cmd code;
  SetButton buttons[2];
};
constexpr CommandRow kCommandRows[] = {
    {QT_TRANSLATE_NOOP("ManualPanel", " Bazowanie"), "Edit_VHome", "10", Cmd::Home, {{"Btn_Set_VHome", 1}, {}}},
    {QT_TRANSLATE_NOOP("ManualPanel", " Prędkość ABS 1"), "Edit_VAbs1", "2", Cmd::SpeedAbsolute,
     {{"Btn_Set_VAbs1", 1}, {}}},
    {QT_TRANSLATE_NOOP("ManualPanel", " Prędkość ABS 2"), "Edit_VAbs2", "50", Cmd::SpeedAbsolute,
     {{"Btn_Set_VAbs2", 1}, {}}},
    {QT_TRANSLATE_NOOP("ManualPanel", " Prędkość REL"), "Edit_VRel", "10", Cmd::SpeedRelative,
     {{"Btn_Set_VRelMinus", -1}, {"Btn_Set_VRelPlus", 1}}},
    {QT_TRANSLATE_NOOP("ManualPanel", " Pozycja ABS 1"), "Edit_XAbs1", "0", Cmd::MoveAbsolute,
     {{"Btn_Set_XAbs1", 1}, {}}},
    {QT_TRANSLATE_NOOP("ManualPanel", " Pozycja ABS 2"), "Edit_XAbs2", "50", Cmd::MoveAbsolute,
     {{"Btn_Set_XAbs2", 1}, {}}},
    {QT_TRANSLATE_NOOP("ManualPanel", " Pozycja REL"), "Edit_XRel", "10", Cmd::MoveRelative,
     {{"Btn_Set_XRelMinus", -1}, {"Btn_Set_XRelPlus", 1}}},
};
constexpr int kLeftBlockRows = 4;

std::uint8_t MaskOf(int axis) { return static_cast<std::uint8_t>(1u << axis); }

QString Digit(int axis) { return QString::number(axis + 1); }

QLineEdit* Box(QWidget* parent, const QString& name, int width, bool readOnly) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setFixedWidth(width);
  box->setReadOnly(readOnly);
  return box;
}

QLabel* ShowBox(QWidget* parent, const QString& name, int width) {
  auto* box = new ValueBox(parent);
  box->setObjectName(name);
  box->setFixedWidth(width);
  return box;
}

QPushButton* Button(QWidget* parent, const QString& name, int width) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFixedWidth(width);
  return button;
}

// Two controls side by side in one grid cell.
QHBoxLayout* Pair(QWidget* left, QWidget* right) {
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  row->addWidget(left);
  row->addWidget(right);
  row->addStretch();
  return row;
}

}  // namespace

ManualPanel::ManualPanel(DeviceState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setObjectName("ManualPanel");
  deadMan_ = new JogDeadMan(this, [this] {
    if (jog_) jog_->ClearSpeeds();
  });
  auto* axesArea = new QWidget(this);
  controlGroup_ = new QGroupBox(this);
  controlGroup_->setObjectName("GroupBox_Control");
  BuildAxisColumns(axesArea);
  BuildControlGroup(controlGroup_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(axesArea);
  layout->addWidget(controlGroup_);
  layout->addStretch();
  ConnectHandlers();
  RetranslateUi();
}

// The jog guard goes first: the page hides as it is destroyed, and the
// guard would answer that with a stop into a page that is no longer whole.
ManualPanel::~ManualPanel() { delete deadMan_; }

void ManualPanel::BuildAxisColumns(QWidget* parent) {
  auto* grid = new QGridLayout(parent);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(kColumnSpacing);
  grid->setVerticalSpacing(3);
  for (std::size_t row = 0; row < rowCaptions_.size(); ++row) {
    rowCaptions_[row] = new QLabel(parent);
    grid->addWidget(rowCaptions_[row], static_cast<int>(row) + 1, 0);
  }
  // The captions' column keeps its usual width, and widens for longer texts
  // (a minimum width on the labels themselves would stop them asking).
  grid->setColumnMinimumWidth(0, kCaptionWidth);

  for (int axis = 0; axis < 4; ++axis) {
    const QString n = Digit(axis);
    const int column = axis + 1;
    AxisControls& a = axes_[axis];
    // A fixed width keeps the caption clickable even when it is empty.
    a.name = new QLabel("M" + n, parent);
    a.name->setObjectName("Label_NameM" + n);
    a.name->setFixedWidth(kColumnWidth);
    a.name->setAlignment(Qt::AlignCenter);
    a.name->setCursor(Qt::PointingHandCursor);
    a.name->installEventFilter(this);
    a.unit = ShowBox(parent, "Edit_Unit_M" + n, kColumnWidth);
    a.status = ShowBox(parent, "Edit_Status_M" + n, kColumnWidth);
    a.speed = ShowBox(parent, "Edit_Vact_M" + n, kColumnWidth);
    a.position = ShowBox(parent, "Edit_XAct_M" + n, kColumnWidth - kSmallButton - 2);
    a.zero = Button(parent, "Btn_XZero_M" + n, kSmallButton);
    a.encoder = ShowBox(parent, "Edit_Enc_M" + n, kColumnWidth);
    a.enable = Button(parent, "Btn_En_M" + n, kHalfWidth);
    a.disable = Button(parent, "Btn_Dis_M" + n, kHalfWidth);
    a.stop = Button(parent, "Btn_Stop_M" + n, kColumnWidth);
    a.jogMinus = Button(parent, "Btn_JogMinus_M" + n, kHalfWidth);
    a.jogPlus = Button(parent, "Btn_JogPlus_M" + n, kHalfWidth);
    // Jog buttons act while the mouse holds them; the keyboard does not jog here.
    a.jogMinus->setFocusPolicy(Qt::NoFocus);
    a.jogPlus->setFocusPolicy(Qt::NoFocus);
    // The ramp starts at 10 units/s and 100 units/s², written like every
    // other number with the system's decimal separator.
    a.rampSpeed = Box(parent, "Edit_Vramp_M" + n, kColumnWidth, false);
    a.rampSpeed->setText(QString::fromStdString(numfmt::FormatFixed(10, 6, 1)));
    a.rampAccDec = Box(parent, "Edit_AccDec_M" + n, kColumnWidth, false);
    a.rampAccDec->setText(QString::fromStdString(numfmt::FormatFixed(100, 6, 1)));

    grid->addWidget(a.name, kNameRow, column);
    grid->addWidget(a.unit, kUnitRow, column);
    grid->addWidget(a.status, kStatusRow, column);
    grid->addWidget(a.speed, kSpeedRow, column);
    grid->addLayout(Pair(a.position, a.zero), kPositionRow, column);
    grid->addWidget(a.encoder, kEncoderRow, column);
    grid->addLayout(Pair(a.enable, a.disable), kEnableRow, column);
    grid->addWidget(a.stop, kStopRow, column);
    grid->addLayout(Pair(a.jogMinus, a.jogPlus), kJogRow, column);
    grid->addWidget(a.rampSpeed, kRampSpeedRow, column);
    grid->addWidget(a.rampAccDec, kRampAccDecRow, column);
  }

  constexpr int kAllColumn = 5;
  allAxesCaption_ = new QLabel(parent);
  allAxesCaption_->setAlignment(Qt::AlignCenter);
  allAxesCaption_->setFixedWidth(kAllColumnWidth);
  Btn_XZero_ALL = Button(parent, "Btn_XZero_ALL", kSmallButton);
  Btn_Stop_ALL = Button(parent, "Btn_Stop_ALL", kAllColumnWidth);
  ScrollBar_JogSpeed = new QScrollBar(Qt::Horizontal, parent);
  ScrollBar_JogSpeed->setObjectName("ScrollBar_JogSpeed");
  ScrollBar_JogSpeed->setRange(kJogMin, kJogMax);
  ScrollBar_JogSpeed->setValue(kJogStart);
  ScrollBar_JogSpeed->setFixedWidth(kAllColumnWidth);
  Btn_SetRamp = Button(parent, "Btn_SetRamp", kCommandButton);
  Btn_SetRamp->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  Btn_SetRamp->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  grid->addWidget(allAxesCaption_, kNameRow, kAllColumn);
  grid->addWidget(Btn_XZero_ALL, kPositionRow, kAllColumn, Qt::AlignLeft);
  grid->addWidget(Btn_Stop_ALL, kStopRow, kAllColumn);
  grid->addWidget(ScrollBar_JogSpeed, kJogRow, kAllColumn);
  grid->addWidget(Btn_SetRamp, kRampSpeedRow, kAllColumn, 2, 1, Qt::AlignLeft);
  Label_StaleValues = new QLabel(parent);
  Label_StaleValues->setObjectName("Label_StaleValues");
  Label_StaleValues->setWordWrap(true);
  Label_StaleValues->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label_StaleValues->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  {
    QPalette p = Label_StaleValues->palette();
    p.setColor(QPalette::WindowText, ErrorTextOn(p.color(QPalette::Window)));
    Label_StaleValues->setPalette(p);
  }
  {
    QFont f = Label_StaleValues->font();
    f.setPointSizeF(std::max<qreal>(kSmallestStateFont, f.pointSizeF() - 1));
    Label_StaleValues->setFont(f);
  }
  grid->addWidget(Label_StaleValues, kUnitRow, kAllColumn, 3, 1);
  grid->setColumnStretch(kAllColumn + 1, 1);
}

void ManualPanel::BuildControlGroup(QWidget* parent) {
  auto* layout = new QVBoxLayout(parent);
  layout->setSpacing(6);

  auto* choice = new QHBoxLayout;
  chooseCaption_ = new QLabel(parent);
  choice->addWidget(chooseCaption_);
  for (int axis = 0; axis < 4; ++axis) {
    useAxis_[axis] = Button(parent, "Btn_Use_M" + Digit(axis), 48);
    useAxis_[axis]->setText("M" + Digit(axis));
    useAxis_[axis]->setCheckable(true);
    choice->addWidget(useAxis_[axis]);
  }
  useAxis_[0]->setChecked(true);
  Btn_Use_All = Button(parent, "Btn_Use_All", 72);
  Btn_Use_All->setText("M1...M4");
  Btn_Use_All->setCheckable(true);
  choice->addWidget(Btn_Use_All);
  // A chosen axis must be unmistakable: the sunken face of a toggle that is
  // down hardly differs from one that is up.
  const QColor chosen = ToQColor(colors::kChosen);
  const QString chosenLook = QString("QPushButton:checked { background-color: %1; border: 1px solid %2;"
                                     " border-radius: 3px; color: white; font-weight: bold; }")
                                 .arg(chosen.name(), chosen.darker(150).name());
  // Styled, a toggle that is down would ask for less height than one that is
  // up; all keep the height of the plain button.
  const int height = Btn_Use_All->sizeHint().height();
  for (QPushButton* toggle : {useAxis_[0], useAxis_[1], useAxis_[2], useAxis_[3], Btn_Use_All}) {
    toggle->setFixedHeight(height);
    toggle->setStyleSheet(chosenLook);
  }
  choice->addStretch();
  layout->addLayout(choice);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(3);
  // Columns of a block: caption, box, two buttons; a gap between the blocks.
  constexpr int kBlockColumns = 5;
  std::size_t setIndex = 0;
  for (std::size_t i = 0; i < std::size(kCommandRows); ++i) {
    const CommandRow& r = kCommandRows[i];
    const int row = static_cast<int>(i) < kLeftBlockRows ? static_cast<int>(i) : static_cast<int>(i) - kLeftBlockRows;
    const int column = static_cast<int>(i) < kLeftBlockRows ? 0 : kBlockColumns;
    commandCaptions_[i] = new QLabel(parent);
    grid->addWidget(commandCaptions_[i], row, column);
    QLineEdit* box = Box(parent, r.box, kCommandBoxWidth, false);
    box->setText(r.initial);
    grid->addWidget(box, row, column + 1);
    if (!r.buttons[1].name) {
      QPushButton* set = Button(parent, r.buttons[0].name, 2 * kCommandButton + 4);
      set->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
      grid->addWidget(set, row, column + 2, 1, 2);
      setButtons_[setIndex++] = {set, box, r.code, r.buttons[0].sign};
    } else {
      for (int b = 0; b < 2; ++b) {
        QPushButton* set = Button(parent, r.buttons[b].name, kCommandButton);
        set->setText(b == 0 ? "-" : "+");
        grid->addWidget(set, row, column + 2 + b);
        setButtons_[setIndex++] = {set, box, r.code, r.buttons[b].sign};
      }
    }
  }
  grid->setColumnMinimumWidth(4, 24);
  grid->setColumnMinimumWidth(0, kCaptionWidth);
  grid->setColumnMinimumWidth(kBlockColumns, kCaptionWidth);
  BitBtn22 = Button(parent, "BitBtn22", kCommandBoxWidth + 2 * kCommandButton + 8);
  grid->addWidget(BitBtn22, kLeftBlockRows - 1, kBlockColumns + 1, 1, 3);
  grid->setColumnStretch(2 * kBlockColumns, 1);
  layout->addLayout(grid);
}

// Each button is bound here to its axes and its command; the names stay for
// finding the controls, not for telling them apart.
void ManualPanel::ConnectHandlers() {
  for (int axis = 0; axis < 4; ++axis) {
    const AxisControls& a = axes_[axis];
    const std::uint8_t mask = MaskOf(axis);
    const std::pair<QPushButton*, Cmd> commands[] = {
        {a.enable, Cmd::EnableDrives}, {a.disable, Cmd::DisableDrives}, {a.stop, Cmd::Stop}, {a.zero, Cmd::ZeroPosition}};
    for (const auto& [button, code] : commands)
      connect(button, &QPushButton::clicked, this, [this, code = code, mask] { ManualPanel_BtnClick(code, mask); });
    for (const auto& [button, direction] : {std::pair{a.jogMinus, -1}, std::pair{a.jogPlus, +1}}) {
      connect(button, &QPushButton::pressed, this, [this, axis, direction = direction] {
        ManualPanel_JogMauseDown(axis, direction);
      });
      connect(button, &QPushButton::released, this, &ManualPanel::ManualPanel_JogMauseUp);
      deadMan_->WatchButton(button);
    }
  }
  connect(Btn_Stop_ALL, &QPushButton::clicked, this, [this] { ManualPanel_BtnClick(Cmd::Stop, devlink::kAllAxes); });
  connect(Btn_XZero_ALL, &QPushButton::clicked, this,
          [this] { ManualPanel_BtnClick(Cmd::ZeroPosition, devlink::kAllAxes); });
  for (const SetControl& set : setButtons_)
    connect(set.button, &QPushButton::clicked, this, [this, set] { ManualPanel_BtnSetClick(set); });
  connect(Btn_SetRamp, &QPushButton::clicked, this, &ManualPanel::Btn_SetRampClick);
  connect(BitBtn22, &QPushButton::clicked, this, &ManualPanel::Btn_JogCtrlClick);
  // "M1...M4" and M4 share a toggle group: pressing one releases the other,
  // and both may be up.
  connect(Btn_Use_All, &QPushButton::toggled, this, [this](bool down) {
    if (down) useAxis_[3]->setChecked(false);
  });
  connect(useAxis_[3], &QPushButton::toggled, this, [this](bool down) {
    if (down) Btn_Use_All->setChecked(false);
  });
}

void ManualPanel::RetranslateUi() {
  for (std::size_t row = 0; row < rowCaptions_.size(); ++row) rowCaptions_[row]->setText(tr(kRowCaptions[row]));
  allAxesCaption_->setText(tr("M1..M4"));
  for (AxisControls& a : axes_) {
    a.enable->setText(tr("ON"));
    a.disable->setText(tr("OFF"));
    a.stop->setText(tr("STOP"));
    a.zero->setText("0");
    a.zero->setToolTip(tr("Zeruj pozycję"));
    a.jogMinus->setText("-");
    a.jogPlus->setText("+");
  }
  Btn_Stop_ALL->setText(tr("STOP"));
  Btn_XZero_ALL->setText("0");
  Btn_XZero_ALL->setToolTip(tr("Zeruj pozycje dla wszystkich napędów"));
  Btn_SetRamp->setToolTip(tr("Ustaw parametry rampy"));
  controlGroup_->setTitle(tr("Sterowanie"));
  chooseCaption_->setText(tr("Zastosuj do napędów:"));
  for (std::size_t i = 0; i < std::size(kCommandRows); ++i) commandCaptions_[i]->setText(tr(kCommandRows[i].caption));
  BitBtn22->setText(tr("JOG"));
  FitStateBoxes();
}

// The state boxes show every state text whole. Where the page's font is too
// wide for the column (the texts of one language, the fonts of one system),
// their font is made smaller rather than the text cut.
void ManualPanel::FitStateBoxes() {
  QStringList texts;
  for (int state = 0; state <= 255; ++state)
    if (const auto look = AxisStateLook(static_cast<std::uint8_t>(state))) texts << look->text;
  const QLabel* box = axes_[0].status;
  const int room = box->width() - 2 * (box->frameWidth() + ValueBox::kTextIndent);
  auto widest = [&texts](const QFont& font) {
    const QFontMetrics metrics(font);
    int w = 0;
    for (const QString& text : texts) w = std::max(w, metrics.horizontalAdvance(text));
    return w;
  };
  QFont font = this->font();
  while (widest(font) > room && font.pointSizeF() - 0.5 >= kSmallestStateFont) font.setPointSizeF(font.pointSizeF() - 0.5);
  for (AxisControls& a : axes_) a.status->setFont(font);
}

void ManualPanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

// An axis caption is clicked like a button: pressed and released over it.
bool ManualPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    for (int axis = 0; axis < 4; ++axis) {
      QLabel* label = axes_[axis].name;
      if (watched == label && mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint()))
        ChangeName_Click(axis);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ManualPanel::Attach(LinkManager* link, TFJog* jog, TFEditName* nameDialog) {
  link_ = link;
  jog_ = jog;
  nameDialog_ = nameDialog;
}

// --- handlers -----------------------------------------------------------------

void ManualPanel::ManualPanel_BtnClick(Cmd code, std::uint8_t mask) {
  if (!link_) return;
  if (code == Cmd::Stop) link_->SendStop(mask);
  else link_->SendCode2(devlink::Byte(code), mask);
}

void ManualPanel::EmergencyStop() {
  if (link_) link_->SendStop(devlink::kAllAxes);
}

std::uint8_t ManualPanel::ChosenAxes() const {
  if (Btn_Use_All->isChecked()) return devlink::kAllAxes;
  std::uint8_t mask = 0;
  for (int axis = 0; axis < 4; ++axis)
    if (useAxis_[axis]->isChecked()) mask |= static_cast<std::uint8_t>(1u << axis);
  return mask;
}

void ManualPanel::ManualPanel_BtnSetClick(const SetControl& set) {
  if (!link_) return;
  const std::uint8_t mask = ChosenAxes();
  if (mask == 0) {
    msgbox::Show(this, msgbox::Kind::Information, tr("Sterowanie", "IDS_179"),
                 tr("Nie wybrano żadnego napędu do sterowania.", "IDS_311"));
    return;
  }
  float value = 0;
  if (!ReadEditFloat(set.box, value, kCommandLimit, -kCommandLimit)) return;
  const devlink::Payload p = devlink::BuildMotion(set.code, mask, value * set.sign);
  link_->SendBlock(p.data(), p.size());
}

void ManualPanel::Btn_SetRampClick() {
  if (!link_) return;
  devlink::RampSet ramps = state_.RampParams;
  bool ok = true;
  // Every box is read, so each one that holds no number is marked and named
  // in its own warning, and each drops an earlier over-limit mark.
  for (int axis = 0; axis < 4; ++axis) {
    devlink::Ramp& r = ramps[axis];
    ok = ReadEditFloat(axes_[axis].rampSpeed, r.speed, kRampLimit, -kRampLimit) && ok;
    ok = ReadEditFloat(axes_[axis].rampAccDec, r.acceleration, kRampLimit, -kRampLimit) && ok;
    r.deceleration = r.acceleration;
  }
  if (!ok) return;
  state_.RampParams = ramps;
  const devlink::Payload p = devlink::BuildSetRamps(ramps);
  link_->SendBlock(p.data(), p.size());
}

void ManualPanel::MarkRampSpeedOverLimit(std::uint8_t mask) {
  for (int axis = 0; axis < 4; ++axis)
    if (mask & (1u << axis)) SetBackground(axes_[axis].rampSpeed, ToQColor(colors::kError));
}

void ManualPanel::ManualPanel_JogMauseDown(int axis, int direction) {
  if (!jog_) return;
  jog_->SetSpeed(axis, static_cast<std::int16_t>(direction * ScrollBar_JogSpeed->value()));
  deadMan_->Engage();
}

void ManualPanel::ManualPanel_JogMauseUp() { deadMan_->Release(); }

void ManualPanel::ChangeName_Click(int axis) {
  if (!nameDialog_) return;
  const QString n = Digit(axis);
  nameDialog_->SetCaptionText(tr("Własna nazwa dla napędu M") + n);
  nameDialog_->move(QCursor::pos());
  nameDialog_->exec();
  if (!nameDialog_->Confirmed()) return;
  const QString name = nameDialog_->Name().trimmed();
  axes_[axis].name->setText(name.isEmpty() ? "M" + n : "M" + n + " (" + name + ")");
}

void ManualPanel::Btn_JogCtrlClick() {
  if (!jog_) return;
  jog_->show();
  jog_->raise();
}

// --- live values --------------------------------------------------------------

void ManualPanel::ShowAxes(const DeviceState& state, const std::array<QString, 4>& units, int decimalPlaces,
                           const Currency& currency) {
  std::array<std::optional<StateLook>, 4> looks;
  bool anyBlinking = false;
  for (int axis = 0; axis < 4; ++axis) {
    looks[axis] = AxisStateLook(state.AxisStatus[axis].state);
    anyBlinking = anyBlinking || (looks[axis] && looks[axis]->blinking);
  }
  // The rhythm advances once per refresh, however many boxes blink: counted
  // per box, with two blinking axes the first would never turn red.
  const bool flip = anyBlinking && blinker_.Step();
  if (showingNoValues_) {
    showingNoValues_ = false;
    for (AxisControls& a : axes_) {
      for (QLabel* box : {a.status, a.speed, a.position, a.encoder}) ClearBackground(box);
      a.statusRed = false;
    }
  }
  for (int axis = 0; axis < 4; ++axis) {
    AxisControls& a = axes_[axis];
    const devlink::AxisStatusRecord& r = state.AxisStatus[axis];
    if (a.valuesLive != currency.axesLive) {
      a.valuesLive = currency.axesLive;
      for (QLabel* box : {a.status, a.speed, a.position}) ShowCurrency(box, currency.axesLive);
      a.statusRed = false;
    }
    if (a.encoderLive != currency.encodersLive) {
      a.encoderLive = currency.encodersLive;
      ShowCurrency(a.encoder, currency.encodersLive);
    }
    ShowText(a.unit, units[axis]);
    if (looks[axis]) {
      ShowText(a.status, looks[axis]->text);
      // An old state neither blinks nor wears the colours of a live one.
      if (currency.axesLive) {
        if (!looks[axis]->blinking) {
          if (Background(a.status) != looks[axis]->colour) SetBackground(a.status, looks[axis]->colour);
          a.statusRed = false;
        } else if (flip) {
          a.statusRed = !a.statusRed;
          if (a.statusRed) SetBackground(a.status, Qt::red);
          else ClearBackground(a.status);
        }
      }
    }
    ShowText(a.speed, FormatAxisSpeed(r.speed, decimalPlaces));
    ShowText(a.position, FormatAxisPosition(r.position, decimalPlaces));
    ShowText(a.encoder, FormatEncoder(state.IoStatus.encoderPositions[axis], decimalPlaces));
  }
  const bool live = currency.axesLive && currency.encodersLive;
  const QString note = live ? QString() : tr("Odczyt z\n%1").arg(currency.readAt);
  if (ShowText(Label_StaleValues, note))
    Label_StaleValues->setToolTip(
        live ? QString()
             : tr("Brak bieżących danych ze sterownika: szare pola pokazują ostatni odczyt, z godziny %1.")
                   .arg(currency.readAt));
}

// A value that is not live is greyed on grey: readable, plainly not current.
void ManualPanel::ShowCurrency(QLabel* box, bool live) {
  if (live) {
    ClearBackground(box);
    return;
  }
  const QColor ground = ToQColor(colors::kIdle);
  SetBackground(box, ground);
  QPalette p = box->palette();
  p.setColor(QPalette::Text, DimTextOn(ground));
  box->setPalette(p);
}

void ManualPanel::ShowNoValues() {
  if (showingNoValues_) return;
  showingNoValues_ = true;
  Label_StaleValues->clear();
  for (AxisControls& a : axes_) {
    for (QLabel* box : {a.status, a.speed, a.position, a.encoder}) {
      box->setText("----");
      SetBackground(box, ToQColor(colors::kIdle));
    }
    a.statusRed = false;
  }
}

// --- axis names ---------------------------------------------------------------

void ManualPanel::LoadNames(const IniFile& ini) {
  for (int axis = 0; axis < 4; ++axis) {
    const QString n = Digit(axis);
    const std::string key = ("M" + n + "UserName").toStdString();
    axes_[axis].name->setText(QString::fromStdString(ini.ReadString("Panel", key.c_str(), ("M" + n).toStdString())));
  }
}

void ManualPanel::SaveNames(IniFile& ini) const {
  for (int axis = 0; axis < 4; ++axis) {
    const std::string key = ("M" + Digit(axis) + "UserName").toStdString();
    ini.WriteString("Panel", key.c_str(), axes_[axis].name->text().toStdString());
  }
}
