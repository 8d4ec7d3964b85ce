/*
 * Parses the qtr316sim command line into SimOptions and supplies the usage text. ParseOptions
 * looks each argument up in a table of flags, then in a table of options that take a value, whose
 * handlers parse and range-check into a local SimOptions. Only after all arguments are read does
 * it check how the modes combine (help, tests, one program run, or serving ports). It copies the
 * result to `out` only on success. Numbers are read with std::from_chars over the whole string, so
 * a trailing character rejects the value.
 */
#include "Options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace qtrsim {
namespace {

// IsSupportedBaud searches this list; --baud and --modbus-baud accept only these rates.
constexpr std::array<std::uint32_t, 9> kBauds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};

// Reads into 64 bits, so an oversized value fails the hi check instead of wrapping. For example
// "4294967296" for --seed exceeds 0xFFFFFFFF and is rejected, and "12x" fails because parsing
// stops before the end.
bool ParseUnsigned(const std::string& s, std::uint32_t& v, std::uint32_t lo, std::uint32_t hi) {
  std::uint64_t x = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || x < lo || x > hi) return false;
  v = static_cast<std::uint32_t>(x);
  return true;
}

// std::from_chars ignores the locale, and it reads "inf" and "nan", which the isfinite check turns
// away.
bool ParseReal(const std::string& s, double& v, double lo, double hi) {
  // Locale-free, so "0.1" reads the same everywhere.
  double x = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(x) || x < lo || x > hi)
    return false;
  v = x;
  return true;
}

}  // namespace

bool IsSupportedBaud(std::uint32_t baud) {
  for (auto b : kBauds)
    if (b == baud) return true;
  return false;
}

// The defaults in this text (38400, 19200, address 1, firmware 1.80, 60 s) are the ones SimOptions
// starts with.
std::string Usage() {
  return "Usage: qtr316sim [--pty | --tty PATH [--baud RATE]]\n"
         "                 [--modbus-pty | --modbus-tty PATH [--modbus-baud RATE]] [options]\n"
         "       qtr316sim --run PROGRAM.kvc [--for SECONDS] [--show LIST] [--trace FILE.csv] [--state FILE]\n"
         "                 [--input LIST] [--expect LIST] [--expect-at T:LIST]\n"
         "       qtr316sim --test FILE.tests [--state FILE]\n"
         "A virtual QTR316 controller on the framed serial link, its Modbus RTU\n"
         "port, or both (at least one of them); or running one compiled program\n"
         "in simulated time without a port.\n"
         "\n"
         "  --pty              create a pseudo-terminal pair; the path to open is\n"
         "                     printed alone on the first line of standard output\n"
         "  --tty PATH         serve an existing serial device\n"
         "  --baud RATE        line speed for --tty (default 38400)\n"
         "  --modbus-pty       serve the Modbus register map as an RTU slave on a new\n"
         "                     pseudo-terminal; its path is printed on the first\n"
         "                     line of standard output, after the link's with --pty\n"
         "  --modbus-tty PATH  serve the Modbus register map on a serial device\n"
         "  --modbus-baud RATE line speed for --modbus-tty (default 19200)\n"
         "  --modbus-address N slave address, 1 to 247 (default 1)\n"
         "  --state FILE       keep non-volatile memory (parameters, retentive\n"
         "                     registers, program and position banks) in FILE\n"
         "  --modbus-master PATH  the serial line of the controller's Modbus master\n"
         "                     (COM2) for programs' MODBUS statements\n"
         "  --firmware V       firmware version to report (default 1.80)\n"
         "  --io-extension     report the I/O extension module as present\n"
         "  --drop P           lose a fraction P (0..1) of frames in each direction\n"
         "  --corrupt P        flip a bit in a fraction P (0..1) of frames\n"
         "                     (SIGUSR1 ends both faults while the controller runs)\n"
         "  --delay MS         hold each reply back MS milliseconds\n"
         "  --baud-pace RATE   send reply bytes at the wire speed of RATE baud\n"
         "  --seed N           seed of the fault injection (default: from the clock)\n"
         "  --verbose          one line per request and reply on standard error\n"
         "  --run PROGRAM.kvc  run the compiled program (bank 0, its positions too) until\n"
         "                     END, an error or the time limit, then print the values\n"
         "                     asked for and a line state=N error=N time=S instructions=N\n"
         "  --for SECONDS      time limit of --run in simulated seconds (default 60)\n"
         "  --show LIST        comma-separated registers and variables to print after\n"
         "                     --run, as the language writes them ($D100,PosM1,COUNTER)\n"
         "  --trace FILE.csv   write time,M1,M2,M3,M4 every 10 ms of a --run\n"
         "  --input LIST       input changes during --run, OPERAND=VALUE@SECONDS separated\n"
         "                     by commas: IN (0/1), AIN (volts), $I $D $R $B $b\n"
         "                     (IN3=1@1.5,IN3=0@2,AIN1=4.2@0)\n"
         "  --expect LIST      checked after --run: OPERAND OP VALUE[~TOL], OP one of\n"
         "                     = != < > <= >=; reals within 1e-4 unless ~TOL\n"
         "                     (PosM1=100~0.01,OUT2=1)\n"
         "  --expect-at T:LIST the same, checked at T simulated seconds\n"
         "  --test FILE.tests  run every test of a test file and print one line per test\n"
         "                     and a summary. A line \"test NAME\" starts a test;\n"
         "                     \"program FILE.kvc\" (default: NAME.kvc beside NAME.tests),\n"
         "                     \"for SECONDS\", \"input LIST\", \"expect LIST\" and\n"
         "                     \"expect-at T:LIST\" describe it; lines before the first\n"
         "                     test apply to every test; \"#\" starts a comment line\n"
         "  --help             show this text\n"
         "\n"
         "Exit codes: 0 stopped by a signal; 1 the port failed while serving;\n"
         "2 bad command line; 3 state file unusable; 4 port could not be opened.\n"
         "With --run: 0 the program reached END; 1 it stopped with an error; 2 bad\n"
         "command line or file; 3 still running at the time limit (with expectations:\n"
         "0); 5 an expectation failed. With --test: 0 every test passed, 5 one failed,\n"
         "2 bad command line or test file.\n";
}

bool ParseOptions(int argc, const char* const* argv, SimOptions& out, std::string& error) {
  // All parsing goes into this copy, so `out` keeps its old contents whenever false is returned.
  SimOptions o;
  using Handler = std::function<bool(const std::string&)>;
  // Always returns false, so a handler can end with `parse(...) || fail(...)` and report the value
  // it got.
  auto fail = [&](const std::string& option, const std::string& value, const std::string& need) {
    error = option + " needs " + need + " (got \"" + value + "\")";
    return false;
  };
  const std::map<std::string, Handler> withValue{
      {"--tty", [&](const std::string& v) { return v.empty() ? fail("--tty", v, "the path of a serial device") : (o.tty = v, true); }},
      {"--baud", [&](const std::string& v) {
         // The flag records that --baud was given, so the later check can reject it with --pty
         // even when the rate equals the default.
         o.baudGiven = true;
         if (!ParseUnsigned(v, o.baud, 1, 4'000'000) || !IsSupportedBaud(o.baud))
           return fail("--baud", v, "one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400");
         return true;
       }},
      {"--modbus-master", [&](const std::string& v) {
         return v.empty() ? fail("--modbus-master", v, "the path of a serial device") : (o.modbusMaster = v, true);
       }},
      {"--run", [&](const std::string& v) { return v.empty() ? fail("--run", v, "a compiled program NAME.kvc") : (o.run = v, true); }},
      {"--for", [&](const std::string& v) {
         o.runOptionGiven = true;
         // Accepts 0.001 to 1e7 simulated seconds.
         return ParseReal(v, o.runSeconds, 0.001, 1e7) || fail("--for", v, "a time in seconds above 0");
       }},
      {"--show", [&](const std::string& v) {
         o.runOptionGiven = true;
         // Splits at commas. Running while from <= size makes a trailing comma yield a final empty
         // item, which fails. "$D100,PosM1" gives two items. "a," gives "a" and then "", which is
         // rejected, and so is an empty value. A repeated --show adds to the earlier items.
         std::size_t from = 0;
         while (from <= v.size()) {
           const auto comma = std::min(v.find(',', from), v.size());
           const std::string item = v.substr(from, comma - from);
           if (item.empty()) return fail("--show", v, "registers and variables separated by commas");
           o.show.push_back(item);
           from = comma + 1;
         }
         return true;
       }},
      {"--trace", [&](const std::string& v) {
         o.runOptionGiven = true;
         return v.empty() ? fail("--trace", v, "a file name") : (o.trace = v, true);
       }},
      {"--input", [&](const std::string& v) {
         o.runOptionGiven = true;
         std::string why;
         // The comma expression sets the message and yields false, so the parser's own reason gets
         // the option name as a prefix.
         return ParseInputs(v, o.inputs, why) || (error = "--input: " + why, false);
       }},
      {"--expect", [&](const std::string& v) {
         o.runOptionGiven = true;
         std::string why;
         return ParseExpectations(v, o.expectations, why) || (error = "--expect: " + why, false);
       }},
      {"--expect-at", [&](const std::string& v) {
         o.runOptionGiven = true;
         std::string why;
         // --expect-at adds to the same list as --expect, so both kinds can be mixed and repeated.
         return ParseExpectationsAt(v, o.expectations, why) || (error = "--expect-at: " + why, false);
       }},
      {"--test", [&](const std::string& v) { return v.empty() ? fail("--test", v, "a test file NAME.tests") : (o.testFile = v, true); }},
      {"--modbus-tty", [&](const std::string& v) { return v.empty() ? fail("--modbus-tty", v, "the path of a serial device") : (o.modbusTty = v, true); }},
      {"--modbus-baud", [&](const std::string& v) {
         o.modbusBaudGiven = true;
         if (!ParseUnsigned(v, o.modbusBaud, 1, 4'000'000) || !IsSupportedBaud(o.modbusBaud))
           return fail("--modbus-baud", v, "one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400");
         return true;
       }},
      {"--modbus-address", [&](const std::string& v) {
         o.modbusAddressGiven = true;
         // 1 to 247 is the range of Modbus slave addresses; 0 is the broadcast address.
         return ParseUnsigned(v, o.modbusAddress, 1, 247) || fail("--modbus-address", v, "a slave address from 1 to 247");
       }},
      {"--state", [&](const std::string& v) { return v.empty() ? fail("--state", v, "a file name") : (o.stateFile = v, true); }},
      {"--firmware", [&](const std::string& v) {
         double f = 0;
         // Read as a double between 0.01 and 99, then narrowed to the float SimOptions keeps.
         if (!ParseReal(v, f, 0.01, 99.0)) return fail("--firmware", v, "a version number such as 1.80");
         o.firmware = static_cast<float>(f);
         return true;
       }},
      {"--drop", [&](const std::string& v) { return ParseReal(v, o.drop, 0, 1) || fail("--drop", v, "a fraction from 0 to 1"); }},
      {"--corrupt", [&](const std::string& v) { return ParseReal(v, o.corrupt, 0, 1) || fail("--corrupt", v, "a fraction from 0 to 1"); }},
      {"--delay", [&](const std::string& v) { return ParseUnsigned(v, o.delayMs, 0, 60'000) || fail("--delay", v, "milliseconds from 0 to 60000"); }},
      {"--baud-pace", [&](const std::string& v) { return ParseUnsigned(v, o.paceBaud, 50, 4'000'000) || fail("--baud-pace", v, "a baud rate from 50 to 4000000"); }},
      {"--seed", [&](const std::string& v) {
         std::uint32_t s = 0;
         if (!ParseUnsigned(v, s, 0, 0xFFFFFFFFu)) return fail("--seed", v, "a whole number");
         // Stored in the optional only when given; left empty otherwise.
         o.seed = s;
         return true;
       }},
  };
  // Options that take no value; "-h" is the one short spelling, an alias of --help.
  const std::map<std::string, bool*> flags{
      {"--pty", &o.pty}, {"--modbus-pty", &o.modbusPty}, {"--verbose", &o.verbose}, {"--io-extension", &o.ioExtension}, {"--help", &o.help}, {"-h", &o.help}};

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> value;
    // Only arguments that start with "--" are split, at the first '='. So "--expect=PosM1=100"
    // gives the name "--expect" and the value "PosM1=100", and "--tty=" gives an empty value that
    // the handler rejects.
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    // Flags are looked up first; a flag written with "=value" is an error, not ignored.
    if (const auto f = flags.find(arg); f != flags.end()) {
      if (value) {
        error = arg + " takes no value";
        return false;
      }
      *f->second = true;
      continue;
    }
    const auto h = withValue.find(arg);
    if (h == withValue.end()) {
      error = "unknown option \"" + arg + "\"; see qtr316sim --help";
      return false;
    }
    // Without '=' the next argument is taken as the value even if it starts with "--", so "--tty
    // --pty" opens a device named "--pty".
    if (!value) {
      if (i + 1 >= argc) {
        error = arg + " needs a value; see qtr316sim --help";
        return false;
      }
      value = argv[++i];
    }
    // The handler has already set the error; parsing stops at the first bad option.
    if (!h->second(*value)) return false;
  }
  // --help skips the mode checks, but every argument was still parsed, so a bad value anywhere on
  // the line still fails.
  if (o.help) {
    out = o;
    return true;
  }
  // --test is checked before --run, so a line with both gets the --test message.
  if (!o.testFile.empty()) {
    if (!o.run.empty() || o.runOptionGiven) {
      error = "--test takes programs, inputs, expectations and time limits from its file: leave out --run, "
              "--for, --show, --trace, --input, --expect and --expect-at";
      return false;
    }
    // --state and --modbus-master pass through to the tests; only the served ports are excluded.
    if (o.pty || !o.tty.empty() || o.modbusPty || !o.modbusTty.empty()) {
      error = "--test runs programs without a port: leave out --pty, --tty, --modbus-pty and --modbus-tty";
      return false;
    }
    out = o;
    return true;
  }
  if (!o.run.empty()) {
    if (o.pty || !o.tty.empty() || o.modbusPty || !o.modbusTty.empty()) {
      error = "--run runs a program without a port: leave out --pty, --tty, --modbus-pty and --modbus-tty";
      return false;
    }
    out = o;
    return true;
  }
  // Here neither --test nor --run was given, so options that only shape a run are errors.
  if (o.runOptionGiven) {
    error = "--for, --show, --trace, --input, --expect and --expect-at belong to --run PROGRAM.kvc";
    return false;
  }
  if (o.pty && !o.tty.empty()) {
    error = "--pty and --tty cannot be used together: choose one port";
    return false;
  }
  if (o.modbusPty && !o.modbusTty.empty()) {
    error = "--modbus-pty and --modbus-tty cannot be used together: choose one Modbus port";
    return false;
  }
  // The Modbus slave counts as a port on its own, so serving only Modbus is allowed.
  const bool modbus = o.modbusPty || !o.modbusTty.empty();
  if (!o.pty && o.tty.empty() && !modbus) {
    error = "no port given: use --pty for a new pseudo-terminal or --tty PATH for a serial device"
            " (and/or --modbus-pty or --modbus-tty PATH for the Modbus port)";
    return false;
  }
  // --modbus-baud is refused with --modbus-pty as well as with no Modbus port at all.
  if (o.modbusBaudGiven && o.modbusTty.empty()) {
    error = "--modbus-baud sets the line speed of --modbus-tty; give --modbus-tty PATH too";
    return false;
  }
  if (o.modbusAddressGiven && !modbus) {
    error = "--modbus-address needs a Modbus port: add --modbus-pty or --modbus-tty PATH";
    return false;
  }
  // --baud is refused only together with --pty; with --tty it sets the line speed.
  if (o.baudGiven && o.pty) {
    error = "--baud sets the line speed of --tty; a pseudo-terminal has none (use --baud-pace to slow replies)";
    return false;
  }
  out = o;
  return true;
}

}  // namespace qtrsim
