#pragma once
// Lexical rules of the controller language: numbers and the tokenizer that
// turns one prepared line (comments removed, trimmed) into tokens.
//
// Text here is Windows-1250 bytes, one byte per character, so the length limit
// of a token counts characters exactly as the controller's own tools do.

#include <string>
#include <string_view>
#include <vector>

namespace kvl {

using TokenList = std::vector<std::string>;
// Tokens as views into the line they were cut from, valid while it is.
using TokenViews = std::vector<std::string_view>;

constexpr std::size_t kMaxTokenLength = 40;

// 0, or 50 (a number directly followed by "," before any "(") or 51 (a token
// longer than 40 characters). The list is cleared first and holds what was
// gathered even when the code is not 0.
int TokenizeLine(std::string_view line, TokenList& tokens);
// The same without copying a token, appending the line's tokens to those
// already in `tokens`. `stack` is scratch space, passed in so that a caller
// tokenizing line after line reuses its storage.
int TokenizeLine(std::string_view line, TokenViews& tokens, TokenViews& stack);

bool IsNumber(std::string_view token);

enum class NumberKind { Invalid = 0, Integer = 1, Real = 2 };

struct ParsedNumber {
  NumberKind kind = NumberKind::Invalid;
  float value = 0;  // the controller keeps every constant as an IEEE single
};

// "." is the decimal point whatever the regional settings say. Hexadecimal
// integers are written 0x1F. A "+", a "," or a second "." make it invalid.
ParsedNumber ParseNumber(std::string_view token);

}  // namespace kvl
