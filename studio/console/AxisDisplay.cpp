/*
 * Maps controller codes and live values to the texts and colours the console shows. AxisStateLook
 * and ProgramStatusLook turn a code into a StateLook, or into nothing for a code outside their
 * enums; error looks set blinking instead of a colour, and a Blinker decides when those boxes
 * flip. The Format functions pick fixed precision and decimals by the value's size, and AxisList
 * names the axes set in a bit mask.
 */
#include "AxisDisplay.h"

#include <QCoreApplication>
#include <cmath>

#include "Codes.h"
#include "Colors.h"
#include "NumberFormat.h"
#include "ValueEntry.h"

namespace {

// The console's texts, in its context; written as Texts::tr so that the
// translation tools find them.
struct Texts {
  // This gives Texts a static tr that translates in the console::TFMain context, so these strings
  // share the console's translations; the second tr argument is Qt's disambiguation text.
  Q_DECLARE_TR_FUNCTIONS(console::TFMain)
};

const QColor kActive(165, 255, 0);
const QColor kReached(173, 216, 230);
const QColor kRunning(154, 205, 50);

QString Fixed(float v, int precision, int decimals) {
  return QString::fromStdString(numfmt::FormatFixed(v, precision, decimals));
}

}  // namespace

std::optional<StateLook> AxisStateLook(std::uint8_t state) {
  using devlink::AxisState;
  // Idle and busy come from the shared colour table; the active, reached and running greens and
  // blue are local to this file.
  const QColor idle = ToQColor(colors::kIdle), busy = ToQColor(colors::kClamped);
  switch (static_cast<AxisState>(state)) {
    case AxisState::Off: return StateLook{Texts::tr("Wyłączony", "IDS_298"), idle};
    case AxisState::On: return StateLook{Texts::tr("Włączony", "IDS_299"), busy};
    case AxisState::SpeedMode: return StateLook{Texts::tr("Tryb predkosci", "IDS_300"), kActive};
    case AxisState::PositionMode: return StateLook{Texts::tr("Tryb pozycji ", "IDS_301"), kActive};
    case AxisState::PositionReached: return StateLook{Texts::tr("Pozycja osiągnięta ", "IDS_302"), kReached};
    // Error looks leave the colour empty and set blinking, so the Blinker supplies the colour.
    case AxisState::PositionError: return StateLook{Texts::tr("Błąd pozycji ", "IDS_305"), {}, true};
    case AxisState::Homing: return StateLook{Texts::tr("Bazowanie ", "IDS_303"), kActive};
    case AxisState::Overload: return StateLook{Texts::tr("Przeciążenie ", "IDS_306"), {}, true};
    case AxisState::PositionCorrection: return StateLook{Texts::tr("Korekcja pozycji ", "IDS_304"), busy};
    case AxisState::LimitLeft: return StateLook{Texts::tr("Limit L"), busy};
    case AxisState::LimitRight: return StateLook{Texts::tr("Limit R"), busy};
    case AxisState::LinearInterpolation: return StateLook{Texts::tr("Interp. liniowa"), busy};
    case AxisState::CircularInterpolation: return StateLook{Texts::tr("Interp. kołowa"), busy};
    case AxisState::Error: return StateLook{Texts::tr("Błąd"), {}, true};
  }
  return std::nullopt;  // a state byte the controller does not define
}

std::optional<StateLook> ProgramStatusLook(int runState, int modbusError) {
  using controller::RunState;
  switch (static_cast<RunState>(runState)) {
    case RunState::Stopped: return StateLook{Texts::tr("Program wyłączony", "IDS_274"), ToQColor(colors::kIdle)};
    case RunState::Running: return StateLook{Texts::tr("Program uruchomiony", "IDS_275"), kRunning};
    case RunState::Paused: return StateLook{Texts::tr("Program wstrzymany", "IDS_276"), ToQColor(colors::kClamped)};
    // Only Error goes on to the MODBUS detail below; a value outside the four run states gives
    // nothing.
    case RunState::Error: break;
    default: return std::nullopt;
  }
  // Error code 0 gives the plain error text; a code not listed keeps only the "Błąd MODBUS: "
  // prefix, so code 5 shows that prefix alone.
  if (modbusError == 0) return StateLook{Texts::tr("Błąd ", "IDS_277"), Qt::red};
  QString text = Texts::tr("Błąd MODBUS: ");
  switch (modbusError) {
    case 1: text += Texts::tr("Błędna funkcja (kod 1)"); break;
    case 2: text += Texts::tr("Nieistniejący rejestr (kod 2)"); break;
    case 3: text += Texts::tr("Zakres wartości (kod 3)"); break;
    case 16: text += Texts::tr("Brak odpowiedzi (TIMEOUT)"); break;
    default: break;
  }
  return StateLook{text, Qt::red};
}

StateLook ProgramStatusDisconnected() { return {"----", ToQColor(colors::kIdle)}; }

// Large values lose their decimals so the box keeps its width; the speed
// looks at the signed value, so a negative speed of -1500 keeps the chosen
// decimals.
QString FormatAxisSpeed(float v, int decimals) {
  // The first test uses the magnitude, so -12000 is shown with no decimals just as 12000 is.
  if (std::fabs(v) >= 10000) return Fixed(v, 7, 0);
  if (v >= 1000) return Fixed(v, 6, 1);
  return Fixed(v, 6, decimals);
}

QString FormatAxisPosition(float x, int decimals) {
  // Unlike the speed, both tests use the magnitude: -2500.5 is shown with one decimal.
  if (std::fabs(x) >= 10000) return Fixed(x, 8, 0);
  if (std::fabs(x) >= 1000) return Fixed(x, 6, 1);
  return Fixed(x, 6, decimals);
}

QString FormatEncoder(float x, int decimals) { return Fixed(x, 6, decimals); }

QString AxisList(std::uint8_t mask) {
  QString s;
  for (int bit = 0; bit < 4; ++bit)
    if (mask & (1 << bit)) s += (bit == 0 ? "" : " ") + QString::number(bit + 1);
  return s;
}

bool Blinker::Step() {
  // The counter goes 1 on the first call (no flip) and 2 on the second, which resets it to 0 and
  // flips.
  if (++counter_ <= 1) return false;
  counter_ = 0;
  return true;
}
