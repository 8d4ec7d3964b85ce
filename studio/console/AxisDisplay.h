#pragma once
// How the console shows the live values: axis state texts and colours, the
// number formats of speed, position and encoder, the program run state, and
// the blinking of error states.

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

struct StateLook {
  QString text;
  QColor colour;   // unused when blinking
  bool blinking = false;
};

// From the state byte of the axis status record (devlink::AxisState).
// Nothing for a state the controller does not define: the box stays as it is.
std::optional<StateLook> AxisStateLook(std::uint8_t state);
std::optional<StateLook> ProgramStatusLook(int runState, int modbusError);
StateLook ProgramStatusDisconnected();

QString FormatAxisSpeed(float v, int decimals);
QString FormatAxisPosition(float x, int decimals);
QString FormatEncoder(float x, int decimals);

// "1", " 2", " 3", " 4" for the set bits, in order: bits 0 and 2 give "1 3".
QString AxisList(std::uint8_t mask);

// One counter shared by every blinking box: every second blinking update
// flips the boxes between red and the window colour, so a blinking axis
// changes colour every 100 ms at the 50 ms display rate.
class Blinker {
 public:
  // Counts one blinking update; true when the boxes flip now.
  bool Step();

 private:
  int counter_ = 0;
};
