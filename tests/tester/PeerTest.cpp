// The tester's master against libmodbus's RTU slave over a socat line: an
// independent stack judges every frame the master builds and reads.
#include <gtest/gtest.h>

#include "ModbusPeer.h"

using namespace modbus;
using namespace modbustest;

namespace {

class Peer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(line_.Ready()) << "socat did not make its pseudo-terminals; is socat installed?";
    slave_.emplace(line_.SlaveEnd());
    ASSERT_TRUE(slave_->Ready()) << slave_->Error();
    master_.emplace(line_.MasterEnd());
    ASSERT_TRUE(master_->Open());
  }
  SocatLine line_;
  std::optional<LibmodbusSlave> slave_;
  std::optional<MasterLine> master_;
};

void ExpectAnswer(const std::optional<Result>& r, const char* what) {
  ASSERT_TRUE(r.has_value()) << what << ": no result in time";
  EXPECT_EQ(r->outcome, Outcome::Answer) << what;
}

}  // namespace

TEST_F(Peer, WritesAndReadsEveryWidth) {
  struct Case {
    const char* what;
    std::uint16_t reg;
    bool wide;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {"WORD 2 at 10003", 10003, false, 2},
      {"WORD 65535 in a user register", 100, false, 65535},
      {"DINT -123456 at 10020", 10020, true, static_cast<std::uint32_t>(-123456)},
      {"REAL 1.5 at 10038", 10038, true, RealBits(1.5f)},
      {"DINT at the last user registers", 1998, true, 0x12345678u},
  };
  for (const auto& c : cases) {
    const auto w = c.wide ? master_->Write32(c.reg, c.bits) : master_->Write16(c.reg, c.bits);
    ExpectAnswer(w, c.what);
    // The slave holds the value in its registers as the word order says.
    EXPECT_EQ(slave_->Register(c.reg), c.wide ? LowWord(c.bits) : c.bits) << c.what;
    if (c.wide) {
      EXPECT_EQ(slave_->Register(c.reg + 1), HighWord(c.bits)) << c.what;
    }
    const auto r = master_->Read(c.reg, c.wide ? 2 : 1);
    ExpectAnswer(r, c.what);
    EXPECT_EQ(c.wide ? Value32(r->data) : Value16(r->data), c.bits) << c.what;
  }
  const auto real = master_->Read(10038, 2);
  ExpectAnswer(real, "REAL read back");
  EXPECT_EQ(RealFromBits(Value32(real->data)), 1.5f);
}

TEST_F(Peer, UnknownRegisterIsAnException) {
  struct Case {
    const char* what;
    std::function<std::optional<Result>()> ask;
  };
  const Case cases[] = {
      {"read 5000", [&] { return master_->Read(5000, 1); }},
      {"write 10200", [&] { return master_->Write16(10200, 1); }},
      {"DINT across the end of the user registers", [&] { return master_->Write32(1999, 1); }},
  };
  for (const auto& c : cases) {
    const auto r = c.ask();
    ASSERT_TRUE(r.has_value()) << c.what;
    EXPECT_EQ(r->outcome, Outcome::Exception) << c.what;
    EXPECT_EQ(r->exceptionCode, 2) << c.what;
  }
}

// Last in its line: libmodbus's slave then takes the following bytes for the
// other slave's answer and ignores them, as on a shared bus.
TEST_F(Peer, OtherSlaveIsNotAnsweredAndTimesOut) {
  const auto r = master_->Read(10000, 1, /*slave=*/7);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->outcome, Outcome::TimedOut);
  EXPECT_EQ(master_->Master().counters().timeouts, 1u);
  EXPECT_TRUE(master_->Master().Idle());
}
