#include <gtest/gtest.h>

#include "CompileHelpers.h"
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
