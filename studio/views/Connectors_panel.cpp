/*
 * Draws the same kind of connector picture, but each box here also shows a terminal number beside
 * every signal. Connectors() lists the boxes, including common, reference and shield terminals.
 * paintEvent numbers a box's terminals 1, 2, 3 … unless the box carries its own numbers, in which
 * case pin i shows numbers[i]. The window title is set again and the panel repainted when the
 * language changes.
 */
#include "Connectors_panel.h"

#include <QEvent>
#include <QPainter>

namespace {

const QColor kInputs(120, 170, 110);
const QColor kOutputs(225, 150, 70);
const QColor kDrives(90, 130, 190);
const QColor kAnalog(150, 120, 180);
const QColor kSerial(130, 130, 130);
const QColor kPower(200, 80, 70);
const QColor kEdge(80, 80, 80);
const QColor kText(25, 25, 25);
constexpr int kTitleHeight = 20;
constexpr int kPinHeight = 13;

QStringList Numbered(const char* prefix, int first, int last) {
  QStringList out;
  for (int i = first; i <= last; ++i) out << prefix + QString::number(i);
  return out;
}

}  // namespace

TFDevSignals::TFDevSignals(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("TFDevSignals");
  setFixedSize(kWidth, kHeight);
  setWindowTitle(tr("QTR316 connectors"));
}

void TFDevSignals::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    setWindowTitle(tr("QTR316 connectors"));
    update();
  }
  QWidget::changeEvent(event);
}

std::vector<TFDevSignals::Connector> TFDevSignals::Connectors() {
  std::vector<Connector> c;
  // An empty numbers list means the terminals are numbered from 1 in order. A non-empty list is
  // indexed by pin position in paintEvent, so it needs one entry per pin.
  auto add = [&c](QRect box, QString title, QColor band, QStringList pins, QList<int> numbers = {}) {
    c.push_back({box, std::move(title), band, std::move(pins), std::move(numbers)});
  };
  // Top row: the digital inputs and outputs and the supply.
  add(QRect(8, 34, 178, 172), tr("X1: wejścia IN1–IN10"), kInputs, Numbered("IN", 1, 10) << "COM (0V)");
  add(QRect(194, 34, 178, 172), tr("X2: wejścia IN11–IN20"), kInputs, Numbered("IN", 11, 20) << "COM (0V)");
  // This box has 10 rows: 8 outputs plus the output supply and its 0V, which need 24 + 130 = 154
  // px.
  add(QRect(380, 34, 178, 172), tr("X3: wyjścia OUT1–OUT8"), kOutputs,
      Numbered("OUT", 1, 8) << "+24V (wyjścia)" << "0V");
  add(QRect(566, 34, 187, 74), tr("X4: zasilanie 24 V DC"), kPower, {"+24V", "0V", "PE"});
  add(QRect(566, 116, 187, 90), tr("X5: wejścia analogowe"), kAnalog,
      {"AIN1 (0–10 V)", "AIN2 (0–10 V)", "AGND", "+10V ref."});
  // Bottom row: one connector per drive with its encoder, and the serial ports.
  for (int a = 1; a <= 4; ++a)
    add(QRect(8 + (a - 1) * 118, 216, 112, 142), tr("X%1: napęd M%2").arg(5 + a).arg(a), kDrives,
        {"CLK" + QString::number(a), "DIR" + QString::number(a), "EN" + QString::number(a), "GND",
         "ENC" + QString::number(a) + "A", "ENC" + QString::number(a) + "B", "ENC" + QString::number(a) + "C",
         "+5V ENC"});
  // The numbers {2, 3, 5} replace 1, 2, 3, so RxD is shown as 2, TxD as 3 and GND as 5.
  add(QRect(482, 216, 134, 74), tr("COM0 RS232 (DB9)"), kSerial, {"RxD", "TxD", "GND"}, {2, 3, 5});
  add(QRect(622, 216, 131, 74), tr("COM1 RS485"), kSerial, {"A (D+)", "B (D-)", "GND"});
  return c;
}

void TFDevSignals::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(250, 250, 246));
  QFont title = font();
  title.setBold(true);
  title.setPointSize(11);
  p.setFont(title);
  p.setPen(kText);
  p.drawText(QRect(8, 4, kWidth - 16, 24), Qt::AlignLeft | Qt::AlignVCenter, tr("QTR316: złącza i sygnały"));
  QFont band = font();
  band.setBold(true);
  band.setPointSize(8);
  QFont pin = font();
  pin.setPointSize(8);

  for (const Connector& c : Connectors()) {
    p.setPen(QPen(kEdge, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(c.box, 5, 5);
    const QRect bandRect(c.box.left(), c.box.top(), c.box.width(), kTitleHeight);
    p.setBrush(c.band);
    p.drawRoundedRect(bandRect, 5, 5);
    p.setFont(band);
    p.setPen(Qt::white);
    p.drawText(bandRect.adjusted(6, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, c.title);
    p.setFont(pin);
    for (int i = 0; i < c.pins.size(); ++i) {
      const int y = c.box.top() + kTitleHeight + 4 + i * kPinHeight;
      // A terminal: its screw, its number, its signal.
      p.setPen(QPen(kEdge, 1));
      p.setBrush(QColor(215, 215, 215));
      p.drawEllipse(QPointF(c.box.left() + 12, y + kPinHeight / 2.0), 4.5, 4.5);
      p.drawLine(QPointF(c.box.left() + 9, y + kPinHeight / 2.0), QPointF(c.box.left() + 15, y + kPinHeight / 2.0));
      p.setPen(kText);
      // This picks the connector's own number when it has a list, and i + 1 otherwise.
      const int number = c.numbers.isEmpty() ? i + 1 : c.numbers[i];
      // Numbers are right-aligned in an 18 px column from left + 20, so one- and two-digit numbers
      // line up. The signal name starts at left + 44.
      p.drawText(QRect(c.box.left() + 20, y, 18, kPinHeight), Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
      p.drawText(QRect(c.box.left() + 44, y, c.box.width() - 48, kPinHeight), Qt::AlignLeft | Qt::AlignVCenter,
                 c.pins[i]);
    }
  }
  p.setPen(QColor(90, 90, 90));
  p.setFont(pin);
  // The note box runs from y = 366 to 420, below the bottom row of boxes and inside the window
  // height of 425.
  p.drawText(QRect(8, 366, kWidth - 16, 54), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             tr("Wejścia i wyjścia cyfrowe 24 V DC. Wyjścia napędów (CLK, DIR, EN) sterują wejściami sterowników "
                "silników krokowych i serwonapędów. Moduł QTX-IO16 dodaje wejścia IN21–IN28 i wyjścia OUT9–OUT16."));
}
