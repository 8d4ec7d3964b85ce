// The register-map client: each register of the map, named by its family and
// axis, is asked for at the address and width the controller documents.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CModbus.h"
#include "ModbusFrames.h"
#include "RegisterClient.h"

using namespace modbus;
namespace map = controller::modbus;

namespace {

// A line that records each frame the master sends and reports every write as successful. `master`
// is declared before `client`, so it is built first for `client` to hold.
struct Line {
  std::vector<Bytes> sent;
  CModbus master{CModbus::Hooks{[this](const Bytes& f) {
                                  sent.push_back(f);
                                  return true;
                                },
                                [](const Result&) {}, [](const Bytes&, Discard) {}},
                 2000, 100'000};
  RegisterClient client{master};
};

}  // namespace

// Each case checks the family's documented name for the axis, that the client accepts the request,
// and that exactly the expected frame went out. For example, kStatus for axis 2 is expected at
// 10012, and 32-bit registers are read with a count of 2.
TEST(RegisterClient, AsksEachRegisterAtItsDocumentedAddress) {
  enum class Op { Read, Write };
  struct Case {
    const char* name;  // the register's name in the controller's documentation
    const map::Family& family;
    int axis;
    Op op;
    std::uint32_t value;
    Bytes expected;
  };
  const Case cases[] = {
      {"DATA_TYPE", map::kDataType, 0, Op::Read, 0, ReadFrame(1, 10000, 1)},
      {"PROGRAM_CTRL", map::kProgramCtrl, 0, Op::Write, 2, WriteSingleFrame(1, 10003, 2)},
      {"AXI_POS_REL_TRIG", map::kPosRelTrig, 0, Op::Write, 15, WriteSingleFrame(1, 10008, 15)},
      {"M_ALL_STATUS", map::kAllStatus, 0, Op::Read, 0, ReadFrame(1, 10009, 1)},
      {"M3_STATUS", map::kStatus, 2, Op::Read, 0, ReadFrame(1, 10012, 1)},
      {"M_DISABLE", map::kDisable, 0, Op::Write, 2, WriteSingleFrame(1, 10015, 2)},
      {"M4_POS_ACT", map::kPosAct, 3, Op::Read, 0, ReadFrame(1, 10026, 2)},
      {"M2_VEL_ACT", map::kVelAct, 1, Op::Read, 0, ReadFrame(1, 10030, 2)},
      {"M2_ACC", map::kAcc, 1, Op::Write, 7, Write32Frame(1, 10038, 7)},
      {"M1_DEC", map::kDec, 0, Op::Write, 7, Write32Frame(1, 10044, 7)},
      {"M3_VMAX", map::kVmax, 2, Op::Write, 7, Write32Frame(1, 10056, 7)},
      {"M4_HOME", map::kHome, 3, Op::Write, 7, Write32Frame(1, 10066, 7)},
      {"M1_VEL_ABS", map::kVelAbs, 0, Op::Write, 7, Write32Frame(1, 10068, 7)},
      {"M2_VEL_REL", map::kVelRel, 1, Op::Write, 7, Write32Frame(1, 10078, 7)},
      {"M3_POS_ABS", map::kPosAbs, 2, Op::Write, 7, Write32Frame(1, 10088, 7)},
      {"M4_POS_REL", map::kPosRel, 3, Op::Write, 7, Write32Frame(1, 10098, 7)},
      {"ENC2_IMP", map::kEncImp, 1, Op::Write, 0xFFFFFFFFu, Write32Frame(1, 10102, 0xFFFFFFFFu)},
      {"ENC4_XPOS", map::kEncXpos, 3, Op::Read, 0, ReadFrame(1, 10114, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.family.Name(c.axis), c.name);
    // A fresh Line for each case keeps `sent` down to this case's single frame and starts with an
    // idle master.
    Line line;
    const Refusal r = c.op == Op::Read ? line.client.Read(1, c.family, c.axis, 0) : line.client.Write(1, c.family, c.axis, c.value, 0);
    ASSERT_EQ(r, Refusal::None);
    ASSERT_EQ(line.sent.size(), 1u);
    EXPECT_EQ(line.sent[0], c.expected);
  }
}

// Covers writes to read-only families and axes 4 and -1, plus axis 1 of DATA_TYPE. Each must be
// refused with WrongAccess before any frame is sent.
TEST(RegisterClient, RefusesWhatTheMapDoesNotAllow) {
  struct Case {
    const char* what;
    const map::Family& family;
    int axis;
  };
  const Case cases[] = {
      {"write M_ALL_STATUS", map::kAllStatus, 0}, {"write M1_STATUS", map::kStatus, 0},
      {"write M1_VEL_ACT", map::kVelAct, 0},      {"write ENC1_XPOS", map::kEncXpos, 0},
      {"a fifth axis", map::kPosAbs, 4},          {"a second DATA_TYPE", map::kDataType, 1},
      {"axis -1", map::kAcc, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Line line;
    EXPECT_EQ(line.client.Write(1, c.family, c.axis, 1, 0), Refusal::WrongAccess);
    EXPECT_TRUE(line.sent.empty());
  }
}

// The read holds the line while both writes queue. `sent[1]` is the next frame after the time-out,
// and it must be the stop (10016, value 1) rather than the velocity write queued earlier.
TEST(RegisterClient, StopsGoAheadOfWaitingWrites) {
  Line line;
  ASSERT_EQ(line.client.Read(1, map::kPosAct, 0, 0), Refusal::None);  // on the line
  ASSERT_EQ(line.client.Write(1, map::kVelAbs, 0, 7, 0), Refusal::None);
  ASSERT_EQ(line.client.Write(1, map::kStop, 0, 1, 0), Refusal::None);
  // The read times out; the stop goes next, before the motion queued first.
  line.master.Poll(1'000'000);
  line.master.Poll(2'000'000);
  ASSERT_GE(line.sent.size(), 2u);
  EXPECT_EQ(line.sent[1], WriteSingleFrame(1, 10016, 1));
}

// With user memory 0..1999, 1998 x2 fits, while 1999 x2 reaches 2000 and does not. In these cases
// only 1 or 2 words fit: 0 and 3 are refused.
TEST(RegisterClient, UserRegistersStayInsideTheUserMemory) {
  struct Case {
    long first;
    int words;
    bool fits;
  };
  const Case cases[] = {{0, 1, true},     {1999, 1, true},  {1998, 2, true}, {1999, 2, false},
                        {2000, 1, false}, {-1, 1, false},   {0, 3, false},   {100, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " x" << c.words);
    EXPECT_EQ(RegisterClient::UserFits(c.first, c.words), c.fits);
    Line line;
    // A negative first register cannot become a uint16 address, so only UserFits is checked for
    // it.
    if (c.first < 0 || c.first > 0xFFFF) continue;
    const Refusal r = line.client.ReadUser(1, static_cast<std::uint16_t>(c.first), c.words, 0);
    EXPECT_EQ(r == Refusal::None, c.fits);
    if (c.fits) {
      EXPECT_EQ(line.sent.at(0), ReadFrame(1, static_cast<std::uint16_t>(c.first), static_cast<std::uint16_t>(c.words)));
    }
  }
}

// Locate maps a read back to its family and axis. Here 10039 x2 (one register off), 10038 x1
// (wrong width), user register 100, and 10116 x2 (past the last encoder) each give no place.
TEST(RegisterClient, AnAnswerIsPlacedByTheReadItAnswers) {
  struct Case {
    std::uint16_t reg;
    std::uint16_t count;
    const map::Family* family;
    int axis;
  };
  const Case cases[] = {
      {10000, 1, &map::kDataType, 0}, {10012, 1, &map::kStatus, 2}, {10038, 2, &map::kAcc, 1},
      {10114, 2, &map::kEncXpos, 3},  {10039, 2, nullptr, 0},        {10038, 1, nullptr, 0},
      {10017, 1, nullptr, 0},         {100, 1, nullptr, 0},          {10116, 2, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reg << " x" << c.count);
    Request read;
    read.reg = c.reg;
    read.count = c.count;
    const auto place = RegisterClient::Locate(read);
    ASSERT_EQ(place.has_value(), c.family != nullptr);
    if (!place) continue;
    EXPECT_EQ(place->family->first, c.family->first);
    EXPECT_EQ(place->axis, c.axis);
  }
}
