// Comments, definitions, labels: turning one source line into a classified
// token list, and the label pass.

#include <algorithm>
#include <cstring>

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

bool IsDefinitionShape(TokenSpan t) { return t.size() == 2 && t[0][0] == '#'; }

bool IsLabelShape(TokenSpan t) { return t.size() == 2 && t[1] == ":"; }

// The keywords in table order, each tried on the first and then on the last
// token: the first token wins unless the last is a keyword earlier in the
// table. A keyword found last («PULSE(OUT1, 2)») goes to the front.
struct KeywordMatch {
  int command = -1;  // row in controller::kCommands
  bool last = false;
};

KeywordMatch FindKeyword(TokenSpan t) {
  if (t.empty()) return {};
  const int first = FindCommand(t.front());
  const int last = t.size() >= 2 ? FindCommand(t.back()) : -1;
  if (first >= 0 && (last < 0 || first <= last)) return {first, false};
  return {last, last >= 0};
}

// Where "//", "/*" and "*/" first start in a line: each holds a "/", so one
// memchr walk over the slashes finds all three.
struct CommentMarks {
  std::size_t lineComment = std::string_view::npos;
  std::size_t blockOpen = std::string_view::npos;
  std::size_t blockClose = std::string_view::npos;
};

CommentMarks FindCommentMarks(std::string_view text) {
  CommentMarks m;
  constexpr auto npos = std::string_view::npos;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin; p < end; ++p) {
    p = static_cast<const char*>(std::memchr(p, '/', static_cast<std::size_t>(end - p)));
    if (!p) break;
    const std::size_t at = static_cast<std::size_t>(p - begin);
    if (at > 0 && p[-1] == '*' && m.blockClose == npos) m.blockClose = at - 1;
    if (p + 1 == end) break;
    if (p[1] == '/' && m.lineComment == npos) m.lineComment = at;
    if (p[1] == '*' && m.blockOpen == npos) m.blockOpen = at;
  }
  return m;
}

// A mark lies inside the first `length` characters.
bool Within(std::size_t mark, std::size_t length) { return mark != std::string_view::npos && mark + 2 <= length; }

// A label line in every state of the compiler: whether a line is a label
// depends on its tokens only, never on definitions or variables.
bool IsLabelLine(TokenSpan t) {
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
  defIndex_.Clear();
  for (const auto& c : kConstants) AddDefinition(c.name, c.value);
}

int Compiler::FindDefinition(std::string_view name) const {
  return defIndex_.Find(name, [this](int i) -> std::string_view { return defNames_[i]; });
}

void Compiler::AddDefinition(std::string_view name, std::string_view value) {
  defNames_.emplace_back(name);
  defValues_.emplace_back(value);
  defIndex_.Add(name, static_cast<int>(defNames_.size() - 1),
                [this](int i) -> std::string_view { return defNames_[i]; });
}

std::string_view Compiler::ApplyDefinition(std::string_view token) const {
  const int i = FindDefinition(token);
  return i >= 0 ? std::string_view(defValues_[i]) : token;
}

// Comments and tokenizing. Returns 0 with the tokens, lineclass::kNothing, or
// a tokenizer error with the mark.
int Compiler::PrepareLine(std::string_view line, TokenViews& tokens) {
  std::string_view text = Trim(line);
  // Every cut below keeps a beginning of the trimmed line, so the marks
  // found in it once still say where each comment starts in what is left:
  // a mark counts while it lies wholly inside.
  const CommentMarks marks = FindCommentMarks(text);
  if (text.empty() || marks.lineComment == 0) return lineclass::kNothing;
  if (marks.lineComment != std::string_view::npos) text = Trim(text.substr(0, marks.lineComment));

  if (Within(marks.blockOpen, text.size()) && marks.blockOpen == 0) {
    inBlockComment_ = true;
  } else if (Within(marks.blockOpen, text.size())) {
    // The comment opens after this line's statement; a "*/" behind it on the
    // same line is cut away with it, so the comment runs on.
    commentPending_ = true;
    text = Trim(text.substr(0, marks.blockOpen));
  }
  int result = 0;
  if (Within(marks.blockClose, text.size())) {
    inBlockComment_ = false;
    result = lineclass::kNothing;
  } else if (inBlockComment_) {
    result = lineclass::kNothing;
  } else if (const int c = TokenizeLine(text, tokens, tokenizerStack_); c != 0) {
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
  TokenViews views;
  std::string_view label;
  TokenSpan args;
  const int cls = ClassifyText(line, views, opcode, label, args);
  labelName = label;
  if (cls == lineclass::kStatement) {
    // The keyword first, then its arguments, as the statement is compiled;
    // "SET" for a bare assignment, whose tokens are all arguments.
    std::string_view keyword = "SET";
    if (args.size() < views.size()) keyword = args.data() == views.data() ? views.back() : views.front();
    tokens.assign(1, std::string(keyword));
    tokens.insert(tokens.end(), args.begin(), args.end());
  } else {
    tokens.assign(views.begin(), views.end());
  }
  return cls;
}

int Compiler::ClassifyText(std::string_view line, TokenViews& tokens, std::uint8_t& opcode,
                           std::string_view& labelName, TokenSpan& args) {
  opcode = 0;
  labelName = {};
  args = {};
  tokens.clear();
  if (const int r = PrepareLine(line, tokens); r != 0) return r;
  return ClassifyTokens(tokens, nullptr, opcode, labelName, args);
}

int Compiler::ClassifyPreparedLine(std::size_t line, std::uint8_t& opcode, std::string_view& labelName,
                                   TokenSpan& args) {
  opcode = 0;
  labelName = {};
  args = {};
  PreparedLine& prepared = preparedLines_[line];
  if (prepared.result != 0) return prepared.result;
  return ClassifyTokens(TokenSpan(preparedTokens_).subspan(prepared.first, prepared.count), &prepared, opcode,
                        labelName, args);
}

// A pass over prepared lines leaves the comment state where preparing its
// lines would have left it, as if it had prepared them itself.
void Compiler::EndPreparedPass(std::size_t linesDone) {
  if (linesDone == 0) {
    ResetCommentState();
    return;
  }
  inBlockComment_ = preparedLines_[linesDone - 1].inBlockComment;
  commentPending_ = preparedLines_[linesDone - 1].commentPending;
}

void Compiler::DropPreparedLines() {
  preparedLines_.clear();
  preparedTokens_ = {};  // its storage is large; the next compilation reserves its own
}

// The statement's arguments are the tokens without the keyword, wherever it
// stood; a bare assignment is all arguments.
int Compiler::ClassifyTokens(TokenSpan tokens, PreparedLine* prepared, std::uint8_t& opcode,
                             std::string_view& labelName, TokenSpan& args) {
  if (IsDefinitionShape(tokens)) {
    const std::string_view name = tokens[0].substr(1);
    const bool known = FindDefinition(name) >= 0;
    if (known || IsReservedName(name) != 0 || IsLabelName(name))
      return code::kBadDefinition + code::kErrorMark;
    AddDefinition(name, tokens[1]);
    return lineclass::kDefinition;
  }

  const bool label = IsLabelShape(tokens);
  bool statement = false;
  // The keyword depends on the tokens alone: a prepared line keeps it for
  // the next pass.
  KeywordMatch keyword;
  if (prepared && prepared->keyword != PreparedLine::kNotLookedUp) {
    keyword = {prepared->keyword, prepared->keywordLast};
  } else {
    keyword = FindKeyword(tokens);
    if (prepared) {
      prepared->keyword = static_cast<std::int16_t>(keyword.command);
      prepared->keywordLast = keyword.last;
    }
  }
  if (keyword.command >= 0) {
    args = keyword.last ? tokens.first(tokens.size() - 1) : tokens.subspan(1);
    opcode = controller::kCommands[keyword.command].opcode;
    statement = true;
  } else if (!tokens.empty()) {
    // A bare assignment counts as SET only when it compiles without creating
    // a variable; the attempt may create one all the same.
    Record scratch{};
    if (Assign(tokens, scratch) == code::kOk) {
      args = tokens;
      opcode = controller::op::kSet;
      statement = true;
    }
  }
  if (statement && label) return code::kBadLabelName + code::kErrorMark;
  if (statement) return lineclass::kStatement;
  args = {};
  if (label) {
    if (IsNumber(tokens[0])) return code::kLabelIsNumber + code::kErrorMark;
    labelName = tokens[0];
    return IsInterruptLabelName(labelName) ? lineclass::kInterruptLabel : lineclass::kLabel;
  }
  return code::kUnknownFunction + code::kErrorMark;
}

bool Compiler::IsLabelName(std::string_view name) const {
  return knownLabelIndex_.Find(name, [this](int i) -> std::string_view { return knownLabelNames_[i]; }) >= 0;
}

void Compiler::ScanLabelNames(DocumentLines program) {
  knownLabelNames_.clear();
  knownLabelIndex_.Clear();
  DropPreparedLines();
  // Room for eight tokens a line, more than nearly every line has; storage
  // reserved and never used costs nothing.
  preparedLines_.reserve(program.size());
  preparedTokens_.reserve(program.size() * 8);
  ResetCommentState();
  for (const auto& line : program) {
    const std::size_t first = preparedTokens_.size();
    const int result = PrepareLine(line, preparedTokens_);
    const TokenSpan tokens = TokenSpan(preparedTokens_).subspan(first);
    preparedLines_.push_back({result, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(tokens.size()),
                              inBlockComment_, commentPending_, PreparedLine::kNotLookedUp, false});
    if (result != 0 || !IsLabelLine(tokens)) continue;
    knownLabelNames_.emplace_back(tokens[0]);
    knownLabelIndex_.Add(tokens[0], static_cast<int>(knownLabelNames_.size() - 1),
                         [this](int i) -> std::string_view { return knownLabelNames_[i]; });
  }
}

DefinitionsResult Compiler::RunDefinitions(DocumentLines definitions, Diagnostics* report) {
  DefinitionsResult result;
  ResetCommentState();
  std::uint8_t opcode;
  std::string_view label;
  TokenViews tokens;
  TokenSpan args;
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    const int cls = ClassifyText(definitions[i], tokens, opcode, label, args);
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
  const std::vector<std::string_view> lines(definitions.begin(), definitions.end());
  return RunDefinitions(lines, &report);
}

LabelPassResult Compiler::CollectLabels(const Document& program, const Document& definitions) {
  const std::vector<std::string_view> programLines(program.begin(), program.end());
  const std::vector<std::string_view> definitionLines(definitions.begin(), definitions.end());
  const LabelPassResult result = LabelPass(programLines, definitionLines);
  DropPreparedLines();
  return result;
}

LabelPassResult Compiler::LabelPass(DocumentLines program, DocumentLines definitions) {
  // Replay what the code pass will have seen by each line: the definitions
  // of this compilation (which refuse any name the program uses as a label)
  // and the variables created so far. Only then does a bare assignment to a
  // defined name classify here as it will there, and every label index equal
  // the index of the instruction that follows it.
  ScanLabelNames(program);
  ResetDefinitions();
  ClearVariables();
  RunDefinitions(definitions, nullptr);

  labels_.clear();
  labelIndex_.Clear();
  labelNameRepeated_.clear();
  const auto labelNameAt = [this](int i) -> std::string_view { return labels_[i].name; };
  ResetCommentState();
  LabelPassResult result;
  int k = 0;
  bool lastWasLabel = false;
  std::uint8_t opcode;
  std::string_view name;
  TokenSpan args;
  for (std::size_t line = 0; line < program.size(); ++line) {
    const int cls = ClassifyPreparedLine(line, opcode, name, args);
    if (cls == lineclass::kLabel || cls == lineclass::kInterruptLabel) {
      if (labels_.size() < kMaxLabels) {
        const int earlier = labelIndex_.Find(name, labelNameAt);
        labels_.push_back({std::string(name), k});
        labelNameRepeated_.push_back(earlier >= 0);
        if (earlier >= 0) labelNameRepeated_[earlier] = true;
        labelIndex_.Add(name, static_cast<int>(labels_.size() - 1), labelNameAt);
      }
      result.line = static_cast<int>(line);
      lastWasLabel = true;
    }
    // Of a SET, only its destination can create a variable.
    if (cls == lineclass::kStatement && opcode == controller::op::kSet) {
      Operand destination;
      AssignDestination(args, destination);
    }
    if (cls == lineclass::kInterruptLabel || cls == lineclass::kStatement) {
      ++k;
      lastWasLabel = false;
    }
  }
  EndPreparedPass(program.size());
  // A plain label needs an instruction after it; an interrupt label is one.
  if (lastWasLabel) result.code = code::kLabelEndsProgram;
  else result.line = 0;
  return result;
}

std::uint16_t Compiler::FindLabel(std::string_view name) const {
  const int i = labelIndex_.Find(name, [this](int k) -> std::string_view { return labels_[k].name; });
  return i >= 0 ? static_cast<std::uint16_t>(labels_[i].index) : kNotFound;
}

}  // namespace kvl
