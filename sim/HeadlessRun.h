#pragma once
// qtr316sim --run: a compiled program run in simulated time without a port,
// for scripts and tests; with input changes and expectations it is a program
// test, and --test runs a file of such tests.

#include <iosfwd>
#include <string>
#include <vector>

#include "ProgramTests.h"

namespace qtrsim {

struct HeadlessOptions {
  std::string program;            // NAME.kvc
  double seconds = 60;            // simulated time limit
  std::vector<std::string> show;  // operands as the language writes them
  std::string trace;              // CSV of axis positions every 10 ms
  std::string stateFile;          // configuration to start from (read only)
  bool ioExtension = false;
  std::vector<InputChange> inputs;
  std::vector<Expectation> expectations;
};

// Exit codes of a headless run.
enum HeadlessExit : int {
  kRunEnded = 0,             // END; with expectations: every one held
  kRunFailed = 1,            // the program stopped in the error state
  kRunUsage = 2,
  kRunStillRunning = 3,      // at the time limit, without expectations
  kRunExpectationFailed = 5,
};

// Runs the program; the --show lines, failed expectations and the summary go
// to `out`, errors (one line saying what is wrong and what to do) to `err`.
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

// Runs every test of a test file (see ParseTestFile), each on a fresh
// controller started from `base.stateFile`, and prints one line per test and
// a summary. 0 when every test passed, 5 when one failed, 2 for a file or
// usage error (nothing is run then).
int RunTestFile(const std::string& file, const HeadlessOptions& base, std::ostream& out, std::ostream& err);

}  // namespace qtrsim
