#include "Tokenizer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

#include "Lexicon.h"

namespace kvl {
namespace {

// What each byte may be in a name, looked up rather than compared in turn.
constexpr std::uint8_t kStarts = 1, kContinues = 2;
constexpr std::array<std::uint8_t, 256> kNameBytes = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    if (IsLetter(ch) || ch == '#' || ch == '$' || ch == '@' || ch == '_') t[c] |= kStarts;
    if (IsLetter(ch) || IsDigit(ch) || ch == '_') t[c] |= kContinues;
  }
  return t;
}();

bool IsIdentifierStart(char c) { return kNameBytes[static_cast<unsigned char>(c)] & kStarts; }
bool IsIdentifierPart(char c) { return kNameBytes[static_cast<unsigned char>(c)] & kContinues; }

// Moves operators from the stack to the output, top first, until an opening
// parenthesis (which stays) or the bottom is reached.
void Unwind(TokenViews& stack, TokenViews& out) {
  while (!stack.empty() && stack.back() != "(") {
    out.push_back(stack.back());
    stack.pop_back();
  }
}

}  // namespace

// Every token is a piece of the line: operators are the characters as
// written, so no token needs storage of its own. Only names and numbers can
// be longer than the limit, so only they are measured.
int TokenizeLine(std::string_view line, TokenViews& out, TokenViews& stack) {
  const std::size_t first = out.size();
  stack.clear();
  bool parenSeen = false, tooLong = false;
  int code = 0;
  const char* const text = line.data();
  const std::size_t len = line.size();
  auto piece = [text](std::size_t from, std::size_t to) { return std::string_view(text + from, to - from); };
  std::size_t i = 0;
  while (i < len) {
    const char c = text[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    const char n = i + 1 < len ? text[i + 1] : '\0';
    if (IsDigit(c) || (c == '-' && IsDigit(n))) {
      std::size_t j = i + 1;
      if (c == '0' && n == 'x') {
        j = i + 2;
        while (j < len && IsHexDigit(text[j])) ++j;
      } else {
        while (j < len && (IsDigit(text[j]) || text[j] == '.')) ++j;
      }
      if (j < len && text[j] == ',' && !parenSeen) {
        code = 50;
        break;
      }
      tooLong = tooLong || j - i > kMaxTokenLength;
      out.push_back(piece(i, j));
      i = j;
      continue;
    }
    if (IsIdentifierStart(c)) {
      std::size_t j = i + 1;
      while (j < len && IsIdentifierPart(text[j])) ++j;
      tooLong = tooLong || j - i > kMaxTokenLength;
      // A name written directly before "(" is a function or a command in
      // call form: it waits on the stack until its arguments are out.
      (j < len && text[j] == '(' ? stack : out).push_back(piece(i, j));
      i = j;
      continue;
    }
    const bool comparisonPair = (c == '>' || c == '<' || c == '!') && n == '=';
    const bool logicalPair = (c == '&' || c == '|') && n == c;
    if (comparisonPair) {
      out.push_back(piece(i, i + 2));
      i += 2;
    } else if ((c == '<' && n != '<') || (c == '>' && n != '>') || c == '=') {
      out.push_back(piece(i, i + 1));
      ++i;
    } else if (logicalPair && out.size() - first == 2) {
      // A logical comparison directly after the first operand of a condition.
      out.push_back(piece(i, i + 2));
      i += 2;
    } else if (c == ',') {
      Unwind(stack, out);
      ++i;
    } else if (c == '(') {
      parenSeen = true;
      stack.push_back(piece(i, i + 1));
      ++i;
    } else if (c == ')') {
      Unwind(stack, out);
      if (!stack.empty()) stack.pop_back();
      ++i;
    } else {
      // n is the next character of the line whenever it is one of these.
      const std::size_t width = n == '&' || n == '>' || n == '<' || n == '|' ? 2 : 1;
      stack.push_back(piece(i, i + width));
      i += width;
    }
  }
  while (!stack.empty()) {
    out.push_back(stack.back());
    stack.pop_back();
  }

  // The one two-operand operator of an assignment was output after its second
  // operand; swapping the fifth and sixth token puts it between them.
  if (out.size() - first >= 6) std::swap(out[first + 4], out[first + 5]);
  // A token too long outweighs a separator error found on the way.
  return tooLong ? 51 : code;
}

int TokenizeLine(std::string_view line, TokenList& tokens) {
  TokenViews views, stack;
  const int code = TokenizeLine(line, views, stack);
  tokens.assign(views.begin(), views.end());
  return code;
}

bool IsNumber(std::string_view token) {
  if (token.empty()) return false;
  if (token.substr(0, 2) == "0x") return true;
  std::size_t i = token[0] == '-' || token[0] == '+' ? 1 : 0;
  bool pointSeen = false;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (IsDigit(c)) continue;
    if ((c == '.' || c == ',') && !pointSeen) {
      pointSeen = true;
      continue;
    }
    return false;
  }
  return true;
}

ParsedNumber ParseNumber(std::string_view token) {
  ParsedNumber result;
  if (token.substr(0, 2) == "0x") {
    const std::string_view hex = token.substr(2);
    if (hex.empty()) return result;
    double value = 0;
    for (char c : hex) {
      if (!IsHexDigit(c)) return result;
      const int d = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value * 16 + d;  // exact up to 2^53, and any longer text is far out of range
    }
    result.kind = NumberKind::Integer;
    result.value = value > std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity()
                                                             : static_cast<float>(value);
    return result;
  }
  std::size_t i = !token.empty() && token[0] == '-' ? 1 : 0;
  int digits = 0, points = 0;
  for (std::size_t k = i; k < token.size(); ++k) {
    if (IsDigit(token[k])) ++digits;
    else if (token[k] == '.') ++points;
    else return result;
  }
  if (digits == 0 || points > 1) return result;
  if (points == 0 && digits <= 9) {
    // A short integer, the common case, without the general reader: below
    // 2^30 the conversion rounds to nearest exactly as from_chars does, and
    // negating afterwards keeps "-0" a negative zero.
    std::uint32_t n = 0;
    for (std::size_t k = i; k < token.size(); ++k) n = n * 10 + static_cast<std::uint32_t>(token[k] - '0');
    result.kind = NumberKind::Integer;
    result.value = i ? -static_cast<float>(n) : static_cast<float>(n);
    return result;
  }
  // from_chars reads "5." and ".5" alike and never looks at the locale.
  float value = 0;
  const auto r = std::from_chars(token.data(), token.data() + token.size(), value);
  if (r.ptr != token.data() + token.size()) return result;
  if (r.ec == std::errc::result_out_of_range) {
    // Too large or too small for a single: the double tells which way.
    double wide = 0;
    std::from_chars(token.data(), token.data() + token.size(), wide);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    value = wide > std::numeric_limits<float>::max()    ? kInf
            : wide < -std::numeric_limits<float>::max() ? -kInf
                                                        : static_cast<float>(wide);
  } else if (r.ec != std::errc()) {
    return result;
  }
  result.kind = points ? NumberKind::Real : NumberKind::Integer;
  result.value = value;
  return result;
}

}  // namespace kvl
