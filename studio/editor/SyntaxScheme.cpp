/*
 * Colours one line of the controller language at a time. ClassifyLine walks the line from left to
 * right and hands each span to Runs, which drops empty and default spans and merges touching spans
 * of the same style. Identifiers go to ClassifyWord, which checks fixed tables of keywords, motion
 * commands, functions, on/off constants and named constants, and also prefixes followed by a
 * limited number of digits. Variant::Definitions hides the words and prefixes listed as
 * program-only. The block-comment state passes from line to line through the inBlockComment
 * argument and result, and foldChange counts the block openers and closers on the line.
 */
#include "SyntaxScheme.h"

#include <algorithm>
#include <array>
#include <string>

namespace syntax {
namespace {

using namespace std::string_view_literals;

// The tables are searched linearly with an exact, case-sensitive match, and ClassifyWord checks
// them in a fixed order, so the earlier table decides a word's style.
constexpr std::array kKeywords = {"END"sv,  "PROGEND"sv, "PROGRESET"sv, "DELAY"sv,  "SET"sv,    "WAIT"sv,
                                  "IF"sv,   "ELSE"sv,    "ENDIF"sv,     "WHILE"sv,  "ENDWHILE"sv, "RETURN"sv,
                                  "WAITPOS"sv, "JUMP"sv, "SWITCH"sv,    "CASE"sv,   "ENDSWITCH"sv};
constexpr std::array kMotion = {"MOVEPTP"sv,      "MOVETOCIRC"sv,   "MOVELIN"sv, "MOVELIN2"sv, "MOVELIN2_REL"sv,
                                "MOVELIN_REL"sv,  "MOVETOWERLIN"sv, "MOVETOWERLIN_REL"sv, "DOCIRC"sv,
                                "DOARC"sv,        "PABS"sv,         "PREL"sv,    "VABS"sv,     "VREL"sv,
                                "HOME"sv,         "BRAKE"sv,        "STOP"sv};
constexpr std::array kFunctions = {
    "sin"sv,          "cos"sv,          "tg"sv,           "ctg"sv,         "asin"sv,        "acos"sv,
    "sqrt"sv,         "min"sv,          "max"sv,          "MODBUSW_I"sv,   "MODBUSW_DI"sv,  "MODBUSW_W"sv,
    "MODBUSW_DW"sv,   "MODBUSW_REAL"sv, "MODBUSW_OUT"sv,  "MODBUSR_I"sv,   "MODBUSR_DI"sv,  "MODBUSR_W"sv,
    "MODBUSR_DW"sv,   "MODBUSR_REAL"sv, "MODBUSR_OUT"sv,  "MODBUSR_IN"sv,  "MODBUSR_NREG"sv, "MEM_COPY"sv,
    "MEM_SET"sv,      "PULSE"sv};
constexpr std::array kConstNames = {
    "INPUTS"sv,   "OUTPUTS"sv,  "CFGINT_MODBUS"sv, "CFGINT_TICK"sv, "CFGINT_TICK_100MS"sv, "CFGINT_TICK_1000MS"sv,
    "MEM_INDEX"sv, "MEM_RETENT_CTRL"sv, "CircX"sv, "CircY"sv, "CircR"sv, "CircA"sv, "LinX"sv, "LinY"sv,
    "LinVel"sv,   "LinAcc"sv,   "LinAxis"sv, "VisionNew"sv, "VisionNo"sv, "VisionX"sv, "VisionY"sv, "VisionA"sv};
constexpr std::array kOn = {"XYO_LEFT"sv, "XYO_RIGHT"sv, "XYO_AUTO"sv, "OPEN"sv, "CLOSE"sv, "ON"sv, "HIGH"sv,
                            "M_DISABLE"sv, "M_ENABLE"sv, "M_SPEED"sv, "M_POS_SEARCH"sv, "M_POS_OK"sv,
                            "M_POS_ERROR"sv, "M_HOMING"sv, "M_FAULT"sv, "M_POS_CORRECTION"sv, "M_POS_LIML"sv,
                            "M_POS_LIMR"sv, "RIS"sv, "FALL"sv, "RIS_FALL"sv};
constexpr std::array kOff = {"OFF"sv, "LOW"sv};

// Names followed by a number of 1 to maxDigits digits.
struct Numbered {
  std::string_view prefix;
  int maxDigits;
};
// Each entry lets the prefix stand alone with 1 to maxDigits digits after it: "IN12" and "M3"
// match, but "IN123" and "M12" do not.
constexpr Numbered kNumbered[] = {
    {"IN", 2},     {"FASTIN", 2},  {"OUT", 2},        {"AIN", 1},    {"M", 1},       {"VactM", 1},
    {"VmaxM", 1},          {"AccM", 1},    {"DecM", 1},       {"PosM", 1},   {"LimLM", 1},   {"LimRM", 1},
    {"StatM", 1},          {"STATM", 1},   {"ENC", 1},        {"XENC", 1},   {"DestPosM", 1}, {"CFGINT_IN", 2},
    {"CFGINT_USER_REG", 2}, {"CFGINT_M", 1}, {"TIM", 2},       {"TIMA", 2},   {"TIMB", 2},    {"MEM_INT", 2},
    {"MEM_DINT", 2},       {"MEM_REAL", 2}, {"PTPM", 1},      {"CircX", 1}};

// What the Definitions document does not know.
constexpr std::array kProgramOnlyWords = {"MOVELIN2"sv, "MOVELIN2_REL"sv, "MODBUSR_NREG"sv, "MEM_COPY"sv,
                                          "MEM_SET"sv,  "PULSE"sv,        "MEM_RETENT_CTRL"sv, "LinAxis"sv};
// In the Definitions variant, these prefixes are skipped inside IsNumberedConst, so "DestPosM1"
// stays uncoloured there.
constexpr std::array kProgramOnlyPrefixes = {"DestPosM"sv, "CFGINT_USER_REG"sv, "CFGINT_M"sv};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// The punctuation that gets kSymbol; any other character outside words, numbers and comments is
// left default.
bool IsSymbol(char c) { return std::string_view("[]{}()><-:?~=+!^;,").find(c) != std::string_view::npos; }

// Every entry is tried, so a failing shorter prefix does not stop a longer one: for "MEM_INT5",
// "M" fails because "EM_INT5" is not all digits, and "MEM_INT" then matches.
bool IsNumberedConst(std::string_view word, Variant variant) {
  for (const Numbered& n : kNumbered) {
    if (!word.starts_with(n.prefix)) continue;
    const std::string_view digits = word.substr(n.prefix.size());
    // A bare prefix such as "IN" with no digits never counts as numbered.
    if (digits.empty() || static_cast<int>(digits.size()) > n.maxDigits) continue;
    if (!std::all_of(digits.begin(), digits.end(), IsDigit)) continue;
    if (variant == Variant::Definitions && Contains(kProgramOnlyPrefixes, n.prefix)) continue;
    return true;
  }
  return false;
}

// Length of a number at the start of `s`, 0 when there is none: 0x and
// decimal digits, or digits with an optional fraction and exponent and one
// l/d/f suffix.
std::size_t NumberLength(std::string_view s) {
  std::size_t i = 0;
  // Needs a digit after 0x; "0x" alone takes the decimal path and counts only the "0".
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && IsDigit(s[2])) {
    i = 2;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
  }
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  // Rejects text with no digits at all, including a lone dot.
  if (i == 0 || (i == 1 && s[0] == '.')) return 0;
  // The exponent is taken only when at least one digit follows the optional sign; otherwise i
  // stays before the 'e'.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  // At most one suffix letter is consumed.
  if (i < s.size() && std::string_view("lLdDfF").find(s[i]) != std::string_view::npos) ++i;
  return i;
}

class Runs {
 public:
  explicit Runs(std::vector<Run>& out) : out_(out) {}
  void Add(std::size_t start, std::size_t length, Style style) {
    // Default spans are never stored, so the result lists only styled parts, as LineResult
    // promises.
    if (length == 0 || style == kDefault) return;
    const int s = static_cast<int>(start), n = static_cast<int>(length);
    // Touching spans of one style become one run: "((" at offset 5 gives {5, 2, kSymbol} instead
    // of two runs.
    if (!out_.empty() && out_.back().style == style && out_.back().start + out_.back().length == s)
      out_.back().length += n;
    else
      out_.push_back({s, n, style});
  }

 private:
  std::vector<Run>& out_;
};

// Strips trailing blanks and CR/LF, so runs never cover them and the label test sees ':' as the
// real last character.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Skips leading blanks and takes the word characters that follow; it returns an empty view when
// the line starts with a symbol.
std::string_view FirstWord(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  std::size_t j = i;
  while (j < s.size() && IsWordChar(s[j])) ++j;
  return s.substr(i, j - i);
}

}  // namespace

Style ClassifyWord(std::string_view word, Variant variant) {
  // The program-only check comes before the tables, so in Definitions "MOVELIN2" is uncoloured
  // even though kMotion lists it.
  if (variant == Variant::Definitions && Contains(kProgramOnlyWords, word)) return kDefault;
  if (Contains(kKeywords, word)) return kKeyword;
  if (Contains(kMotion, word)) return kMotionCmd;
  if (Contains(kFunctions, word)) return kFunction;
  if (Contains(kOn, word)) return kConstOn;
  if (Contains(kOff, word)) return kConstOff;
  if (Contains(kConstNames, word) || IsNumberedConst(word, variant)) return kConstChar;
  return kDefault;
}

LineResult ClassifyLine(std::string_view line, bool inBlockComment, Variant variant) {
  LineResult result;
  result.inBlockComment = inBlockComment;
  // A line that is too long returns no runs and passes inBlockComment through unchanged, so it can
  // neither open nor close a comment.
  if (line.size() > kMaxColouredLine) return result;
  Runs runs(result.runs);
  // Only the right end is trimmed, so offsets in text are also offsets in line.
  const std::string_view text = TrimRight(line);
  std::size_t i = 0;

  if (inBlockComment) {
    const std::size_t close = text.find("*/");
    if (close == std::string_view::npos) {
      runs.Add(0, text.size(), kComment);
      return result;
    }
    runs.Add(0, close + 2, kComment);
    i = close + 2;
    result.inBlockComment = false;
    result.foldChange = -1;
  } else {
    const std::size_t first = text.find_first_not_of(" \t");
    // A '#' after optional blanks makes the rest of the line preprocessor text; nothing else on it
    // is scanned, and the fold and comment state stay as they are.
    if (first != std::string_view::npos && text[first] == '#') {
      runs.Add(first, text.size() - first, kPreprocessor);
      return result;
    }
    // A line ending in ':' with no comment marker is a label from its first non-blank character: "
    // START:" gives {2, 6, kLabel}.
    if (!text.empty() && text.back() == ':' && text.find("//") == std::string_view::npos &&
        text.find("/*") == std::string_view::npos) {
      runs.Add(first, text.size() - first, kLabel);
      return result;
    }
    const std::string_view word = FirstWord(text);
    // Fold changes come from the first word only, and only on lines that do not start inside a
    // comment.
    if (word == "IF" || word == "WHILE" || word == "SWITCH") result.foldChange = 1;
    else if (word == "ENDIF" || word == "ENDWHILE" || word == "ENDSWITCH") result.foldChange = -1;
  }

  while (i < text.size()) {
    const char c = text[i];
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("//")) {
      runs.Add(i, text.size() - i, kComment);
      break;
    }
    if (rest.starts_with("/*")) {
      const std::size_t close = text.find("*/", i + 2);
      if (close == std::string_view::npos) {
        runs.Add(i, text.size() - i, kComment);
        result.inBlockComment = true;
        result.foldChange += 1;
        break;
      }
      runs.Add(i, close + 2 - i, kComment);
      i = close + 2;
      continue;
    }
    if (IsWordStart(c)) {
      std::size_t j = i;
      while (j < text.size() && IsWordChar(text[j])) ++j;
      runs.Add(i, j - i, ClassifyWord(text.substr(i, j - i), variant));
      i = j;
      continue;
    }
    // A digit or sign directly after a word character or ')' is not a number start: in "x-1" the
    // '-' is a symbol and "1" is a number, while in "x -1" the whole "-1" is a number.
    const bool afterWord = i > 0 && (IsWordChar(text[i - 1]) || text[i - 1] == ')');
    // A sign or dot counts only when another character follows it, and NumberLength decides
    // whether a number is really there.
    if (!afterWord && (IsDigit(c) || ((c == '-' || c == '+' || c == '.') && i + 1 < text.size()))) {
      const std::size_t sign = (c == '-' || c == '+') ? 1 : 0;
      // The sign is excluded from NumberLength and added back to the run; a leading '.' is passed
      // through, so ".5" is parsed whole.
      if (const std::size_t n = NumberLength(rest.substr(sign))) {
        runs.Add(i, n + sign, kNumber);
        i += n + sign;
        continue;
      }
    }
    // Matches '$', one of b, B, I, D or R, and 1 to 5 digits not followed by a sixth: "$I12" is
    // one run of 4, but in "$D123456" the '$' is left default and "D123456" is read as a word.
    if (c == '$' && i + 1 < text.size() && std::string_view("bBIDR").find(text[i + 1]) != std::string_view::npos) {
      std::size_t j = i + 2;
      while (j < text.size() && j - (i + 2) < 5 && IsDigit(text[j])) ++j;
      if (j > i + 2 && (j == text.size() || !IsDigit(text[j]))) {
        runs.Add(i, j - i, kModbusReg);
        i = j;
        continue;
      }
    }
    // '@' starts a position name only at the line start or after a blank, and only when a word
    // character follows: "@P1" is one run of 3.
    if (c == '@' && (i == 0 || IsBlank(text[i - 1]))) {
      std::size_t j = i + 1;
      while (j < text.size() && IsWordChar(text[j])) ++j;
      if (j > i + 1) {
        runs.Add(i, j - i, kPosition);
        i = j;
        continue;
      }
    }
    // Default characters go to Runs as well, which drops them.
    runs.Add(i, 1, IsSymbol(c) ? kSymbol : kDefault);
    ++i;
  }
  return result;
}

}  // namespace syntax
