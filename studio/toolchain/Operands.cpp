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

IndexedNameView SplitIndexedNameView(std::string_view token) {
  IndexedNameView result{token, 0, false};
  const auto firstDigit = std::find_if(token.begin(), token.end(), IsDigit);
  if (firstDigit == token.end() || firstDigit == token.begin()) return result;
  const std::size_t at = static_cast<std::size_t>(firstDigit - token.begin());
  const std::string_view digits = token.substr(at);
  if (digits.size() <= 9 && std::all_of(digits.begin(), digits.end(), IsDigit)) {
    // The usual «OUT12», read as IntegerValue reads it: a single of the
    // value (exact below 2^24, as any index of a register is), then its int.
    std::uint32_t n = 0;
    for (char c : digits) n = n * 10 + static_cast<std::uint32_t>(c - '0');
    result.name = token.substr(0, at);
    result.index = static_cast<int>(static_cast<float>(n));
    result.hasIndex = true;
    return result;
  }
  const auto index = IntegerValue(digits);
  if (!index) return result;
  result.name = token.substr(0, at);
  // Far beyond any register's range; kept finite so it converts safely.
  result.index = *index > 1e9f ? 1000000000 : static_cast<int>(*index);
  result.hasIndex = true;
  return result;
}

IndexedName SplitIndexedName(std::string_view token) {
  const IndexedNameView split = SplitIndexedNameView(token);
  return {std::string(split.name), split.index, split.hasIndex};
}

std::uint16_t Compiler::FindVariable(std::string_view name) const {
  const int i = variableIndex_.Find(name, [this](int k) -> std::string_view { return variables_[k]; });
  return i >= 0 ? static_cast<std::uint16_t>(i) : kNotFound;
}

std::uint16_t Compiler::AddVariable(std::string_view name) {
  if (const auto i = FindVariable(name); i != kNotFound) return i;
  if (static_cast<int>(variables_.size()) >= kMaxVariables) return kNotFound;
  variables_.emplace_back(name);
  const int at = static_cast<int>(variables_.size() - 1);
  variableIndex_.Add(name, at, [this](int k) -> std::string_view { return variables_[k]; });
  return static_cast<std::uint16_t>(at);
}

void Compiler::ClearVariables() {
  variables_.clear();
  variableIndex_.Clear();
}

void Compiler::SetPositionTable(const PositionTable& positions) {
  positions_ = positions;
  IndexPositions();
}

// As PositionTable::FindPosition: the first row of the name among the rows
// the block holds.
void Compiler::IndexPositions() {
  positionIndex_.Clear();
  const auto& rows = positions_.Rows();
  const int n = std::min(static_cast<int>(rows.size()), kMaxPositions);
  const auto nameAt = [&rows](int i) -> std::string_view { return rows[i].name; };
  for (int i = 0; i < n; ++i) positionIndex_.Add(rows[i].name, i, nameAt);
}

std::optional<int> Compiler::FindPosition(std::string_view name) const {
  const auto& rows = positions_.Rows();
  const int i = positionIndex_.Find(name, [&rows](int k) -> std::string_view { return rows[k].name; });
  return i >= 0 ? std::optional(i) : std::nullopt;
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

  // Register names are unique: the row of the name is the only candidate.
  const IndexedNameView split = SplitIndexedNameView(text);
  if (const int row = FindRegister(split.name); row >= 0 && controller::kRegisters[row].indexed == split.hasIndex) {
    const controller::RegisterInfo& r = controller::kRegisters[row];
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
  if (FindPosition(text)) return code::kVariableIsPosition;
  const auto v = AddVariable(text);
  if (v == kNotFound) return code::kUnidentified;
  warningName_ = std::string(text);
  out = Operand{optype::kVariable, v, 0, false};
  return code::kVariableCreated;
}

}  // namespace kvl
