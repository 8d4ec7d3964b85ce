// The compiler and the interpreter speak one instruction set: every statement
// the compiler's lexicon knows is run by the interpreter as that statement,
// and every comparison and operator code the compiler writes is computed by
// the interpreter as its text says.
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "Lexicon.h"
#include "ProgramHarness.h"
#include "vm/Values.h"

using namespace simtest;

namespace {

// A short use of each statement keyword. Block statements share a program;
// motion runs on enabled drives.
const std::map<std::string, std::string>& StatementUses() {
  // R is 0 when this runs, so the IF arm is taken. ELSE and ENDIF share this program because each
  // keyword only makes sense inside a complete block.
  static const std::string ifElse = Prog({"IF R = 0", "SET R = 1", "ELSE", "SET R = 2", "ENDIF"});
  // Starting from R = 0, the body runs three times and leaves R at 3, so the loop ends well inside
  // the run limit.
  static const std::string whileLoop = Prog({"WHILE R < 3", "SET R = R + 1", "ENDWHILE"});
  // R is still 0 here, so the CASE 0 arm matches.
  static const std::string switchCase = Prog({"SWITCH R", "CASE 0", "SET R = 1", "ENDSWITCH"});
  // Motion statements need switched-on drives, so each motion use below starts with these three
  // lines.
  static const std::string drives = Prog({"SET M1 = 1", "SET M2 = 1", "SET M3 = 1"});
  // The three circle statements share the drive setup followed by these four register settings.
  static const std::string circle = drives + Prog({"SET CircX = 4", "SET CircY = 0", "SET CircR = 4", "SET CircA = 90"});
  // Each key must equal a keyword of controller::kCommands, because the test looks every lexicon
  // keyword up here. In the PROGRESET use, $I100 is set to 1 before PROGRESET runs, so the guarded
  // block is skipped once $I100 is no longer 0.
  static const std::map<std::string, std::string> uses = {
      {"SET", "SET R = 1\n"},
      {"IF", ifElse},
      {"ELSE", ifElse},
      {"ENDIF", ifElse},
      {"WAIT", "WAIT R = 0\n"},
      {"WHILE", whileLoop},
      {"ENDWHILE", whileLoop},
      {"SWITCH", switchCase},
      {"CASE", switchCase},
      {"ENDSWITCH", switchCase},
      {"DELAY", "DELAY 0.01\n"},
      {"JUMP", Prog({"JUMP NEXT", "SET R = 5", "NEXT:"})},
      {"RETURN", Prog({"JUMP SUB", "JUMP FIN", "SUB:", "RETURN", "FIN:"})},
      {"END", "SET R = 1\n"},
      {"PULSE", "PULSE(OUT2, 0.02)\n"},
      {"MODBUSW_OUT", "MODBUSW_OUT(1, 10, 1)\n"},
      {"MODBUSW_I", "MODBUSW_I(1, 10, 5)\n"},
      {"MODBUSW_DI", "MODBUSW_DI(1, 10, 5)\n"},
      {"MODBUSW_W", "MODBUSW_W(1, 10, 5)\n"},
      {"MODBUSW_DW", "MODBUSW_DW(1, 10, 5)\n"},
      {"MODBUSW_REAL", "MODBUSW_REAL(1, 10, 5)\n"},
      {"MODBUSR_NREG", "MODBUSR_NREG(1, 10, 3, 500)\n"},
      {"MEM_COPY", "MEM_COPY(30, 20, 3)\n"},
      {"MEM_SET", "MEM_SET(20, 7, 3)\n"},
      {"HOME", drives + "HOME M1 10\n"},
      {"VABS", drives + "VABS M1 10\n"},
      {"VREL", drives + "VREL M1 5\n"},
      {"PABS", drives + "PABS M1 1\n"},
      {"PREL", drives + "PREL M1 1\n"},
      {"BRAKE", drives + Prog({"VABS M1 10", "BRAKE M1"})},
      {"STOP", drives + Prog({"VABS M1 10", "STOP M1"})},
      {"WAITPOS", drives + Prog({"PABS M1 1", "WAITPOS"})},
      {"MOVEPTP", drives + Prog({"SET PTPM1 = 2", "MOVEPTP 0", "WAITPOS"})},
      {"MOVELIN", drives + Prog({"SET LinX = 3", "SET LinY = 4", "MOVELIN 0", "WAITPOS"})},
      {"MOVELIN_REL", drives + Prog({"SET LinX = 3", "SET LinY = 4", "MOVELIN_REL 0", "WAITPOS"})},
      {"MOVELIN2", drives + Prog({"SET LinAxis = 1", "SET PTPM1 = 2", "MOVELIN2 0", "WAITPOS"})},
      {"MOVELIN2_REL", drives + Prog({"SET LinAxis = 1", "SET PTPM1 = 2", "MOVELIN2_REL 0", "WAITPOS"})},
      {"MOVETOCIRC", circle + Prog({"MOVETOCIRC 0", "WAITPOS"})},
      {"DOCIRC", circle + Prog({"DOCIRC 0", "WAITPOS"})},
      {"DOARC", circle + Prog({"DOARC 0", "WAITPOS"})},
      {"PROGRESET", Prog({"IF $I100 = 0", "SET $I100 = 1", "PROGRESET", "ENDIF"})},
  };
  // The map is a function-local static, so it is built on the first call only and every later
  // lookup reuses it.
  return uses;
}

}  // namespace

// Each use is wrapped between SET DONE = 0 and SET DONE = 1, so DONE reads 1 only when execution
// got past the statement under test.
TEST(InstructionSet, EveryStatementOfTheLexiconRunsAsItself) {
  for (const controller::CommandInfo& c : controller::kCommands) {
    const std::string keyword(c.keyword);
    // The keyword is attached to every failure in this pass of the loop, so a failure names the
    // statement that caused it.
    SCOPED_TRACE(keyword);
    const auto use = StatementUses().find(keyword);
    // ASSERT ends the test at the first lexicon keyword that has no use in the map.
    ASSERT_NE(use, StatementUses().end()) << "give the new statement a use here";
    // For DELAY the program is "SET DONE = 0\nSET R = 0\nDELAY 0.01\nSET DONE = 1\nEND\n". R is
    // zeroed here so that IF, WHILE, SWITCH and WAIT take the paths their uses expect.
    auto run = LoadProgram("SET DONE = 0\nSET R = 0\n" + use->second + "SET DONE = 1\nEND\n");
    // A WAIT that never clears or a loop that never ends fails here, because it exhausts the 10000
    // limit.
    ASSERT_TRUE(run->RunUntilDone(10000));
    // Either the program went through, or this statement failed as itself
    // (a Modbus write with no slave fails with its own opcode): never as an
    // instruction the interpreter does not know.
    if (run->State() == controller::RunState::Error) {
      // The error must be the statement's own opcode, converted to int for the comparison.
      EXPECT_EQ(run->Error(), static_cast<int>(c.opcode));
    } else {
      EXPECT_EQ(run->State(), controller::RunState::Stopped);
      EXPECT_EQ(run->Var("DONE"), 1.0f);
    }
  }
}

// The compiler numbers an interrupt handler by the place of its source's name
// in the lexicon; the interpreter finds the source a CFGINT register switches
// on by the register's code and index. The two agree when CFGINT_<name><index>
// configures the source the lexicon calls <name><index>.
TEST(InstructionSet, InterruptConfigurationRegistersNameTheirSources) {
  namespace source = controller::source;
  // Each entry gives the source's base name and an inclusive index range. For example, CFGINT_M
  // covers M1 through M4.
  struct Indexed {
    std::string_view name;
    int first, last;
  };
  const std::map<std::string_view, Indexed> indexed = {
      {"CFGINT_IN", {"IN", 1, 31}}, {"CFGINT_USER_REG", {"USER_REG", 0, 3}}, {"CFGINT_M", {"M", 1, 4}}};
  // The set collects distinct source indexes, so a source reached by two registers counts once.
  std::set<int> configured;
  for (const controller::RegisterInfo& r : controller::kRegisters) {
    const std::string_view name = r.name;
    if (!name.starts_with("CFGINT_")) continue;
    if (!r.indexed) {
      // A register without an index is queried at index 0. "CFGINT_" is 7 characters long, so
      // substr(7) leaves exactly the source name the lexicon must hold.
      const int s = source::Configured(r.code, 0);
      ASSERT_GE(s, 0) << name;
      EXPECT_EQ(kvl::kInterruptSources[s], name.substr(7));
      configured.insert(s);
      continue;
    }
    // An indexed CFGINT register that is missing from the table above fails the test rather than
    // being skipped.
    const auto it = indexed.find(name);
    ASSERT_NE(it, indexed.end()) << name;
    for (int i = it->second.first; i <= it->second.last; ++i) {
      const int s = source::Configured(r.code, static_cast<std::uint16_t>(i));
      ASSERT_GE(s, 0) << name << i;
      EXPECT_EQ(kvl::kInterruptSources[s], std::string(it->second.name) + std::to_string(i)) << name << i;
      configured.insert(s);
    }
    // These two lines check the indexes just outside the range, which must give -1. For USER_REG,
    // first - 1 is -1, and the cast turns it into 65535. For IN, the probes are 0 and 32.
    EXPECT_EQ(source::Configured(r.code, static_cast<std::uint16_t>(it->second.first - 1)), -1) << name;
    EXPECT_EQ(source::Configured(r.code, static_cast<std::uint16_t>(it->second.last + 1)), -1) << name;
  }
  // Each inserted index has already been used to index kInterruptSources, so equal sizes mean
  // every source was reached by some register.
  EXPECT_EQ(configured.size(), kvl::kInterruptSources.size()) << "every source has its configuration register";
}

TEST(InstructionSet, ComparisonCodesMeanWhatTheirTextSays) {
  // & and | truncate both operands to int and test the result for nonzero. For example, 1 & 2 is
  // 0, which is false, while 1 | 2 is 3, which is true.
  const std::map<std::string, bool (*)(float, float)> meaning = {
      {"<", [](float a, float b) { return a < b; }},
      {"=", [](float a, float b) { return a == b; }},
      {">", [](float a, float b) { return a > b; }},
      {">=", [](float a, float b) { return a >= b; }},
      {"<=", [](float a, float b) { return a <= b; }},
      {"!=", [](float a, float b) { return a != b; }},
      {"&", [](float a, float b) { return (static_cast<int>(a) & static_cast<int>(b)) != 0; }},
      {"|", [](float a, float b) { return (static_cast<int>(a) | static_cast<int>(b)) != 0; }},
      {"&&", [](float a, float b) { return a != 0 && b != 0; }},
      {"||", [](float a, float b) { return a != 0 || b != 0; }},
  };
  // The pairs cover equal, less, greater, zero and negative operands. For example, {-2, 0} makes
  // && false and || true, and {1, 2} makes & false.
  const float pairs[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 3}, {0, 5}, {-2, 0}};
  for (const controller::CodedName& c : controller::kComparisons) {
    const std::string text(c.name);
    SCOPED_TRACE(text);
    const auto m = meaning.find(text);
    ASSERT_NE(m, meaning.end()) << "give the new comparison its meaning here";
    for (const auto& p : pairs) {
      bool result = false;
      // Compare reports false for a code it does not know, so an unknown code fails here before
      // its result is used.
      ASSERT_TRUE(qtrsim::vm::Compare(c.code, p[0], p[1], result)) << p[0] << " " << p[1];
      EXPECT_EQ(result, m->second(p[0], p[1])) << p[0] << " " << text << " " << p[1];
    }
  }
}

TEST(InstructionSet, OperatorCodesComputeWhatTheirTextSays) {
  // Each operator on a (inside its domain) and, for two operands, b = 3.
  struct Meaning {
    // When this is false, b is still passed to Operate and to value, but it is ignored.
    bool twoOperands;
    float a;
    float (*value)(float a, float b);
  };
  // This converts degrees to radians. sin, cos, tg and ctg take degrees, and asin and acos are
  // turned back into degrees.
  constexpr float kDeg = 3.14159265358979f / 180.0f;
  // Each a is picked so the result is defined and telling. >> uses 96, since 96 >> 3 is 12. & and
  // % use 13, giving 13 & 3 = 1 and 13 % 3 = 1. || and && use 0, giving 1 and 0. asin and acos use
  // 0.5, which lies inside [-1, 1].
  const std::map<std::string, Meaning> meaning = {
      {"+", {true, 12, [](float a, float b) { return a + b; }}},
      {"-", {true, 12, [](float a, float b) { return a - b; }}},
      {"*", {true, 12, [](float a, float b) { return a * b; }}},
      {"/", {true, 12, [](float a, float b) { return a / b; }}},
      {"&", {true, 13, [](float a, float b) { return static_cast<float>(static_cast<int>(a) & static_cast<int>(b)); }}},
      {"%", {true, 13, [](float a, float b) { return static_cast<float>(static_cast<int>(a) % static_cast<int>(b)); }}},
      {"|", {true, 12, [](float a, float b) { return static_cast<float>(static_cast<int>(a) | static_cast<int>(b)); }}},
      {"!", {false, 12, [](float a, float) { return a == 0 ? 1.0f : 0.0f; }}},
      {">>", {true, 96, [](float a, float b) { return static_cast<float>(static_cast<int>(a) >> static_cast<int>(b)); }}},
      {"<<", {true, 12, [](float a, float b) { return static_cast<float>(static_cast<int>(a) << static_cast<int>(b)); }}},
      {"||", {true, 0, [](float a, float b) { return a != 0 || b != 0 ? 1.0f : 0.0f; }}},
      {"&&", {true, 0, [](float a, float b) { return a != 0 && b != 0 ? 1.0f : 0.0f; }}},
      {"min", {true, 12, [](float a, float b) { return a < b ? a : b; }}},
      {"max", {true, 12, [](float a, float b) { return a > b ? a : b; }}},
      {"sqrt", {false, 12, [](float a, float) { return std::sqrt(a); }}},
      {"sin", {false, 12, [](float a, float) { return std::sin(a * kDeg); }}},
      {"cos", {false, 12, [](float a, float) { return std::cos(a * kDeg); }}},
      {"tg", {false, 12, [](float a, float) { return std::tan(a * kDeg); }}},
      {"ctg", {false, 12, [](float a, float) { return 1.0f / std::tan(a * kDeg); }}},
      {"asin", {false, 0.5f, [](float a, float) { return std::asin(a) / kDeg; }}},
      {"acos", {false, 0.5f, [](float a, float) { return std::acos(a) / kDeg; }}},
  };
  for (const controller::CodedName& c : controller::kOperators) {
    const std::string text(c.name);
    SCOPED_TRACE(text);
    // The Modbus reads need a slave: the Modbus master's peer test runs
    // each of them against one.
    if (text.rfind("MODBUSR_", 0) == 0) continue;
    const auto m = meaning.find(text);
    ASSERT_NE(m, meaning.end()) << "give the new operator its meaning here";
    const float a = m->second.a, b = 3.0f;
    float result = 0;
    // Operate reports false for an unknown code. For one-operand operators the b it is given is
    // passed along as 3.
    ASSERT_TRUE(qtrsim::vm::Operate(c.code, a, m->second.twoOperands, b, result));
    // The 1e-4 tolerance absorbs float rounding in the trigonometric operators. For example, asin
    // of 0.5 is about 30 degrees.
    EXPECT_NEAR(result, m->second.value(a, b), 1e-4f) << a << " " << text << " " << b;
  }
}
