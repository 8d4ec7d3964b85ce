#pragma once
// The controller language's vocabulary. The tables keep their order: the
// editor lists them as they stand, and the first match wins wherever they are
// searched. Everything is case-sensitive and compared byte for byte.

#include <array>
#include <cstdint>
#include <string_view>

namespace kvl {

struct CommandInfo {
  std::string_view keyword;
  std::uint8_t opcode;
};

struct RegisterInfo {
  std::string_view name;
  std::uint8_t code;
  bool indexed;   // written with a decimal index behind the name (OUT4)
  bool readOnly;
};

struct CodedName {
  std::string_view name;
  std::uint8_t code;
};

struct ConstantInfo {
  std::string_view name;
  std::string_view value;
};

extern const std::array<CommandInfo, 41> kCommands;
extern const std::array<RegisterInfo, 49> kRegisters;
extern const std::array<std::string_view, 43> kInterruptSources;
extern const std::array<CodedName, 10> kComparisons;
extern const std::array<CodedName, 28> kOperators;
extern const std::array<ConstantInfo, 22> kConstants;
extern const std::array<std::string_view, 18> kNameSeparators;

// Opcodes the compiler itself treats specially.
namespace op {
constexpr std::uint8_t kSet = 1, kIf = 2, kEndif = 3, kElse = 4, kWhile = 5, kEndwhile = 6,
                       kWait = 7, kDelay = 8, kJump = 9, kReturn = 10, kInterruptEntry = 11,
                       kEnd = 12, kProgreset = 13, kSwitch = 14, kCase = 15, kEndswitch = 16,
                       kPulse = 17, kModbusrNreg = 26, kWaitpos = 107;
}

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
