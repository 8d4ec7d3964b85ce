#pragma once
// What qt316ctl prints: status snapshots, differences between a settings
// file and a controller, register values. Plain C++. Numbers are printed
// exactly (the shortest text that reads back as the same 32-bit value) with
// "." as the decimal sign, whatever the system uses.

#include <string>
#include <vector>

#include "Layouts.h"
#include "SettingsFile.h"

namespace ctl {

std::string AxisStateName(std::uint8_t state);
std::string RunStateName(std::uint8_t state);
// The axis states that report an error: a program must not start over them
// unless the user insists.
bool AxisReportsError(std::uint8_t state);

std::string StatusText(const devlink::IoStatus& io, const devlink::AxisStatus& axes);
std::string StatusJson(const devlink::IoStatus& io, const devlink::AxisStatus& axes);

// One line per difference: "M1 Gear: file 400, controller 1000".
std::string DifferencesText(const std::vector<settingsfile::Difference>& differences);
std::string DifferencesJson(const std::vector<settingsfile::Difference>& differences);

std::string RegisterValueText(const devlink::UserRegValue& value);
std::string TypeName(devlink::UserRegType type);

// A real as JSON takes it: exact, or null for what JSON cannot hold.
std::string Exact(float value);

}  // namespace ctl
