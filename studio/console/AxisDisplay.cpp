#include "AxisDisplay.h"

#include <QCoreApplication>
#include <cmath>

#include "Codes.h"
#include "Colors.h"
#include "NumberFormat.h"
#include "ValueEntry.h"

namespace {

QString Tr(const char* text, const char* key = nullptr) { return QCoreApplication::translate("TFMain", text, key); }

const QColor kActive(165, 255, 0);
const QColor kReached(173, 216, 230);
const QColor kRunning(154, 205, 50);

QString Fixed(float v, int precision, int decimals) {
  return QString::fromStdString(numfmt::FormatFixed(v, precision, decimals));
}

}  // namespace

std::optional<StateLook> AxisStateLook(std::uint8_t state) {
  using devlink::AxisState;
  const QColor idle = ToQColor(colors::kIdle), busy = ToQColor(colors::kClamped);
  switch (static_cast<AxisState>(state)) {
    case AxisState::Off: return StateLook{Tr("Wyłączony", "IDS_298"), idle};
    case AxisState::On: return StateLook{Tr("Włączony", "IDS_299"), busy};
    case AxisState::SpeedMode: return StateLook{Tr("Tryb predkosci", "IDS_300"), kActive};
    case AxisState::PositionMode: return StateLook{Tr("Tryb pozycji ", "IDS_301"), kActive};
    case AxisState::PositionReached: return StateLook{Tr("Pozycja osiągnięta ", "IDS_302"), kReached};
    case AxisState::PositionError: return StateLook{Tr("Błąd pozycji ", "IDS_305"), {}, true};
    case AxisState::Homing: return StateLook{Tr("Bazowanie ", "IDS_303"), kActive};
    case AxisState::Overload: return StateLook{Tr("Przeciążenie ", "IDS_306"), {}, true};
    case AxisState::PositionCorrection: return StateLook{Tr("Korekcja pozycji ", "IDS_304"), busy};
    case AxisState::LimitLeft: return StateLook{Tr("Limit L"), busy};
    case AxisState::LimitRight: return StateLook{Tr("Limit R"), busy};
    case AxisState::LinearInterpolation: return StateLook{Tr("Interp. liniowa"), busy};
    case AxisState::CircularInterpolation: return StateLook{Tr("Interp. kołowa"), busy};
    case AxisState::Error: return StateLook{Tr("Błąd"), {}, true};
  }
  return std::nullopt;  // a state byte the controller does not define
}

std::optional<StateLook> ProgramStatusLook(int runState, int modbusError) {
  using devlink::RunState;
  switch (static_cast<RunState>(runState)) {
    case RunState::Stopped: return StateLook{Tr("Program wyłączony", "IDS_274"), ToQColor(colors::kIdle)};
    case RunState::Running: return StateLook{Tr("Program uruchomiony", "IDS_275"), kRunning};
    case RunState::Paused: return StateLook{Tr("Program wstrzymany", "IDS_276"), ToQColor(colors::kClamped)};
    case RunState::Error: break;
    default: return std::nullopt;
  }
  if (modbusError == 0) return StateLook{Tr("Błąd ", "IDS_277"), Qt::red};
  QString text = Tr("Błąd MODBUS: ");
  switch (modbusError) {
    case 1: text += Tr("Błędna funkcja (kod 1)"); break;
    case 2: text += Tr("Nieistniejący rejestr (kod 2)"); break;
    case 3: text += Tr("Zakres wartości (kod 3)"); break;
    case 16: text += Tr("Brak odpowiedzi (TIMEOUT)"); break;
    default: break;
  }
  return StateLook{text, Qt::red};
}

StateLook ProgramStatusDisconnected() { return {"----", ToQColor(colors::kIdle)}; }

// Large values lose their decimals so the box keeps its width; the speed
// looks at the signed value, so a negative speed of -1500 keeps the chosen
// decimals.
QString FormatAxisSpeed(float v, int decimals) {
  if (std::fabs(v) >= 10000) return Fixed(v, 7, 0);
  if (v >= 1000) return Fixed(v, 6, 1);
  return Fixed(v, 6, decimals);
}

QString FormatAxisPosition(float x, int decimals) {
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
  if (++counter_ <= 1) return false;
  counter_ = 0;
  return true;
}
