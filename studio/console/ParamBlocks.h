#pragma once
// Between the parameter texts and the controller's configuration blocks, and
// between the communication block and the settings of the page
// "Komunikacja". Plain C++.
//
// Writing converts every text into a copy of the blocks and changes the
// blocks only when all converted, so a text that does not convert leaves
// them as they were and nothing half-converted can be sent or saved. Bytes
// no parameter covers keep what the blocks held: the axis's ramp (speed,
// acceleration, deceleration) and each input's interrupt setting.

#include <array>
#include <optional>
#include <string>

#include "DeviceState.h"
#include "ParamTable.h"

namespace params {

struct ConversionError {
  GroupKind kind = GroupKind::Axis;
  int group = 0;
  std::string key;
  std::string text;
  // The text is a number, but outside the parameter's declared range or
  // what the controller's field holds: `minimum`..`maximum`.
  bool outOfRange = false;
  double minimum = 0;
  double maximum = 0;
  // A number other than 0 too small for the controller's real: it would
  // arrive as 0.
  bool tooSmall = false;
};

std::optional<ConversionError> ParamsToBlocks(const DeviceParams& values, ParameterBlocks& blocks);

// Each text in the format of its block field, with the field's value kept
// beside it, so a value nobody edits converts back to the very same bits. A
// real the format would show as 0 shows in full instead. A list byte beyond
// the option list shows as its number, which no option matches, so writing
// keeps the byte the controller has.
void BlocksToParams(const ParameterBlocks& blocks, DeviceParams& values);

// The page "Komunikacja" as item indexes of its lists.
constexpr int kSlaveAddressItems = 247;  // addresses 1..247
constexpr int kMaxTimeout = 250;
constexpr int kMaxRetry = 20;
constexpr std::array<int, 5> kBaudRates = {9600, 19200, 38400, 57600, 115200};
constexpr int kParityItems = 3;  // None, Odd, Even

struct CommSettings {
  int slaveItem = 0;                     // address - 1
  std::array<int, 3> baudItem{2, 2, 2};  // COM0, COM1, COM2
  std::array<int, 3> parityItem{0, 0, 0};
  bool com2Master = false;
  int timeoutItem = 5;  // the list holds 0..250, so the item is the value
  int retryItem = 5;
  friend bool operator==(const CommSettings&, const CommSettings&) = default;
};

// Fills the settings from a communication block. A baud rate that is not
// in the list keeps the item `settings` had.
void FillCommSettings(const devlink::CommBlock& block, CommSettings& settings);
devlink::CommBlock BuildCommBlock(const CommSettings& settings);

}  // namespace params
