// The compile driver: the passes in their order, the program limits, the
// console lines and error marks, and the results kept after a compilation.

#include <algorithm>
#include <filesystem>

#include "controller/BytePack.h"
#include "Compiler.h"
#include "Lexicon.h"
#include "NumberFormat.h"
#include "ProjectFiles.h"
#include "TextCodec.h"

namespace kvl {
namespace {

bool IsError(int r) { return r != code::kOk && r != code::kVariableCreated; }

bool IsBlockOpcode(std::uint8_t opcode) { return opcode >= controller::op::kIf && opcode <= controller::op::kEndwhile; }
bool IsSwitchOpcode(std::uint8_t opcode) { return opcode >= controller::op::kSwitch && opcode <= controller::op::kEndswitch; }

struct InterruptEntry {
  int source = -1;
  std::uint8_t kind = 0;  // 0 for INT_, 1 for HARDINT_
};

InterruptEntry MatchInterruptLabel(std::string_view name) {
  InterruptEntry entry;
  for (const auto& [prefix, kind] : {std::pair{std::string_view("INT_"), 0}, {"HARDINT_", 1}}) {
    if (!name.starts_with(prefix)) continue;
    entry.kind = static_cast<std::uint8_t>(kind);
    entry.source = FindInterruptSource(name.substr(prefix.size()));
  }
  return entry;
}

std::string PositionErrorText(const PositionTable& table, const RowCheck& failure) {
  static constexpr const char* kAxes[] = {"M1/X", "M2/Y", "M3/Vel/R", "M4/A"};
  const int index = failure.record.row;
  const PositionRow& row = table.Rows()[index];
  const std::string name = Cp1250ToUtf8(row.name);
  std::string text = "Tablica pozycji, pozycja nr " + std::to_string(index) + " (" + name + "): ";
  if (failure.failedColumn == 1)
    return text + "niedozwolone znaki lub zastrzeżona nazwa w nazwie pozycji - popraw nazwę";
  const int axis = failure.failedColumn - 2;
  return text + "błędna wartość " + kAxes[axis] + " \"" + Cp1250ToUtf8(row.coords[axis]) +
         "\" - wpisz liczbę z separatorem dziesiętnym '" + numfmt::DecimalSeparator() +
         "' albo x, gdy oś nie jest używana";
}

}  // namespace

Compiler::Compiler() {
  ResetDefinitions();
  IndexPositions();
}

void Compiler::ReportAt(Diagnostics& diag, int errorCode, int line, bool shaded) {
  diag.programErrorLines.push_back(line);
  diag.lines.push_back({LineKind::Error, ErrorLineText(errorCode, line),
                        shaded ? std::optional(shade::kError) : std::nullopt});
  errorFlag_ = true;
}

// Takes the lines as the label pass of this compilation prepared them.
void Compiler::CodePass(DocumentLines program, Diagnostics& diag) {
  ResetCommentState();
  int k = 0;            // next instruction index
  std::size_t j = 0;    // label ordinal
  Handler handler = Handler::None;
  std::uint8_t opcode;
  std::string_view name;
  TokenSpan args;
  const auto labelNameAt = [this](int i) -> std::string_view { return labels_[i].name; };
  std::size_t linesDone = 0;
  for (std::size_t lineNo = 0; lineNo < program.size(); ++lineNo) {
    linesDone = lineNo + 1;
    const int line = static_cast<int>(lineNo);
    const int cls = ClassifyPreparedLine(lineNo, opcode, name, args);
    Record record{};
    bool store = false;
    int result = code::kOk;

    if (cls == lineclass::kLabel || cls == lineclass::kInterruptLabel) {
      if (j >= labels_.size()) {
        result = code::kTooManyLabels;
      } else if (const int first = labelIndex_.Find(name, labelNameAt);
                 first >= 0 && (first != static_cast<int>(j) || labelNameRepeated_[j])) {
        result = code::kDuplicateLabel;  // another label has this name
      }
      if (cls == lineclass::kInterruptLabel) {
        // The label pass counted this line as an instruction: its entry is
        // stored even when the line is in error, so that the indexes of the
        // labels after it stay right.
        const InterruptEntry entry = MatchInterruptLabel(name);
        record[0] = controller::op::kInterruptEntry;
        controller::PutU16(static_cast<std::uint16_t>(k), record.data() + 2);
        record[4] = entry.kind;
        if (entry.source >= 0) {
          record[1] = static_cast<std::uint8_t>(entry.source);
          handler = entry.kind ? Handler::HardInt : Handler::Int;
        } else if (result == code::kOk) {
          result = code::kBadLabelName;  // no such interrupt source
        }
        store = true;
      }
      ++j;
    } else if (cls == lineclass::kStatement) {
      warningName_.clear();
      // A statement missing an argument is stored like every other failing
      // one, again to keep the indexes in step with the label pass.
      result = CompileStatement(opcode, args, record);
      if (opcode == controller::op::kReturn && handler == Handler::HardInt) result = code::kHardintReturn;
      if (opcode == controller::op::kJump || opcode == controller::op::kReturn) handler = Handler::None;
      store = true;
    } else if (cls >= code::kErrorMark) {
      result = cls - code::kErrorMark;
    }

    if (store) {
      if (k >= kMaxInstructions) {
        result = code::kProgramTooLong;
      } else {
        image_.slots[k] = record;
        instructionToLine_.push_back(line);  // at k
        if (line < kMaxMappedLines) lineToInstruction_[line] = k;
        if (IsBlockOpcode(record[0])) blocks_.push_back({record[0], k});
        if (IsSwitchOpcode(record[0])) switches_.push_back({record[0], k});
        image_.count = static_cast<std::uint16_t>(++k);
      }
    }
    if (IsError(result)) {
      ReportAt(diag, result, line, true);
      if (result == code::kProgramTooLong) break;
    } else if (result == code::kVariableCreated) {
      diag.lines.push_back({LineKind::Warning, WarningLineText(line, warningName_), std::nullopt});
    }
  }
  EndPreparedPass(linesDone);
}

CompileOutcome Compiler::CompileProgram(const ProgramSources& sources, const PositionTable& positions,
                                        const CompileOptions& options) {
  ProgramLines lines;
  lines.program.assign(sources.program.begin(), sources.program.end());
  lines.definitions.assign(sources.definitions.begin(), sources.definitions.end());
  return CompileLines(lines, positions, options);
}

CompileOutcome Compiler::CompileLines(const ProgramLines& lines, const PositionTable& positions,
                                      const CompileOptions& options) {
  CompileOutcome out;
  Diagnostics& diag = out.diagnostics;
  errorFlag_ = false;
  blocks_.clear();
  switches_.clear();
  ClearVariables();
  image_.Clear();
  // The maps hold what the program has: an instruction's line for each
  // instruction stored, an instruction (or -1) for each line mapped.
  instructionToLine_.clear();
  instructionToLine_.reserve(kMaxInstructions);
  lineToInstruction_.assign(std::min(lines.program.size(), static_cast<std::size_t>(kMaxMappedLines)), -1);

  // A position row that cannot be built fails the compilation: the program
  // would otherwise go out with positions that are not the ones in the table.
  SetPositionTable(positions);
  if (BlockBuild build = BuildPositionBlock(positions_, positionBlock_); !build.ok) {
    diag.lines.push_back({LineKind::Error, PositionErrorText(positions_, build.failure), shade::kError});
    errorFlag_ = true;
    out.positionFailure = std::move(build.failure);
  }

  if (const LabelPassResult labels = LabelPass(lines.program, lines.definitions); labels.code)
    ReportAt(diag, labels.code, labels.line, false);

  ResetDefinitions();
  ClearVariables();
  diag.lines.push_back({LineKind::Header, PadTo("Definicje:", 102), shade::kHeader});
  diag.definitionErrorLines.clear();
  const DefinitionsResult defs = RunDefinitions(lines.definitions, &diag);
  if (!defs.ok) {
    errorFlag_ = true;
    diag.showDefinitionsTab = true;
  }
  if (defs.count == 0) diag.lines.push_back({LineKind::Note, "Brak danych w zakładce Definicje", std::nullopt});
  diag.lines.push_back(
      {LineKind::Header, PadTo("Program:", 56) + "\t" + std::string(42, ' '), shade::kHeader});

  CodePass(lines.program, diag);
  DropPreparedLines();

  image_.crc = 0;
  for (auto link : {&Compiler::LinkBlocks, &Compiler::LinkSwitches}) {
    const LinkResult r = (this->*link)();
    if (r.code) ReportAt(diag, r.code, LineOfInstruction(r.instruction), false);
  }

  if (errorFlag_) {
    if (options.verbose)
      diag.lines.push_back({LineKind::Result, PadTo("Kompilacja zakończona BŁĘDEM", 102), shade::kError});
    compiled_ = false;
    return out;
  }

  image_.crc = image_.ComputeCrc();
  lastCrc_ = image_.crc;
  if (!options.programPath.empty() && std::filesystem::exists(options.programPath)) {
    const auto kvc = SiblingPath(options.programPath, "kvc");
    // A program that is itself named *.kvc would be overwritten by its own
    // compiled form: such a program gets no compiled-program file.
    if (kvc && *kvc != options.programPath) {
      out.compiledFile = WriteCompiledProgram(*kvc, image_, positionBlock_)
                             ? CompiledFileWrite::Written
                             : CompiledFileWrite::Failed;
    }
  }
  compiled_ = true;
  counts_ = {image_.count, static_cast<int>(variables_.size()), static_cast<int>(labels_.size()),
             positionBlock_.Count()};
  out.ok = true;
  if (options.verbose) {
    diag.lines.push_back({LineKind::Summary,
                          "Rozmiar programu: komendy " + std::to_string(counts_.instructions) + "/4000, zmienne " +
                              std::to_string(counts_.variables) + "/128, etykiety " +
                              std::to_string(counts_.labels) + "/128, pozycje " +
                              std::to_string(counts_.positions) + "/200",
                          std::nullopt});
    diag.lines.push_back({LineKind::Result, PadTo("Kompilacja zakończona SUKCESEM", 102), shade::kSuccess});
  }
  return out;
}

void Compiler::LoadCompiled(const ProgramImage& image, const PositionBlock& positions) {
  image_ = image;
  positionBlock_ = positions;
}

int Compiler::LineOfInstruction(int instruction) const {
  // Beyond either map there is nothing: no instruction, or no line, there.
  if (instruction < 0 || instruction >= static_cast<int>(instructionToLine_.size())) return -1;
  return instructionToLine_[instruction];
}

int Compiler::InstructionOfLine(int line) const {
  if (line < 0 || line >= static_cast<int>(lineToInstruction_.size())) return -1;
  return lineToInstruction_[line];
}

}  // namespace kvl
