#pragma once
// Program tests for qtr316sim --run and --test: input changes at simulated
// times, expectations on registers and variables, and the plain test file
// that gathers them. Only the text is read here; operands are resolved
// against the program by the headless runner.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qtrsim {

// An operand's value set at a simulated time: «IN3=1@1.5».
struct InputChange {
  std::string operand;  // as the language writes it (or a definition's name)
  double value = 0;
  std::uint64_t atMs = 0;  // the first tick at or after the time asked for
  std::string text;        // the item as written, for messages
};

enum class Compare { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

// «PosM1=100~0.01»; with atMs, checked at that simulated time, otherwise
// after the run.
struct Expectation {
  std::string operand;
  Compare compare = Compare::Equal;
  double value = 0;
  double tolerance = kDefaultTolerance;
  std::optional<std::uint64_t> atMs;
  std::string text;

  static constexpr double kDefaultTolerance = 1e-4;
};

// Values within the tolerance count as equal, for every comparison: «<»
// holds only below that band, «<=» below it or inside it.
bool Holds(const Expectation& e, double found);

// Simulated seconds to the tick that carries them out: the first whole
// millisecond at or after the time.
std::uint64_t TickAtOrAfter(double seconds);

// Parsers. Each returns false with `error` naming the bad text and what is
// expected. Lists are separated by commas; a comma followed by a digit is a
// decimal comma, since every item starts with an operand name.
bool ParseNumber(const std::string& text, double& value);  // «1.5», «1,5», «-2»
bool ParseInputs(const std::string& list, std::vector<InputChange>& out, std::string& error);
bool ParseExpectations(const std::string& list, std::vector<Expectation>& out, std::string& error);
// «T:EXPR[,EXPR…]»: every expression checked at T seconds.
bool ParseExpectationsAt(const std::string& text, std::vector<Expectation>& out, std::string& error);

// What an input item may set, and whether the value fits: digital inputs
// 0 or 1, analog inputs in volts (0 to 10, whole millivolts), user memory
// within its type. The operand is given by its type byte and index as the
// compiler resolved it; false with `error` otherwise.
bool CheckInputTarget(const InputChange& in, std::uint8_t type, std::uint16_t index, bool ioExtension,
                      std::string& error);

struct ProgramTest {
  std::string name;
  std::string program;  // compiled program (path as written, resolved against the file's folder)
  double seconds = 60;
  std::vector<InputChange> inputs;
  std::vector<Expectation> expectations;
  int line = 0;  // where the test starts
};

// A test file: «test NAME» starts a test; «program FILE», «for SECONDS»,
// «input LIST», «expect LIST» and «expect-at T: LIST» describe it. Lines
// before the first test apply to every test. Blank lines and lines starting
// with «#» are skipped. `defaultProgram` is used by tests without a program
// line. Program paths are resolved against `folder`.
bool ParseTestFile(const std::string& text, const std::string& folder, const std::string& defaultProgram,
                   std::vector<ProgramTest>& out, std::string& error);

// The test file beside a program, and the compiled program beside a test
// file: «NAME.prg» has its tests in «NAME.tests», which run «NAME.kvc».
std::string TestFileFor(const std::string& programPath);
std::string CompiledProgramFor(const std::string& testFilePath);

}  // namespace qtrsim
