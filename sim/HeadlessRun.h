#pragma once
// qtr316sim --run: a compiled program run in simulated time without a port,
// for scripts and tests.

#include <iosfwd>
#include <string>
#include <vector>

namespace qtrsim {

struct HeadlessOptions {
  std::string program;            // NAME.kvc
  double seconds = 60;            // simulated time limit
  std::vector<std::string> show;  // operands as the language writes them
  std::string trace;              // CSV of axis positions every 10 ms
  std::string stateFile;          // configuration to start from (read only)
  bool ioExtension = false;
};

// Exit codes of a headless run.
enum HeadlessExit : int { kRunEnded = 0, kRunFailed = 1, kRunUsage = 2, kRunStillRunning = 3 };

// Runs the program; the --show lines and the summary go to `out`, errors
// (one line saying what is wrong and what to do) to `err`.
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace qtrsim
