// The command line of qt316ctl and what it prints: every usage error is
// caught before a port is opened, values are taken exactly as typed, and
// numbers are printed so that they read back as the same bits.

#include <gtest/gtest.h>

#include <sstream>

#include "CtlOptions.h"
#include "CtlReport.h"
#include "NumberFormat.h"

namespace {

using ctl::Command;
using devlink::UserRegType;

// Splits on whitespace with stream extraction, so runs of spaces give no empty words, and no
// quoting is understood: a test line cannot hold an argument that contains a space. For example,
// "a  b" gives {"a","b"}.
std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

struct Refused {
  const char* line;
  // Only a substring is checked, so the rest of the message may change wording without breaking a
  // case.
  const char* says;  // a piece of the message
};

class CtlOptionsRefused : public testing::TestWithParam<Refused> {};

// A refusal is an empty options with the reason in error; the test needs both, not just a missing
// result.
TEST_P(CtlOptionsRefused, WithTheReason) {
  const ctl::ParseResult r = ctl::ParseArguments(Split(GetParam().line));
  ASSERT_FALSE(r.options) << GetParam().line;
  EXPECT_NE(r.error.find(GetParam().says), std::string::npos) << r.error;
}

// Each line is refused for one reason. "--serial --json identify" shows that a following option is
// not taken as the port. The REAL range for read-register ends one below the plain range, so 1999
// is refused only when a REAL is asked for.
INSTANTIATE_TEST_SUITE_P(
    Usage, CtlOptionsRefused,
    testing::Values(Refused{"identify", "--serial PORT or --usb"},
                    Refused{"--serial /dev/x --usb identify", "not both"},
                    Refused{"--serial --json identify", "--serial needs a port"},
                    Refused{"--serial /dev/x", "no command"},
                    Refused{"--serial /dev/x fly", "unknown command \"fly\""},
                    Refused{"--serial /dev/x --baud 1234 identify", "--baud takes"},
                    Refused{"--serial /dev/x backup", "needs a settings file"},
                    Refused{"--serial /dev/x backup a.cfg b.cfg", "no argument \"b.cfg\""},
                    Refused{"--serial /dev/x status --yes", "--yes does not apply to status"},
                    Refused{"--serial /dev/x backup a.cfg --json", "--json does not apply to backup"},
                    Refused{"--serial /dev/x stop --force", "--force does not apply to stop"},
                    Refused{"--serial /dev/x upload p.prg --program-bank 5", "--program-bank takes 1 to 4"},
                    Refused{"--serial /dev/x start --position-bank 0", "--position-bank takes 1 to 8"},
                    Refused{"--serial /dev/x write-register 10 5", "needs --type"},
                    Refused{"--serial /dev/x write-register 10 70000 --type word", "0 to 65535"},
                    Refused{"--serial /dev/x write-register 10 -32769 --type int", "-32768 to 32767"},
                    Refused{"--serial /dev/x write-register 10 1,5 --type dint", "whole number"},
                    Refused{"--serial /dev/x write-register 10 abc --type real", "decimal sign"},
                    Refused{"--serial /dev/x read-register 2000", "0 to 1999"},
                    Refused{"--serial /dev/x read-register 1999 --type real", "0 to 1998"},
                    Refused{"--serial /dev/x read-register 5 --type float", "--type takes"},
                    Refused{"--serial /dev/x --frobnicate identify", "unknown option --frobnicate"}));

TEST(CtlOptions, ReadsEachCommandWithItsArguments) {
  // Bank numbers typed from 1 are stored one lower, so 2 becomes 1 and 8 becomes 7.
  auto r = ctl::ParseArguments(Split("--serial /dev/pts/4 --baud 115200 --quiet upload p.prg --program-bank 2 "
                                     "--position-bank 8"));
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->command, Command::Upload);
  EXPECT_EQ(r.options->port, "/dev/pts/4");
  EXPECT_EQ(r.options->baud, 115200);
  EXPECT_TRUE(r.options->quiet);
  EXPECT_EQ(r.options->file, "p.prg");
  // Counted from 1 on the command line, from 0 in the controller.
  EXPECT_EQ(r.options->programBank, 1);
  EXPECT_EQ(r.options->positionBank, 7);

  // This case gives no --baud, so 38400 is the value taken when none is given; "-y" is the short
  // form of --yes.
  r = ctl::ParseArguments(Split("--usb restore a.cfg -y"));
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->usb);
  EXPECT_TRUE(r.options->yes);
  EXPECT_EQ(r.options->baud, 38400);

  // With no --program-bank, programBank stays 0, the first bank counted from 0.
  r = ctl::ParseArguments(Split("--serial COM3 start --force"));
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->force);
  EXPECT_EQ(r.options->programBank, 0);

  // --help parses with neither a port nor a command, which the refused "identify" case shows is
  // otherwise required.
  r = ctl::ParseArguments(Split("--help"));
  ASSERT_TRUE(r.options);
  EXPECT_TRUE(r.options->help);
}

// What the user types is what the controller gets: either decimal sign, an
// exponent, and the exact bits of the nearest single for a REAL.
TEST(CtlOptions, TakesRegisterValuesExactly) {
  // Expected raw bits of each value. An INT of -5 is two's complement in 16 bits, 0xFFFB. 1.5 is
  // sign 0, exponent 127 and fraction .5, giving 0x3FC00000. -1500 is -1.46484375 × 2^10, exponent
  // 137, giving 0xC4BB8000.
  struct Case {
    const char* line;
    UserRegType type;
    std::uint32_t bits;
  } cases[] = {
      {"write-register 7 65535 --type word", UserRegType::Word, 0xFFFF},
      {"write-register 7 -5 --type int", UserRegType::Int, 0xFFFB},
      {"write-register 7 -2147483648 --type dint", UserRegType::Dint, 0x80000000},
      {"write-register 7 1,5 --type real", UserRegType::Real, 0x3FC00000},
      {"write-register 7 1.5 --type real", UserRegType::Real, 0x3FC00000},
      {"write-register 7 -1,5E3 --type real", UserRegType::Real, 0xC4BB8000},
  };
  for (const Case& c : cases) {
    const auto r = ctl::ParseArguments(Split(std::string("--serial /dev/x ") + c.line));
    ASSERT_TRUE(r.options) << c.line << ": " << r.error;
    EXPECT_EQ(r.options->command, Command::WriteRegister);
    EXPECT_EQ(r.options->address, 7);
    EXPECT_EQ(r.options->value.type, c.type) << c.line;
    const std::uint32_t bits = controller::GetU32(r.options->value.raw.data());
    // When Width() is 2, only the low 16 bits read from the buffer are compared, so nothing above
    // them affects the result.
    const std::uint32_t used = r.options->value.Width() == 2 ? bits & 0xFFFF : bits;
    EXPECT_EQ(used, c.bits) << c.line;
  }
}

TEST(CtlReport, PrintsRealsExactlyWithAPoint) {
  // The decimal sign is set to a comma first, to show that Exact prints a point whatever that
  // global setting is. The setting is put back to '.' below; a failed EXPECT does not return, so
  // that line still runs.
  numfmt::SetDecimalSeparator(',');
  EXPECT_EQ(ctl::Exact(123.25f), "123.25");
  EXPECT_EQ(ctl::Exact(0.1f), "0.1");
  // 16777216 is 2^24 and prints whole, with no exponent; NaN becomes the JSON literal null.
  EXPECT_EQ(ctl::Exact(16777216.f), "16777216");
  EXPECT_EQ(ctl::Exact(std::numeric_limits<float>::quiet_NaN()), "null");
  // The system's sign is left as it was for the settings files.
  EXPECT_EQ(numfmt::DecimalSeparator(), ',');
  numfmt::SetDecimalSeparator('.');

  // The shortest text reads back as the same single.
  const float odd = 0.3f * 7;
  EXPECT_EQ(std::stof(ctl::Exact(odd)), odd);

  EXPECT_EQ(ctl::RegisterValueText(devlink::UserRegValue::Int(-1)), "-1");
  EXPECT_EQ(ctl::RegisterValueText(devlink::UserRegValue::Word(65535)), "65535");
  EXPECT_EQ(ctl::RegisterValueText(devlink::UserRegValue::Real(-1500.f)), "-1500");
}

TEST(CtlReport, AxisErrorsThatHoldAStart) {
  using devlink::AxisState;
  // These two lists split the states named here into those that hold back a start and those that
  // do not. The state name is streamed so that a failure says which state it was.
  for (AxisState s : {AxisState::PositionError, AxisState::Overload, AxisState::LimitLeft, AxisState::LimitRight,
                      AxisState::Error})
    EXPECT_TRUE(ctl::AxisReportsError(static_cast<std::uint8_t>(s))) << ctl::AxisStateName(static_cast<std::uint8_t>(s));
  for (AxisState s : {AxisState::Off, AxisState::On, AxisState::SpeedMode, AxisState::PositionReached,
                      AxisState::Homing, AxisState::LinearInterpolation})
    EXPECT_FALSE(ctl::AxisReportsError(static_cast<std::uint8_t>(s))) << ctl::AxisStateName(static_cast<std::uint8_t>(s));
}

TEST(CtlReport, StatusAndDifferencesAsJson) {
  devlink::IoStatus io{};
  // Bit n stands for input n+1: 0x5 sets bits 0 and 2. 0x8000 is bit 15, output 16.
  io.inputs = 0x5;            // IN1, IN3
  io.outputs = 0x8000;        // OUT16
  io.runState = 1;
  io.instruction = 12;
  devlink::AxisStatus axes{};
  // State 255 is expected under the name "error" in the JSON below.
  axes[1].state = 255;
  axes[1].position = 12.5f;
  axes[1].speed = -0.25f;
  const std::string json = ctl::StatusJson(io, axes);
  // Each check looks for a substring, so the order of the surrounding keys is not fixed by this
  // test.
  EXPECT_NE(json.find(R"({"axis":"M2","state":255,"stateName":"error","position":12.5,"speed":-0.25})"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("inputs":[1,3],"outputs":[16])"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("program":{"state":1,"stateName":"running","instruction":12,"error":0})"),
            std::string::npos)
      << json;

  // The quote in the key stays as typed in the text form but is escaped as \" in the JSON. Both
  // forms end with a newline.
  const std::vector<settingsfile::Difference> d = {{"M1", "Gear", "123.25", "400"}, {"IN3", "Lev\"el", "1", "0"}};
  EXPECT_EQ(ctl::DifferencesText(d), "M1 Gear: file 123.25, controller 400\nIN3 Lev\"el: file 1, controller 0\n");
  EXPECT_EQ(ctl::DifferencesJson(d),
            "{\"differences\":[{\"group\":\"M1\",\"key\":\"Gear\",\"file\":\"123.25\",\"controller\":\"400\"},"
            "{\"group\":\"IN3\",\"key\":\"Lev\\\"el\",\"file\":\"1\",\"controller\":\"0\"}]}\n");
}

}  // namespace
