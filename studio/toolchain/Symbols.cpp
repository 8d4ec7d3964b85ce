/*
 * Answers the debugger's and the editor's lookups from the tables the compiler keeps. A negative
 * index or kNotFound from the compiler becomes an empty optional. Label lookups reuse the checked
 * instruction-to-line mapping.
 */
#include "Symbols.h"

#include "Lexicon.h"

namespace kvl {

std::optional<int> SourceLineOfInstruction(const Compiler& compiler, int instruction) {
  // Instructions outside the loaded image are refused before the compiler is asked.
  if (instruction < 0 || instruction >= compiler.Image().count) return std::nullopt;
  const int line = compiler.LineOfInstruction(instruction);
  return line < 0 ? std::nullopt : std::optional(line);
}

std::optional<int> InstructionOfSourceLine(const Compiler& compiler, int line) {
  const int k = compiler.InstructionOfLine(line);
  return k < 0 ? std::nullopt : std::optional(k);
}

std::optional<int> SourceLineOfLabel(const Compiler& compiler, std::string_view name) {
  const std::uint16_t k = compiler.FindLabel(name);
  if (k == kNotFound) return std::nullopt;
  return SourceLineOfInstruction(compiler, k);
}

std::optional<WatchTarget> WatchTargetOf(const Compiler& compiler, std::string_view name) {
  // Variables are tried first, so a variable named like a register is watched as the variable.
  if (const auto v = compiler.FindVariable(name); v != kNotFound) return WatchTarget{optype::kVariable, v};
  const IndexedNameView split = SplitIndexedNameView(name);
  const int row = FindRegister(split.name);  // names are unique: the only candidate
  // An indexed register needs an index after its name and a plain one must have none; indices
  // above 248 are refused.
  if (row >= 0 && controller::kRegisters[row].indexed == split.hasIndex && split.index <= 248)
    return WatchTarget{controller::kRegisters[row].code, static_cast<std::uint16_t>(split.index)};
  return std::nullopt;
}

std::vector<std::string> LabelNames(const Compiler& compiler) {
  std::vector<std::string> names;
  for (const auto& l : compiler.Labels()) names.push_back(l.name);
  return names;
}

}  // namespace kvl
