#pragma once
// The controller language's vocabulary. The tables keep their order: the
// editor lists them as they stand, and the first match wins wherever they are
// searched. Everything is case-sensitive and compared byte for byte.

#include <array>
#include <cstdint>
#include <string_view>

#include "controller/Instructions.h"

namespace kvl {

// The statements, registers, comparisons and operators with their codes are
// the controller's instruction set (controller/Instructions.h), shared with
// the interpreter; this header adds what only the compiler needs.

struct ConstantInfo {
  std::string_view name;
  std::string_view value;
};

extern const std::array<std::string_view, controller::source::kCount> kInterruptSources;
extern const std::array<ConstantInfo, 22> kConstants;
extern const std::array<std::string_view, 18> kNameSeparators;

// Index of the row, or -1.
int FindCommand(std::string_view keyword);
int FindRegister(std::string_view name);  // any row of that name, indexed or not
int FindInterruptSource(std::string_view name);
int FindComparison(std::string_view text);
int FindOperator(std::string_view text);

// 0 for a name free to use; 16 when it is a command keyword or a register
// name (whole names only: OUT is reserved, OUT5 is not); 15 when it contains
// one of the name separators. Checked in that order.
int IsReservedName(std::string_view name);

// True for names beginning with "INT_" or "HARDINT_".
bool IsInterruptLabelName(std::string_view name);

constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace kvl
