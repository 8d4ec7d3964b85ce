#pragma once
// Command line of qtr316sim.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ProgramTests.h"

namespace qtrsim {

// Exit codes of qtr316sim.
enum ExitCode : int {
  kExitOk = 0,           // stopped by a signal, or --help
  kExitServeFailed = 1,  // the port failed while serving
  kExitUsage = 2,        // bad command line
  kExitStateFile = 3,    // the state file cannot be read or written
  kExitPortOpen = 4,     // the port could not be opened or set up
};

struct SimOptions {
  bool pty = false;
  std::string tty;         // with --tty
  std::uint32_t baud = 38400;  // line speed of --tty
  bool baudGiven = false;
  double drop = 0;
  double corrupt = 0;
  std::uint32_t delayMs = 0;
  std::uint32_t paceBaud = 0;
  bool verbose = false;
  float firmware = 1.80f;
  std::string stateFile;
  std::string modbusMaster;  // with --modbus-master
  // --run: a compiled program run headless in simulated time.
  std::string run;
  double runSeconds = 60;
  std::vector<std::string> show;
  std::string trace;
  std::vector<InputChange> inputs;
  std::vector<Expectation> expectations;
  bool runOptionGiven = false;  // --for, --show, --trace, --input, --expect or --expect-at
  // --test: a file of program tests.
  std::string testFile;
  bool ioExtension = false;
  std::optional<std::uint32_t> seed;
  bool help = false;
  // The Modbus RTU slave: on a new pseudo-terminal or a serial device.
  bool modbusPty = false;
  std::string modbusTty;
  std::uint32_t modbusBaud = 19200;
  bool modbusBaudGiven = false;
  std::uint32_t modbusAddress = 1;
  bool modbusAddressGiven = false;
};

// Fills `out`; on a bad command line returns false with a message that says
// what is wrong and how to put it right.
bool ParseOptions(int argc, const char* const* argv, SimOptions& out, std::string& error);

std::string Usage();

// The line speeds --baud accepts.
bool IsSupportedBaud(std::uint32_t baud);

}  // namespace qtrsim
