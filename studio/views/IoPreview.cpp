#include "IoPreview.h"

#include <algorithm>
#include <span>

#include <QEvent>
#include <QPixmap>
#include <map>
#include <tuple>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "Codes.h"
#include "LinkManager.h"
#include "ValueEntry.h"

namespace {

using preview::kMainInputs;
using preview::kMainOutputs;

// The front's geometry. The main module holds IN1..IN20 and OUT1..OUT8 in
// two terminal rows, the status row and the four drive connectors; the
// extension module to its right holds IN21..IN28 and OUT9..OUT16.
constexpr int kPitch = 38;
constexpr int kFirstColumn = 46;
constexpr int kExtPitch = 26;
constexpr int kExtFirstColumn = 860;
constexpr int kLamp = 14;
constexpr int kButtonW = 22;
constexpr int kButtonH = 18;
const QRect kMainBody(8, 8, 814, 476);
const QRect kExtBody(832, 8, 220, 224);

struct Row {
  int caption, button, lamp, name, strip;
};
constexpr Row kInputRow{24, 32, 56, 84, 90};
constexpr Row kOutputRow{130, 138, 162, 190, 196};
constexpr int kStatusTop = 236;
constexpr int kDrivesTop = 322;
constexpr int kAxisWidth = 200;

int InputX(int i) { return i < kMainInputs ? kFirstColumn + i * kPitch : kExtFirstColumn + (i - kMainInputs) * kExtPitch; }
int OutputX(int i) {
  return i < kMainOutputs ? kFirstColumn + i * kPitch : kExtFirstColumn + (i - kMainOutputs) * kExtPitch;
}
int AxisLeft(int a) { return 18 + a * kAxisWidth; }

const QColor kBodyFill(232, 232, 226);
const QColor kBodyEdge(90, 90, 90);
const QColor kStripFill(70, 110, 70);
const QColor kScrewFill(200, 200, 200);
const QColor kText(30, 30, 30);
const QColor kAxisFill(245, 245, 240);

// The controller's load as a bar with its percentage. A progress bar
// repaints itself at once on every new value, and the load changes with
// nearly every status reply; this one paints a flat bar, opaque, so it
// costs little and repaints nothing beneath it.
class LoadBar : public QProgressBar {
 public:
  explicit LoadBar(QWidget* parent) : QProgressBar(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    p.fillRect(rect(), palette().color(QPalette::Mid));
    p.fillRect(inside, palette().color(QPalette::Base));
    const int span = std::max(maximum() - minimum(), 1);
    const int filled = inside.width() * (value() - minimum()) / span;
    if (value() > minimum()) p.fillRect(QRect(inside.topLeft(), QSize(filled, inside.height())), palette().color(QPalette::Highlight));
    p.setPen(palette().color(QPalette::Text));
    p.drawText(inside, Qt::AlignCenter, text());
  }
};

// A lamp: a round (or, for the RUN switch, square) shape filled with the
// colour of its bit. It paints its own square, body colour around the
// shape, so a lamp that changes repaints nothing beneath it; each look is
// drawn once and copied after that.
class LampShape : public QWidget {
 public:
  LampShape(const QString& name, bool square, QWidget* parent) : QWidget(parent), square_(square) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void SetColour(const QColor& c) {
    if (c == colour_) return;
    colour_ = c;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(0, 0, Look());
  }

 private:
  const QPixmap& Look() const {
    static std::map<std::tuple<QRgb, int, int, bool, qreal>, QPixmap> looks;
    const qreal ratio = devicePixelRatioF();
    QPixmap& look = looks[{colour_.rgb(), width(), height(), square_, ratio}];
    if (look.isNull()) {
      look = QPixmap(size() * ratio);
      look.setDevicePixelRatio(ratio);
      look.fill(kBodyFill);
      QPainter p(&look);
      p.setRenderHint(QPainter::Antialiasing, !square_);
      p.setPen(QPen(kBodyEdge, 1));
      p.setBrush(colour_);
      const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
      if (square_) p.drawRect(r);
      else p.drawEllipse(r);
    }
    return look;
  }

  bool square_;
  QColor colour_ = Qt::white;
};

void Centered(QPainter& p, int cx, int baseline, const QString& text) {
  const int w = p.fontMetrics().horizontalAdvance(text);
  p.drawText(cx - w / 2, baseline, text);
}

void TerminalStrip(QPainter& p, const QList<int>& centres, int top) {
  if (centres.isEmpty()) return;
  const int left = centres.first() - 15;
  const int right = centres.last() + 15;
  p.setPen(QPen(kBodyEdge, 1));
  p.setBrush(kStripFill);
  p.drawRoundedRect(QRect(left, top, right - left, 18), 3, 3);
  p.setBrush(kScrewFill);
  for (int cx : centres) {
    p.drawEllipse(QPoint(cx, top + 9), 6, 6);
    p.drawLine(cx - 4, top + 9, cx + 4, top + 9);
  }
}

// The drawing behind the lamps: module bodies, terminal rows, connectors and
// every caption. Vector shapes only, drawn at the screen's own density, so it
// is sharp at any scale. It is drawn once into a picture of that density and
// copied from there: a lamp that changes repaints only its own square.
class FrontDrawing : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<QString(int)> caption;  // the translated captions, by index
  // The captions changed: the picture is drawn again.
  void Invalidate() {
    cache_ = QPixmap();
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || cache_.devicePixelRatio() != ratio || cache_.deviceIndependentSize() != QSizeF(size())) {
      cache_ = QPixmap(size() * ratio);
      cache_.setDevicePixelRatio(ratio);
      cache_.fill(Qt::transparent);
      QPainter painter(&cache_);
      Draw(painter);
    }
    QPainter p(this);
    const QRect r = event->rect();
    p.drawPixmap(r, cache_, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
  }

 private:
  QPixmap cache_;

  void Draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    Body(p, kMainBody);
    if (width() > kExtBody.left()) Body(p, kExtBody);
    QFont small = font();
    small.setPointSize(7);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(8);

    // Terminal rows.
    p.setFont(bold);
    p.setPen(kText);
    p.drawText(kFirstColumn - 20, kInputRow.caption, caption(0));
    p.drawText(kFirstColumn - 20, kOutputRow.caption, caption(1));
    p.drawText(kExtBody.left() + 8, kInputRow.caption, "QTX-IO16");
    p.drawText(kExtBody.left() + 8, kOutputRow.caption, "OUT9–OUT16");
    p.setFont(small);
    QList<int> mainIn, extIn, mainOut, extOut;
    for (int i = 0; i < preview::kInputLamps; ++i) {
      p.setPen(kText);
      Centered(p, InputX(i), kInputRow.name, "IN" + QString::number(i + 1));
      (i < kMainInputs ? mainIn : extIn) << InputX(i);
    }
    // The extension's columns are too close for "OUT10": its row says OUT
    // once and each terminal its number.
    for (int i = 0; i < preview::kOutputLamps; ++i) {
      p.setPen(kText);
      Centered(p, OutputX(i), kOutputRow.name, (i < kMainOutputs ? "OUT" : "") + QString::number(i + 1));
      (i < kMainOutputs ? mainOut : extOut) << OutputX(i);
    }
    TerminalStrip(p, mainIn, kInputRow.strip);
    TerminalStrip(p, extIn, kInputRow.strip);
    TerminalStrip(p, mainOut, kOutputRow.strip);
    TerminalStrip(p, extOut, kOutputRow.strip);

    // Serial ports and power beside the outputs.
    Connector(p, QRect(370, kOutputRow.caption - 10, 120, 90), "COM0 RS232", small, bold);
    Connector(p, QRect(504, kOutputRow.caption - 10, 120, 90), "COM1 RS485", small, bold);
    p.setFont(bold);
    p.setPen(kText);
    p.drawText(650, kOutputRow.caption, caption(2));
    p.setFont(small);
    TerminalStrip(p, {668, 706, 744, 782}, kOutputRow.strip);
    Centered(p, 668, kOutputRow.name, "+24V");
    Centered(p, 706, kOutputRow.name, "0V");
    Centered(p, 744, kOutputRow.name, "PE");
    Centered(p, 782, kOutputRow.name, "0V");

    // The status row.
    QFont name = font();
    name.setBold(true);
    name.setPointSize(18);
    p.setFont(name);
    p.setPen(kText);
    p.drawText(24, kStatusTop + 40, "QTR316");
    p.setFont(small);
    const char* leds[] = {"Power", "Run", "Error", "Com"};
    for (int i = 0; i < 4; ++i) Centered(p, 190 + i * 46, kStatusTop + 44, leds[i]);
    p.setPen(kBodyEdge);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(383, kStatusTop + 2, 36, 40));
    p.setPen(kText);
    Centered(p, 401, kStatusTop + 54, "RUN");
    p.drawText(423, kStatusTop + 16, "ON");
    p.drawText(423, kStatusTop + 36, "OFF");
    p.setFont(bold);
    p.drawText(468, kStatusTop + 12, caption(3));
    p.drawText(642, kStatusTop + 12, "CPU");

    // The drive connectors.
    for (int a = 0; a < devlink::kAxisCount; ++a) {
      const int left = AxisLeft(a);
      p.setPen(QPen(kBodyEdge, 1));
      p.setBrush(kAxisFill);
      p.drawRoundedRect(QRect(left, kDrivesTop, kAxisWidth - 12, 150), 4, 4);
      p.setFont(bold);
      p.setPen(kText);
      p.drawText(left + 8, kDrivesTop + 16, caption(4).arg(a + 1));
      p.setFont(small);
      const char* driveLines[] = {"EN", "DIR", "CLK"};
      for (int s = 0; s < 3; ++s) Centered(p, left + 30 + s * 40, kDrivesTop + 52, driveLines[s]);
    }
  }

  static void Body(QPainter& p, const QRect& r) {
    p.setPen(QPen(kBodyEdge, 1.5));
    p.setBrush(kBodyFill);
    p.drawRoundedRect(r, 8, 8);
  }
  // A D-sub outline under its two activity lamps and their names.
  static void Connector(QPainter& p, const QRect& r, const QString& title, const QFont& small, const QFont& bold) {
    p.setFont(bold);
    p.setPen(kText);
    p.drawText(r.left() + 4, r.top() + 10, title);
    p.setFont(small);
    Centered(p, r.left() + 36, kOutputRow.name, "Rx");
    Centered(p, r.left() + 84, kOutputRow.name, "Tx");
    QPainterPath shell;
    const int top = kOutputRow.strip - 2, bottom = kOutputRow.strip + 22;
    shell.moveTo(r.left() + 14, top);
    shell.lineTo(r.right() - 14, top);
    shell.lineTo(r.right() - 22, bottom);
    shell.lineTo(r.left() + 22, bottom);
    shell.closeSubpath();
    p.setPen(QPen(kBodyEdge, 1));
    p.setBrush(QColor(190, 190, 195));
    p.drawPath(shell);
    p.setBrush(kBodyEdge);
    for (int i = 0; i < 5; ++i) p.drawEllipse(QPoint(r.left() + 32 + i * 14, top + 7), 2, 2);
    for (int i = 0; i < 4; ++i) p.drawEllipse(QPoint(r.left() + 39 + i * 14, top + 16), 2, 2);
  }
};

// A field that changes often paints its own background, the colour it sits
// on, so that a new value repaints nothing beneath it.
QLabel* ValueLabel(QWidget* parent, const QString& name, const QRect& at, const QColor& ground) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(at);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SetBackground(l, ground);
  return l;
}

QLabel* Caption(QWidget* parent, const QString& text, const QRect& at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  return l;
}

}  // namespace

TFPreview::TFPreview(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("TFPreview");
  // The window is a picture of the device in the device's own colours,
  // whatever the desktop's palette: its texts take the picture's ink.
  {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBodyFill);
    for (auto group : {QPalette::Active, QPalette::Inactive}) pal.setColor(group, QPalette::WindowText, kText);
    setPalette(pal);
  }
  BuildFront();
  setFixedSize(kNarrowWidth, kHeight);
  RetranslateUi();
  // Simulations are settled from program start, shown or not; the lamps and
  // values follow the device state while the panel is open.
  TimDisplay = new QTimer(this);
  TimDisplay->setObjectName("TimDisplay");
  TimDisplay->setInterval(50);
  connect(TimDisplay, &QTimer::timeout, this, &TFPreview::Tick);
  TimDisplay->start();
}

void TFPreview::BuildFront() {
  auto* front = new FrontDrawing(this);
  front_ = front;
  front_->setObjectName("Front");
  front_->setGeometry(0, 0, kWideWidth, kHeight);
  front->caption = [](int i) {
    switch (i) {
      case 0: return tr("Wejścia cyfrowe");
      case 1: return tr("Wyjścia cyfrowe");
      case 2: return tr("Zasilanie");
      case 3: return tr("Wejścia analogowe");
      default: return tr("Napęd M%1");
    }
  };

  // Lamps, in the order of LampColours.
  const std::vector<preview::Lamp> order = preview::LampColours({}, false);
  auto place = [&](std::size_t index, const QRect& at, bool square = false) {
    auto* lamp = new LampShape(QString::fromStdString(order[index].name), square, front_);
    lamp->setGeometry(at);
    lamps_.push_back({lamp, index});
  };
  std::size_t index = 0;
  // A simulation that is on must be unmistakable: the sunken face of a
  // toggle that is down hardly differs from one that is up.
  const QColor chosen = ToQColor(colors::kChosen);
  const QString chosenLook = QString("QPushButton:checked { background-color: %1; border: 1px solid %2;"
                                     " border-radius: 2px; color: white; font-weight: bold; }")
                                 .arg(chosen.name(), chosen.darker(150).name());
  auto simButton = [this, chosenLook](bool outputs, int n, int cx, int top) {
    auto* b = new QPushButton("X", front_);
    b->setObjectName(QString(outputs ? "Btn_OUT%1" : "Btn_IN%1").arg(n));
    b->setCheckable(true);
    b->setGeometry(cx - kButtonW / 2, top, kButtonW, kButtonH);
    QFont f = b->font();
    f.setPointSize(7);
    b->setFont(f);
    b->setStyleSheet(chosenLook);
    // The simulation command carries 16 bits: IN17..IN28 cannot be simulated.
    b->setEnabled(outputs || n < preview::kSimulatedInputs);
    connect(b, &QPushButton::clicked, this, [this, outputs, n](bool down) { Btn_X_Click(outputs, n, down); });
    return b;
  };
  for (int i = 0; i < preview::kInputLamps; ++i) {
    place(index++, QRect(InputX(i) - kLamp / 2, kInputRow.lamp, kLamp, kLamp));
    inputButtons_[i] = simButton(false, i, InputX(i), kInputRow.button);
  }
  for (int i = 0; i < preview::kOutputLamps; ++i) {
    place(index++, QRect(OutputX(i) - kLamp / 2, kOutputRow.lamp, kLamp, kLamp));
    outputButtons_[i] = simButton(true, i, OutputX(i), kOutputRow.button);
  }
  for (int a = 0; a < devlink::kAxisCount; ++a)
    for (int s = 0; s < 3; ++s) place(index++, QRect(AxisLeft(a) + 30 + s * 40 - kLamp / 2, kDrivesTop + 24, kLamp, kLamp));
  for (int i = 0; i < 4; ++i) place(index++, QRect(190 + i * 46 - 8, kStatusTop + 14, 16, 16));
  place(index++, QRect(388, kStatusTop + 6, 26, 14), true);   // RUN switch, ON
  place(index++, QRect(388, kStatusTop + 24, 26, 14), true);  // RUN switch, OFF
  for (int port = 0; port < 2; ++port)
    for (int line = 0; line < 2; ++line)
      place(index++, QRect(370 + port * 134 + 36 + line * 48 - kLamp / 2, kOutputRow.lamp, kLamp, kLamp));

  for (int i = 0; i < 2; ++i) {
    const int top = kStatusTop + 20 + i * 24;
    Caption(front_, QString("AIN%1:").arg(i + 1), QRect(468, top, 40, 20));
    analog_[i] = ValueLabel(front_, QString("Label_AIn%1").arg(i + 1), QRect(508, top, 60, 20), kBodyFill);
    Caption(front_, "V", QRect(572, top, 20, 20));
  }
  Progress_SystemLoad = new LoadBar(front_);
  Progress_SystemLoad->setObjectName("Progress_SystemLoad");
  Progress_SystemLoad->setRange(0, 100);
  Progress_SystemLoad->setGeometry(642, kStatusTop + 22, 120, 20);

  Btn_ShowExtIO = new QPushButton("EXT\nIO", front_);
  Btn_ShowExtIO->setObjectName("Btn_ShowExtIO");
  Btn_ShowExtIO->setCheckable(true);
  Btn_ShowExtIO->setEnabled(false);
  Btn_ShowExtIO->setGeometry(774, kStatusTop + 4, 40, 40);
  connect(Btn_ShowExtIO, &QPushButton::toggled, this, &TFPreview::Btn_ShowExtIOClick);

  // The captions take what their font needs; the values, right-aligned,
  // the rest of the drive's box.
  const int captionWidth = std::max(50, front_->fontMetrics().horizontalAdvance("XENC4:") + 6);
  const int valueWidth = 160 - captionWidth;
  for (int a = 0; a < devlink::kAxisCount; ++a) {
    const int left = AxisLeft(a) + 8;
    const QString n = QString::number(a + 1);
    const int top = kDrivesTop + 58;
    Caption(front_, "ENC" + n + ":", QRect(left, top, captionWidth, 20));
    encoder_[a] = ValueLabel(front_, "Label_Enc" + n + "Val", QRect(left + captionWidth, top, valueWidth, 20), kAxisFill);
    Caption(front_, "XENC" + n + ":", QRect(left, top + 20, captionWidth, 20));
    encoderPos_[a] = ValueLabel(front_, "Label_XEnc" + n + "Val", QRect(left + captionWidth, top + 20, valueWidth, 20), kAxisFill);
    Caption(front_, "VEL" + n + ":", QRect(left, top + 40, captionWidth, 20));
    speed_[a] = ValueLabel(front_, "Label_VEL" + n, QRect(left + captionWidth, top + 40, valueWidth, 20), kAxisFill);
    Caption(front_, "POS" + n + ":", QRect(left, top + 60, captionWidth, 20));
    position_[a] = ValueLabel(front_, "Label_POS" + n, QRect(left + captionWidth, top + 60, valueWidth, 20), kAxisFill);
  }

  Label_Stale = new QLabel(this);
  Label_Stale->setObjectName("Label_Stale");
  Label_Stale->setGeometry(12, kHeight - 32, 400, 28);
  Label_Stale->setWordWrap(true);
  Label_Note = new QLabel(this);
  Label_Note->setObjectName("Label_Note");
  Label_Note->setGeometry(418, kHeight - 32, 404, 28);
  Label_Note->setWordWrap(true);
  for (QLabel* l : {Label_Stale, Label_Note}) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, ErrorTextOn(pal.color(QPalette::Window)));
    l->setPalette(pal);
    QFont f = l->font();
    f.setPointSize(8);
    l->setFont(f);
  }
}

void TFPreview::RetranslateUi() {
  setWindowTitle(tr("Podgląd i symulacja wejść/wyjść"));
  Btn_ShowExtIO->setToolTip(tr("Pokaż moduł rozszerzeń QTX-IO16"));
  for (int i = 0; i < preview::kInputLamps; ++i)
    inputButtons_[i]->setToolTip(i < preview::kSimulatedInputs
                                     ? tr("Symuluj wejście IN%1").arg(i + 1)
                                     : tr("Sterownik symuluje tylko wejścia IN1 do IN16"));
  for (int i = 0; i < preview::kOutputLamps; ++i) outputButtons_[i]->setToolTip(tr("Wymuś wyjście OUT%1").arg(i + 1));
  static_cast<FrontDrawing*>(front_)->Invalidate();
  TimDisplayTimer();
}

void TFPreview::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

void TFPreview::Attach(LinkManager* link, Source source) {
  link_ = link;
  source_ = std::move(source);
  if (!link) return;
  connect(link, &LinkManager::commandFailed, this, [this](std::uint8_t code, bool) { CommandFailed(code); });
  connect(link, &LinkManager::commandRefused, this, &TFPreview::CommandRefused);
  connect(link, &LinkManager::replyReceived, this, &TFPreview::ReplyReceived);
}

void TFPreview::showEvent(QShowEvent* event) {
  TimDisplayTimer();
  QWidget::showEvent(event);
}

void TFPreview::Tick() {
  if (isVisible()) ShowDeviceState();
  SettleSimulations();
}

void TFPreview::TimDisplayTimer() {
  ShowDeviceState();
  SettleSimulations();
}

void TFPreview::ShowDeviceState() {
  static const devlink::IoStatus kNone{};
  static const devlink::AxisStatus kNoAxes{};
  const devlink::IoStatus& io = source_.io ? *source_.io : kNone;
  const devlink::AxisStatus& axes = source_.axes ? *source_.axes : kNoAxes;
  const bool linkActive = link_ && link_->LinkActive();
  const bool fresh = source_.fresh && source_.fresh();

  Btn_ShowExtIO->setEnabled(io.extension != 0);
  const std::vector<preview::Lamp> colours = preview::LampColours(io, linkActive);
  for (const auto& [lamp, index] : lamps_) {
    const colors::Rgb c = colours[index].colour;
    static_cast<LampShape*>(lamp)->SetColour(QColor(c.r, c.g, c.b));
  }
  for (int i = 0; i < 2; ++i) analog_[i]->setText(QString::fromStdString(preview::AnalogText(io.analogMillivolts[i])));
  for (int a = 0; a < devlink::kAxisCount; ++a) {
    encoder_[a]->setText(QString::number(io.encoderCounts[a]));
    encoderPos_[a]->setText(QString::fromStdString(preview::EncoderPositionText(io.encoderPositions[a], decimalPlaces_)));
    speed_[a]->setText(QString::fromStdString(preview::SpeedText(axes[a].speed, decimalPlaces_)));
    position_[a]->setText(QString::fromStdString(preview::PositionText(axes[a].position, decimalPlaces_)));
  }
  Progress_SystemLoad->setValue(std::min<int>(io.cpuLoad, 100));
  // The last values stay, as the controller last reported them, but never
  // as if they were current.
  Label_Stale->setText(fresh ? QString()
                             : tr("Brak połączenia ze sterownikiem: lampki i wartości pokazują ostatni odczyt."));
}

void TFPreview::SettleSimulations() {
  // A command the link no longer holds and that got no answer (a stop took
  // its place) confirmed nothing.
  for (const bool outputs : {false, true}) {
    const auto code = devlink::Byte(outputs ? devlink::Cmd::ForceOutputs : devlink::Cmd::SimulateInputs);
    Simulation& sim = SimulationOf(code);
    if (sim.pending.empty() || !link_ || link_->Holds(code)) continue;
    sim.pending.clear();
    ShowConfirmed(outputs);
  }
}

void TFPreview::Btn_X_Click(bool outputs, int n, bool down) {
  QPushButton* button = outputs ? outputButtons_[n] : inputButtons_[n];
  // The command carries 16 bits: a button above them would claim a
  // simulation the controller never gets.
  if (!outputs && n >= preview::kSimulatedInputs) {
    button->setChecked(false);
    return;
  }
  std::uint32_t& mask = outputs ? outputMask_ : inputMask_;
  if (down) mask |= 1u << n;
  else mask &= ~(1u << n);
  const auto code = devlink::Byte(outputs ? devlink::Cmd::ForceOutputs : devlink::Cmd::SimulateInputs);
  Simulation& sim = SimulationOf(code);
  // Until the controller answers, the button shows what was asked; a
  // command that is refused, dropped or unanswered takes it back.
  sim.pending.push_back(mask & 0xFFFF);
  if (link_ && link_->SendCodeWord(code, static_cast<std::uint16_t>(mask & 0xFFFF))) {
    ShowNote(QString());
    return;
  }
  if (!link_) {
    sim.pending.pop_back();
    ShowConfirmed(outputs);
  }
  // (With a link, the refusal it reported has taken the button back.)
  ShowNote(outputs ? tr("Wymuszenie wyjścia nie zostało wysłane: brak połączenia. Połącz się i kliknij ponownie.")
                   : tr("Symulacja wejścia nie została wysłana: brak połączenia. Połącz się i kliknij ponownie."));
}

bool TFPreview::IsSimulation(std::uint8_t code) {
  return code == devlink::Byte(devlink::Cmd::SimulateInputs) || code == devlink::Byte(devlink::Cmd::ForceOutputs);
}

TFPreview::Simulation& TFPreview::SimulationOf(std::uint8_t code) {
  return code == devlink::Byte(devlink::Cmd::ForceOutputs) ? outputSimulation_ : inputSimulation_;
}

void TFPreview::ShowConfirmed(bool outputs) {
  const Simulation& sim = outputs ? outputSimulation_ : inputSimulation_;
  // The latest command still waiting shows; with none, what was confirmed.
  const std::uint32_t shown = sim.pending.empty() ? sim.confirmed : sim.pending.back();
  (outputs ? outputMask_ : inputMask_) = shown;
  const auto& buttons = outputs ? std::span<QPushButton* const>(outputButtons_) : std::span<QPushButton* const>(inputButtons_);
  for (std::size_t n = 0; n < buttons.size(); ++n) buttons[n]->setChecked(n < 32 && (shown & (1u << n)));
}

// A command the link did not send (no link, or a stop emptied the queue):
// nothing of it reached the controller.
void TFPreview::CommandRefused(std::uint8_t code) {
  if (!IsSimulation(code)) return;
  Simulation& sim = SimulationOf(code);
  // Refused at once or dropped from the queue, it is always among the last
  // ones asked: those sent before it are on the line already.
  if (!sim.pending.empty()) sim.pending.pop_back();
  const bool outputs = code == devlink::Byte(devlink::Cmd::ForceOutputs);
  ShowConfirmed(outputs);
  ShowNote(outputs ? tr("Wymuszenie wyjść nie zostało wysłane (brak połączenia lub STOP). Przyciski pokazują to, co "
                        "sterownik potwierdził; kliknij ponownie.")
                   : tr("Symulacja wejść nie została wysłana (brak połączenia lub STOP). Przyciski pokazują to, co "
                        "sterownik potwierdził; kliknij ponownie."));
}

void TFPreview::CommandFailed(std::uint8_t code) {
  if (IsSimulation(code)) {
    Simulation& sim = SimulationOf(code);
    if (!sim.pending.empty()) sim.pending.pop_front();
    ShowConfirmed(code == devlink::Byte(devlink::Cmd::ForceOutputs));
  }
  if (code == devlink::Byte(devlink::Cmd::SimulateInputs))
    ShowNote(tr("Sterownik nie potwierdził symulacji wejść. Sprawdź lampki wejść i kliknij ponownie."));
  else if (code == devlink::Byte(devlink::Cmd::ForceOutputs))
    ShowNote(tr("Sterownik nie potwierdził wymuszenia wyjść. Sprawdź lampki wyjść i kliknij ponownie."));
}

void TFPreview::ReplyReceived(const std::uint8_t* payload, std::size_t n) {
  if (n == 0 || !IsSimulation(payload[0])) return;
  Simulation& sim = SimulationOf(payload[0]);
  // An answer nobody waits for (a late copy) confirms nothing.
  if (sim.pending.empty()) return;
  sim.confirmed = sim.pending.front();
  sim.pending.pop_front();
  ShowConfirmed(payload[0] == devlink::Byte(devlink::Cmd::ForceOutputs));
  ShowNote(QString());
}

void TFPreview::ShowNote(const QString& text) { Label_Note->setText(text); }

void TFPreview::Btn_ShowExtIOClick(bool down) { setFixedSize(down ? kWideWidth : kNarrowWidth, kHeight); }
