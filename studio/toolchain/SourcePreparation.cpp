// Comments, definitions, labels: turning one source line into a classified
// token list, and the label pass.

#include <algorithm>

#include "Compiler.h"
#include "Lexicon.h"

namespace kvl {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDefinitionShape(const TokenList& t) { return t.size() == 2 && t[0][0] == '#'; }

bool IsLabelShape(const TokenList& t) { return t.size() == 2 && t[1] == ":"; }

// Tries the keywords in table order, each on the first and then on the last
// token; a keyword found last («PULSE(OUT1, 2)») is moved to the front.
int MatchKeyword(TokenList& t) {
  if (t.empty()) return -1;
  for (std::size_t k = 0; k < kCommands.size(); ++k) {
    if (t.front() == kCommands[k].keyword) return static_cast<int>(k);
    if (t.size() >= 2 && t.back() == kCommands[k].keyword) {
      std::string keyword = std::move(t.back());
      t.pop_back();
      t.insert(t.begin(), std::move(keyword));
      return static_cast<int>(k);
    }
  }
  return -1;
}

// A label line in every state of the compiler: whether a line is a label
// depends on its tokens only, never on definitions or variables.
bool IsLabelLine(const TokenList& t) {
  return IsLabelShape(t) && !IsDefinitionShape(t) && FindCommand(t[0]) < 0 && !IsNumber(t[0]);
}

}  // namespace

void Compiler::ResetCommentState() {
  inBlockComment_ = false;
  commentPending_ = false;
}

void Compiler::ResetDefinitions() {
  defNames_.clear();
  defValues_.clear();
  for (const auto& c : kConstants) {
    defNames_.emplace_back(c.name);
    defValues_.emplace_back(c.value);
  }
}

std::string_view Compiler::ApplyDefinition(std::string_view token) const {
  for (std::size_t i = 0; i < defNames_.size(); ++i)
    if (defNames_[i] == token) return defValues_[i];
  return token;
}

// Comments and tokenizing. Returns 0 with the tokens, lineclass::kNothing, or
// a tokenizer error with the mark.
int Compiler::PrepareLine(std::string_view line, TokenList& tokens) {
  tokens.clear();
  std::string_view text = Trim(line);
  if (text.empty() || text.starts_with("//")) return lineclass::kNothing;
  if (const auto p = text.find("//"); p != std::string_view::npos) text = Trim(text.substr(0, p));

  if (const auto p = text.find("/*"); p == 0) {
    inBlockComment_ = true;
  } else if (p != std::string_view::npos) {
    // The comment opens after this line's statement; a "*/" behind it on the
    // same line is cut away with it, so the comment runs on.
    commentPending_ = true;
    text = Trim(text.substr(0, p));
  }
  int result = 0;
  if (text.find("*/") != std::string_view::npos) {
    inBlockComment_ = false;
    result = lineclass::kNothing;
  } else if (inBlockComment_) {
    result = lineclass::kNothing;
  } else if (const int c = TokenizeLine(text, tokens); c != 0) {
    result = c + code::kErrorMark;
  }
  if (commentPending_) {
    commentPending_ = false;
    inBlockComment_ = true;
  }
  return result;
}

int Compiler::ClassifyLine(std::string_view line, std::uint8_t& opcode, std::string& labelName,
                           TokenList& tokens) {
  opcode = 0;
  labelName.clear();
  if (const int r = PrepareLine(line, tokens); r != 0) return r;

  if (IsDefinitionShape(tokens)) {
    std::string name = tokens[0].substr(1);
    const bool known = std::find(defNames_.begin(), defNames_.end(), name) != defNames_.end();
    if (known || IsReservedName(name) != 0 || IsLabelName(name))
      return code::kBadDefinition + code::kErrorMark;
    defNames_.push_back(std::move(name));
    defValues_.push_back(tokens[1]);
    return lineclass::kDefinition;
  }

  const bool label = IsLabelShape(tokens);
  bool statement = false;
  if (const int k = MatchKeyword(tokens); k >= 0) {
    opcode = kCommands[k].opcode;
    statement = true;
  } else if (!tokens.empty()) {
    // A bare assignment counts as SET only when it compiles without creating
    // a variable; the attempt may create one all the same.
    Record scratch{};
    if (Assign(tokens, scratch) == code::kOk) {
      tokens.insert(tokens.begin(), "SET");
      opcode = op::kSet;
      statement = true;
    }
  }
  if (statement && label) return code::kBadLabelName + code::kErrorMark;
  if (statement) return lineclass::kStatement;
  if (label) {
    if (IsNumber(tokens[0])) return code::kLabelIsNumber + code::kErrorMark;
    labelName = tokens[0];
    return IsInterruptLabelName(labelName) ? lineclass::kInterruptLabel : lineclass::kLabel;
  }
  return code::kUnknownFunction + code::kErrorMark;
}

bool Compiler::IsLabelName(std::string_view name) const {
  return std::find(knownLabelNames_.begin(), knownLabelNames_.end(), name) != knownLabelNames_.end();
}

std::vector<std::string> Compiler::ScanLabelNames(const Document& program) {
  std::vector<std::string> names;
  ResetCommentState();
  TokenList tokens;
  for (const auto& line : program)
    if (PrepareLine(line, tokens) == 0 && IsLabelLine(tokens)) names.push_back(tokens[0]);
  return names;
}

DefinitionsResult Compiler::RunDefinitions(const Document& definitions, Diagnostics* report) {
  DefinitionsResult result;
  ResetCommentState();
  std::uint8_t opcode;
  std::string label;
  TokenList tokens;
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    const int cls = ClassifyLine(definitions[i], opcode, label, tokens);
    if (cls == lineclass::kDefinition) {
      ++result.count;
      continue;
    }
    if (cls == lineclass::kNothing) continue;
    result.ok = false;
    if (report == nullptr) continue;
    const int error = cls == code::kBadDefinition + code::kErrorMark ? code::kBadDefinition
                                                                     : code::kDefinitionsOnly;
    report->definitionErrorLines.push_back(static_cast<int>(i));
    report->lines.push_back({LineKind::Error, ErrorLineText(error, static_cast<int>(i)), std::nullopt});
  }
  return result;
}

DefinitionsResult Compiler::CompileDefinitions(const Document& definitions, Diagnostics& report) {
  report.definitionErrorLines.clear();
  return RunDefinitions(definitions, &report);
}

LabelPassResult Compiler::CollectLabels(const Document& program, const Document& definitions) {
  // Replay what the code pass will have seen by each line: the definitions
  // of this compilation (which refuse any name the program uses as a label)
  // and the variables created so far. Only then does a bare assignment to a
  // defined name classify here as it will there, and every label index equal
  // the index of the instruction that follows it.
  knownLabelNames_ = ScanLabelNames(program);
  ResetDefinitions();
  variables_.clear();
  RunDefinitions(definitions, nullptr);

  labels_.clear();
  ResetCommentState();
  LabelPassResult result;
  int k = 0;
  bool lastWasLabel = false;
  std::uint8_t opcode;
  std::string name;
  TokenList tokens;
  for (std::size_t line = 0; line < program.size(); ++line) {
    const int cls = ClassifyLine(program[line], opcode, name, tokens);
    if (cls == lineclass::kLabel || cls == lineclass::kInterruptLabel) {
      if (labels_.size() < kMaxLabels) labels_.push_back({name, k});
      result.line = static_cast<int>(line);
      lastWasLabel = true;
    }
    if (cls == lineclass::kStatement && opcode == op::kSet) {
      Record scratch{};
      Assign(TokenList(tokens.begin() + 1, tokens.end()), scratch);
    }
    if (cls == lineclass::kInterruptLabel || cls == lineclass::kStatement) {
      ++k;
      lastWasLabel = false;
    }
  }
  // A plain label needs an instruction after it; an interrupt label is one.
  if (lastWasLabel) result.code = code::kLabelEndsProgram;
  else result.line = 0;
  return result;
}

std::uint16_t Compiler::FindLabel(std::string_view name) const {
  for (const auto& l : labels_)
    if (l.name == name) return static_cast<std::uint16_t>(l.index);
  return kNotFound;
}

}  // namespace kvl
