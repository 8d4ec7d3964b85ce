#pragma once
// What the I/O preview shows for one status block, free of Qt: the colour of
// every lamp and the texts of the numeric fields.

#include <cstdint>
#include <string>
#include <vector>

#include "Colors.h"
#include "Layouts.h"

namespace preview {

constexpr int kInputLamps = 28;   // IN1..IN28; IN21..IN28 on the extension
constexpr int kOutputLamps = 16;  // OUT1..OUT16; OUT9..OUT16 on the extension
constexpr int kMainInputs = 20;
constexpr int kMainOutputs = 8;
// The simulation commands carry 16 bits: inputs above IN16 cannot be simulated.
constexpr int kSimulatedInputs = 16;

constexpr colors::Rgb kOn{165, 255, 0};
constexpr colors::Rgb kOff{255, 0, 0};
constexpr colors::Rgb kPowerOn{154, 205, 50};
constexpr colors::Rgb kWhite{255, 255, 255};
constexpr colors::Rgb kBlack{0, 0, 0};
constexpr colors::Rgb kOrange{255, 165, 0};

struct Lamp {
  std::string name;  // the control's object name
  colors::Rgb colour;
};

// Every lamp of the front in a fixed order: inputs, outputs, drive outputs,
// status lamps, RUN switch, port activity.
std::vector<Lamp> LampColours(const devlink::IoStatus& s, bool linkActive);

// Field texts; `decimals` is the console's number of decimals.
std::string AnalogText(std::uint16_t millivolts);
std::string SpeedText(float v, int decimals);
std::string PositionText(float p, int decimals);
std::string EncoderPositionText(float p, int decimals);

}  // namespace preview
