#include <gtest/gtest.h>

#include "CompileHelpers.h"
#include "InstructionListing.h"
#include "Symbols.h"

using namespace kvl;
using namespace kvltest;

TEST(Symbols, AnswersFromTheLastCompilation) {
  Compiled r = Compile("SET LICZNIK = 0\nMAIN:\nWAITPOS\nJUMP MAIN\nINT_TICK:\nRETURN");
  ASSERT_TRUE(r.outcome.ok);
  const Compiler& c = *r.compiler;
  EXPECT_EQ(SourceLineOfInstruction(c, 1), 2);
  EXPECT_EQ(SourceLineOfInstruction(c, 3), 4);
  EXPECT_EQ(SourceLineOfInstruction(c, 5), std::nullopt);  // beyond the count
  EXPECT_EQ(InstructionOfSourceLine(c, 2), 1);
  EXPECT_EQ(InstructionOfSourceLine(c, 1), std::nullopt);  // a label line
  EXPECT_EQ(SourceLineOfLabel(c, "MAIN"), 2);
  EXPECT_EQ(SourceLineOfLabel(c, "INT_TICK"), 4);
  EXPECT_EQ(SourceLineOfLabel(c, "NONE"), std::nullopt);
  EXPECT_EQ(LabelNames(c), (std::vector<std::string>{"MAIN", "INT_TICK"}));

  const std::pair<const char*, std::optional<WatchTarget>> watches[] = {
      {"LICZNIK", WatchTarget{253, 0}}, {"PosM2", WatchTarget{9, 2}}, {"OUTPUTS", WatchTarget{1, 0}},
      {"TIMA16", WatchTarget{111, 16}}, {"PosM", std::nullopt},       {"OUT249", std::nullopt},
      {"nope", std::nullopt},
  };
  for (const auto& [name, target] : watches) EXPECT_EQ(WatchTargetOf(c, name), target) << name;
}

TEST(Symbols, LoadingACompiledImageKeepsTheSourceTables) {
  Compiled r = Compile("WAITPOS\nEND");
  ASSERT_TRUE(r.outcome.ok);
  ProgramImage other;
  other.count = 1;
  r.compiler->LoadCompiled(other, PositionBlock());
  EXPECT_EQ(r.image().count, 1);
  EXPECT_EQ(r.compiler->LineOfInstruction(1), 1);
}

// The index behind a register name is read as a single, as every number of
// the language is; short decimal indexes take a quicker way to the same value.
TEST(Symbols, SplitIndexedName) {
  struct Case {
    const char* token;
    const char* name;
    int index;
    bool hasIndex;
  };
  const Case cases[] = {
      {"PosM2", "PosM", 2, true},
      {"OUT007", "OUT", 7, true},
      {"V123456789", "V", 123456792, true},  // nine digits, rounded as a single
      {"V1234567890", "V", 1000000000, true},  // ten digits: the general reader, kept finite
      {"V0x1F", "V", 31, true},
      {"CFGINT_TICK_100MS", "CFGINT_TICK_100MS", 0, false},
      {"IN1A", "IN1A", 0, false},
      {"M1.5", "M1.5", 0, false},
      {"5", "5", 0, false},
      {"X", "X", 0, false},
  };
  for (const auto& c : cases) {
    const IndexedName split = SplitIndexedName(c.token);
    EXPECT_EQ(split.name, c.name) << c.token;
    EXPECT_EQ(split.index, c.index) << c.token;
    EXPECT_EQ(split.hasIndex, c.hasIndex) << c.token;
  }
}

TEST(Symbols, NothingBeforeTheFirstCompilation) {
  const Compiler c;
  EXPECT_EQ(c.LineOfInstruction(0), -1);
  EXPECT_EQ(c.InstructionOfLine(0), -1);
  EXPECT_EQ(SourceLineOfInstruction(c, 0), std::nullopt);
  EXPECT_EQ(InstructionOfSourceLine(c, 0), std::nullopt);
  EXPECT_EQ(SourceLineOfLabel(c, "MAIN"), std::nullopt);
}

// The symbol window's table: one row per record, with the line it came from
// and its keyword; an interrupt entry has no keyword of its own.
TEST(Symbols, InstructionListingRowPerRecord) {
  Compiled r = Compile("// start\nSET LICZNIK = 0\nMAIN:\nWAITPOS\nJUMP MAIN\nINT_TICK:\nRETURN");
  ASSERT_TRUE(r.outcome.ok);
  const auto rows = InstructionListing(*r.compiler);
  ASSERT_EQ(rows.size(), std::size_t{r.image().count});
  const std::pair<int, const char*> expected[] = {{1, "SET"}, {3, "WAITPOS"}, {4, "JUMP"}, {5, "INT"}, {6, "RETURN"}};
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].instruction, static_cast<int>(k));
    EXPECT_EQ(rows[k].line, expected[k].first) << k;
    EXPECT_EQ(rows[k].keyword, expected[k].second) << k;
    EXPECT_EQ(rows[k].bytes, Hex(r.image().Slot(static_cast<int>(k)))) << k;
  }
  // Lines are shown 1-based, as the console's messages count them.
  EXPECT_EQ(FormatListingRow(rows[1]), "    1      4  WAITPOS       " + rows[1].bytes);
  EXPECT_EQ(ListingHeader().find("Nr"), 3u);
}
