/*
 * Numeric helpers for the interpreter: converting floats to integers or indices, the operators of
 * an expression and the conditions of a comparison. Each returns false rather than yield a NaN, an
 * infinity or an undefined integer result, and leaves reporting the error to the caller.
 * Arithmetic works on floats; bitwise operators first truncate both operands to 32-bit integers.
 */
#include "Values.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controller/Instructions.h"

namespace qtrsim::vm {
namespace {

namespace oper = controller::oper;
namespace cmp = controller::cmp;

// Trigonometric operators take and give degrees: asin(1) gives 90.
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// The result is stored even when it is not finite; only the return value tells.
bool Finite(float v, float& out) {
  out = v;
  return std::isfinite(v);
}

}  // namespace

bool ToInt32(float v, std::int32_t& out) {
  if (std::isnan(v)) return false;
  // Truncates toward zero and saturates: -2.9 gives -2 and 3e10 gives 2147483647; only NaN fails.
  const double t = std::trunc(static_cast<double>(v));
  out = static_cast<std::int32_t>(std::clamp(t, -2147483648.0, 2147483647.0));
  return true;
}

bool ToIndex(float v, std::int64_t& out) {
  // Whole numbers from 0 to 2^24, the range in which a float holds every integer exactly; 2.5 and
  // -1 fail.
  if (!std::isfinite(v) || v < 0 || v > 16777216.0f || v != std::trunc(v)) return false;
  out = static_cast<std::int64_t>(v);
  return true;
}

bool Operate(std::uint8_t op, float a, bool hasB, float b, float& result) {
  std::int32_t ia = 0, ib = 0;
  // Computed up front but used only by the integer operators at the end.
  const bool ints = ToInt32(a, ia) && (!hasB || ToInt32(b, ib));
  switch (op) {
    case oper::kNone: return Finite(a, result);
    // One operand: negation and logical not.
    case oper::kSub: return Finite(hasB ? a - b : -a, result);
    case oper::kNot: result = a == 0.0f ? 1.0f : 0.0f; return !hasB && !std::isnan(a);
    case oper::kSqrt: return a >= 0 && Finite(std::sqrt(a), result);
    case oper::kSin: return Finite(std::sin(a * kDeg), result);
    case oper::kCos: return Finite(std::cos(a * kDeg), result);
    case oper::kTg: {
      const float c = std::cos(a * kDeg);
      return c != 0 && Finite(std::sin(a * kDeg) / c, result);
    }
    case oper::kCtg: {
      const float s = std::sin(a * kDeg);
      return s != 0 && Finite(std::cos(a * kDeg) / s, result);
    }
    case oper::kAsin: return a >= -1 && a <= 1 && Finite(std::asin(a) / kDeg, result);
    case oper::kAcos: return a >= -1 && a <= 1 && Finite(std::acos(a) / kDeg, result);
    default: break;
  }
  // Every operator past the one-operand group needs b.
  if (!hasB) return false;
  switch (op) {
    case oper::kAdd: return Finite(a + b, result);
    case oper::kMul: return Finite(a * b, result);
    case oper::kDiv: return b != 0 && Finite(a / b, result);
    case oper::kMin: return Finite(std::min(a, b), result);
    case oper::kMax: return Finite(std::max(a, b), result);
    case oper::kOr: result = (a != 0 || b != 0) ? 1.0f : 0.0f; return !std::isnan(a) && !std::isnan(b);
    case oper::kAnd: result = (a != 0 && b != 0) ? 1.0f : 0.0f; return !std::isnan(a) && !std::isnan(b);
    default: break;
  }
  // Integer operators refuse a NaN operand; infinities saturate in ToInt32.
  if (!ints) return false;
  const auto ua = static_cast<std::uint32_t>(ia);
  switch (op) {
    case oper::kBitAnd: result = static_cast<float>(ia & ib); return true;
    case oper::kBitOr: result = static_cast<float>(ia | ib); return true;
    case oper::kMod:
      if (ib == 0) return false;
      // INT32_MIN % -1 overflows in C++; its remainder is 0.
      result = ib == -1 ? 0.0f : static_cast<float>(ia % ib);
      return true;
    // Shifts act on the unsigned bits, so Shr fills with zeros: -8 shifted right by 28 gives 15;
    // counts outside 0..31 give 0.
    case oper::kShr: result = ib < 0 || ib > 31 ? 0.0f : static_cast<float>(static_cast<std::int32_t>(ua >> ib)); return true;
    case oper::kShl: result = ib < 0 || ib > 31 ? 0.0f : static_cast<float>(static_cast<std::int32_t>(ua << ib)); return true;
    default: return false;
  }
}

bool Compare(std::uint8_t op, float a, float b, bool& result) {
  switch (op) {
    case cmp::kLess: result = a < b; return true;
    case cmp::kEqual: result = a == b; return true;
    case cmp::kGreater: result = a > b; return true;
    case cmp::kGreaterEqual: result = a >= b; return true;
    case cmp::kLessEqual: result = a <= b; return true;
    case cmp::kNotEqual: result = a != b; return true;
    // Logical conditions treat any nonzero value as true.
    case cmp::kAnd: result = a != 0 && b != 0; return true;
    case cmp::kOr: result = a != 0 || b != 0; return true;
    default: break;
  }
  std::int32_t ia = 0, ib = 0;
  // Bit conditions truncate both values; a NaN fails.
  if (!ToInt32(a, ia) || !ToInt32(b, ib)) return false;
  switch (op) {
    case cmp::kBitAnd: result = (ia & ib) != 0; return true;
    case cmp::kBitOr: result = (ia | ib) != 0; return true;
    default: return false;
  }
}

}  // namespace qtrsim::vm
