#pragma once
// User register values as typed: what the register page and qt316ctl accept
// for each type. Plain C++.

#include <optional>
#include <string_view>

#include "Layouts.h"

namespace userregs {

// A DINT or REAL takes two words (n and n + 1).
bool Wide(devlink::UserRegType t);
// The last address a value of type `t` may start at.
long LastAddress(devlink::UserRegType t);

// A value typed for a register of type `t`; none when the text is not such a
// value. A number outside the type's range is refused rather than cut to its
// low bits, which would write another number than the one shown. Both "."
// and "," are taken as the decimal mark.
std::optional<devlink::UserRegValue> ParseValue(devlink::UserRegType t, std::string_view text);

}  // namespace userregs
