/*
 * Draws a fixed-size window that pictures the controller's connectors as labelled boxes.
 * Connectors() builds the list of boxes, each with a title, a colour for its title band and its
 * signal names in order. paintEvent asks for that list on every paint, then draws each box, its
 * band and one row per signal, and finally a wrapped note. A language change sets the title again
 * and repaints, so the tr() captions built inside Connectors() come out in the new language.
 */
#include "ConnectorPanel.h"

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
// Pin i's row starts at box.top + 20 + 4 + i × 13. For IN10 (i = 9) in the first box that is 34 +
// 24 + 117 = 175, so the row ends at 188, inside the box's bottom edge at 194.
constexpr int kTitleHeight = 20;
constexpr int kPinHeight = 13;

// For example, Numbered("IN", 1, 10) gives IN1 … IN10. When first is greater than last, the list
// is empty.
QStringList Numbered(const char* prefix, int first, int last) {
  QStringList out;
  for (int i = first; i <= last; ++i) out << prefix + QString::number(i);
  return out;
}

}  // namespace

// With Qt::Window the panel becomes its own top-level window even when it has a parent. The fixed
// size matches the drawing coordinates used in paintEvent.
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

// Only the signals the controller's data names, grouped by function: the
// picture claims no terminal numbers, voltages or port wiring, which a user
// could otherwise wire by. Those come from the controller's documentation.
std::vector<TFDevSignals::Connector> TFDevSignals::Connectors() {
  std::vector<Connector> c;
  // Each call appends one connector in drawing order. The titles are translated at the moment
  // Connectors() runs.
  auto add = [&c](QRect box, QString title, QColor band, QStringList pins) {
    c.push_back({box, std::move(title), band, std::move(pins)});
  };
  // Top row: the digital inputs and outputs, the supply and the analog inputs.
  add(QRect(8, 34, 178, 160), tr("Wejścia IN1–IN10"), kInputs, Numbered("IN", 1, 10));
  add(QRect(194, 34, 178, 160), tr("Wejścia IN11–IN20"), kInputs, Numbered("IN", 11, 20));
  // Eight pins need 24 + 8 × 13 = 128 px, which fits the box height of 134.
  add(QRect(380, 34, 178, 134), tr("Wyjścia OUT1–OUT8"), kOutputs, Numbered("OUT", 1, 8));
  add(QRect(566, 34, 187, 56), tr("Zasilanie"), kPower, {"+24V", "0V"});
  add(QRect(566, 98, 187, 56), tr("Wejścia analogowe"), kAnalog, {"AIN1", "AIN2"});
  // Bottom row: the drive signals and the encoder input of each axis, and the
  // serial ports.
  for (int a = 1; a <= 4; ++a) {
    const QString n = QString::number(a);
    // The drive boxes start at x = 8, 126, 244 and 362, each 112 wide, so the last one ends at
    // 474, before the serial box at 482.
    add(QRect(8 + (a - 1) * 118, 204, 112, 82), tr("Napęd M%1").arg(a), kDrives,
        {"CLK" + n, "DIR" + n, "EN" + n, "ENC" + n});
  }
  add(QRect(482, 204, 271, 69), tr("Porty szeregowe"), kSerial, {"COM0", "COM1", "COM2"});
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

  // Connectors() is rebuilt on every paint instead of cached, which lets a language change reach
  // the captions with only an update().
  for (const Connector& c : Connectors()) {
    p.setPen(QPen(kEdge, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(c.box, 5, 5);
    const QRect bandRect(c.box.left(), c.box.top(), c.box.width(), kTitleHeight);
    p.setBrush(c.band);
    // The band is a rounded rectangle with the same 5 px radius as the box, painted over the box's
    // top, so their upper corners coincide.
    p.drawRoundedRect(bandRect, 5, 5);
    p.setFont(band);
    p.setPen(Qt::white);
    p.drawText(bandRect.adjusted(6, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, c.title);
    p.setFont(pin);
    for (int i = 0; i < c.pins.size(); ++i) {
      const int y = c.box.top() + kTitleHeight + 4 + i * kPinHeight;
      // A signal: a terminal mark and its name.
      p.setPen(QPen(kEdge, 1));
      p.setBrush(QColor(215, 215, 215));
      // The terminal mark is a 4.5 px circle centred 12 px into the box, with a short horizontal
      // stroke across it.
      p.drawEllipse(QPointF(c.box.left() + 12, y + kPinHeight / 2.0), 4.5, 4.5);
      p.drawLine(QPointF(c.box.left() + 9, y + kPinHeight / 2.0), QPointF(c.box.left() + 15, y + kPinHeight / 2.0));
      p.setPen(kText);
      p.drawText(QRect(c.box.left() + 24, y, c.box.width() - 28, kPinHeight), Qt::AlignLeft | Qt::AlignVCenter,
                 c.pins[i]);
    }
  }
  p.setPen(QColor(90, 90, 90));
  p.setFont(pin);
  // The note box spans y = 296 to 416, inside the window height of 425, and word-wraps its text to
  // the window width less 16 px margins.
  p.drawText(QRect(8, 296, kWidth - 16, 120), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             tr("Sygnały sterownika pogrupowane według funkcji: wejścia i wyjścia cyfrowe, sygnały napędów (CLK, DIR, "
                "EN) i wejście enkodera każdej osi, wejścia analogowe, porty szeregowe (ich ustawienia: Konfiguracja → "
                "Komunikacja) i zasilanie. Moduł QTX-IO16 dodaje wejścia IN21–IN28 i wyjścia OUT9–OUT16.\n\n"
                "Rozmieszczenie i numery zacisków, poziomy napięć i sposób podłączenia podaje dokumentacja "
                "sterownika: sprawdź je tam przed podłączeniem przewodów."));
}
