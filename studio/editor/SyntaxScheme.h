#pragma once
// The colour classes of the controller language, line by line, for the
// editor's lexer. Plain C++: the lexer hands in the bytes of one line (UTF-8,
// as the editor holds them) and the comment state the line starts in, and
// gets back the runs of each class and the state after the line.

#include <cstdint>
#include <string_view>
#include <vector>

namespace syntax {

enum Style : int {
  kDefault = 0,
  kKeyword,
  kMotionCmd,
  kFunction,
  kConstChar,
  kConstOn,
  kConstOff,
  kNumber,
  kComment,
  kPreprocessor,
  kModbusReg,
  kPosition,
  kLabel,
  kSymbol,
  kStyleCount
};

// The Definitions document leaves out the words only a program may use.
enum class Variant { Program, Definitions };

struct Run {
  int start;
  int length;
  Style style;
  friend bool operator==(const Run&, const Run&) = default;
};

struct LineResult {
  std::vector<Run> runs;      // in order, covering the styled parts; the rest is kDefault
  bool inBlockComment = false;  // the line ends inside /* ... */
  int foldChange = 0;         // +1 opens a block (IF, WHILE, SWITCH, /*), -1 closes one
};

// Lines longer than this are left uncoloured.
constexpr std::size_t kMaxColouredLine = 400;

LineResult ClassifyLine(std::string_view line, bool inBlockComment, Variant variant);

// The class of one whole word (an identifier), kDefault when it has none.
Style ClassifyWord(std::string_view word, Variant variant);

}  // namespace syntax
