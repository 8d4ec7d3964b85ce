/*
 * Parses qt316ctl's arguments into Options in one pass, then checks them once the command is
 * known, so options may come before or after the command word. The pass sorts each word into link
 * and output settings, command flags, valued options, the command itself or positional arguments.
 * The checks then cover the link choice, whether each flag suits the command, the bank numbers,
 * the register type, the positional count, and the register address and value. Every error carries
 * a pointer to --help, while --help itself returns at once.
 */
#include "CtlOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "NumberFormat.h"
#include "UserRegValues.h"

namespace ctl {

namespace {

using devlink::UserRegType;

// The same table gives name to command when parsing and command to name in CommandName.
constexpr std::array<std::pair<const char*, Command>, 10> kCommands{{
    {"identify", Command::Identify},
    {"status", Command::Status},
    {"backup", Command::Backup},
    {"compare", Command::Compare},
    {"restore", Command::Restore},
    {"upload", Command::Upload},
    {"start", Command::Start},
    {"stop", Command::Stop},
    {"read-register", Command::ReadRegister},
    {"write-register", Command::WriteRegister},
}};

// The only baud rates --baud accepts.
constexpr std::array<int, 5> kBauds = {9600, 19200, 38400, 57600, 115200};

const char* const kUsage =
    "Usage: qt316ctl (--serial PORT [--baud RATE] | --usb) COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  identify                      the controller's name and firmware version\n"
    "  status [--json]               one snapshot of the axes, inputs, outputs and program\n"
    "  backup FILE.cfg               read the whole configuration into a settings file\n"
    "  compare FILE.cfg [--json]     list every parameter that differs (exit 1 when any)\n"
    "  restore FILE.cfg [--yes]      compare, list the changes, write them (with --yes or\n"
    "                                after \"y\" on a terminal), read back and verify\n"
    "  upload FILE.prg|FILE.kvc [--program-bank N] [--position-bank N]\n"
    "                                compile a .prg as kvlc does, send program and positions\n"
    "  start [--program-bank N] [--position-bank N] [--force]\n"
    "                                start the program (refused while an axis reports an\n"
    "                                error, unless --force)\n"
    "  stop                          stop the program, then all axes\n"
    "  read-register ADDR [--type word|int|dint|real]\n"
    "  write-register ADDR VALUE --type word|int|dint|real\n"
    "\n"
    "Options:\n"
    "  --serial PORT   the serial port (/dev/ttyUSB0, COM3)\n"
    "  --baud RATE     9600, 19200, 38400 (default), 57600 or 115200\n"
    "  --usb           the controller's USB link\n"
    "  --quiet         print only results and errors\n"
    "  --help          show this text\n"
    "Banks count from 1: program banks 1-4, position banks 1-8 (default 1).\n"
    "Values take \".\" or \",\" as the decimal sign; output uses \".\".\n"
    "\n"
    "Exit status: 0 done; 1 compare found differences, restore could not verify,\n"
    "or start was refused; 2 usage error (also restore without confirmation);\n"
    "3 the controller does not answer or the link failed; 4 a file error\n"
    "(including a program that does not compile).\n";

// Only the exact lowercase names match.
std::optional<UserRegType> TypeNamed(const std::string& name) {
  if (name == "word") return UserRegType::Word;
  if (name == "int") return UserRegType::Int;
  if (name == "dint") return UserRegType::Dint;
  if (name == "real") return UserRegType::Real;
  return std::nullopt;
}

// A result with no Options and the message plus the --help hint.
ParseResult Error(std::string message) { return {std::nullopt, std::move(message) + " (see qt316ctl --help)"}; }

// Any option not named here applies to every command. The check runs after the loop, once the
// command is known.
bool Allows(Command c, const std::string& option) {
  if (option == "--json") return c == Command::Status || c == Command::Compare;
  if (option == "--yes") return c == Command::Restore;
  if (option == "--force") return c == Command::Start;
  if (option == "--program-bank" || option == "--position-bank") return c == Command::Upload || c == Command::Start;
  if (option == "--type") return c == Command::ReadRegister || c == Command::WriteRegister;
  return true;
}

}  // namespace

const char* Usage() { return kUsage; }

// Returns "" for a command not in the table.
const char* CommandName(Command c) {
  for (const auto& [name, command] : kCommands)
    if (command == c) return name;
  return "";
}

// Valued options are kept as text until the end, because the bank and type checks run only after
// every word is read.
ParseResult ParseArguments(const std::vector<std::string>& args) {
  Options o;
  std::optional<Command> command;
  std::vector<std::string> positional;
  std::vector<std::string> commandOptions;
  bool serial = false, typeGiven = false;
  std::string programBank, positionBank, typeName;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Consumes the following word as the value by advancing i. It fails when the option is the
    // last word.
    auto next = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    // Returns at once, so words after --help are never checked, even invalid ones.
    if (a == "--help" || a == "-h") {
      o.help = true;
      return {o, {}};
    } else if (a == "--serial") {
      // A port beginning with '-' is refused, so "--serial --usb" is not read as a port named
      // "--usb".
      if (!next(o.port) || o.port.empty() || o.port[0] == '-')
        return Error("--serial needs a port, such as /dev/ttyUSB0");
      serial = true;
    } else if (a == "--baud") {
      std::string text;
      long baud = 0;
      if (!next(text) || !numfmt::ParseInt(text, baud) ||
          std::find(kBauds.begin(), kBauds.end(), baud) == kBauds.end())
        return Error("--baud takes 9600, 19200, 38400, 57600 or 115200, not \"" + text + "\"");
      o.baud = static_cast<int>(baud);
    } else if (a == "--usb") {
      o.usb = true;
    } else if (a == "--quiet" || a == "-q") {
      o.quiet = true;
    } else if (a == "--json" || a == "--yes" || a == "-y" || a == "--force") {
      commandOptions.push_back(a == "-y" ? "--yes" : a);
    } else if (a == "--program-bank" || a == "--position-bank" || a == "--type") {
      std::string value;
      if (!next(value)) return Error(a + " needs a value");
      commandOptions.push_back(a);
      (a == "--type" ? typeName : a == "--program-bank" ? programBank : positionBank) = value;
      typeGiven = typeGiven || a == "--type";
    } else if (a.size() > 1 && a[0] == '-' && !(a.size() > 1 && (std::isdigit(static_cast<unsigned char>(a[1])) != 0))) {
      return Error("unknown option " + a);
    } else if (!command) {
      for (const auto& [name, c] : kCommands)
        if (a == name) command = c;
      if (!command) return Error("unknown command \"" + a + "\"");
    } else {
      positional.push_back(a);
    }
  }
  if (!command) return Error("no command given");
  o.command = *command;
  // Equal means both links or neither was chosen.
  if (serial == o.usb) return Error(serial ? "choose one link: --serial PORT or --usb, not both"
                                           : "choose the link: --serial PORT or --usb");
  for (const std::string& option : commandOptions) {
    if (!Allows(o.command, option))
      return Error(option + " does not apply to " + std::string(CommandName(o.command)));
    if (option == "--json") o.json = true;
    if (option == "--yes") o.yes = true;
    if (option == "--force") o.force = true;
  }

  // Empty text means the option was absent, so the default stays. Otherwise 1-based input becomes
  // 0-based: "--program-bank 3" stores 2.
  auto bank = [](const std::string& text, int count, int& out) {
    long n = 0;
    if (text.empty()) return true;
    if (!numfmt::ParseInt(text, n) || n < 1 || n > count) return false;
    out = static_cast<int>(n - 1);
    return true;
  };
  if (!bank(programBank, static_cast<int>(controller::kProgramBankCount), o.programBank))
    return Error("--program-bank takes 1 to " + std::to_string(controller::kProgramBankCount) + ", not \"" +
                 programBank + "\"");
  if (!bank(positionBank, static_cast<int>(controller::kPositionBankCount), o.positionBank))
    return Error("--position-bank takes 1 to " + std::to_string(controller::kPositionBankCount) + ", not \"" +
                 positionBank + "\"");
  if (typeGiven) {
    const auto type = TypeNamed(typeName);
    if (!type) return Error("--type takes word, int, dint or real, not \"" + typeName + "\"");
    o.type = *type;
  }

  // Commands not listed take no positional argument.
  std::size_t wanted = 0;
  switch (o.command) {
    case Command::Backup:
    case Command::Compare:
    case Command::Restore:
    case Command::Upload: wanted = 1; break;
    case Command::ReadRegister: wanted = 1; break;
    case Command::WriteRegister: wanted = 2; break;
    default: break;
  }
  const std::string name = CommandName(o.command);
  if (positional.size() < wanted) {
    switch (o.command) {
      case Command::ReadRegister: return Error("read-register needs the register address");
      case Command::WriteRegister: return Error("write-register needs the register address and the value");
      case Command::Upload: return Error("upload needs a program file, NAME.prg or NAME.kvc");
      // This branch covers backup, compare and restore.
      default: return Error(name + " needs a settings file, NAME.cfg");
    }
  }
  // Names the first extra argument.
  if (positional.size() > wanted) return Error(name + " takes no argument \"" + positional[wanted] + "\"");

  if (o.command == Command::ReadRegister || o.command == Command::WriteRegister) {
    if (o.command == Command::WriteRegister && !typeGiven)
      return Error("write-register needs --type word, int, dint or real, so the value is written as meant");
    // The highest address depends on the type, so the type has to be settled first; read-register
    // without --type uses the type already in Options.
    long address = 0;
    const long last = userregs::LastAddress(o.type);
    if (!numfmt::ParseInt(positional[0], address) || address < 0 || address > last)
      return Error("the register address must be 0 to " + std::to_string(last) + " for this type, not \"" +
                   positional[0] + "\"");
    o.address = static_cast<std::uint16_t>(address);
    if (o.command == Command::WriteRegister) {
      o.valueText = positional[1];
      const auto value = userregs::ParseValue(o.type, o.valueText);
      if (!value) {
        // The range text is picked by the numeric value of o.type, and the message repeats the
        // type name as it was typed.
        static const char* const kRanges[] = {"a whole number 0 to 65535", "a whole number -32768 to 32767",
                                              "a whole number -2147483648 to 2147483647",
                                              "a number (\".\" or \",\" as the decimal sign, exponent allowed)"};
        return Error("\"" + o.valueText + "\" is not a value of type " + typeName + ": write " +
                     kRanges[static_cast<int>(o.type)]);
      }
      o.value = *value;
    }
  } else if (wanted == 1) {
    o.file = positional[0];
  }
  return {o, {}};
}

}  // namespace ctl
