// The compiler's output stays what it was when the figures below were taken:
// the whole compiled-program file, the console lines with their colours, the
// error marks, the line maps, the label and variable tables. Speed work on
// the look-ups, the tokenizer or the file reading must change none of it; a
// deliberate change of the language updates the figures here with a reason.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "CompileHelpers.h"
#include "LargestProgram.h"
#include "ProjectFiles.h"

using namespace kvl;

namespace {

// FNV-1a, 64 bits: any changed byte changes it.
class Digest {
 public:
  void Add(std::string_view bytes) {
    for (unsigned char c : bytes) h_ = (h_ ^ c) * 0x100000001B3ull;
    Add(static_cast<std::uint64_t>(bytes.size()));
  }
  void Add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) h_ = (h_ ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

std::uint64_t OutputDigest(const Compiler& c, const CompileOutcome& out) {
  Digest d;
  d.Add(out.ok);
  for (const auto& line : out.diagnostics.lines) {
    d.Add(static_cast<std::uint64_t>(line.kind));
    d.Add(line.text);
    d.Add(line.background ? (line.background->r << 16 | line.background->g << 8 | line.background->b) : ~0ull);
  }
  for (int l : out.diagnostics.programErrorLines) d.Add(static_cast<std::uint64_t>(l));
  d.Add("definitions");
  for (int l : out.diagnostics.definitionErrorLines) d.Add(static_cast<std::uint64_t>(l));
  d.Add(out.diagnostics.showDefinitionsTab);
  d.Add(EncodeCompiledProgram(c.Image(), c.Positions()));
  for (int k = 0; k < kMaxInstructions; ++k) d.Add(static_cast<std::uint64_t>(c.LineOfInstruction(k)));
  for (int line = 0; line < kMaxMappedLines; ++line) d.Add(static_cast<std::uint64_t>(c.InstructionOfLine(line)));
  for (const auto& l : c.Labels()) {
    d.Add(l.name);
    d.Add(static_cast<std::uint64_t>(l.index));
  }
  d.Add("variables");
  for (const auto& v : c.Variables()) d.Add(v);
  return d.Value();
}

struct Project {
  ProgramSources sources;
  PositionTable positions;
};

Project Example(const std::string& name) {
  const std::string program = std::string(EXAMPLES_DIR) + "/" + name + ".prg";
  Project p;
  p.sources.program = SplitLines(ReadFileBytes(program).value_or(""));
  if (const auto defs = ReadFileBytes(DefinitionsPath(program))) p.sources.definitions = SplitLines(*defs);
  if (const auto csv = ReadFileBytes(*SiblingPath(program, "csv"))) LoadPositionFile(*csv, p.positions);
  return p;
}

Project Largest() { return {kvlbench::LargestProgram(), kvlbench::LargestTable()}; }

// One line more than the controller holds, with a 129th variable in it.
Project LargestPlusOne() {
  Project p = Largest();
  p.sources.program.insert(p.sources.program.begin() + 64, "SET EXTRA = 1");
  return p;
}

// Every kind of line and most errors, with names that look alike across the
// tables: definitions, labels, variables, registers and positions.
Project Mixed() {
  Project p;
  p.positions = kvltest::Positions({"POS0", "P1", "P2", "CNT2"});
  p.sources.definitions = SplitLines(
      "// parametry\n#SPEED 200\n#ON 3\n#OUT 5\n#MAIN 1\n#A B\n#B 7\nSET X = 1\n#HEX 0x1F\n"
      "#OUT5 CNT\n#SPEED 9\n#ZŁY 1\n#A-B 1\n/* komentarz\n#UKRYTY 1\n*/\n#M_ON 2\n#DRIVE M2\n");
  p.sources.program = SplitLines(
      "SET VmaxM1 = SPEED\nSET CNT = 0\nCNT = CNT\nX = 5\nX = 6\nMAIN:\nIF CNT >= HEX\n"
      "SET CNT = CNT + 1\nELSE\nSET OUT2 = A\nENDIF\nWHILE IN3 != ON\nDELAY 0.5\nENDWHILE\n"
      "SWITCH CNT\nCASE 1\nSET $I10 = CNT\nCASE 2\nSET $R20 = 1.5\nSET $b7 = OUT5\nENDSWITCH\n"
      "PULSE(OUT1, 2)\nMODBUSW_W(1, 10, CNT)\nSET Y = MODBUSR_I(1, 10)\nMODBUSR_NREG(1, $I3, 2, Y)\n"
      "HOME M1\nVABS DRIVE 100\nPABS M3 SPEED\nBRAKE M1\nSTOP M4\nMOVEPTP @P1\nMOVELIN @NOPE\n"
      "SET P1 = 5\nSET CNT2 = 1\nSET OUT = 1\nSET IN1 = 1\nSET Q = 2,5\n"
      "SET AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA = 1\nJUMP NOWHERE\nJUMP MAIN\nMAIN:\n5:\nEND:\n"
      "INT_TICK:\nSET M_ON = M_POS_OK\nRETURN\nHARDINT_IN3:\nRETURN\nINT_FOO:\nEND\n/* blok\nSET Z = 1\n*/\n"
      "SET CircX = 1 /* start\nSET CircY = 2\nkoniec */\n#K 3\nSET OUT3 = K\nset OUT1 = 1\nX = X + 1\n"
      "SET V = max(A, B)\nSET Z = -5\nSET Z = 0x10\nSET Z = 99999999\nIF X <> 1\nENDIF\n"
      "SET T = sin(Z)\nSET T = T min Z\nSET TIM2 = 0x\nSET MEM_INDEX = MEM_SAVE\nSET M_ON = 1\n"
      "SET ŻÓŁW = 1\nWAIT IN1 = ON\nWAITPOS 1\nSET LinX = CircX / 2\nSET StatM9 = 1\nSET PosM249 = 1\n"
      "L2:\nDOCIRC 0\nMOVELIN2_REL @P2\nMEM_COPY(1, 2, 3)\nPROGRESET\nENDWHILE\n");
  for (auto* doc : {&p.sources.program, &p.sources.definitions})
    for (auto& line : *doc) line = Utf8ToCp1250(line);
  return p;
}

struct Case {
  const char* name;
  std::function<Project()> make;
  bool verbose;
  bool ok;
  int count;
  std::uint16_t crc;  // of the image; 0 when the compilation fails
  std::uint64_t digest;
};

const Case kCases[] = {
    {"circle", [] { return Example("circle"); }, true, true, 11, 0xDF53, 0xED75AB62F1621958ull},
    {"interrupt_counter", [] { return Example("interrupt_counter"); }, true, true, 15, 0x29DF, 0xB5313658D26BAC45ull},
    {"positions", [] { return Example("positions"); }, true, true, 18, 0x850D, 0x2F0285B29B3441AEull},
    {"largest", Largest, true, true, 4000, 0x70AA, 0x4FD42596B7FF5ECBull},
    {"largest, silent", Largest, false, true, 4000, 0x70AA, 0xFE8854838377A094ull},
    {"largest plus one line", LargestPlusOne, true, false, 4000, 0, 0xD3A3A11536FAC5D8ull},
    {"mixed with errors", Mixed, true, false, 67, 0, 0xBA57E082CDDEDEE4ull},
};

std::string Console(const CompileOutcome& out) {
  std::string s;
  for (const auto& line : out.diagnostics.lines) s += line.text + "\n";
  return s;
}

void Check(const Case& c, Compiler& compiler, const char* how, bool fromViews = false) {
  const Project p = c.make();
  CompileOptions options;
  options.verbose = c.verbose;
  ProgramLines views;
  views.program.assign(p.sources.program.begin(), p.sources.program.end());
  views.definitions.assign(p.sources.definitions.begin(), p.sources.definitions.end());
  const CompileOutcome out = fromViews ? compiler.CompileLines(views, p.positions, options)
                                       : compiler.CompileProgram(p.sources, p.positions, options);
  SCOPED_TRACE(std::string(c.name) + ", " + how);
  EXPECT_EQ(out.ok, c.ok) << Console(out);
  EXPECT_EQ(compiler.Image().count, c.count);
  EXPECT_EQ(out.ok ? compiler.Image().crc : 0, c.crc);
  EXPECT_EQ(OutputDigest(compiler, out), c.digest) << std::hex << "0x" << OutputDigest(compiler, out);
}

}  // namespace

TEST(OutputStability, SameOutputAsRecorded) {
  for (const Case& c : kCases) {
    Compiler fresh;
    Check(c, fresh, "new compiler");
  }
}

// kvlc compiles lines that are views into the files it read.
TEST(OutputStability, SameOutputFromLineViews) {
  for (const Case& c : kCases) {
    Compiler fresh;
    Check(c, fresh, "from views", true);
  }
}

// The editor keeps one compiler for every compilation: nothing one program
// leaves behind may change the output for the next.
TEST(OutputStability, SameOutputOnAReusedCompiler) {
  Compiler reused;
  for (int round = 0; round < 2; ++round)
    for (const Case& c : kCases) Check(c, reused, round ? "reused, second round" : "reused");
}

// The comment state a compilation leaves behind is that of the last line the
// code pass reached, as when every pass read the lines itself: a document
// ending inside a block comment leaves the next classified line in it, and
// a program cut off at the instruction limit leaves the state of that line.
TEST(OutputStability, CommentStateAfterACompilation) {
  std::string cutOff;
  for (int i = 0; i <= kMaxInstructions; ++i) cutOff += "WAITPOS\n";
  cutOff += "/*";
  const std::pair<std::string, int> cases[] = {
      {"WAITPOS\n/*", lineclass::kNothing},
      {"WAITPOS\n/* a */", lineclass::kStatement},
      {"WAITPOS /* a", lineclass::kNothing},
      {cutOff, lineclass::kStatement},
  };
  for (const auto& [program, cls] : cases) {
    Compiler c;
    c.CompileProgram({SplitLines(program), {}}, PositionTable());
    std::uint8_t opcode;
    std::string label;
    TokenList tokens;
    EXPECT_EQ(c.ClassifyLine("WAITPOS", opcode, label, tokens), cls) << program.substr(program.size() - 10);
  }
}
