#pragma once
// The command line of qt316ctl, read into one record. Plain C++: every
// usage error is found here, before a port is opened, and says what is
// wrong and what to write instead.

#include <optional>
#include <string>
#include <vector>

#include "Layouts.h"

namespace ctl {

enum class Command {
  Identify,
  Status,
  Backup,
  Compare,
  Restore,
  Upload,
  Start,
  Stop,
  ReadRegister,
  WriteRegister,
};

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitDifferent = 1;  // compare: differs; restore: not verified; start: refused
constexpr int kExitUsage = 2;
constexpr int kExitLink = 3;
constexpr int kExitFile = 4;

struct Options {
  bool help = false;
  bool usb = false;
  std::string port;  // the serial port when not usb
  int baud = 38400;
  bool quiet = false;
  bool json = false;
  bool yes = false;
  bool force = false;
  Command command = Command::Identify;
  std::string file;
  // 0-based, as the controller counts them; the command line counts from 1
  // as the studio's lists do.
  int programBank = 0;
  int positionBank = 0;
  std::uint16_t address = 0;
  devlink::UserRegType type = devlink::UserRegType::Word;
  devlink::UserRegValue value;  // write-register: the value to write
  std::string valueText;        // as typed
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // when `options` is empty
};

// `args` without the program name.
ParseResult ParseArguments(const std::vector<std::string>& args);

const char* Usage();
const char* CommandName(Command c);

}  // namespace ctl
