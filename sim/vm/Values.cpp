#include "Values.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qtrsim::vm {
namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

bool Finite(float v, float& out) {
  out = v;
  return std::isfinite(v);
}

}  // namespace

bool ToInt32(float v, std::int32_t& out) {
  if (std::isnan(v)) return false;
  const double t = std::trunc(static_cast<double>(v));
  out = static_cast<std::int32_t>(std::clamp(t, -2147483648.0, 2147483647.0));
  return true;
}

bool ToIndex(float v, std::int64_t& out) {
  if (!std::isfinite(v) || v < 0 || v > 16777216.0f || v != std::trunc(v)) return false;
  out = static_cast<std::int64_t>(v);
  return true;
}

bool Operate(std::uint8_t op, float a, bool hasB, float b, float& result) {
  std::int32_t ia = 0, ib = 0;
  const bool ints = ToInt32(a, ia) && (!hasB || ToInt32(b, ib));
  switch (op) {
    case 0xF0: return Finite(a, result);
    // One operand: negation and logical not.
    case 0x2D: return Finite(hasB ? a - b : -a, result);
    case 0x21: result = a == 0.0f ? 1.0f : 0.0f; return !hasB && !std::isnan(a);
    case 0xCA: return a >= 0 && Finite(std::sqrt(a), result);
    case 0xCB: return Finite(std::sin(a * kDeg), result);
    case 0xCC: return Finite(std::cos(a * kDeg), result);
    case 0xCD: {
      const float c = std::cos(a * kDeg);
      return c != 0 && Finite(std::sin(a * kDeg) / c, result);
    }
    case 0xCE: {
      const float s = std::sin(a * kDeg);
      return s != 0 && Finite(std::cos(a * kDeg) / s, result);
    }
    case 0xCF: return a >= -1 && a <= 1 && Finite(std::asin(a) / kDeg, result);
    case 0xD0: return a >= -1 && a <= 1 && Finite(std::acos(a) / kDeg, result);
    default: break;
  }
  if (!hasB) return false;
  switch (op) {
    case 0x2B: return Finite(a + b, result);
    case 0x2A: return Finite(a * b, result);
    case 0x2F: return b != 0 && Finite(a / b, result);
    case 0xC8: return Finite(std::min(a, b), result);
    case 0xC9: return Finite(std::max(a, b), result);
    case 0xF8: result = (a != 0 || b != 0) ? 1.0f : 0.0f; return !std::isnan(a) && !std::isnan(b);
    case 0x4C: result = (a != 0 && b != 0) ? 1.0f : 0.0f; return !std::isnan(a) && !std::isnan(b);
    default: break;
  }
  if (!ints) return false;
  const auto ua = static_cast<std::uint32_t>(ia);
  switch (op) {
    case 0x26: result = static_cast<float>(ia & ib); return true;
    case 0xAE: result = static_cast<float>(ia | ib); return true;
    case 0x25:
      if (ib == 0) return false;
      // INT32_MIN % -1 overflows in C++; its remainder is 0.
      result = ib == -1 ? 0.0f : static_cast<float>(ia % ib);
      return true;
    case 0x7C: result = ib < 0 || ib > 31 ? 0.0f : static_cast<float>(static_cast<std::int32_t>(ua >> ib)); return true;
    case 0x78: result = ib < 0 || ib > 31 ? 0.0f : static_cast<float>(static_cast<std::int32_t>(ua << ib)); return true;
    default: return false;
  }
}

bool Compare(std::uint8_t op, float a, float b, bool& result) {
  switch (op) {
    case 0x3C: result = a < b; return true;
    case 0x3D: result = a == b; return true;
    case 0x3E: result = a > b; return true;
    case 0x7B: result = a >= b; return true;
    case 0x79: result = a <= b; return true;
    case 0x5E: result = a != b; return true;
    case 0x4C: result = a != 0 && b != 0; return true;
    case 0xF8: result = a != 0 || b != 0; return true;
    default: break;
  }
  std::int32_t ia = 0, ib = 0;
  if (!ToInt32(a, ia) || !ToInt32(b, ib)) return false;
  switch (op) {
    case 0x26: result = (ia & ib) != 0; return true;
    case 0x7C: result = (ia | ib) != 0; return true;
    default: return false;
  }
}

}  // namespace qtrsim::vm
