#pragma once
// The colours that signal state in every window. Plain values so that plain
// code (the compiler's console lines, say) can name them too.

#include <cstdint>

namespace colors {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb kError{253, 124, 102};     // error, invalid value, no connection
constexpr Rgb kClamped{255, 165, 0};     // value clamped to a bound, busy
constexpr Rgb kReceived{175, 216, 135};  // connected, value received
constexpr Rgb kIdle{211, 211, 211};      // off, idle
constexpr Rgb kConnectedPanel{0, 102, 153};
constexpr Rgb kChosen{0, 102, 153};      // a toggle that is down: chosen

}  // namespace colors
