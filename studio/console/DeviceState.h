#pragma once
// The studio's model of the controller, written by the reply dispatcher and
// read by the views. The views never ask the controller themselves; they show
// what the last replies left here. Nothing is cleared on a disconnect: the
// views keep the last values until they look at the link state.

#include <string>

#include "Layouts.h"

struct DeviceState {
  std::string DevName;
  std::string DevNote;
  float FwVersion = 0;
  float HwVersion = 0;
  devlink::AxisStatus AxisStatus{};
  devlink::IoStatus IoStatus{};
  devlink::RampSet RampParams{};  // last ramp parameters sent
  devlink::WatchValues WatchValues{};  // the editor's watch list, as last polled
};

// The configuration blocks as the request chains read and write them.
struct ParameterBlocks {
  std::array<devlink::AxisBlock, devlink::kAxisCount> axes{};
  devlink::InputBlock inputs{};
  devlink::AnalogBlock analog{};
  devlink::CommBlock comm{};
  devlink::Activation activation{};
  friend bool operator==(const ParameterBlocks&, const ParameterBlocks&) = default;
};
