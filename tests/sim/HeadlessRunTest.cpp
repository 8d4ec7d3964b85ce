// qtr316sim --run: compiled programs run headless in simulated time, as a
// script would run them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Compiler.h"
#include "PositionTable.h"
#include "ProjectFiles.h"
#include "SimProcess.h"
#include "TempDir.h"
#include "TextCodec.h"

using namespace simtest;

namespace {

// Writes NAME.prg and compiles it to NAME.kvc beside it; returns the .kvc path.
std::string Compiled(const TempDir& dir, const std::string& name, const std::string& program) {
  const std::string prg = dir.File(name + ".prg");
  EXPECT_TRUE(kvl::WriteFileBytes(prg, program));
  kvl::Compiler compiler;
  kvl::CompileOptions options{false, prg};
  const auto out = compiler.CompileProgram({kvl::SplitLines(program), {}}, kvl::PositionTable(), options);
  EXPECT_TRUE(out.ok) << program;
  return dir.File(name + ".kvc");
}

ProcessResult RunSim(std::vector<std::string> args) { return RunToExit(args, std::chrono::seconds(30)); }

}  // namespace

TEST(HeadlessRun, PrintsTheValuesAndHowItEnded) {
  TempDir dir;
  const std::string sum = Compiled(dir, "sum",
                                   "SET $D100 = 0\nSET I = 1\nWHILE I <= 10\nSET $D100 = $D100 + I\nSET I = I + 1\n"
                                   "ENDWHILE\nSET HALF = 0.5\nDELAY 0.5\nEND\n");
  ProcessResult r = RunSim({"--run", sum, "--show", "$D100,I,HALF,PosM1"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  // 2 + WHILE + 10 * (two SETs and ENDWHILE) + SET, DELAY, END; the DELAY
  // starts in the first millisecond and lasts 500.
  EXPECT_EQ(r.stdoutText, "$D100 = 55\nI = 11\nHALF = 0.5\nPosM1 = 0\nstate=0 error=0 time=0.501 instructions=36\n");

  const std::string bad = Compiled(dir, "bad", "SET A = 0\nSET B = 1 / A\nEND\n");
  r = RunSim({"--run", bad});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.stdoutText, "state=3 error=1 time=0.001 instructions=2\n");  // the failing one counts

  const std::string loop = Compiled(dir, "loop", "SET M1 = 1\nVABS M1 10\nL:\nDELAY 1\nJUMP L\n");
  const std::string trace = dir.File("trace.csv");
  r = RunSim({"--run", loop, "--for", "2", "--trace", trace});
  EXPECT_EQ(r.exitCode, 3);
  std::ifstream in(trace);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 202u);  // the header, 0 s and every 10 ms to 2 s
  EXPECT_EQ(lines[0], "time,M1,M2,M3,M4");
  EXPECT_EQ(lines[1], "0,0,0,0,0");
  EXPECT_EQ(lines.back().substr(0, 2), "2,");
}

TEST(HeadlessRun, UsageAndFileErrorsSayWhatToDo) {
  TempDir dir;
  const std::string sum = Compiled(dir, "sum", "SET A = 1\nEND\n");
  const std::string notKvc = dir.File("sum.prg");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--run", notKvc}, "is not a compiled program"},
      {{"--run", dir.File("none.kvc")}, "cannot read"},
      {{"--run", sum, "--show", "NOPE"}, "\"NOPE\" is no register or variable"},
      {{"--run", sum, "--pty"}, "without a port"},
      {{"--pty", "--for", "3"}, "belong to --run"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = RunSim(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_NE(r.stderrText.find(c.says), std::string::npos) << r.stderrText;
  }
}

// Program tests: inputs changed at simulated times, expectations checked
// after the run or at a time, and how the exit code tells the outcome.
TEST(HeadlessRun, ProgramTestsTable) {
  TempDir dir;
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int exit;
    const char* says;  // a line (or part) that stdout must hold
  };
  const Case cases[] = {
      // The input takes effect at the first tick at or after its time.
      {"L:\nSET OUT1 = IN3\nJUMP L\n",
       {"--for", "3", "--input", "IN3=1@1.5,IN3=0@2", "--expect-at", "1.499:OUT1=0", "--expect-at", "1.5:OUT1=1",
        "--expect-at", "1.999:OUT1=1", "--expect-at", "2:OUT1=0"},
       0, "expectations: 4 held, 0 failed"},
      {"L:\nSET OUT1 = IN3\nJUMP L\n", {"--for", "3", "--input", "IN3=1@1.5", "--expect-at", "1.499:OUT1=1"}, 5,
       "failed: 1.499:OUT1=1, found OUT1 = 0"},
      // Analog inputs in volts, either decimal sign.
      {"L:\nSET $R10 = AIN1\nDELAY 0.01\nJUMP L\n",
       {"--for", "1", "--input", "AIN1=4.2@0,AIN1=7,125@0.5", "--expect-at", "0.4:$R10=4.2", "--expect", "$R10=7.125~0"},
       0, "expectations: 2 held, 0 failed"},
      // User memory written as the link writes it: a WAIT sees it at its tick.
      {"SET TIM1 = 0\nWAIT $I5 = 7\nSET $D100 = TIM1\nEND\n", {"--input", "$I5=7@0.3", "--expect", "$D100=299"}, 0,
       "state=0 error=0 time=0.3 instructions=4"},
      {"WAIT $b35 = 1\nEND\n", {"--input", "$b35=1@0.2", "--expect", "$B2=8"}, 0, "time=0.2"},
      {"WAIT $D10 = -70000\nSET $R20 = $R12\nEND\n", {"--input", "$D10=-70000@0.1,$R12=-2.5@0", "--expect", "$R20=-2.5"},
       0, "expectations: 1 held, 0 failed"},
      // A failing expectation prints what was found; tolerance widens equality.
      {"SET M1 = 1\nPABS M1 99.5\nWAITPOS\nL:\nDELAY 0.1\nJUMP L\n",
       {"--for", "5", "--expect", "PosM1=100~0.01,PosM1>=99"}, 5, "failed: PosM1=100~0.01, found PosM1 = 99.5"},
      {"SET M1 = 1\nPABS M1 99.5\nWAITPOS\nL:\nDELAY 0.1\nJUMP L\n", {"--for", "5", "--expect", "PosM1=100~0.5"}, 0,
       "expectations: 1 held, 0 failed"},
      // Variables by name; a looping program checked at its limit passes.
      {"SET N = 0\nL:\nSET N = N + 1\nDELAY 0.1\nJUMP L\n", {"--for", "1", "--expect", "N>=9,N<=11"}, 0,
       "state=1 error=0 time=1"},
      {"SET N = 0\nL:\nSET N = N + 1\nDELAY 0.1\nJUMP L\n", {"--for", "1", "--expect", "N!=10"}, 5,
       "failed: N!=10, found N = 10"},
      // A program error stays an error when every expectation holds.
      {"SET A = 0\nSET B = 1 / A\nEND\n", {"--expect", "A=0"}, 1, "state=3 error=1"},
      // Checks after the program ended: the controller goes on to their time.
      {"SET OUT1 = 1\nEND\n", {"--for", "2", "--expect-at", "1:OUT1=0,STATUS=0"}, 0, "state=0 error=0 time=0.001"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string kvc = Compiled(dir, "t" + std::to_string(n++), c.program);
    std::vector<std::string> args{"--run", kvc};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = RunSim(args);
    EXPECT_EQ(r.exitCode, c.exit) << c.program << r.stdoutText << r.stderrText;
    EXPECT_NE(r.stdoutText.find(c.says), std::string::npos) << c.program << "\n" << r.stdoutText;
  }
}

TEST(HeadlessRun, ProgramTestMistakesAreUsageErrors) {
  TempDir dir;
  const std::string p = Compiled(dir, "p", "SET N = 1\nEND\n");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--run", p, "--input", "PosM1=1@0"}, "only digital inputs (IN), analog inputs (AIN) and user memory"},
      {{"--run", p, "--input", "N=1@0"}, "only digital inputs"},
      {{"--run", p, "--input", "IN21=1@0"}, "add --io-extension"},
      {{"--run", p, "--input", "IN3=1"}, "--input: \"IN3=1\" needs OPERAND=VALUE@SECONDS"},
      {{"--run", p, "--input", "AIN1=12@0"}, "from 0 to 10"},
      {{"--run", p, "--expect", "NOPE=1"}, "expectation \"NOPE=1\": \"NOPE\" is no register or variable"},
      {{"--run", p, "--expect", "N=one"}, "\"one\" is no number"},
      {{"--run", p, "--for", "2", "--expect-at", "2.5:N=1"}, "lies after the time limit"},
      {{"--pty", "--expect", "N=1"}, "belong to --run"},
      {{"--test", dir.File("x.tests"), "--run", p}, "leave out --run"},
      {{"--test", dir.File("none.tests")}, "cannot read the test file"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = RunSim(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says << r.stdoutText;
    EXPECT_NE(r.stderrText.find(c.says), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stdoutText, "") << "nothing runs: " << c.says;
  }
}

TEST(HeadlessRun, TestFileRunsEveryTestAndSummarises) {
  TempDir dir;
  // Named as the test file's own program, so the tests need no program line.
  Compiled(dir, "belt", "WAIT IN1 = 1\nSET OUT1 = 1\nSET $I10 = 5\nL:\nDELAY 0.1\nJUMP L\n");
  const std::string broken = Compiled(dir, "broken", "SET A = 0\nSET B = 1 / A\nEND\n");
  const std::string file = dir.File("belt.tests");
  ASSERT_TRUE(kvl::WriteFileBytes(file,
                                  "# belt tests\n"
                                  "for 2\n"
                                  "test starts on the sensor\n"
                                  "input IN1=1@0.5\n"
                                  "expect-at 0.499: OUT1=0\n"
                                  "expect OUT1=1, $I10=5\n"
                                  "test never starts without it\n"
                                  "expect OUT1=1, $I10=5\n"
                                  "test broken program\n"
                                  "program broken.kvc\n"
                                  "expect A=0\n"));
  ProcessResult r = RunSim({"--test", file});
  EXPECT_EQ(r.exitCode, 5) << r.stderrText;
  EXPECT_EQ(r.stdoutText,
            "PASS  starts on the sensor  (state=1 error=0 time=2 instructions=33)\n"
            "FAIL  never starts without it  (state=1 error=0 time=2 instructions=0)\n"
            "      failed: OUT1=1, found OUT1 = 0\n"
            "      failed: $I10=5, found $I10 = 0\n"
            "FAIL  broken program  (state=3 error=1 time=0.001 instructions=2)\n"
            "      the program stopped with error 1 at instruction 1 after 0.001 s\n"
            "3 tests: 1 passed, 2 failed\n");

  // A mistake anywhere in the file runs nothing and names its line.
  ASSERT_TRUE(kvl::WriteFileBytes(file, "test a\nexpect OUT1=1\ntest b\nexpect NOPE=1\n"));
  r = RunSim({"--test", file});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.stdoutText, "");
  EXPECT_NE(r.stderrText.find("line 3, test \"b\": expectation \"NOPE=1\""), std::string::npos) << r.stderrText;
}

// The example programs keep their tests beside them; they must pass.
TEST(HeadlessRun, ExampleProgramsPassTheirTests) {
  namespace fs = std::filesystem;
  TempDir dir;
  int found = 0;
  for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) {
    if (entry.path().extension() != ".tests") continue;
    ++found;
    const std::string name = entry.path().stem().string();
    for (const char* ext : {".prg", ".prgdef", ".csv", ".tests"}) {
      const fs::path from = fs::path(EXAMPLES_DIR) / (name + ext);
      if (fs::exists(from)) fs::copy_file(from, dir.File(name + ext), fs::copy_options::overwrite_existing);
    }
    const std::string prg = dir.File(name + ".prg");
    kvl::ProgramSources sources;
    sources.program = kvl::SplitLines(*kvl::ReadFileBytes(prg));
    if (const auto defs = kvl::ReadFileBytes(kvl::DefinitionsPath(prg))) sources.definitions = kvl::SplitLines(*defs);
    kvl::PositionTable positions;
    if (const auto csv = kvl::ReadFileBytes(dir.File(name + ".csv"))) kvl::LoadPositionFile(*csv, positions);
    kvl::Compiler compiler;
    ASSERT_TRUE(compiler.CompileProgram(sources, positions, {false, prg}).ok) << name;
    const ProcessResult r = RunSim({"--test", dir.File(name + ".tests")});
    EXPECT_EQ(r.exitCode, 0) << name << "\n" << r.stdoutText << r.stderrText;
    EXPECT_NE(r.stdoutText.find(" passed, 0 failed\n"), std::string::npos) << r.stdoutText;
  }
  EXPECT_GT(found, 0) << "no test files in " << EXAMPLES_DIR;
}
