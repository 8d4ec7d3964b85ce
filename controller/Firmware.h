#pragma once
// The oldest controller firmware the studio works with: older firmware lacks
// commands the console and the program transfer rely on.

namespace controller {

constexpr float kMinimumFirmware = 1.7f;

}  // namespace controller
