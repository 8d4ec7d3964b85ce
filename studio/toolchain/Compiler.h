#pragma once
// The controller-language compiler. One Compiler object holds all of its
// state: the definition list, the label and variable tables, the comment
// state, the program image, the position block, the line maps and the
// results of the last compilation. The editor and the console's silent
// compile after a program start go through CompileProgram, kvlc through
// CompileLines: one compilation, on lines held as strings or as views.
//
// Source text is Windows-1250, one entry per document line (see
// TextCodec.h); console lines come out as UTF-8.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Diagnostics.h"
#include "NameIndex.h"
#include "PositionTable.h"
#include "ProgramImage.h"
#include "Tokenizer.h"

namespace kvl {

using Document = std::vector<std::string>;
// A document's lines as views into text kept elsewhere.
using DocumentLines = std::span<const std::string_view>;

constexpr int kMaxLabels = 128;
constexpr int kMaxVariables = 128;
constexpr int kMaxMappedLines = 10000;
constexpr int kMaxNesting = 1024;
constexpr std::uint16_t kNotFound = 0xFFFF;

// Classes of a line; an error is its code plus code::kErrorMark.
namespace lineclass {
constexpr int kLabel = 1, kInterruptLabel = 2, kStatement = 3, kNothing = 4, kDefinition = 5;
}

struct Label {
  std::string name;
  std::int32_t index = -1;  // the instruction that follows a plain label; an entry's own index
};

struct LabelPassResult {
  int code = 0;
  int line = 0;
};

struct DefinitionsResult {
  bool ok = true;
  int count = 0;
};

struct LinkResult {
  int code = 0;
  int instruction = 0;  // where the error was found
};

struct ProgramSources {
  Document program;
  Document definitions;
};

// The same documents as views, one per line, into text the caller keeps
// while the compilation runs: kvlc compiles straight from the files it read
// (see SplitLineViews) instead of copying every line into a string.
struct ProgramLines {
  std::vector<std::string_view> program;
  std::vector<std::string_view> definitions;
};

struct CompileOptions {
  // Silent compilations leave out the result and summary lines.
  bool verbose = true;
  // The Program document's file; empty when it was never saved. The
  // compiled-program file is written beside it after a success.
  std::string programPath;
};

enum class CompiledFileWrite { NotAttempted, Written, Failed };

struct CompileOutcome {
  bool ok = false;
  Diagnostics diagnostics;
  std::optional<RowCheck> positionFailure;  // the position row that stopped the block
  CompiledFileWrite compiledFile = CompiledFileWrite::NotAttempted;
};

struct ProgramCounts {
  int instructions = 0, variables = 0, labels = 0, positions = 0;
};

struct IndexedName {
  std::string name;
  int index = 0;
  bool hasIndex = false;
};

// «PosM2» gives PosM and 2; a name whose rest after the first digit is no
// integer («CFGINT_TICK_100MS», «IN1A») stays whole.
IndexedName SplitIndexedName(std::string_view token);

// The same with the name as a piece of the token.
struct IndexedNameView {
  std::string_view name;
  int index = 0;
  bool hasIndex = false;
};
IndexedNameView SplitIndexedNameView(std::string_view token);

using TokenSpan = std::span<const std::string_view>;

class Compiler {
 public:
  Compiler();

  CompileOutcome CompileProgram(const ProgramSources& sources, const PositionTable& positions,
                                const CompileOptions& options = {});
  // The same on lines that are views into the caller's text.
  CompileOutcome CompileLines(const ProgramLines& lines, const PositionTable& positions,
                              const CompileOptions& options = {});

  // ---- Stages, in the order CompileProgram runs them; public for the
  // editor's own uses (the label list) and for tests.
  void SetPositionTable(const PositionTable& positions);
  void ResetCommentState();
  void ResetDefinitions();
  int ClassifyLine(std::string_view line, std::uint8_t& opcode, std::string& labelName,
                   TokenList& tokens);
  std::string_view ApplyDefinition(std::string_view token) const;
  // Reports its errors as console lines and marks in the Definitions document.
  DefinitionsResult CompileDefinitions(const Document& definitions, Diagnostics& report);
  // The label pass. It first replays the Definitions document so that every
  // line is classified as the code pass will classify it.
  LabelPassResult CollectLabels(const Document& program, const Document& definitions);
  std::uint16_t FindLabel(std::string_view name) const;
  int ResolveOperand(std::string_view token, bool destination, Operand& out);
  std::uint16_t FindVariable(std::string_view name) const;
  std::uint16_t AddVariable(std::string_view name);
  // args: the tokens after the keyword. 0, 10 (a variable was created) or an
  // error code; the record gets the opcode whatever the result.
  int CompileStatement(std::uint8_t opcode, TokenSpan args, Record& record);
  LinkResult LinkBlocks();
  LinkResult LinkSwitches();

  // ---- Results of the last compilation (the symbol interface reads these).
  bool IsCompiled() const { return compiled_; }
  void ClearCompiled() { compiled_ = false; }
  const ProgramImage& Image() const { return image_; }
  const PositionBlock& Positions() const { return positionBlock_; }
  // Loading a compiled-program file replaces both; maps and tables stay.
  void LoadCompiled(const ProgramImage& image, const PositionBlock& positions);
  const std::vector<Label>& Labels() const { return labels_; }
  const std::vector<std::string>& Variables() const { return variables_; }
  const std::vector<std::string>& DefinitionNames() const { return defNames_; }
  const std::vector<std::string>& DefinitionValues() const { return defValues_; }
  // -1 where no instruction or line is recorded.
  int LineOfInstruction(int instruction) const;
  int InstructionOfLine(int line) const;
  const ProgramCounts& Counts() const { return counts_; }
  std::uint16_t LastCrc() const { return lastCrc_; }
  const std::string& WarningName() const { return warningName_; }

 private:
  struct BlockEntry {
    std::uint8_t opcode;
    int index;
  };
  enum class Handler { None, Int, HardInt };

  // Appends the line's tokens to `tokens`.
  int PrepareLine(std::string_view line, TokenViews& tokens);
  struct PreparedLine;
  // ClassifyLine with views: the label name, and for a statement its
  // arguments (the tokens without the keyword), point into `tokens`.
  int ClassifyText(std::string_view line, TokenViews& tokens, std::uint8_t& opcode,
                   std::string_view& labelName, TokenSpan& args);
  // The same after PrepareLine, on its tokens; `prepared` keeps what depends
  // on the tokens alone, when the line is one of the prepared lines.
  int ClassifyTokens(TokenSpan tokens, PreparedLine* prepared, std::uint8_t& opcode,
                     std::string_view& labelName, TokenSpan& args);
  // The same on a program line the label scan prepared.
  int ClassifyPreparedLine(std::size_t line, std::uint8_t& opcode, std::string_view& labelName,
                           TokenSpan& args);
  void EndPreparedPass(std::size_t linesDone);
  void DropPreparedLines();
  void ScanLabelNames(DocumentLines program);
  LabelPassResult LabelPass(DocumentLines program, DocumentLines definitions);
  bool IsLabelName(std::string_view name) const;
  int FindDefinition(std::string_view name) const;
  void AddDefinition(std::string_view name, std::string_view value);
  void ClearVariables();
  void IndexPositions();
  std::optional<int> FindPosition(std::string_view name) const;
  DefinitionsResult RunDefinitions(DocumentLines definitions, Diagnostics* report);
  int Assign(TokenSpan args, Record& record);
  // The part of Assign that can create a variable: the argument count and
  // the destination.
  int AssignDestination(TokenSpan args, Operand& destination);
  int ResolveNumber(std::string_view text, bool destination, Operand& out) const;
  int ResolveUserRegister(std::string_view text, Operand& out) const;
  void CodePass(DocumentLines program, Diagnostics& diag);
  void ReportAt(Diagnostics& diag, int errorCode, int line, bool shaded);

  // Language state. Each list of names has a hash index beside it (see
  // NameIndex.h) that every change of the list updates.
  std::vector<std::string> defNames_, defValues_;
  NameIndex defIndex_;
  bool inBlockComment_ = false, commentPending_ = false;
  std::vector<Label> labels_;
  NameIndex labelIndex_;
  std::vector<bool> labelNameRepeated_;  // another label has the same name
  std::vector<std::string> knownLabelNames_;
  NameIndex knownLabelIndex_;
  std::vector<std::string> variables_;
  NameIndex variableIndex_;
  std::string warningName_;
  PositionTable positions_;
  NameIndex positionIndex_;
  TokenViews tokenizerStack_;  // scratch storage, reused from line to line

  // The program's lines as the label scan prepared them (comments removed,
  // tokenized). How a line is prepared depends on the lines before it only,
  // through the comment state, never on definitions or variables; so the
  // label pass and the code pass of the same compilation take the lines from
  // here rather than tokenize the program twice more. The tokens are views
  // into the program document: they are dropped when the compilation ends.
  struct PreparedLine {
    static constexpr std::int16_t kNotLookedUp = -2;
    int result;                  // PrepareLine's
    std::uint32_t first, count;  // its tokens in preparedTokens_
    bool inBlockComment, commentPending;  // the comment state after the line
    std::int16_t keyword;        // controller::kCommands row, -1 for none, once the label pass looked
    bool keywordLast;            // found on the last token
  };
  std::vector<PreparedLine> preparedLines_;
  TokenViews preparedTokens_;

  // Code pass state
  std::vector<BlockEntry> blocks_, switches_;
  bool errorFlag_ = false;

  // Results
  ProgramImage image_;
  PositionBlock positionBlock_;
  std::vector<std::int32_t> instructionToLine_, lineToInstruction_;
  bool compiled_ = false;
  ProgramCounts counts_;
  std::uint16_t lastCrc_ = 0;
};

}  // namespace kvl
