#pragma once
// The operators, functions and comparisons of the language on its values,
// single-precision reals. Each returns false where the result does not exist
// (division by zero, the root of a negative number, an unknown code): the
// statement then fails instead of carrying on with a made-up value.

#include <cstdint>

namespace qtrsim::vm {

// The operator of an assignment (0xF0: none) on a and, when hasB, b.
bool Operate(std::uint8_t op, float a, bool hasB, float b, float& result);

// A comparison of IF, WHILE and WAIT.
bool Compare(std::uint8_t op, float a, float b, bool& result);

// A value used as an integer (index, address, count): whole, 0 or more and
// within the 24 bits a single holds exactly.
bool ToIndex(float v, std::int64_t& out);

// A value cut to a 32-bit integer for the bit operators; values outside the
// range saturate, a value that is not a number gives false.
bool ToInt32(float v, std::int32_t& out);

}  // namespace qtrsim::vm
