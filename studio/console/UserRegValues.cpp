/*
 * Turns typed text into a user register value of a given type, and gives how many words each type
 * takes and the last address at which it may start.
 */
#include "UserRegValues.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "NumberFormat.h"

namespace userregs {

using devlink::UserRegType;
using devlink::UserRegValue;

bool Wide(UserRegType t) { return t == UserRegType::Dint || t == UserRegType::Real; }

// One word is kept free after a wide value, so a DINT or REAL starts at most one address before a
// WORD or INT may.
long LastAddress(UserRegType t) { return controller::kUserRegisterCount - (Wide(t) ? 2 : 1); }

std::optional<UserRegValue> ParseValue(UserRegType t, std::string_view text) {
  if (t == UserRegType::Real) {
    double v = 0;
    // Refusing anything above FLT_MAX keeps the float cast finite: "1e39" parses as a double but
    // is refused here rather than stored as infinity.
    if (!numfmt::ParseRealEitherSign(text, v) || std::fabs(v) > FLT_MAX) return std::nullopt;
    return UserRegValue::Real(static_cast<float>(v));
  }
  long v = 0;
  if (!numfmt::ParseInt(text, v)) return std::nullopt;
  switch (t) {
    case UserRegType::Word:
      // For example, "70000" and "-1" are both refused for a WORD rather than wrapped into 16
      // bits.
      if (v < 0 || v > 0xFFFF) return std::nullopt;
      return UserRegValue::Word(static_cast<std::uint16_t>(v));
    case UserRegType::Int:
      if (v < INT16_MIN || v > INT16_MAX) return std::nullopt;
      return UserRegValue::Int(static_cast<std::int16_t>(v));
    default:
      return UserRegValue::Dint(static_cast<std::int32_t>(v));
  }
}

}  // namespace userregs
