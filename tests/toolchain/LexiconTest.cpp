/*
 * Checks the keyword tables and the functions over them: rows and codes at fixed indexes, hash
 * look-ups that return each name's own row or -1, reserved-name and interrupt-label tests, the
 * tokenizer and the two number readers. TokenizeLine clears the vector it fills and returns 0 or
 * an error code. IsNumber judges only a token's shape, while ParseNumber gives its kind and float
 * value, so the two disagree on tokens such as 2,5, 0x or a lone minus.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Lexicon.h"
#include "controller/Memory.h"
#include "Tokenizer.h"

using namespace kvl;
using Tokens = std::vector<std::string>;

TEST(Lexicon, TablesKeepTheirOrderAndCodes) {
  // Spot checks across each table: first, last and the rows whose code is
  // out of sequence with their position.
  EXPECT_EQ(controller::kCommands[0].keyword, "SET");
  EXPECT_EQ(controller::kCommands[3].keyword, "ENDIF");
  EXPECT_EQ(controller::kCommands[3].opcode, 3);
  // ELSE sits at row 2 with code 4 and ENDIF at row 3 with code 3, so a row index is not a command
  // code.
  EXPECT_EQ(controller::kCommands[2].opcode, 4);  // ELSE
  EXPECT_EQ(controller::kCommands[35].keyword, "MOVELIN2");
  EXPECT_EQ(controller::kCommands[35].opcode, 116);
  EXPECT_EQ(controller::kCommands[37].keyword, "MOVETOCIRC");
  EXPECT_EQ(controller::kCommands[37].opcode, 111);
  EXPECT_EQ(controller::kCommands[40].keyword, "PROGRESET");
  EXPECT_EQ(controller::kCommands[40].opcode, 13);

  EXPECT_EQ(controller::kRegisters[19].name, "PTPM");
  EXPECT_EQ(controller::kRegisters[19].code, 30);
  EXPECT_EQ(controller::kRegisters[28].name, "LinAxis");
  EXPECT_EQ(controller::kRegisters[28].code, 44);
  EXPECT_EQ(controller::kRegisters[29].name, "VisionNew");
  EXPECT_EQ(controller::kRegisters[29].code, 39);
  EXPECT_EQ(controller::kRegisters[48].name, "MEM_RETENT_CTRL");
  EXPECT_EQ(controller::kRegisters[48].code, 130);
  int readOnly = 0, indexed = 0;
  // readOnly and indexed are bools added as integers to count the flagged rows.
  for (const auto& r : controller::kRegisters) readOnly += r.readOnly, indexed += r.indexed;
  EXPECT_EQ(readOnly, 8);  // IN INPUTS AIN STATUS VactM XENC FASTIN DestPos
  EXPECT_EQ(indexed, 26);

  EXPECT_EQ(kInterruptSources[30], "IN31");
  EXPECT_EQ(kInterruptSources[31], "MODBUS");
  EXPECT_EQ(kInterruptSources[35], "USER_REG0");
  EXPECT_EQ(kInterruptSources[42], "M4");

  // The same text | has different codes in the comparison and operator tables, so which table is
  // searched decides the code.
  EXPECT_EQ(controller::kComparisons[FindComparison("||")].code, 0xF8);
  EXPECT_EQ(controller::kComparisons[FindComparison("|")].code, 0x7C);
  EXPECT_EQ(controller::kOperators[FindOperator("|")].code, 0xAE);
  EXPECT_EQ(controller::kOperators[FindOperator(">>")].code, 0x7C);
  EXPECT_EQ(controller::kOperators[FindOperator("MODBUSR_REAL")].code, 0xE2);
  EXPECT_EQ(controller::kOperators[27].name, "MODBUSR_REAL");

  EXPECT_EQ(kConstants[0].name, "OFF");
  EXPECT_EQ(kConstants[14].name, "M_POS_LIMR");
  EXPECT_EQ(kConstants[14].value, "10");
  EXPECT_EQ(kNameSeparators[13], "/;");
}

TEST(Lexicon, RetentiveMemoryConstantsComeFromTheSharedCodes) {
  // The memory constants' values are the decimal text of the controller's shared codes, so the two
  // cannot drift apart.
  const std::pair<int, std::uint16_t> expected[] = {
      {19, controller::MEM_READ}, {20, controller::MEM_SAVE}, {21, controller::MEM_RESET}};
  for (const auto& [row, value] : expected) EXPECT_EQ(kConstants[row].value, std::to_string(value));
  EXPECT_EQ(kConstants[19].name, "MEM_READ");
  EXPECT_EQ(kConstants[21].name, "MEM_RESET");
}

TEST(Lexicon, ReservedNames) {
  // IsReservedName returns 0 for a free name and a nonzero code otherwise: 16 for a table keyword,
  // 15 for a name holding a character that names may not contain; numbered forms such as OUT5,
  // lower case and MEM_READ are free.
  const std::pair<const char*, int> cases[] = {
      {"SET", 16},     {"OUT", 16},    {"PosM", 16},  {"OUT5", 0},       {"OUTPUTS1", 0},
      {"NOWA", 0},     {"", 0},        {"A.B", 15},   {"$I", 15},        {"A B", 15},
      {"A\tB", 15},    {"x-y", 15},    {"a/;", 15},   {"CircX", 16},     {"set", 0},
      {"MEM_READ", 0}, {"END", 16},    {"P(1)", 15},  {"\xB9wiat\xB3o", 0},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(IsReservedName(name), expected) << name;
  // Interrupt labels are recognised by an upper-case INT_ or HARDINT_ prefix followed by more
  // text.
  EXPECT_TRUE(IsInterruptLabelName("INT_IN1"));
  EXPECT_TRUE(IsInterruptLabelName("HARDINT_X"));
  EXPECT_FALSE(IsInterruptLabelName("INT"));
  EXPECT_FALSE(IsInterruptLabelName("int_IN1"));
}

// The tables are searched by hash. Each name is found at its own row, which
// also says no name appears twice: an operand's register is found by its
// name alone and only then checked for an index.
TEST(Lexicon, EveryNameIsFoundAtItsOwnRow) {
  for (std::size_t i = 0; i < controller::kCommands.size(); ++i) EXPECT_EQ(FindCommand(controller::kCommands[i].keyword), int(i));
  for (std::size_t i = 0; i < controller::kRegisters.size(); ++i) EXPECT_EQ(FindRegister(controller::kRegisters[i].name), int(i));
  for (std::size_t i = 0; i < controller::kOperators.size(); ++i) EXPECT_EQ(FindOperator(controller::kOperators[i].name), int(i));
  for (std::size_t i = 0; i < controller::kComparisons.size(); ++i) EXPECT_EQ(FindComparison(controller::kComparisons[i].name), int(i));
  for (std::size_t i = 0; i < kInterruptSources.size(); ++i)
    EXPECT_EQ(FindInterruptSource(kInterruptSources[i]), int(i));
  // Empty, lower-case, padded, numbered and unknown names all miss, in every table.
  for (const char* absent : {"", "set", "SET ", "OUT1", "IN0", "=="}) {
    EXPECT_EQ(FindCommand(absent), -1) << absent;
    EXPECT_EQ(FindRegister(absent), -1) << absent;
    EXPECT_EQ(FindOperator(absent), -1) << absent;
    EXPECT_EQ(FindComparison(absent), -1) << absent;
    EXPECT_EQ(FindInterruptSource(absent), -1) << absent;
  }
}

// One tokenizer case: the input line, the expected return code and the expected tokens in output
// order.
struct TokenCase {
  const char* line;
  int code;
  Tokens tokens;
};

TEST(Tokenizer, TrickyLines) {
  // Functions and bracketed calls come out with arguments first and the function name after them,
  // commas and closing brackets dropped; a minus joined to a number becomes a signed number; <>
  // splits into two tokens; 0X is not a hex prefix.
  const TokenCase cases[] = {
      {"SET X = A + B", 0, {"SET", "X", "=", "A", "+", "B"}},
      {"SET X = max(A, B)", 0, {"SET", "X", "=", "A", "max", "B"}},
      {"SET X = sqrt(Y)", 0, {"SET", "X", "=", "Y", "sqrt"}},
      {"PULSE(OUT1, 2.5)", 0, {"OUT1", "2.5", "PULSE"}},
      {"MAIN:", 0, {"MAIN", ":"}},
      {"IF IN1 = 1", 0, {"IF", "IN1", "=", "1"}},
      {"IF A >= B", 0, {"IF", "A", ">=", "B"}},
      {"X = A + 1", 0, {"X", "=", "A", "1", "+"}},
      {"5-3", 0, {"5", "-3"}},
      {"SET X = A-5", 0, {"SET", "X", "=", "A", "-5"}},
      {"SET X = A - 5", 0, {"SET", "X", "=", "A", "-", "5"}},
      {"SET X = A && B", 0, {"SET", "X", "=", "A", "&&", "B"}},
      {"IF A && B", 0, {"IF", "A", "&&", "B"}},
      {"IF A || B", 0, {"IF", "A", "||", "B"}},
      {"IF(X = 1)", 0, {"X", "=", "1", "IF"}},
      {"0x1F", 0, {"0x1F"}},
      {"0X1F", 0, {"0", "X1F"}},
      {"DELAY 0,5", 50, {"DELAY"}},
      {"MODBUSW_I(1,10,5)", 0, {"1", "10", "5", "MODBUSW_I"}},
      {"SET X = MODBUSR_I(1, 10)", 0, {"SET", "X", "=", "1", "MODBUSR_I", "10"}},
      {"SET X = A << 2", 0, {"SET", "X", "=", "A", "<<", "2"}},
      {"IF X <> 1", 0, {"IF", "X", "<", ">", "1"}},
      {"IF X + 1", 0, {"IF", "X", "1", "+"}},
      {"SET X = 1 / 2 * 3", 0, {"SET", "X", "=", "1", "3", "2", "*", "/"}},
      {"#SPEED 200", 0, {"#SPEED", "200"}},
      {"MOVEPTP @POS0", 0, {"MOVEPTP", "@POS0"}},
      {",", 0, {}},
      {")", 0, {}},
      {"(", 0, {"("}},
      {"SET X = max(A, B", 0, {"SET", "X", "=", "A", "(", "B", "max"}},
      {"SET X\t= 1", 0, {"SET", "X", "=", "1", "\t"}},
      {"A \xB1 B", 0, {"A", "B", "\xB1"}},
      {"0x", 0, {"0x"}},
      {"1.2.3", 0, {"1.2.3"}},
  };
  for (const auto& c : cases) {
    // The vector starts with a stale token to show that TokenizeLine clears it before filling.
    Tokens tokens{"stale"};
    // Tokens are checked even on error: DELAY 0,5 returns a nonzero code with only DELAY gathered.
    EXPECT_EQ(TokenizeLine(c.line, tokens), c.code) << c.line;
    EXPECT_EQ(tokens, c.tokens) << c.line;
  }
}

TEST(Tokenizer, TokenLengthCountsCharactersUpToForty) {
  Tokens tokens;
  // 40 characters is the longest token accepted; 41 returns code 51.
  EXPECT_EQ(TokenizeLine("SET " + std::string(40, 'A') + " = 1", tokens), 0);
  EXPECT_EQ(TokenizeLine("SET " + std::string(41, 'A') + " = 1", tokens), 51);
  EXPECT_EQ(tokens.size(), 4u);  // still holds what was gathered
  // A separator error found while scanning is replaced by a length error
  // found at the end.
  EXPECT_EQ(TokenizeLine(std::string(41, 'B') + " 2,5", tokens), 51);
}

TEST(Numbers, Shape) {
  // Shape only: 0x, 0xZZ, a lone minus and 2,5 pass here although ParseNumber reports the same
  // forms as Invalid.
  const std::pair<const char*, bool> cases[] = {
      {"1", true},    {"-1", true},   {"+1", true},   {"1.5", true},  {"2,5", true},
      {"0x", true},   {"0xZZ", true}, {"-", true},    {"1A", false},  {"1.2.3", false},
      {"", false},    {"1,2.3", false}, {".5", true}, {"A1", false},  {"--1", false},
  };
  for (const auto& [token, expected] : cases) EXPECT_EQ(IsNumber(token), expected) << token;
}

TEST(Numbers, Value) {
  struct Case {
    const char* token;
    NumberKind kind;
    float value;
  };
  // Integers with a 0x prefix take hex digits in either case; 2,5 and a leading + are Invalid here
  // although IsNumber accepts them; 16777217 rounds to 16777216 because a float holds only 24
  // significant bits.
  const Case cases[] = {
      {"0x1F", NumberKind::Integer, 31},    {"0xff", NumberKind::Integer, 255},
      {"12", NumberKind::Integer, 12},      {"-7", NumberKind::Integer, -7},
      {"1.5", NumberKind::Real, 1.5f},      {"-0.25", NumberKind::Real, -0.25f},
      {"5.", NumberKind::Real, 5},          {"2,5", NumberKind::Invalid, 0},
      {"+5", NumberKind::Invalid, 0},       {"1.2.3", NumberKind::Invalid, 0},
      {"-", NumberKind::Invalid, 0},        {"0x", NumberKind::Invalid, 0},
      {"0xZ", NumberKind::Invalid, 0},      {"16777217", NumberKind::Integer, 16777216},
      {"0.1", NumberKind::Real, 0.1f},
  };
  for (const auto& c : cases) {
    const ParsedNumber n = ParseNumber(c.token);
    EXPECT_EQ(n.kind, c.kind) << c.token;
    if (c.kind != NumberKind::Invalid) {
      EXPECT_EQ(n.value, c.value) << c.token;
    }
  }
  // Forty digits overflow the float to infinity, and a 1 sixty-one places after the point
  // underflows to zero.
  EXPECT_TRUE(std::isinf(ParseNumber("1" + std::string(39, '0')).value));
  EXPECT_EQ(ParseNumber("0." + std::string(60, '0') + "1").value, 0.0f);
}

// Short integers are read without from_chars; the value must be the one it
// gives, bit for bit (a negative zero, ties rounded to even).
TEST(Numbers, ShortIntegersAsTheGeneralReaderReadsThem) {
  // The list covers a negative zero, leading zeros and values above 2^24 and 2^32 that must round
  // to even exactly as from_chars does.
  for (const char* token : {"0", "-0", "7", "-7", "000000001", "16777217", "-16777219", "33554433", "123456789",
                            "-999999999", "1234567890", "4294967297"}) {
    float expected = 0;
    std::from_chars(token, token + std::strlen(token), expected);
    const ParsedNumber n = ParseNumber(token);
    EXPECT_EQ(n.kind, NumberKind::Integer) << token;
    // Bits are compared through memcpy because float equality would let -0 match 0.
    std::uint32_t got, want;
    std::memcpy(&got, &n.value, 4);
    std::memcpy(&want, &expected, 4);
    EXPECT_EQ(got, want) << token;
  }
}
