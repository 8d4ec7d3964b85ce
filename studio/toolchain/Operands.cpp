// One statement argument to one operand: a constant, a user register, a
// system register or a variable, created on first assignment.

#include <algorithm>
#include <cmath>

#include "Compiler.h"
#include "Lexicon.h"

namespace kvl {
namespace {

constexpr float kConstantLimit = 16777216.0f;  // 2^24: singles hold every integer below it
constexpr int kMaxRegisterIndex = 248;
constexpr float kMaxUserAddress = 65535.0f;

std::optional<float> IntegerValue(std::string_view text) {
  if (!IsNumber(text)) return std::nullopt;
  const ParsedNumber n = ParseNumber(text);
  if (n.kind != NumberKind::Integer) return std::nullopt;
  return n.value;
}

}  // namespace

IndexedName SplitIndexedName(std::string_view token) {
  IndexedName result{std::string(token), 0, false};
  const auto firstDigit = std::find_if(token.begin(), token.end(), IsDigit);
  if (firstDigit == token.end() || firstDigit == token.begin()) return result;
  const std::size_t at = static_cast<std::size_t>(firstDigit - token.begin());
  const auto index = IntegerValue(token.substr(at));
  if (!index) return result;
  result.name = std::string(token.substr(0, at));
  // Far beyond any register's range; kept finite so it converts safely.
  result.index = *index > 1e9f ? 1000000000 : static_cast<int>(*index);
  result.hasIndex = true;
  return result;
}

std::uint16_t Compiler::FindVariable(std::string_view name) const {
  for (std::size_t i = 0; i < variables_.size(); ++i)
    if (variables_[i] == name) return static_cast<std::uint16_t>(i);
  return kNotFound;
}

std::uint16_t Compiler::AddVariable(std::string_view name) {
  if (const auto i = FindVariable(name); i != kNotFound) return i;
  if (static_cast<int>(variables_.size()) >= kMaxVariables) return kNotFound;
  variables_.emplace_back(name);
  return static_cast<std::uint16_t>(variables_.size() - 1);
}

int Compiler::ResolveNumber(std::string_view text, bool destination, Operand& out) const {
  if (destination) return code::kBadSet;
  const ParsedNumber n = ParseNumber(text);
  if (n.kind == NumberKind::Invalid) return code::kDecimalSeparator;
  if (!(std::abs(n.value) < kConstantLimit)) return code::kNumberTooLarge;
  out = Operand{n.kind == NumberKind::Integer ? optype::kInteger : optype::kReal, 0, n.value, false};
  return code::kOk;
}

int Compiler::ResolveUserRegister(std::string_view text, Operand& out) const {
  const auto address = IntegerValue(text.substr(2));
  // An address that does not fit the 16-bit field would reach another
  // register than the one written: refused rather than cut.
  if (!address || *address < 0 || *address > kMaxUserAddress) return code::kBadModbusAddress;
  std::uint8_t type;
  switch (text[1]) {
    case 'I': type = optype::kUserInt; break;
    case 'D': type = optype::kUserDint; break;
    case 'R': type = optype::kUserReal; break;
    case 'B': type = optype::kUserBigB; break;
    case 'b': type = optype::kUserB; break;
    default: return code::kBadModbusAddress;
  }
  out = Operand{type, static_cast<std::uint16_t>(*address), 0, false};
  return code::kOk;
}

int Compiler::ResolveOperand(std::string_view token, bool destination, Operand& out) {
  const std::string_view text = ApplyDefinition(token);
  if (IsNumber(text)) return ResolveNumber(text, destination, out);
  if (text.size() >= 3 && text[0] == '$') return ResolveUserRegister(text, out);

  const IndexedName split = SplitIndexedName(text);
  for (const auto& r : kRegisters) {
    if (r.name != split.name || r.indexed != split.hasIndex) continue;
    if (split.index > kMaxRegisterIndex) return code::kBadSet;
    out = Operand{r.code, static_cast<std::uint16_t>(split.index), 0, r.readOnly};
    return code::kOk;
  }
  if (const auto v = FindVariable(text); v != kNotFound) {
    out = Operand{optype::kVariable, v, 0, false};
    return code::kOk;
  }
  if (!destination) return code::kUnknownVariable;
  if (const int reserved = IsReservedName(text); reserved != 0) return reserved;
  if (positions_.FindPosition(text)) return code::kVariableIsPosition;
  const auto v = AddVariable(text);
  if (v == kNotFound) return code::kUnidentified;
  warningName_ = std::string(text);
  out = Operand{optype::kVariable, v, 0, false};
  return code::kVariableCreated;
}

}  // namespace kvl
