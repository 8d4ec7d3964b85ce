#include "Jog.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "JogDeadMan.h"

namespace {

constexpr int kMinSpeed = 10;
constexpr int kMaxSpeed = 1000;
constexpr int kStartSpeed = 500;
constexpr int kSlowDivisor = 10;

// One jog button: its keys, the direction it gives each axis (0 leaves that
// axis's speed as it is) and its place on the pad.
struct JogButton {
  const char* name;
  const char* caption;
  int keypadKey;  // the key with Num Lock on; 0 for letters
  int otherKey;   // the same key with Num Lock off, or the letter
  std::array<int, 4> direction;
  int row, column;
};

constexpr JogButton kButtons[] = {
    {"Btn_NUM7", "M1- M2+", Qt::Key_7, Qt::Key_Home, {-1, +1, 0, 0}, 0, 0},
    {"Btn_NUM8", "M2+", Qt::Key_8, Qt::Key_Up, {0, +1, 0, 0}, 0, 1},
    {"Btn_NUM9", "M1+ M2+", Qt::Key_9, Qt::Key_PageUp, {+1, +1, 0, 0}, 0, 2},
    {"Btn_NUM4", "M1-", Qt::Key_4, Qt::Key_Left, {-1, 0, 0, 0}, 1, 0},
    {"Btn_NUM6", "M1+", Qt::Key_6, Qt::Key_Right, {+1, 0, 0, 0}, 1, 2},
    {"Btn_NUM1", "M1- M2-", Qt::Key_1, Qt::Key_End, {-1, -1, 0, 0}, 2, 0},
    {"Btn_NUM2", "M2-", Qt::Key_2, Qt::Key_Down, {0, -1, 0, 0}, 2, 1},
    {"Btn_NUM3", "M1+ M2-", Qt::Key_3, Qt::Key_PageDown, {+1, -1, 0, 0}, 2, 2},
    {"Btn_KEY_W", "M3+", 0, Qt::Key_W, {0, 0, +1, 0}, 0, 4},
    {"Btn_KEY_A", "M4-", 0, Qt::Key_A, {0, 0, 0, -1}, 1, 3},
    {"Btn_KEY_S", "M3-", 0, Qt::Key_S, {0, 0, -1, 0}, 2, 4},
    {"Btn_KEY_D", "M4+", 0, Qt::Key_D, {0, 0, 0, +1}, 1, 5},
};
constexpr int kButtonCount = static_cast<int>(std::size(kButtons));

// Digits count only from the keypad: the number row does not jog.
int FindByKey(int key, bool keypad) {
  for (int i = 0; i < kButtonCount; ++i) {
    const JogButton& b = kButtons[i];
    if ((keypad && b.keypadKey && key == b.keypadKey) || key == b.otherKey) return i;
  }
  return -1;
}

}  // namespace

TFJog::TFJog(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("TFJog");
  deadMan_ = new JogDeadMan(this, [this] { ClearSpeeds(); });
  // The window itself takes the keyboard, so that a popup taking it away
  // is seen here as a loss of focus.
  setFocusPolicy(Qt::StrongFocus);
  speedGroup_ = new QGroupBox(this);
  auto* speedGrid = new QGridLayout(speedGroup_);
  for (int axis = 0; axis < 4; ++axis) {
    const QString n = QString::number(axis + 1);
    auto* bar = new QScrollBar(Qt::Horizontal, speedGroup_);
    bar->setObjectName("ScrollBar_M" + n);
    bar->setRange(kMinSpeed, kMaxSpeed);
    bar->setValue(kStartSpeed);
    bar->setFocusPolicy(Qt::NoFocus);
    auto* label = new QLabel(speedGroup_);
    label->setObjectName("Label_M" + n + "Speed");
    label->setMinimumWidth(50);
    speedGrid->addWidget(new QLabel("M" + n, speedGroup_), axis, 0);
    speedGrid->addWidget(bar, axis, 1);
    speedGrid->addWidget(label, axis, 2);
    scrollBars_[axis] = bar;
    speedLabels_[axis] = label;
    connect(bar, &QScrollBar::valueChanged, this, [this, axis] { ScrollBarChange(axis); });
    ScrollBarChange(axis);
  }

  auto* pad = new QGridLayout;
  for (int i = 0; i < kButtonCount; ++i) {
    const JogButton& b = kButtons[i];
    auto* button = new QPushButton(b.caption, this);
    button->setObjectName(b.name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(64, 48);
    pad->addWidget(button, b.row, b.column);
    connect(button, &QPushButton::pressed, this, [this, i] { Btn_MouseDown(i); });
    connect(button, &QPushButton::released, this, &TFJog::Btn_MouseUp);
    deadMan_->WatchButton(button);
  }
  Btn_SlowSpeed = new QPushButton("10%\n(SHIFT)", this);
  Btn_SlowSpeed->setObjectName("Btn_SlowSpeed");
  Btn_SlowSpeed->setCheckable(true);
  Btn_SlowSpeed->setFocusPolicy(Qt::NoFocus);
  Btn_SlowSpeed->setMinimumSize(64, 48);
  pad->addWidget(Btn_SlowSpeed, 1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(speedGroup_);
  layout->addLayout(pad);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The window sees every key first, whichever control has the focus.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  RetranslateUi();
}

// The guard goes first: the window hides as it is destroyed, and the guard
// would answer that with a stop into a window that is no longer whole.
TFJog::~TFJog() { delete deadMan_; }

void TFJog::RetranslateUi() {
  setWindowTitle(tr("JOG "));
  speedGroup_->setTitle(tr("Prędkość ruchu (% prędkości docelowej)"));
}

void TFJog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

void TFJog::ScrollBarChange(int axis) {
  speedLabels_[axis]->setText(QString::number(scrollBars_[axis]->value() / 10) + " %");
}

void TFJog::ApplyButton(int button, int divisor) {
  const auto& direction = kButtons[button].direction;
  for (int axis = 0; axis < 4; ++axis) {
    if (direction[axis] == 0) continue;
    const int s = scrollBars_[axis]->value() / divisor;
    speeds_[axis] = static_cast<std::int16_t>(direction[axis] * s);
  }
  deadMan_->Engage();
}

void TFJog::Btn_MouseDown(int button) {
  ApplyButton(button, Btn_SlowSpeed->isChecked() ? kSlowDivisor : 1);
}

void TFJog::Btn_MouseUp() { deadMan_->Release(); }

void TFJog::FormKeyDown(QKeyEvent* event) {
  const bool slow = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ||
                    QApplication::mouseButtons() != Qt::NoButton;
  Btn_SlowSpeed->setChecked(slow);
  const int button = FindByKey(event->key(), event->modifiers() & Qt::KeypadModifier);
  if (button >= 0) ApplyButton(button, slow ? kSlowDivisor : 1);
  else deadMan_->Release();
}

// A held key repeats its press; the releases the system puts between the
// repeats are not the user letting go.
void TFJog::FormKeyUp(QKeyEvent* event) {
  if (!event->isAutoRepeat()) deadMan_->Release();
}

void TFJog::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }
void TFJog::keyReleaseEvent(QKeyEvent* event) { FormKeyUp(event); }

bool TFJog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    FormKeyDown(static_cast<QKeyEvent*>(event));
    return true;
  }
  if (event->type() == QEvent::KeyRelease) {
    FormKeyUp(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
