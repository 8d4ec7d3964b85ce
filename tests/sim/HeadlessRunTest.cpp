// qtr316sim --run: compiled programs run headless in simulated time, as a
// script would run them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Compiler.h"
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
