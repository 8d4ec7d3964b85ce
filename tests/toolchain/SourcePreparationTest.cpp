#include <gtest/gtest.h>

#include "CompileHelpers.h"

using namespace kvl;
using namespace kvltest;

struct ClassCase {
  const char* line;
  int cls;
  std::vector<std::string> tokens;  // checked for statements
};

// One compiler runs through the lines in order: comment state and
// definitions carry from line to line as they do in a document.
TEST(ClassifyLine, SequenceOfLines) {
  const ClassCase cases[] = {
      {"", lineclass::kNothing, {}},
      {"   // comment", lineclass::kNothing, {}},
      {"\tSET OUT1 = 1 // trailing", lineclass::kStatement, {"SET", "OUT1", "=", "1"}},
      {"PULSE(OUT1, 2)", lineclass::kStatement, {"PULSE", "OUT1", "2"}},
      {"IF(X = 1)", lineclass::kStatement, {"IF", "X", "=", "1"}},
      {"OUT1 = 1", lineclass::kStatement, {"SET", "OUT1", "=", "1"}},
      {"X = 5", code::kUnknownFunction + 0x80, {}},  // creates X all the same
      {"X = 6", lineclass::kStatement, {"SET", "X", "=", "6"}},
      {"X = X + 1", code::kUnknownFunction + 0x80, {}},  // operator stays in scan order
      {"set OUT1 = 1", code::kUnknownFunction + 0x80, {}},
      {"#SPEED 200", lineclass::kDefinition, {}},
      {"#SPEED 300", code::kBadDefinition + 0x80, {}},
      {"#OUT 5", code::kBadDefinition + 0x80, {}},
      {"#OUT5 7", lineclass::kDefinition, {}},
      {"MAIN:", lineclass::kLabel, {}},
      {"INT_TICK:", lineclass::kInterruptLabel, {}},
      {"HARDINT_IN3 :", lineclass::kInterruptLabel, {}},
      {"END:", code::kBadLabelName + 0x80, {}},
      {"5:", code::kLabelIsNumber + 0x80, {}},
      {"DELAY 0,5", code::kDecimalSeparator + 0x80, {}},
      {"SET OUT1 = 1 /* note */", lineclass::kStatement, {"SET", "OUT1", "=", "1"}},
      {"SET OUT2 = 1", lineclass::kNothing, {}},  // inside the comment
      {"END */ SET OUT1 = 1", lineclass::kNothing, {}},
      {"/* one line */", lineclass::kNothing, {}},
      {"WAITPOS", lineclass::kStatement, {"WAITPOS"}},
      {"/*", lineclass::kNothing, {}},
      {"WAITPOS // */ not the end", lineclass::kNothing, {}},
      {"*/", lineclass::kNothing, {}},
      {",", code::kUnknownFunction + 0x80, {}},
  };
  Compiler c;
  std::uint8_t opcode;
  std::string label;
  TokenList tokens;
  for (const auto& k : cases) {
    EXPECT_EQ(c.ClassifyLine(k.line, opcode, label, tokens), k.cls) << k.line;
    if (k.cls == lineclass::kStatement) {
      EXPECT_EQ(tokens, k.tokens) << k.line;
    }
  }
  EXPECT_EQ(c.ApplyDefinition("SPEED"), "200");
  EXPECT_EQ(c.ApplyDefinition("OUT5"), "7");
  EXPECT_EQ(c.ApplyDefinition("ON"), "1");
  EXPECT_EQ(c.ApplyDefinition("NOPE"), "NOPE");
  EXPECT_NE(c.FindVariable("X"), kNotFound);
}

// Comment marks that overlap, follow one another or sit where a cut moves
// them out of reach, through one document; the compiled program must count
// the same statements as ClassifyLine line by line.
TEST(ClassifyLine, CommentMarksInEveryPosition) {
  const std::pair<const char*, int> cases[] = {
      {"WAITPOS //*/", lineclass::kStatement}, {"WAITPOS /*/", lineclass::kStatement},
      {"WAITPOS", lineclass::kNothing},        {"*/*", lineclass::kNothing},
      {"WAITPOS", lineclass::kNothing},        {"x */ WAITPOS", lineclass::kNothing},
      {"WAITPOS", lineclass::kStatement},      {"/*/", lineclass::kNothing},
      {"WAITPOS", lineclass::kStatement},      {"WAITPOS/**/", lineclass::kStatement},
      {"WAITPOS", lineclass::kNothing},        {"*/", lineclass::kNothing},
      {"/ / WAITPOS", lineclass::kStatement},  {"WAITPOS // /* unclosed", lineclass::kStatement},
      {"WAITPOS", lineclass::kStatement},      {"WAITPOS */", lineclass::kNothing},
      {"WAITPOS", lineclass::kStatement},      {"/*", lineclass::kNothing},
      {"// */", lineclass::kNothing},          {"WAITPOS", lineclass::kNothing},
      {"*/", lineclass::kNothing},             {"WAITPOS", lineclass::kStatement},
  };
  Compiler c;
  std::uint8_t opcode;
  std::string label;
  TokenList tokens;
  std::string program;
  int statements = 0;
  for (const auto& [line, cls] : cases) {
    EXPECT_EQ(c.ClassifyLine(line, opcode, label, tokens), cls) << line;
    program += std::string(line) + "\n";
    statements += cls == lineclass::kStatement;
  }
  Compiler whole;
  whole.CompileProgram({SplitLines(program), {}}, PositionTable());
  EXPECT_EQ(whole.Image().count, statements);
}

TEST(ClassifyLine, LabelNames) {
  Compiler c;
  std::uint8_t opcode;
  std::string label;
  TokenList tokens;
  EXPECT_EQ(c.ClassifyLine("  LOOP_1:  ", opcode, label, tokens), lineclass::kLabel);
  EXPECT_EQ(label, "LOOP_1");
  EXPECT_EQ(c.ClassifyLine("HARDINT_M2:", opcode, label, tokens), lineclass::kInterruptLabel);
  EXPECT_EQ(label, "HARDINT_M2");
}

TEST(Definitions, ReplaceWholeTokensOnce) {
  const Compiled r = Compile("SET VmaxM1 = SPEED\nSET OUT2 = A", "#SPEED 200\n#A B\n#B 7");
  EXPECT_EQ(ErrorMarks(r.outcome.diagnostics), std::vector<std::string>{"2:17"});  // B is not looked up again
  const Compiled ok = Compile("SET VmaxM1 = SPEED\nSET CNT = 0", "#SPEED 200\n#CNT COUNTER");
  ASSERT_TRUE(ok.outcome.ok);
  EXPECT_EQ(Hex(ok.image().slots[0]), "01 0A 01 00 00 FE 00 00 48 43 F0 F0 00 00 00 00");
  EXPECT_EQ(ok.compiler->Variables(), std::vector<std::string>{"COUNTER"});
}

TEST(Definitions, InTheProgramDocumentTakeEffectBelow) {
  const Compiled r = Compile("SET OUT1 = K\n#K 3\nSET OUT2 = K");
  EXPECT_EQ(ErrorMarks(r.outcome.diagnostics), std::vector<std::string>{"1:17"});
  EXPECT_EQ(r.image().slots[1][0], 1);
}

TEST(Labels, IndexIsTheFollowingInstruction) {
  const Compiled r = Compile("A:\nB:\nWAITPOS\n// c\nC:\n#D 1\nINT_TICK:\nRETURN\nE:\nEND");
  ASSERT_TRUE(r.outcome.ok);
  const std::pair<const char*, int> expected[] = {{"A", 0}, {"B", 0}, {"C", 1}, {"INT_TICK", 1}, {"E", 3}};
  for (const auto& [name, index] : expected) EXPECT_EQ(r.compiler->FindLabel(name), index) << name;
  EXPECT_EQ(r.compiler->FindLabel("e"), kNotFound);
  EXPECT_EQ(r.compiler->Labels().size(), 5u);
}

TEST(Labels, InterruptLabelMayEndTheProgram) {
  EXPECT_TRUE(Compile("END\nINT_TICK:").outcome.ok);
}

// The label pass must count what the code pass emits even when this
// compilation's definitions differ from the last one's.
TEST(Labels, StayInStepWhenDefinitionsChange) {
  const std::string program = "X = 1\nMAIN:\nWAITPOS\nJUMP MAIN";
  kvl::Compiler c;
  auto compile = [&](const std::string& defs) {
    return c.CompileProgram({SplitLines(program), SplitLines(defs)}, PositionTable());
  };
  // X is an output here: the bare assignment is an instruction.
  ASSERT_TRUE(compile("#X OUT1").ok);
  EXPECT_EQ(c.FindLabel("MAIN"), 1);
  EXPECT_EQ(c.Image().slots[2][1], 1);  // JUMP MAIN lands on WAITPOS
  // Without the definition the line is an error and emits nothing.
  EXPECT_FALSE(compile("").ok);
  EXPECT_EQ(c.FindLabel("MAIN"), 0);
  EXPECT_EQ(c.Image().slots[0][0], 107);
  // And back again, on the same compiler.
  ASSERT_TRUE(compile("#X OUT1").ok);
  EXPECT_EQ(c.FindLabel("MAIN"), 1);
}

TEST(Labels, DefinitionsInTheDefinitionsDocumentCreateVariablesForBothPasses) {
  // A bare assignment in the Definitions document is an error there, but it
  // creates Y, which makes the program's «Y = 2» a statement in both passes.
  const Compiled r = Compile("Y = 2\nL:\nJUMP L", "Y = 1");
  EXPECT_EQ(ErrorMarks(r.outcome.diagnostics), std::vector<std::string>{"1:55"});
  EXPECT_EQ(r.compiler->FindLabel("L"), 1);
  EXPECT_EQ(r.image().slots[0][0], 1);
}
