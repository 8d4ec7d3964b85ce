// Reading the input changes, expectations and test files of program tests.
#include "ProgramTests.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ProgramImage.h"

using namespace qtrsim;

namespace {

// Expect parses a list and returns only its first item. When parsing yields nothing it returns a
// default Expectation, so a failed parse shows up through EXPECT_TRUE and the calling test keeps
// running.
Expectation Expect(const std::string& text) {
  std::vector<Expectation> out;
  std::string error;
  EXPECT_TRUE(ParseExpectations(text, out, error)) << text << ": " << error;
  return out.empty() ? Expectation{} : out.front();
}

}  // namespace

TEST(ProgramTestsParse, InputListsTakeEitherDecimalSignAndTimesInTicks) {
  std::vector<InputChange> in;
  std::string error;
  // A comma inside a number is a decimal sign: "2,0" after @ reads as 2.0 s and "4,2" as 4.2. Only
  // a comma that does not continue a number separates items, and spaces around that comma are
  // allowed.
  ASSERT_TRUE(ParseInputs("IN3=1@1.5,IN3=0@2,0 , AIN1=4,2@0,$R10=-0.5@0.0004", in, error)) << error;
  ASSERT_EQ(in.size(), 4u);
  EXPECT_EQ(in[0].operand, "IN3");
  EXPECT_EQ(in[0].value, 1);
  // Seconds become milliseconds, so 1.5 s gives 1500.
  EXPECT_EQ(in[0].atMs, 1500u);
  EXPECT_EQ(in[1].atMs, 2000u);  // «2,0»: a decimal comma, not a separator
  EXPECT_EQ(in[2].operand, "AIN1");
  EXPECT_DOUBLE_EQ(in[2].value, 4.2);
  EXPECT_EQ(in[2].atMs, 0u);
  EXPECT_EQ(in[3].operand, "$R10");
  EXPECT_EQ(in[3].value, -0.5);
  EXPECT_EQ(in[3].atMs, 1u);  // the first tick at or after 0.4 ms
  // The item text is kept exactly as written, with its own decimal sign, so that messages can
  // quote it.
  EXPECT_EQ(in[3].text, "$R10=-0.5@0.0004");
}

TEST(ProgramTestsParse, ExpressionsWithEveryComparisonAndTolerance) {
  struct Case {
    const char* text;
    const char* operand;
    Compare compare;
    double value, tolerance;
  };
  // Without "~" the tolerance defaults to 1e-4, and "~0" asks for an exact match. The operator may
  // have spaces around it, and the value may carry a leading "+" or a decimal comma ("1,5" gives
  // 1.5).
  const Case cases[] = {
      {"PosM1=100", "PosM1", Compare::Equal, 100, 1e-4},
      {"PosM1 = 100~0.01", "PosM1", Compare::Equal, 100, 0.01},
      {"$D5!=-3", "$D5", Compare::NotEqual, -3, 1e-4},
      {"VactM2<1,5", "VactM2", Compare::Less, 1.5, 1e-4},
      {"OUT1>0", "OUT1", Compare::Greater, 0, 1e-4},
      {"TIM1<=50", "TIM1", Compare::LessOrEqual, 50, 1e-4},
      {"LICZNIK>=+2~0", "LICZNIK", Compare::GreaterOrEqual, 2, 0},
  };
  for (const auto& c : cases) {
    const Expectation e = Expect(c.text);
    EXPECT_EQ(e.operand, c.operand) << c.text;
    EXPECT_EQ(e.compare, c.compare) << c.text;
    EXPECT_DOUBLE_EQ(e.value, c.value) << c.text;
    EXPECT_DOUBLE_EQ(e.tolerance, c.tolerance) << c.text;
    // A plain expectation carries no time, so atMs stays unset; only an expect-at list sets it.
    EXPECT_FALSE(e.atMs) << c.text;
  }
}

TEST(ProgramTestsParse, ExpectAtGivesEveryItemItsTime) {
  std::vector<Expectation> out;
  std::string error;
  // The time before the colon is seconds with a decimal comma, so 1,25 gives 1250 ms, and it
  // applies to every item after the colon.
  ASSERT_TRUE(ParseExpectationsAt("1,25: PosM1>0, OUT2=1", out, error)) << error;
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].atMs, 1250u);
  EXPECT_EQ(out[1].atMs, 1250u);
  EXPECT_EQ(out[1].operand, "OUT2");
  // Each item's text is rebuilt as time, colon and the item with spaces dropped, so a message
  // names the time it checks.
  EXPECT_EQ(out[0].text, "1,25:PosM1>0");
}

TEST(ProgramTestsParse, BadTextIsNamedWithWhatIsExpected) {
  struct Case {
    const char* kind;  // i input, e expect, a expect-at
    const char* text;
    const char* says;
  };
  // Each case pairs bad text with a fragment that the error must contain. The rest of the message
  // may change without breaking the test.
  const Case cases[] = {
      {"i", "IN3=1", "needs OPERAND=VALUE@SECONDS"},
      {"i", "IN3@1=1", "needs OPERAND=VALUE@SECONDS"},
      {"i", "IN3=on@1", "with a number as VALUE"},
      {"i", "IN3=1@-1", "the time after @ must be seconds from 0"},
      {"i", "IN3=1@1,,IN4=1@2", "an empty item"},
      {"e", "PosM1", "needs OPERAND OP VALUE"},
      {"e", "PosM1==100", "needs OPERAND OP VALUE"},
      {"e", "=100", "needs OPERAND OP VALUE"},
      {"e", "PosM1=abc", "\"abc\" is no number"},
      {"e", "PosM1=1.2.3", "is no number"},
      {"e", "PosM1=100~-1", "the tolerance after ~ must be a number of 0 or more"},
      {"e", "PosM1=100~x", "the tolerance after ~"},
      {"a", "PosM1=100", "needs SECONDS:EXPR"},
      {"a", "x:PosM1=100", "needs SECONDS:EXPR"},
      {"a", "1:PosM1", "needs OPERAND OP VALUE"},
  };
  for (const auto& c : cases) {
    std::vector<InputChange> in;
    std::vector<Expectation> ex;
    std::string error;
    const std::string kind = c.kind;
    // Any kind other than "i" or "e" goes to ParseExpectationsAt.
    const bool ok = kind == "i"   ? ParseInputs(c.text, in, error)
                    : kind == "e" ? ParseExpectations(c.text, ex, error)
                                  : ParseExpectationsAt(c.text, ex, error);
    EXPECT_FALSE(ok) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    // A refused list adds nothing to its output, even when some items before the bad one were
    // valid, as in "IN3=1@1,,IN4=1@2".
    EXPECT_TRUE(in.empty() && ex.empty()) << c.text << ": a refused list adds nothing";
  }
}

TEST(ProgramTestsCompare, ToleranceMakesABandOfEqualValues) {
  struct Case {
    const char* expect;
    double found;
    bool holds;
  };
  // The default tolerance 1e-4 makes a band around the value: 100.00005 equals 100, but 100.0002
  // does not. Strict comparisons exclude the band (99.99995 is not < 100), and inclusive ones
  // include it (100.00005 <= 100). 0.1f still equals 0.1, while 16777217 and 16777216 differ under
  // "~0", so the found value is compared without first being narrowed to float.
  const Case cases[] = {
      {"X=100", 100.00005, true},       {"X=100", 100.0002, false},     {"X=100~0.01", 99.995, true},
      {"X=100~0", 100.00005, false},    {"X!=100", 100.00005, false},   {"X!=100", 100.5, true},
      {"X<100", 99.99995, false},       {"X<100", 99.9, true},          {"X<=100", 100.00005, true},
      {"X<=100", 100.1, false},         {"X>100", 100.00005, false},    {"X>100", 100.1, true},
      {"X>=100", 99.99995, true},       {"X>=100", 99.9, false},        {"X=0.1", 0.1f, true},
      {"X=16777217~0", 16777217, true}, {"X=16777217~0", 16777216, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Holds(Expect(c.expect), c.found), c.holds) << c.expect << " found " << c.found;
  // A NaN found value fails even "!=". Holds does not treat NaN as merely unequal to the expected
  // value.
  EXPECT_FALSE(Holds(Expect("X!=1"), std::nan(""))) << "a value that is no number never passes";
}

TEST(ProgramTestsInputs, TargetsAndValuesAreCheckedByType) {
  namespace t = kvl::optype;
  // These are raw type codes as CheckInputTarget receives them. The cases below show which of them
  // it accepts.
  constexpr std::uint8_t kIn = 2, kAin = 4, kPos = 9;
  struct Case {
    std::uint8_t type;
    std::uint16_t index;
    double value;
    bool extension;
    const char* says;  // nullptr: accepted
  };
  // Digital inputs take only 0 or 1 at indices 1 to 20, or up to 28 when the extension flag is
  // set. Analog values must be whole millivolts from 0 to 10, so 4.2 passes and 4.2001 fails. User
  // words end at 1999, so a DINT at 1998 fits while one at 1999 would pass that end.
  const Case cases[] = {
      {kIn, 3, 1, false, nullptr},
      {kIn, 20, 0, false, nullptr},
      {kIn, 3, 2, false, "takes 0 or 1"},
      {kIn, 21, 1, false, "add --io-extension"},
      {kIn, 28, 1, true, nullptr},
      {kIn, 29, 1, true, "IN1 to IN20"},
      {kIn, 0, 1, false, "IN1 to IN20"},
      {kAin, 1, 4.2, false, nullptr},
      {kAin, 2, 10, false, nullptr},
      {kAin, 1, 4.2001, false, "whole millivolts"},
      {kAin, 1, 10.001, false, "from 0 to 10"},
      {kAin, 1, -0.5, false, "from 0 to 10"},
      {kAin, 3, 1, false, "AIN1 and AIN2"},
      {t::kUserInt, 0, -32768, false, nullptr},
      {t::kUserInt, 0, 32768, false, "-32768 to 32767"},
      {t::kUserInt, 0, 1.5, false, "whole number"},
      {t::kUserInt, 2000, 1, false, "ends at word 1999"},
      {t::kUserBigB, 5, 65535, false, nullptr},
      {t::kUserBigB, 5, -1, false, "0 to 65535"},
      {t::kUserB, 35, 1, false, nullptr},
      {t::kUserB, 32000, 1, false, "ends at word 1999"},
      {t::kUserDint, 1998, -2147483648.0, false, nullptr},
      {t::kUserDint, 1999, 1, false, "would pass word 1999"},
      {t::kUserDint, 10, 2147483648.0, false, "32 bits"},
      {t::kUserReal, 10, -0.125, false, nullptr},
      {t::kUserReal, 10, 1e39, false, "does not fit a REAL"},
      {kPos, 1, 5, false, "only digital inputs"},
      {t::kVariable, 0, 5, false, "only digital inputs"},
  };
  for (const auto& c : cases) {
    InputChange in;
    in.value = c.value;
    // Only value and text are set, because type and index are passed separately. The text gives an
    // error message something to quote.
    in.text = "X=" + std::to_string(c.value) + "@0";
    std::string error;
    const bool ok = CheckInputTarget(in, c.type, c.index, c.extension, error);
    // A case is accepted exactly when it expects no message.
    EXPECT_EQ(ok, c.says == nullptr) << int(c.type) << "/" << c.index << " = " << c.value << ": " << error;
    if (c.says) {
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
  }
}

TEST(ProgramTestsFile, TestsInheritTheLinesBeforeTheFirstAndResolvePrograms) {
  // The lines before the first "test" form a common part. Its program and for apply to every test
  // unless the test sets its own, and its inputs come first in each test, followed by the test's
  // own inputs. A name loses its surrounding spaces and the trailing "\r".
  const std::string text =
      "# a comment\n"
      "program base.kvc\n"
      "for 5\n"
      "input IN1=1@0\n"
      "\n"
      "test starts\n"
      "expect OUT1=1\n"
      "test   other program, own limit  \r\n"
      "program /abs/other.kvc\n"
      "for 2,5\n"
      "input IN2=1@1\n"
      "expect-at 1: OUT2=0\n"
      "expect OUT2=1, OUT1=0\n";
  std::vector<ProgramTest> tests;
  std::string error;
  // "/work/t" is the directory that relative program paths are joined to. "default.kvc" is used
  // when no program line appears.
  ASSERT_TRUE(ParseTestFile(text, "/work/t", "default.kvc", tests, error)) << error;
  ASSERT_EQ(tests.size(), 2u);
  EXPECT_EQ(tests[0].name, "starts");
  // line is the 1-based number of the test's own "test" line, with the comment and blank lines
  // counted.
  EXPECT_EQ(tests[0].line, 6);
  // The relative "base.kvc" is joined to the directory, while the absolute "/abs/other.kvc" below
  // is taken as is.
  EXPECT_EQ(tests[0].program, "/work/t/base.kvc");
  EXPECT_EQ(tests[0].seconds, 5);
  ASSERT_EQ(tests[0].inputs.size(), 1u);
  ASSERT_EQ(tests[0].expectations.size(), 1u);
  EXPECT_EQ(tests[1].name, "other program, own limit");
  EXPECT_EQ(tests[1].program, "/abs/other.kvc");
  EXPECT_EQ(tests[1].seconds, 2.5);
  ASSERT_EQ(tests[1].inputs.size(), 2u);  // the common one and its own
  EXPECT_EQ(tests[1].inputs[1].operand, "IN2");
  ASSERT_EQ(tests[1].expectations.size(), 3u);
  // Expectations keep file order: the expect-at item comes first, and its 1 s becomes 1000 ms.
  EXPECT_EQ(tests[1].expectations[0].atMs, 1000u);

  // A leading UTF-8 byte order mark is skipped. With no program line the default path is used
  // unchanged rather than joined to "dir". The vector is refilled, so tests[0] is now the new
  // test.
  ASSERT_TRUE(ParseTestFile("\xEF\xBB\xBFtest a\nexpect X=1\n", "dir", "dir/p.kvc", tests, error)) << error;
  EXPECT_EQ(tests[0].program, "dir/p.kvc");
}

TEST(ProgramTestsFile, MistakesNameTheirLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Errors give the 1-based line. For a check past the time limit, the line is the test's "test"
  // line, not the expect-at line: "for 2" from the common part makes 2.001 s too late.
  const Case cases[] = {
      {"", "no tests"},
      {"# only a comment\nfor 3\n", "no tests"},
      {"test\n", "line 1: \"test\" needs a name"},
      {"test a\nexpect X=1\nexpekt Y=2\n", "line 3: unknown line \"expekt Y=2\""},
      {"test a\nfor 0\n", "line 2: \"for\" needs a time limit"},
      {"test a\nfor -1\n", "line 2: \"for\" needs a time limit"},
      {"test a\ninput IN1=1\n", "line 2: \"IN1=1\" needs OPERAND=VALUE@SECONDS"},
      {"test a\nexpect X\n", "line 2: \"X\" needs OPERAND OP VALUE"},
      {"test a\nprogram\n", "line 2: \"program\" needs"},
      {"for 2\ntest a\nexpect-at 2.001: X=1\n", "line 2: test \"a\" checks \"2.001:X=1\" after its time limit"},
  };
  for (const auto& c : cases) {
    std::vector<ProgramTest> tests;
    std::string error;
    EXPECT_FALSE(ParseTestFile(c.text, "", "p.kvc", tests, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
  }
  std::vector<ProgramTest> tests;
  std::string error;
  // With no program line and an empty default, the file is refused and the message names the test.
  EXPECT_FALSE(ParseTestFile("test a\nexpect X=1\n", "", "", tests, error));
  EXPECT_NE(error.find("test \"a\" names no program"), std::string::npos) << error;
}

TEST(ProgramTestsFile, NamedBesideTheProgram) {
  // TestFileFor swaps any extension for ".tests". CompiledProgramFor maps only a ".tests" name to
  // ".kvc", and gives an empty string for other extensions or a name that is only the extension.
  EXPECT_EQ(TestFileFor("/m/sorter.prg"), "/m/sorter.tests");
  EXPECT_EQ(TestFileFor("sorter.txt"), "sorter.tests");
  EXPECT_EQ(CompiledProgramFor("/m/sorter.tests"), "/m/sorter.kvc");
  EXPECT_EQ(CompiledProgramFor("/m/sorter.txt"), "");
  EXPECT_EQ(CompiledProgramFor(".tests"), "");
}
