#pragma once
// What the debugger and the editor ask of the last compilation: from the
// controller's instruction index to a source line and back, the line of a
// label, and the watch-list entry for a variable or register name. There is
// no symbol file: the answers come from the tables the compiler keeps, so
// they describe the last compiled source, also after a compiled-program
// file was loaded into the image.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compiler.h"

namespace kvl {

// Entry of the editor's watch list: a register code with the index written
// after its name, or 253 with the variable's index.
struct WatchTarget {
  std::uint8_t type = 0;
  std::uint16_t index = 0;
  friend bool operator==(const WatchTarget&, const WatchTarget&) = default;
};

// 0-based Program-document lines throughout.
std::optional<int> SourceLineOfInstruction(const Compiler& compiler, int instruction);
// Valid only for lines that produced an instruction (a breakpoint's target).
std::optional<int> InstructionOfSourceLine(const Compiler& compiler, int line);
// The line of the instruction the label stands for (the interrupt entry
// itself for an interrupt label).
std::optional<int> SourceLineOfLabel(const Compiler& compiler, std::string_view name);
// A variable of the last compilation, or a register name with its index
// written as in a program («PosM2», «OUTPUTS»).
std::optional<WatchTarget> WatchTargetOf(const Compiler& compiler, std::string_view name);

std::vector<std::string> LabelNames(const Compiler& compiler);  // program order

}  // namespace kvl
