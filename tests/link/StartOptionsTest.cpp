// The studio's command line: the link options and their errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Application.h"

namespace {

// One call's result: the return value of ParseStartOptions, the options it filled in and the error
// text it wrote.
struct Parsed {
  bool ok;
  StartOptions options;
  std::string error;
};

// Takes the arguments by value so it can put a program name in front of them. The parser then sees
// the first user argument at argv[1], as on a real command line.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "QT316");
  std::vector<char*> argv;
  // The char pointers point into the strings of the local vector. They stay valid until Parse
  // returns, which is after ParseStartOptions has used them.
  for (auto& a : args) argv.push_back(a.data());
  Parsed p;
  p.ok = ParseStartOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
  return p;
}

}  // namespace

// With no link option the saved link is kept with baud 38400. --serial and --baud may come in
// either order or as "--key=value", and --smoke next to --usb leaves the link as USB.
TEST(StartOptions, LinkChoices) {
  using Link = StartOptions::Link;
  struct Case { std::vector<std::string> args; Link link; std::string port; int baud; };
  const Case cases[] = {
      {{}, Link::Saved, "", 38400},
      {{"--serial", "/dev/ttyUSB0"}, Link::Serial, "/dev/ttyUSB0", 38400},
      {{"--serial", "/dev/pts/7", "--baud", "115200"}, Link::Serial, "/dev/pts/7", 115200},
      {{"--baud", "9600", "--serial", "COM3"}, Link::Serial, "COM3", 9600},
      {{"--usb"}, Link::Usb, "", 38400},
      {{"--usb", "--smoke"}, Link::Usb, "", 38400},
      {{"--serial=/dev/ttyACM0", "--baud=57600"}, Link::Serial, "/dev/ttyACM0", 57600},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.args);
    // ASSERT ends the test at the first case that fails to parse and prints the parser's own
    // message.
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.link, c.link);
    EXPECT_EQ(p.options.serialPort, c.port);
    EXPECT_EQ(p.options.baud, c.baud);
  }
}

// A file manager passes the document to open; the name stays as the system
// gave it, whatever its alphabet.
TEST(StartOptions, DocumentToOpen) {
  struct Case { std::vector<std::string> args; const char* document; };
  const Case cases[] = {
      {{}, ""},
      {{"/home/łukasz/maszyna 7.prg"}, "/home/łukasz/maszyna 7.prg"},
      {{"USTAWIENIA.CFG", "--serial", "/dev/ttyUSB0"}, "USTAWIENIA.CFG"},
      {{"--simulator", "program.prg"}, "program.prg"},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    // The document is compared as the bytes the system passed, so a non-ASCII name must come back
    // unchanged.
    EXPECT_EQ(p.options.document.toStdString(), c.document);
  }
}

// Each command line must be rejected, and its error must contain the given text. A following
// option such as --baud is never taken as the port, and an empty port fails like a missing one.
TEST(StartOptions, BadValuesSayWhatIsWrong) {
  struct Case { std::vector<std::string> args; const char* errorMentions; };
  const Case cases[] = {
      {{"--serial"}, "port"},
      {{"--serial", "--baud", "9600"}, "port"},
      {{"--serial", "/dev/ttyS0", "--baud"}, "9600, 19200, 38400, 57600, 115200"},
      {{"--serial", "/dev/ttyS0", "--baud", "1200"}, "'1200'"},
      {{"--serial", "/dev/ttyS0", "--baud", "96OO"}, "'96OO'"},
      {{"--serial", "/dev/ttyS0", "--baud", "57600x"}, "'57600x'"},
      {{"--baud", "57600"}, "--serial"},
      {{"--serial", "/dev/ttyS0", "--usb"}, "choose one"},
      {{"--usb", "--serial", "/dev/ttyS0"}, "choose one"},
      {{"--com", "3"}, "unknown option '--com'"},
      {{"--smoke", "extra"}, "'extra' is neither a program (.prg) nor a settings file (.cfg)"},
      {{"a.prg", "b.cfg"}, "give one file to open, not 2 ('a.prg', 'b.cfg')"},
      {{"notes.txt"}, "'notes.txt' is neither"},
      {{"--serial", ""}, "port"},
      {{"--simulator", "--usb"}, "leave out"},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.args);
    // Prints the argument count as a hint to which case failed.
    EXPECT_FALSE(p.ok) << c.args.size();
    EXPECT_NE(p.error.find(c.errorMentions), std::string::npos) << p.error;
  }
}
