// The parameter table against the configuration blocks: every kind of
// parameter there and back, what a write must leave alone, texts that are
// refused, copies between groups and the page "Komunikacja".

#include <gtest/gtest.h>

#include <functional>

#include "NumberFormat.h"
#include "ParamBlocks.h"
#include "ParamTable.h"
#include "Replies.h"
#include "SettingsChains.h"

using params::DeviceParams;
using params::GroupKind;

namespace {

// A text put in as if edited past the grid's checks: no exact value behind it.
void Force(params::Param* p, std::string text) {
  // Dropping the exact value makes ParamsToBlocks convert this text as a typed edit; a parameter
  // that still holds what BlocksToParams read goes back bit for bit instead (see
  // ValuesReadAndNotEditedAreWrittenBackBitForBit).
  p->value = std::move(text);
  p->exact.reset();
}

class Params : public ::testing::Test {
 protected:
  // Every expected text below is written with a comma. SetUp runs before each test, so
  // TypedRealsTakeEitherDecimalSign switching to '.' does not leak into the tests after it.
  void SetUp() override { numfmt::SetDecimalSeparator(','); }
};

// Blocks as a controller might hold them, with every byte no parameter
// covers set to something a write must not lose.
ParameterBlocks ControllerBlocks() {
  // Blocks start from their defaults; only the fields set below are given values.
  ParameterBlocks b;
  for (int a = 0; a < 4; ++a) {
    // Each axis gets its own non-zero ramps, so a write that zeroed, swapped or shifted them
    // between axes would fail AWriteLeavesTheRampsAndEachInputsInterruptByteAsRead.
    b.axes[a].unit = 3;
    b.axes[a].gear = 400;
    b.axes[a].acceleration = 100.5f + a;
    b.axes[a].deceleration = 200.25f + a;
    b.axes[a].speed = 50 + a;
    // Set so that HOME_KR reads as a list item; the round trip for axis 3 then writes 20 over it.
    b.axes[a].homeInputRight = 1;
  }
  // Each input's third byte is 40 + i, so a filter written into a neighbour's byte shows at once.
  // For example, input 6 gets {0, 0, 46} and input 7 gets {1, 1, 47}.
  for (std::size_t i = 0; i < devlink::kInputCount; ++i)
    b.inputs.inputs[i] = {static_cast<std::uint8_t>(i % 6), static_cast<std::uint8_t>(i % 2),
                          static_cast<std::uint8_t>(40 + i)};
  return b;
}

// Find's result is used unchecked. Kind, group and key must name a parameter of the table.
std::string Value(const DeviceParams& p, GroupKind kind, int group, const char* key) {
  return p.Find(kind, group, key)->value;
}

// One row per round trip: force a text, write the blocks, check the field, then read the blocks
// again and check the shown text.
struct RoundTrip {
  GroupKind kind;
  int group;
  const char* key;
  std::string typed;                                 // the text written
  // Returns double so that a single lambda type covers byte, integer and float fields.
  std::function<double(const ParameterBlocks&)> field;  // where it lands
  double expected;                                   // in the block
  std::string readBack;                              // shown after reading that block
};

TEST_F(Params, EveryKindOfParameterGoesToItsFieldAndComesBackInItsFormat) {
  // Worked values. ENCOFFS "-100" lands as 65536 - 100 = 65436, and "-100,7" lands on the same
  // 65436. GEAR "333,3333" is stored as a float and shown as "333,333". LIMIT_L 12345 is shown as
  // "1,235E+004", and typing that text stores 12350. Analog values are shown with three decimals.
  const std::vector<RoundTrip> cases = {
      {GroupKind::Axis, 0, "UNIT", "cm", [](auto& b) { return b.axes[0].unit; }, 4, "cm"},
      {GroupKind::Axis, 1, "GEAR", "333,3333", [](auto& b) { return b.axes[1].gear; }, 333.3333f, "333,333"},
      {GroupKind::Axis, 2, "MOTRES", "200", [](auto& b) { return b.axes[2].motorResolution; }, 200, "200"},
      {GroupKind::Axis, 3, "ENCRES", "1600", [](auto& b) { return b.axes[3].encoderResolution; }, 1600, "1600"},
      {GroupKind::Axis, 0, "ENCOFFS", "-100", [](auto& b) { return b.axes[0].encoderOffset; }, 65436, "65436"},
      {GroupKind::Axis, 0, "ENCOFFS", "-100,7", [](auto& b) { return b.axes[0].encoderOffset; }, 65436, "65436"},
      {GroupKind::Axis, 0, "ENCOFFS", "65535", [](auto& b) { return b.axes[0].encoderOffset; }, 65535, "65535"},
      {GroupKind::Axis, 0, "ENCOFFS", "-32768", [](auto& b) { return b.axes[0].encoderOffset; }, 32768, "32768"},
      {GroupKind::Axis, 1, "HOME", "HOME3", [](auto& b) { return b.axes[1].homeMode; }, 3, "HOME3"},
      {GroupKind::Axis, 1, "LIMIT", "KL+KR", [](auto& b) { return b.axes[1].limitMode; }, 3, "KL+KR"},
      {GroupKind::Axis, 2, "LIMIT_L", "12345", [](auto& b) { return b.axes[2].limitLeft; }, 12345, "1,235E+004"},
      {GroupKind::Axis, 2, "LIMIT_L", "1,235E+004", [](auto& b) { return b.axes[2].limitLeft; }, 12350,
       "1,235E+004"},
      {GroupKind::Axis, 2, "LIMIT_R", "12,5", [](auto& b) { return b.axes[2].limitRight; }, 12.5, "12,5"},
      {GroupKind::Axis, 3, "HOME_KL", "ENC2B", [](auto& b) { return b.axes[3].homeInputLeft; }, 12, "ENC2B"},
      {GroupKind::Axis, 3, "HOME_KR", "OFF", [](auto& b) { return b.axes[3].homeInputRight; }, 20, "OFF"},
      {GroupKind::Axis, 0, "POSCTR", "ENCFOLLOW", [](auto& b) { return b.axes[0].positionControl; }, 2, "ENCFOLLOW"},
      {GroupKind::Axis, 0, "ERRCTR", "ERRMODE 1", [](auto& b) { return b.axes[0].errorReaction; }, 2, "ERRMODE 1"},
      {GroupKind::Axis, 1, "ERR_TIME", "500", [](auto& b) { return b.axes[1].errorTimeMs; }, 500, "500"},
      {GroupKind::Axis, 1, "KP", "25", [](auto& b) { return b.axes[1].kp; }, 25, "25"},
      {GroupKind::Axis, 1, "KP", "255", [](auto& b) { return b.axes[1].kp; }, 255, "255"},
      {GroupKind::Axis, 1, "ERR_TIME", "65535", [](auto& b) { return b.axes[1].errorTimeMs; }, 65535, "65535"},
      {GroupKind::Axis, 1, "KP_SPEED", "99,9", [](auto& b) { return b.axes[1].kpSpeed; }, 99.9f, "99,9"},
      {GroupKind::Input, 6, "IO_FILTER", "1s", [](auto& b) { return b.inputs.inputs[6].filter; }, 5, "1s"},
      {GroupKind::Input, 19, "IO_LEVEL", "LOW", [](auto& b) { return b.inputs.inputs[19].level; }, 1, "LOW"},
      {GroupKind::Analog, 0, "AIN_LOVAL", "-5,5", [](auto& b) { return b.analog.inputs[0].atZeroVolts; }, -5.5f,
       "-5,500"},
      {GroupKind::Analog, 1, "AIN_HIVAL", "1000", [](auto& b) { return b.analog.inputs[1].atTenVolts; }, 1000,
       "1000,000"},
  };
  // Each case starts from fresh controller blocks, so one case's write cannot feed the next.
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.typed);
    ParameterBlocks blocks = ControllerBlocks();
    DeviceParams p;
    params::BlocksToParams(blocks, p);
    Force(p.Find(c.kind, c.group, c.key), c.typed);
    // ParamsToBlocks returns an error only on failure, so false here means the write went through.
    ASSERT_FALSE(params::ParamsToBlocks(p, blocks));
    // Compared as floats, because float fields such as GEAR hold 333.3333f rather than the double
    // literal.
    EXPECT_FLOAT_EQ(static_cast<float>(c.field(blocks)), static_cast<float>(c.expected));

    // Reading the written blocks into new params gives the format the grid shows, which need not
    // be the text typed.
    DeviceParams back;
    params::BlocksToParams(blocks, back);
    EXPECT_EQ(Value(back, c.kind, c.group, c.key), c.readBack);
  }
}

TEST_F(Params, AWriteLeavesTheRampsAndEachInputsInterruptByteAsRead) {
  const ParameterBlocks read = ControllerBlocks();
  DeviceParams p;
  params::BlocksToParams(read, p);
  // Each input's filter changes: none of them may reach another input's byte 2.
  for (int in = 0; in < 20; ++in) Force(p.Find(GroupKind::Input, in, "IO_FILTER"), "500ms");
  ParameterBlocks written = read;
  ASSERT_FALSE(params::ParamsToBlocks(p, written));
  for (std::size_t in = 0; in < devlink::kInputCount; ++in) {
    // The text "500ms" is stored as filter 4.
    EXPECT_EQ(written.inputs.inputs[in].filter, 4);
    EXPECT_EQ(written.inputs.inputs[in].interrupt, read.inputs.inputs[in].interrupt) << "IN" << in + 1;
  }
  // The ramps are in no parameter, so a write must carry them from the blocks read.
  for (int a = 0; a < 4; ++a) {
    EXPECT_EQ(written.axes[a].acceleration, read.axes[a].acceleration);
    EXPECT_EQ(written.axes[a].deceleration, read.axes[a].deceleration);
    EXPECT_EQ(written.axes[a].speed, read.axes[a].speed);
  }
  // Nothing else moved either: the texts read give back the blocks read.
  DeviceParams unchanged;
  params::BlocksToParams(read, unchanged);
  ParameterBlocks again = read;
  ASSERT_FALSE(params::ParamsToBlocks(unchanged, again));
  EXPECT_EQ(again, read);
}

TEST_F(Params, AListByteBeyondItsOptionsShowsAsItsNumberAndIsWrittenAsRead) {
  ParameterBlocks read = ControllerBlocks();
  // The value 9 names no HOME option. It is shown as the plain number and written back unchanged
  // rather than snapped to an option.
  read.axes[1].homeMode = 9;
  DeviceParams p;
  params::BlocksToParams(read, p);
  EXPECT_EQ(Value(p, GroupKind::Axis, 1, "HOME"), "9");
  ParameterBlocks written = read;
  ASSERT_FALSE(params::ParamsToBlocks(p, written));
  EXPECT_EQ(written.axes[1].homeMode, 9);
}

TEST_F(Params, ATextThatDoesNotConvertNamesItsParameterAndGroupAndChangesNoBlock) {
  struct Case {
    GroupKind kind;
    int group;
    const char* key;
    const char* text;
  };
  // Each case fails differently. MOTRES and ERR_TIME take only whole numbers, while "-", "0x" and
  // "," are no number at all.
  const Case cases[] = {
      {GroupKind::Axis, 2, "MOTRES", "12,5"}, {GroupKind::Axis, 3, "KP_SPEED", "-"},
      {GroupKind::Axis, 0, "ERR_TIME", "1,5"}, {GroupKind::Axis, 1, "ENCOFFS", "0x"},
      {GroupKind::Analog, 1, "AIN_HIVAL", ","},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const ParameterBlocks read = ControllerBlocks();
    DeviceParams p;
    params::BlocksToParams(read, p);
    // GEAR comes earlier in the table than the bad value. EXPECT_EQ(blocks, read) then shows that
    // a failed write leaves every block untouched, including the good change made before the
    // error.
    Force(p.Find(GroupKind::Axis, 0, "GEAR"), "1,5");  // a good change before the bad one
    Force(p.Find(c.kind, c.group, c.key), c.text);
    ParameterBlocks blocks = read;
    const auto error = params::ParamsToBlocks(p, blocks);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, c.kind);
    EXPECT_EQ(error->group, c.group);
    EXPECT_EQ(error->key, c.key);
    EXPECT_EQ(error->text, c.text);
    EXPECT_EQ(blocks, read);
  }
}

TEST_F(Params, ANumberItsFieldCannotHoldIsRefusedWithTheFieldsRange) {
  struct Case {
    const char* key;
    const char* text;
    long minimum, maximum;
  };
  // The ENCOFFS range -32768..65535 takes both the signed and the unsigned 16-bit form. The round
  // trips show -32768 stored as 32768 and 65535 as 65535. KP is limited to 0..255.
  const Case cases[] = {
      {"KP", "300", 0, 255},        {"KP", "-1", 0, 255},
      {"ERR_TIME", "70000", 0, 65535}, {"ENCOFFS", "65536", -32768, 65535},
      {"ENCOFFS", "-32769", -32768, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    const ParameterBlocks read = ControllerBlocks();
    DeviceParams p;
    params::BlocksToParams(read, p);
    // Axis 2 here, so the error must name group 2 rather than group 0.
    Force(p.Find(GroupKind::Axis, 2, c.key), c.text);
    ParameterBlocks blocks = read;
    const auto error = params::ParamsToBlocks(p, blocks);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->key, c.key);
    EXPECT_EQ(error->group, 2);
    EXPECT_TRUE(error->outOfRange);
    EXPECT_EQ(error->minimum, c.minimum);
    EXPECT_EQ(error->maximum, c.maximum);
    EXPECT_EQ(blocks, read);
  }
}

// What nobody edits goes back bit for bit, however the grid rounds it.
TEST_F(Params, ValuesReadAndNotEditedAreWrittenBackBitForBit) {
  ParameterBlocks read = ControllerBlocks();
  // These values do not survive their shown text. For example, 12345 is shown as "1,235E+004",
  // which converts to 12350.
  read.axes[0].limitLeft = 12345;
  // This value is below GEAR's edit minimum of 0.0001, yet it was read from the controller, so it
  // is kept and shown rather than refused.
  read.axes[1].gear = 0.00001f;
  read.axes[1].kpSpeed = 12.34f;
  read.axes[2].gear = 3199999.8f;
  read.analog.inputs[1].atTenVolts = 123456;
  DeviceParams p;
  params::BlocksToParams(read, p);
  EXPECT_EQ(Value(p, GroupKind::Axis, 0, "LIMIT_L"), "1,235E+004");  // shown as the format gives it
  EXPECT_EQ(Value(p, GroupKind::Axis, 1, "GEAR"), "1E-05");          // never shown as 0
  EXPECT_EQ(Value(p, GroupKind::Analog, 1, "AIN_HIVAL"), "1,2346E+005");
  // The same text put back (a cell opened and closed) keeps the value.
  ASSERT_EQ(p.Set(GroupKind::Axis, 0, "LIMIT_L", "1,235E+004"), params::SetResult::Ok);
  ParameterBlocks written = read;
  ASSERT_FALSE(params::ParamsToBlocks(p, written));
  EXPECT_EQ(written, read);
  // An edit takes the typed text; its neighbours stay exact.
  ASSERT_EQ(p.Set(GroupKind::Axis, 0, "LIMIT_L", "1,235E+004 "), params::SetResult::Ok);
  ASSERT_FALSE(params::ParamsToBlocks(p, written));
  EXPECT_EQ(written.axes[0].limitLeft, 12350);
  EXPECT_EQ(written.axes[1].kpSpeed, 12.34f);
  EXPECT_EQ(written.axes[2].gear, 3199999.8f);
}

// Typed values take either decimal sign and an exponent under either system
// separator; the grid keeps them with the system's sign.
TEST_F(Params, TypedRealsTakeEitherDecimalSign) {
  // Both system separators are tried, and each of the four texts must give 12.5.
  for (char separator : {',', '.'}) {
    numfmt::SetDecimalSeparator(separator);
    for (const char* typed : {"12.5", "12,5", "1.25e1", "1,25E+1"}) {
      SCOPED_TRACE(std::string(1, separator) + " " + typed);
      ParameterBlocks b = ControllerBlocks();
      DeviceParams p;
      params::BlocksToParams(b, p);
      ASSERT_EQ(p.Set(GroupKind::Axis, 0, "GEAR", typed), params::SetResult::Ok);
      // The kept text carries only the system's sign. With ',' it contains no '.', and the other
      // way round.
      EXPECT_EQ(Value(p, GroupKind::Axis, 0, "GEAR").find(separator == ',' ? '.' : ','), std::string::npos);
      ASSERT_FALSE(params::ParamsToBlocks(p, b));
      EXPECT_EQ(b.axes[0].gear, 12.5f);
    }
  }
}

// An edited value outside its parameter's declared range, or a real too
// small for the controller, is refused and named; values read are not.
TEST_F(Params, EditsOutsideTheDeclaredRangeAreRefused) {
  struct Case {
    GroupKind kind;
    const char* key;
    const char* text;
    double minimum, maximum;
    bool tooSmall;
  };
  const Case cases[] = {
      {GroupKind::Axis, "GEAR", "-1", 0.0001f, 9999999, false},
      {GroupKind::Axis, "GEAR", "0,00001", 0.0001f, 9999999, false},
      {GroupKind::Axis, "MOTRES", "-5", 0, 9999999, false},
      {GroupKind::Axis, "KP_SPEED", "500", 0, 100, false},
      {GroupKind::Axis, "LIMIT_L", "-1", 0, 9999999, false},
      {GroupKind::Axis, "LIMIT_R", "1e-40", 0, 0, true},
      {GroupKind::Analog, "AIN_LOVAL", "-1000000", -999999, 999999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    const ParameterBlocks read = ControllerBlocks();
    DeviceParams p;
    params::BlocksToParams(read, p);
    // Group 1 for every case, checked against error->group below.
    Force(p.Find(c.kind, 1, c.key), c.text);
    ParameterBlocks blocks = read;
    const auto error = params::ParamsToBlocks(p, blocks);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->key, c.key);
    EXPECT_EQ(error->group, 1);
    EXPECT_EQ(error->tooSmall, c.tooSmall);
    EXPECT_EQ(error->outOfRange, !c.tooSmall);
    if (!c.tooSmall) {
      EXPECT_EQ(error->minimum, c.minimum);
      EXPECT_EQ(error->maximum, c.maximum);
    }
    EXPECT_EQ(blocks, read);
  }
  // A controller's own value outside the range goes back untouched.
  ParameterBlocks odd = ControllerBlocks();
  odd.axes[0].gear = -2;
  odd.axes[0].motorResolution = -5;
  DeviceParams p;
  params::BlocksToParams(odd, p);
  ParameterBlocks again = odd;
  EXPECT_FALSE(params::ParamsToBlocks(p, again));
  EXPECT_EQ(again, odd);
}

// The limit is 11 characters. "1234567,125" has 11 and passes, "12345678,123" has 12 and is
// refused, and "1,0239999E+008" has 14 and is refused.
TEST_F(Params, EditsAreRefusedWhenInvalidOrLongerThanElevenCharacters) {
  struct Case {
    const char* key;
    const char* text;
    params::SetResult result;
  };
  const Case cases[] = {
      {"LIMIT_L", "-12,5", params::SetResult::Ok},
      {"LIMIT_L", "1a", params::SetResult::Invalid},
      {"MOTRES", "12,5", params::SetResult::Invalid},
      {"UNIT", "km", params::SetResult::Invalid},
      {"UNIT", "obr", params::SetResult::Ok},
      {"GEAR", "12345678,123", params::SetResult::TooLong},
      {"GEAR", "1,0239999E+008", params::SetResult::TooLong},
      {"GEAR", "1234567,125", params::SetResult::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    DeviceParams p;
    // A fresh DeviceParams, so the text before is the table's default.
    const std::string before = Value(p, GroupKind::Axis, 0, c.key);
    EXPECT_EQ(p.Set(GroupKind::Axis, 0, c.key, c.text), c.result);
    // A refused Set leaves the old text, and an accepted one stores exactly the text typed.
    EXPECT_EQ(Value(p, GroupKind::Axis, 0, c.key), c.result == params::SetResult::Ok ? c.text : before);
  }
}

TEST_F(Params, CopyingAGroupCopiesEveryParameterOntoAnotherOfItsKind) {
  DeviceParams p;
  ASSERT_EQ(p.Set(GroupKind::Input, 2, "IO_FILTER", "250ms"), params::SetResult::Ok);
  ASSERT_EQ(p.Set(GroupKind::Input, 2, "IO_LEVEL", "LOW"), params::SetResult::Ok);
  // Input group 2 is copied onto group 6. Group 5 below is never touched and keeps its empty
  // default.
  ASSERT_TRUE(p.CopyGroup(GroupKind::Input, 2, 6));
  EXPECT_EQ(Value(p, GroupKind::Input, 6, "IO_FILTER"), "250ms");
  EXPECT_EQ(Value(p, GroupKind::Input, 6, "IO_LEVEL"), "LOW");
  EXPECT_EQ(Value(p, GroupKind::Input, 5, "IO_LEVEL"), "");

  ParameterBlocks blocks = ControllerBlocks();
  blocks.axes[0].kp = 77;
  blocks.axes[0].unit = 1;
  // Reading blocks into p replaces the axis texts, so axis 0 now shows kp 77 and unit 1 before it
  // is copied.
  params::BlocksToParams(blocks, p);
  ASSERT_TRUE(p.CopyGroup(GroupKind::Axis, 0, 3));
  for (const auto& def : params::Template(GroupKind::Axis))
    EXPECT_EQ(Value(p, GroupKind::Axis, 3, def.key), Value(p, GroupKind::Axis, 0, def.key)) << def.key;

  const DeviceParams before = p;
  // A copy onto the same group and the analog copy from 0 to 2 both return false, and p stays
  // equal to the snapshot taken before them.
  EXPECT_FALSE(p.CopyGroup(GroupKind::Axis, 0, 0));
  EXPECT_FALSE(p.CopyGroup(GroupKind::Analog, 0, 2));
  EXPECT_TRUE(p == before);
}

TEST_F(Params, TheTableHasTheParametersOfEachGroupInOrder) {
  std::vector<std::string> axisKeys;
  for (const auto& d : params::Template(GroupKind::Axis)) axisKeys.push_back(d.key);
  EXPECT_EQ(axisKeys, (std::vector<std::string>{"UNIT", "GEAR", "MOTRES", "ENCRES", "ENCOFFS", "HOME", "LIMIT",
                                                "LIMIT_L", "LIMIT_R", "HOME_KL", "HOME_KR", "POSCTR", "ERRCTR",
                                                "ERR_TIME", "KP", "KP_SPEED"}));
  // Index 9 is HOME_KL in the order checked above, and it offers 21 options.
  EXPECT_EQ(params::Template(GroupKind::Axis)[9].options.size(), 21u);
  DeviceParams fresh;
  // An empty list value shows its first option, while an empty number shows "0".
  EXPECT_EQ(fresh.Find(GroupKind::Axis, 0, "UNIT")->Shown(), "imp");  // an empty list value shows its first option
  EXPECT_EQ(fresh.Find(GroupKind::Axis, 0, "GEAR")->Shown(), "0");
  EXPECT_EQ(params::GroupName(GroupKind::Input, 19), "IN20");
}

TEST_F(Params, TheCommunicationPageShowsEveryAddressAndBuildsTheBlockBack) {
  struct Case {
    int address;
    int item;
  };
  // Addresses 1 to 247 map to items 0 to 246. Out of range, 0 gives item 0 and 255 gives item 246.
  for (const Case c : {Case{1, 0}, Case{128, 127}, Case{200, 199}, Case{247, 246}, Case{0, 0}, Case{255, 246}}) {
    devlink::CommBlock b;
    b.slaveAddress = static_cast<std::uint8_t>(c.address);
    params::CommSettings s;
    params::FillCommSettings(b, s);
    EXPECT_EQ(s.slaveItem, c.item) << "address " << c.address;
  }
  devlink::CommBlock b;
  b.slaveAddress = 200;
  b.com0Baud = 9600;
  b.com1Baud = 115200;
  b.com2Baud = 12345;  // not in the list: the item stays
  b.com1Parity = 2;
  b.com2Parity = 9;
  b.com2TimeoutMs = 251;
  b.com2Retries = 7;
  b.com2ModbusMaster = 3;
  params::CommSettings s;
  // A preset item. com2Baud 12345 is not in the list, so FillCommSettings leaves this 3 in place.
  s.baudItem[2] = 3;
  params::FillCommSettings(b, s);
  // 9600 maps to item 0 and 115200 to item 4, while COM2 keeps item 3.
  EXPECT_EQ(s.baudItem, (std::array<int, 3>{0, 4, 3}));
  EXPECT_EQ(s.parityItem, (std::array<int, 3>{0, 2, 2}));
  // A timeout of 251 ms is shown as item 250, and a master byte of 3 counts as on.
  EXPECT_EQ(s.timeoutItem, 250);
  EXPECT_EQ(s.retryItem, 7);
  EXPECT_TRUE(s.com2Master);
  // Built back from the items: COM2 baud item 3 gives 57600, the timeout is 250 and the master
  // flag is written as 1.
  const devlink::CommBlock built = params::BuildCommBlock(s);
  EXPECT_EQ(built.slaveAddress, 200);
  EXPECT_EQ(built.com0Baud, 9600);
  EXPECT_EQ(built.com2Baud, 57600);
  EXPECT_EQ(built.com2Parity, 2);
  EXPECT_EQ(built.com2TimeoutMs, 250);
  EXPECT_EQ(built.com2ModbusMaster, 1);
}

// --- the ramps a write sends ---------------------------------------------------

class Chains : public ::testing::Test {
 protected:
  SettingsChains chains;
  // The controller's side. SetRamps changes it, so later axis replies carry the new ramps.
  ParameterBlocks controller = ControllerBlocks();

  // Starts a read and answers it up to (not including) axis block `upTo`.
  void ReadAxesUpTo(int upTo) {
    chains.StartRead();
    for (int a = 0; a < upTo; ++a)
      chains.OnReply(devlink::EncodeAxisBlockReply(static_cast<std::uint8_t>(a), controller.axes[a]).bytes());
  }
  // The rest of the read chain in the order the chain takes it: the remaining axes, then inputs,
  // analog, communication and activation. The chain must report BlocksRead after the last reply.
  void FinishRead(int from) {
    for (int a = from; a < 4; ++a)
      chains.OnReply(devlink::EncodeAxisBlockReply(static_cast<std::uint8_t>(a), controller.axes[a]).bytes());
    chains.OnReply(devlink::EncodeInputBlockReply(controller.inputs).bytes());
    chains.OnReply(devlink::EncodeAnalogBlockReply(controller.analog).bytes());
    chains.OnReply(devlink::EncodeCommBlockReply(controller.comm).bytes());
    chains.OnReply(devlink::EncodeActivationReply(controller.activation).bytes());
    ASSERT_TRUE(chains.BlocksRead());
  }
  // The controller takes the ramps, as the virtual controller does.
  devlink::RampSet SetRamps(float base) {
    devlink::RampSet r;
    for (int a = 0; a < 4; ++a) {
      r[a] = {base + a, base + 10 + a, base + 20 + a};
      controller.axes[a].speed = r[a].speed;
      controller.axes[a].acceleration = r[a].acceleration;
      controller.axes[a].deceleration = r[a].deceleration;
    }
    return r;
  }
};

// However a write ends, it is told once, with what the controller
// confirmed; the blocks it sent stay held for the next write.
TEST_F(Chains, AWriteEndingEarlySaysWhatReachedTheController) {
  using Ends = std::vector<std::pair<bool, std::uint8_t>>;
  struct Case {
    const char* what;
    int axesAnswered;  // axis blocks confirmed before the end
    std::function<void(SettingsChains&)> end;
  };
  const Case cases[] = {
      {"link lost", 2, [](SettingsChains& c) { c.Abandon(); }},
      {"given up (stop, no answer)", 1, [](SettingsChains& c) { c.GiveUp(); }},
      {"a read started over it", 3, [](SettingsChains& c) { c.StartRead(); }},
      {"a reply out of turn", 2, [](SettingsChains& c) { c.OnReply(std::vector<std::uint8_t>{0xB4}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new SettingsChains for each case. The observer is set again because it belongs to the
    // replaced object.
    chains = SettingsChains();
    Ends ends;
    chains.SetWriteEndObserver([&](bool complete, std::uint8_t written) { ends.emplace_back(complete, written); });
    ReadAxesUpTo(0);
    FinishRead(0);
    ASSERT_TRUE(chains.StartWrite());
    // Each reply of this form confirms one more axis block, counted from 1.
    for (int a = 0; a < c.axesAnswered; ++a)
      chains.OnReply(std::vector<std::uint8_t>{0xB2, static_cast<std::uint8_t>(a + 1)});
    // The last answer again (a late copy) changes nothing.
    chains.OnReply(std::vector<std::uint8_t>{0xB2, static_cast<std::uint8_t>(c.axesAnswered)});
    ASSERT_TRUE(chains.Writing());
    c.end(chains);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].first);
    // The mask has one bit per confirmed axis. With 2 answered it is (1 << 2) - 1 = 0b11, and with
    // 0 it is 0.
    EXPECT_EQ(ends[0].second, (1u << c.axesAnswered) - 1);
    EXPECT_FALSE(chains.Writing());
    // The blocks stay held after any end, so a later write can start without a new read.
    EXPECT_TRUE(chains.BlocksHeld());
  }
  // A whole write: every part, told as complete.
  chains = SettingsChains();
  Ends ends;
  chains.SetWriteEndObserver([&](bool complete, std::uint8_t written) { ends.emplace_back(complete, written); });
  ReadAxesUpTo(0);
  FinishRead(0);
  ASSERT_TRUE(chains.StartWrite());
  for (std::uint8_t a = 1; a <= 4; ++a) chains.OnReply(std::vector<std::uint8_t>{0xB2, a});
  // After the four axes, these three replies confirm the remaining parts, and only then is the
  // write told once as complete with kAllWritten.
  for (std::uint8_t code : {0xB3, 0xB4, 0xB5}) chains.OnReply(std::vector<std::uint8_t>{code});
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].first);
  EXPECT_EQ(ends[0].second, SettingsChains::kAllWritten);
}

TEST_F(Chains, AConfirmedRampCommandIsWhatTheNextWriteSends) {
  ReadAxesUpTo(0);
  FinishRead(0);
  // Mask 0: every axis took its ramps, so the held blocks take them and a write is allowed.
  chains.RampsConfirmed(SetRamps(300), 0);
  for (int a = 0; a < 4; ++a) EXPECT_EQ(chains.Blocks().axes[a], controller.axes[a]) << "M" << a + 1;
  EXPECT_TRUE(chains.StartWrite());
}

TEST_F(Chains, ARampCommandDuringAReadIsNotUndoneByTheAxesReadBeforeIt) {
  // M1 and M2 are read with the old ramps, then the command comes. Their older replies must not
  // overwrite the confirmed speeds, which here are 500 + a.
  ReadAxesUpTo(2);  // M1 and M2 come before the command, M3 and M4 after it
  chains.RampsConfirmed(SetRamps(500), 0);
  FinishRead(2);
  for (int a = 0; a < 4; ++a) EXPECT_EQ(chains.Blocks().axes[a].speed, 500 + a) << "M" << a + 1;
}

TEST_F(Chains, ARampTheControllerMayNotHaveTakenBlocksTheWriteUntilTheNextRead) {
  struct Case {
    const char* what;
    std::function<void(SettingsChains&, devlink::RampSet)> event;
    std::uint8_t unknown;
  };
  // The mask carries one bit per axis: 0x02 for M2, 0x08 for M4 with zero acceleration, and 0x0F
  // for all four when nothing answered.
  const Case cases[] = {
      {"speed over the limit on M2", [](SettingsChains& c, devlink::RampSet r) { c.RampsConfirmed(r, 0x02); }, 0x02},
      {"zero acceleration on M4",
       [](SettingsChains& c, devlink::RampSet r) {
         r[3].acceleration = 0;
         c.RampsConfirmed(r, 0);
       },
       0x08},
      {"no answer", [](SettingsChains& c, devlink::RampSet) { c.RampsUncertain(); }, 0x0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chains = SettingsChains{};
    ReadAxesUpTo(0);
    FinishRead(0);
    c.event(chains, SetRamps(300));
    EXPECT_EQ(chains.UnknownRamps(), c.unknown);
    // While any ramp is unknown the held blocks may be stale, so a write is refused.
    EXPECT_FALSE(chains.StartWrite());
    // A command that comes while a read has brought M1 leaves M1 unknown.
    ReadAxesUpTo(1);
    c.event(chains, SetRamps(300));
    FinishRead(1);
    EXPECT_EQ(chains.UnknownRamps(), c.unknown & 0x01);
    // A full read clears every unknown bit, and writing is allowed again.
    ReadAxesUpTo(0);
    FinishRead(0);
    EXPECT_EQ(chains.UnknownRamps(), 0);
    EXPECT_TRUE(chains.StartWrite());
  }
}

}  // namespace
