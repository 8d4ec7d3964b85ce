// Every error the toolchain raises, at the line where it belongs.

#include <gtest/gtest.h>

#include "CompileHelpers.h"

using namespace kvltest;
using Marks = std::vector<std::string>;

// One table row: a program and a definitions document compiled together. marks lists the expected
// errors in the order the console reports them, with "?" in place of the code for the unidentified
// error.
struct ErrorCase {
  const char* name;
  std::string program;
  std::string definitions;
  Marks marks;  // "line:code", 1-based lines of the document the error is in
};

// Makes gtest print just the case name when a parameter is shown, instead of dumping the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class CompileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CompileErrors, AtTheirLine) {
  const ErrorCase& c = GetParam();
  // Every case sees positions POS0 and P1. So "SET P1 = 0" clashes with a position name, and
  // "@pos0" is not found although POS0 exists, which shows the lookup does not fold case.
  const Compiled r = Compile(c.program, c.definitions, Positions({"POS0", "P1"}));
  EXPECT_EQ(ErrorMarks(r.outcome.diagnostics), c.marks);
  EXPECT_FALSE(r.outcome.ok);
  // Failure must show both in the returned outcome and in the compiler's own compiled flag.
  EXPECT_FALSE(r.compiler->IsCompiled());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CompileErrors, testing::Values(
    ErrorCase{"ReservedDefinition", "END", "#OUT 5", {"1:9"}},
    ErrorCase{"DefinitionOfALabel", "MAIN:\nEND", "#MAIN 5", {"1:9"}},
    ErrorCase{"DefinitionTwice", "END", "#A 1\n#A 2", {"2:9"}},
    ErrorCase{"DefinitionWithSeparator", "END", "#A.B 1", {"1:55"}},
    ErrorCase{"DefinitionsOnly", "END", "// ok\nSET X = 1", {"2:55"}},
    ErrorCase{"UnknownFunction", "END\nFOO BAR", "", {"2:12"}},
    ErrorCase{"LoneComma", "WAITPOS\n,\nEND", "", {"2:12"}},
    ErrorCase{"BareAssignmentToNewName", "X = 5\nEND", "", {"1:12"}},
    ErrorCase{"CharactersAfterCommand", "IF 1 = 1\nENDIF 5", "", {"2:14"}},
    ErrorCase{"DollarAloneInName", "SET $I = 1", "", {"1:15"}},
    ErrorCase{"ReservedVariable", "SET SET = 1\nSET PosM = 1", "", {"1:16", "2:16"}},
    ErrorCase{"UnknownSource", "SET X = FOO", "", {"1:17"}},
    ErrorCase{"LabelIsNumber", "5:\nEND", "", {"1:19"}},
    ErrorCase{"LabelIsKeyword", "END:\nEND", "", {"1:20"}},
    ErrorCase{"InterruptLabelWithoutSource", "INT_FOO:\nRETURN", "", {"1:20"}},
    ErrorCase{"LabelEndsProgram", "END\nMAIN:\n// done", "", {"2:21"}},
    ErrorCase{"DuplicateLabel", "MAIN:\nWAITPOS\nMAIN:\nEND", "", {"1:22", "3:22"}},
    ErrorCase{"JumpAlone", "JUMP\nJUMP A B\nJUMP NOWHERE", "", {"1:25", "2:25", "3:25"}},
    ErrorCase{"SetToNumber", "SET 5 = 1", "", {"1:26"}},
    ErrorCase{"RegisterIndexTooLarge", "SET OUT249 = 1", "", {"1:26"}},
    ErrorCase{"UnknownOperator", "SET OUT1 = 1 ^ 2", "", {"1:26"}},
    ErrorCase{"AssignmentToConstant", "SET LIMIT = 3", "#LIMIT 10", {"1:26"}},
    ErrorCase{"ArgumentCount", "SET X 1\nIF 1 <> 1\nPULSE(OUT1)\nMEM_SET(1, 2)", "",
              {"1:28", "2:28", "3:28", "4:28", "2:46"}},  // the failed IF still opens a block
    ErrorCase{"NumberTooLarge", "SET OUT1 = 16777216\nSET OUT1 = -16777216", "", {"1:31", "2:31"}},
    ErrorCase{"BadUserRegister", "SET $Q10 = 1\nSET $Ix = 1\nSET $I65536 = 1", "", {"1:32", "2:32", "3:32"}},
    ErrorCase{"SetOperator", "SET OUT1 < 1", "", {"1:33"}},
    ErrorCase{"IfOperator", "IF IN1 + 1\nENDIF", "", {"1:34"}},
    ErrorCase{"VariableNamedLikePosition", "SET P1 = 0", "", {"1:40"}},
    ErrorCase{"PositionNotFound", "MOVEPTP @NOPOS\nMOVEPTP @pos0", "", {"1:41", "2:41"}},
    ErrorCase{"MotionDrive", "HOME AXIS 10\nHOME M5 10\nVABS OUT1 10", "#AXIS M1", {"1:42", "2:42", "3:42"}},
    ErrorCase{"BrakeArgument", "BRAKE 5\nSTOP FOO", "", {"1:43", "2:17"}},
    ErrorCase{"ReadOnly", "SET STATUS = 1\nSET IN1 = 0", "", {"1:44", "2:44"}},
    ErrorCase{"MissingEndif", "IF 1 = 1\nIF 1 = 1\nENDIF", "", {"3:46"}},
    ErrorCase{"MissingEndwhile", "WHILE 1 = 1\nWAITPOS", "", {"1:47"}},
    ErrorCase{"ElseWithoutIf", "ELSE", "", {"1:48"}},
    ErrorCase{"EndifWithoutIf", "ENDIF", "", {"1:48"}},
    ErrorCase{"TwoElses", "IF 1 = 1\nELSE\nELSE\nENDIF", "", {"3:48"}},
    ErrorCase{"SecondElseAfterNestedBlock", "IF 1 = 1\nELSE\nIF 2 = 2\nENDIF\nELSE\nENDIF", "", {"5:48"}},
    ErrorCase{"ExtraEndwhile", "ENDWHILE", "", {"1:49"}},
    ErrorCase{"DecimalComma", "DELAY 0,5\nSET OUT1 = 0x", "", {"1:50", "2:50"}},
    ErrorCase{"TokenTooLong", "SET " + std::string(41, 'A') + " = 1", "", {"1:51"}},
    ErrorCase{"NestedSwitch", "SWITCH 1\nCASE 1\nSWITCH 2\nENDSWITCH", "", {"1:52"}},
    ErrorCase{"UnclosedSwitch", "SWITCH 1\nCASE 1\nWAITPOS", "", {"2:52"}},
    ErrorCase{"RealArguments", "MODBUSW_W(1, 10.5, 3)\nSET N = 2\nMODBUSR_NREG(1, 10, N, 500)\nMEM_SET(1.5, 1, 1)",
              "", {"1:53", "3:53", "4:53"}},
    ErrorCase{"HardIntReturn", "HARDINT_IN1:\nSET OUT1 = 1\nRETURN", "", {"3:54"}},
    ErrorCase{"PulseOutput", "PULSE(M1, 1)", "", {"1:56"}},
    ErrorCase{"NregByteArguments",
              "MODBUSR_NREG(300, 10, 5, 500)\nMODBUSR_NREG(1, 10, 256, 500)\nMODBUSR_NREG(-1, 10, 2, 500)\n"
              "MODBUSR_NREG(255, 10, 255, 500)", "", {"1:56", "2:56", "3:56"}},
    ErrorCase{"MissingArgument", "DELAY\nHOME M1\nBRAKE\nMOVEPTP", "", {"1:?", "2:?", "3:?", "4:?"}}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(CompileErrors, DefinitionErrorsMarkTheDefinitionsDocument) {
  // The definitions lines are: a comment, reserved "#OUT 5", a valid "#OK 1", and a non-definition
  // WAITPOS. The expected {1, 3} are therefore 0-based indexes of the second and fourth lines,
  // unlike the 1-based console marks.
  const Compiled r = Compile("END", "// defs\n#OUT 5\n#OK 1\nWAITPOS");
  EXPECT_EQ(r.outcome.diagnostics.definitionErrorLines, (std::vector<int>{1, 3}));
  EXPECT_TRUE(r.outcome.diagnostics.programErrorLines.empty());
  // Any definition error asks the UI to show the definitions tab.
  EXPECT_TRUE(r.outcome.diagnostics.showDefinitionsTab);
}

TEST(CompileErrors, ProgramErrorsMarkTheProgramDocument) {
  const Compiled r = Compile("WAITPOS\nFOO\nIF 1 = 1\nEND", "");
  // Code-pass errors first, then the link error at the IF's line.
  EXPECT_EQ(r.outcome.diagnostics.programErrorLines, (std::vector<int>{1, 2}));
  // Program errors alone leave the definitions tab hidden.
  EXPECT_FALSE(r.outcome.diagnostics.showDefinitionsTab);
}

TEST(CompileErrors, FailingStatementsStillOccupyTheirSlot) {
  // The JUMP after three failing lines lands on END, where the label pass put
  // MAIN, because every failing statement keeps its instruction slot.
  const Compiled r = Compile("DELAY\nSET X = FOO\nINT_NOSUCH:\nMAIN:\nEND\nJUMP MAIN");
  // DELAY, SET and INT_NOSUCH fill slots 0 to 2, so MAIN resolves to slot 3.
  EXPECT_EQ(r.compiler->FindLabel("MAIN"), 3);
  // The image is readable after a failed compilation. Slot 3 holds END, JUMP fills slot 4, and
  // that makes the count 5.
  EXPECT_EQ(r.image().slots[3][0], 12);  // END
  EXPECT_EQ(r.image().count, 5);
}
