/*
 * Tests the syntax classifier of program text. ClassifyWord gives one word's style under the
 * Program or Definitions variant. ClassifyLine splits a line into styled runs and reports how the
 * line opens or closes a fold. Each call takes the previous line's inBlockComment, so a caller
 * must classify lines in order and feed each result into the next call.
 */
#include <gtest/gtest.h>

#include "SyntaxScheme.h"

using namespace syntax;

namespace {

// The style of the character at `at` in `line`.
Style StyleAt(const LineResult& r, int at) {
  // Returns the style of the first run that covers the position; a position no run covers reads as
  // kDefault.
  for (const Run& run : r.runs)
    if (at >= run.start && at < run.start + run.length) return run.style;
  return kDefault;
}

struct WordCase {
  const char* word;
  Style program;
  Style definitions;
};

}  // namespace

TEST(SyntaxScheme, Words) {
  // The two columns show where the variants differ: MOVELIN2, PULSE, DestPosM1 and LinAxis are
  // styled only in Program. Case matters, as "while" is no keyword. IN12 and M4 are constants, but
  // IN123 and M12 are not.
  const WordCase cases[] = {
      {"WHILE", kKeyword, kKeyword},          {"while", kDefault, kDefault},
      {"MOVELIN", kMotionCmd, kMotionCmd},    {"MOVELIN2", kMotionCmd, kDefault},
      {"sqrt", kFunction, kFunction},         {"PULSE", kFunction, kDefault},
      {"IN12", kConstChar, kConstChar},       {"IN123", kDefault, kDefault},
      {"M4", kConstChar, kConstChar},         {"M12", kDefault, kDefault},
      {"DestPosM1", kConstChar, kDefault},    {"CFGINT_TICK_100MS", kConstChar, kConstChar},
      {"LinAxis", kConstChar, kDefault},      {"M_ENABLE", kConstOn, kConstOn},
      {"OFF", kConstOff, kConstOff},          {"LICZNIK", kDefault, kDefault},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(ClassifyWord(c.word, Variant::Program), c.program) << c.word;
    EXPECT_EQ(ClassifyWord(c.word, Variant::Definitions), c.definitions) << c.word;
  }
}

TEST(SyntaxScheme, LineClasses) {
  struct Case {
    const char* line;
    int at;
    Style style;
  };
  // "at" is a character offset: in "SET OUT1 = 1 // on", 9 is '=', 11 is the '1' and 16 falls
  // inside the comment.
  const Case cases[] = {
      {"SET OUT1 = 1 // on", 0, kKeyword},     {"SET OUT1 = 1 // on", 4, kConstChar},
      {"SET OUT1 = 1 // on", 9, kSymbol},      {"SET OUT1 = 1 // on", 11, kNumber},
      {"SET OUT1 = 1 // on", 16, kComment},    {"  #IN1 CZUJNIK", 5, kPreprocessor},
      {"MAIN:", 2, kLabel},                    {"MOVEPTP @P1", 9, kPosition},
      {"SET x = $R123", 9, kModbusReg},        {"SET x = -1.5e3f", 12, kNumber},
      {"SET x = 0x12", 10, kNumber},           {"SET x = a /* c */ + 1", 12, kComment},
      {"SET x = a /* c */ + 1", 18, kSymbol},  {"DELAY 5", 0, kKeyword},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StyleAt(ClassifyLine(c.line, false, Variant::Program), c.at), c.style) << c.line << " @" << c.at;
}

// A block comment runs on over the next lines and closes where "*/" stands.
TEST(SyntaxScheme, BlockCommentAcrossLines) {
  const LineResult open = ClassifyLine("END /* one", false, Variant::Program);
  EXPECT_TRUE(open.inBlockComment);
  EXPECT_EQ(open.foldChange, 1);
  const LineResult inside = ClassifyLine("SET OUT1 = 1", true, Variant::Program);
  EXPECT_TRUE(inside.inBlockComment);
  EXPECT_EQ(StyleAt(inside, 0), kComment);
  const LineResult close = ClassifyLine("two */ END", true, Variant::Program);
  EXPECT_FALSE(close.inBlockComment);
  EXPECT_EQ(close.foldChange, -1);
  EXPECT_EQ(StyleAt(close, 0), kComment);
  EXPECT_EQ(StyleAt(close, 7), kKeyword);
}

TEST(SyntaxScheme, FoldsAndLongLines) {
  EXPECT_EQ(ClassifyLine("  IF IN1 = ON", false, Variant::Program).foldChange, 1);
  EXPECT_EQ(ClassifyLine("ENDWHILE", false, Variant::Program).foldChange, -1);
  EXPECT_EQ(ClassifyLine("ELSE", false, Variant::Program).foldChange, 0);
  // A line longer than kMaxColouredLine gets no runs at all, even though it starts with a keyword.
  const std::string longLine = "END " + std::string(kMaxColouredLine, ' ');
  EXPECT_TRUE(ClassifyLine(longLine, false, Variant::Program).runs.empty());
}
