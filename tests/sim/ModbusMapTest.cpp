// The Modbus register map over a real virtual controller: what a Modbus
// master writes moves the same axes the studio's link drives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "DeviceHarness.h"
#include "ModbusMap.h"
#include "ModbusSlave.h"

using namespace simtest;
using qtrsim::DeviceModbusController;
using qtrsim::ModbusMap;

namespace {

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
float Real(std::uint32_t b) { return std::bit_cast<float>(b); }

struct Slave {
  Device device;
  DeviceModbusController controller{device};
  ModbusMap map{controller};

  std::optional<std::uint8_t> Write16(std::uint16_t reg, std::uint16_t v) {
    const std::uint16_t w[] = {v};
    return map.Write(reg, w);
  }
  std::optional<std::uint8_t> Write32(std::uint16_t reg, std::uint32_t v) {
    const std::uint16_t w[] = {static_cast<std::uint16_t>(v), static_cast<std::uint16_t>(v >> 16)};
    return map.Write(reg, w);
  }
  std::uint16_t Read16(std::uint16_t reg) {
    std::uint16_t w[1] = {0xEEEE};
    EXPECT_EQ(map.Read(reg, w), std::nullopt) << reg;
    return w[0];
  }
  std::uint32_t Read32(std::uint16_t reg) {
    std::uint16_t w[2] = {0xEEEE, 0xEEEE};
    EXPECT_EQ(map.Read(reg, w), std::nullopt) << reg;
    return w[0] | (static_cast<std::uint32_t>(w[1]) << 16);
  }
};

}  // namespace

TEST(ModbusMap, EnableMoveAndReadBackInUnitsAndPulses) {
  Slave s;
  FastRamps(s.device);
  EXPECT_EQ(s.Read16(10010), 0);  // M1_STATUS: disabled
  EXPECT_EQ(s.Write16(10014, 1), std::nullopt);
  EXPECT_TRUE(s.device.AxisAt(0).Enabled());
  EXPECT_FALSE(s.device.AxisAt(1).Enabled());
  EXPECT_EQ(s.Read16(10010), 1);

  EXPECT_EQ(s.Write32(10084, Bits(100.0f)), std::nullopt);  // M1_POS_ABS, DIRECT
  EXPECT_TRUE(TickUntil(s.device, [&] { return s.Read16(10009) == 1; }, 100));  // M_ALL_STATUS
  ASSERT_TRUE(TickUntil(s.device, [&] { return Real(s.Read32(10020)) == 100.0f; }, 10000));
  EXPECT_EQ(s.Read16(10010), 4);  // position reached
  EXPECT_EQ(s.Read16(10009), 0);

  const double gear = s.device.Memory().axes[0].gear;
  EXPECT_EQ(s.Write16(10000, 1), std::nullopt);  // DATA_TYPE: DINT pulses
  EXPECT_EQ(static_cast<std::int32_t>(s.Read32(10020)), std::lround(100 * gear));
  // A DINT move is in pulses.
  EXPECT_EQ(s.Write32(10092, static_cast<std::uint32_t>(-std::lround(50 * gear))), std::nullopt);
  ASSERT_TRUE(TickUntil(s.device, [&] { return PollAxes(s.device)[0].position == 50.0f; }, 10000));
}

TEST(ModbusMap, TriggerModeStoresUntilTheTrigger) {
  Slave s;
  FastRamps(s.device);
  s.Write16(10014, 0b0101);
  EXPECT_EQ(s.Write16(10004, 1), std::nullopt);  // TRIGGER
  EXPECT_EQ(s.Write32(10084, Bits(20.0f)), std::nullopt);
  EXPECT_EQ(s.Write32(10088, Bits(-30.0f)), std::nullopt);  // M3_POS_ABS
  TickUntil(s.device, [] { return false; }, 200);
  EXPECT_EQ(PollAxes(s.device)[0].position, 0.0f);
  EXPECT_EQ(Real(s.Read32(10084)), 20.0f);  // the stored value reads back
  EXPECT_EQ(s.Write16(10007, 0b0101), std::nullopt);  // AXI_POS_ABS_TRIG, M1 and M3
  ASSERT_TRUE(TickUntil(s.device, [&] {
    const auto a = PollAxes(s.device);
    return a[0].position == 20.0f && a[2].position == -30.0f;
  }, 10000));
}

TEST(ModbusMap, StopDisableAndRampsReachTheAxes) {
  Slave s;
  FastRamps(s.device, 100.0f, 1000.0f);
  s.Write16(10014, 1);
  EXPECT_EQ(s.Write32(10068, Bits(40.0f)), std::nullopt);  // M1_VEL_ABS
  ASSERT_TRUE(TickUntil(s.device, [&] { return PollAxes(s.device)[0].speed == 40.0f; }, 2000));
  EXPECT_EQ(Real(s.Read32(10028)), 40.0f);  // M1_VEL_ACT
  EXPECT_EQ(s.Write16(10016, 1), std::nullopt);  // M_STOP
  ASSERT_TRUE(TickUntil(s.device, [&] { return PollAxes(s.device)[0].speed == 0.0f; }, 2000));
  EXPECT_EQ(s.Write32(10036, Bits(250.0f)), std::nullopt);  // M1_ACC
  EXPECT_EQ(s.device.Memory().axes[0].acceleration, 250.0f);
  EXPECT_EQ(Real(s.Read32(10036)), 250.0f);
  EXPECT_EQ(s.device.Memory().axes[1].acceleration, 1000.0f);
  EXPECT_EQ(s.Write16(10015, 1), std::nullopt);  // M_DISABLE
  EXPECT_FALSE(s.device.AxisAt(0).Enabled());
}

TEST(ModbusMap, UserRegistersAreTheControllersOwn) {
  Slave s;
  EXPECT_EQ(s.Write16(100, 4321), std::nullopt);
  EXPECT_EQ(s.device.Registers().Word(100), 4321);
  EXPECT_EQ(s.Write32(1998, 0x00070008u), std::nullopt);
  EXPECT_EQ(s.device.Registers().Word(1998), 8);
  EXPECT_EQ(s.device.Registers().Word(1999), 7);
  EXPECT_EQ(s.Read32(1998), 0x00070008u);
}

// Refused requests are answered with an exception and change nothing, even
// when only one register of several is refused.
TEST(ModbusMap, RefusedRequestsActOnNothing) {
  struct Case {
    const char* what;
    std::uint16_t first;
    std::vector<std::uint16_t> words;  // empty: a read of one register
    std::uint8_t exception;
  };
  const Case cases[] = {
      {"read between the maps", 5000, {}, 2},
      {"read past the status registers", 10017, {}, 2},
      {"read past the map", 10116, {}, 2},
      {"write a status register", 10010, {1}, 2},
      {"write the actual velocity", 10028, {0, 0}, 2},
      {"write half of a 32-bit register", 10085, {0}, 2},
      {"write the low half alone", 10084, {0}, 2},
      {"DATA_TYPE 2", 10000, {2}, 3},
      {"program bank past the banks", 10001, {9}, 3},
      {"PROGRAM_CTRL 3", 10003, {3}, 3},
      {"mask of a fifth axis", 10014, {0x1F}, 3},
      {"enable, then a refused stop mask", 10014, {1, 0, 0x10}, 3},
      {"a position that is not a number", 10020, {0, 0x7FC0}, 3},
      {"half of an encoder count", 10100, {5}, 2},
      {"acceleration 0", 10036, {0, 0}, 3},
      {"REAL not a number", 10084, {0, 0x7FC0}, 3},
  };
  for (const auto& c : cases) {
    Slave s;
    std::optional<std::uint8_t> got;
    if (c.words.empty()) {
      std::uint16_t w[1];
      got = s.map.Read(c.first, w);
    } else {
      got = s.map.Write(c.first, c.words);
    }
    EXPECT_EQ(got, c.exception) << c.what;
    EXPECT_FALSE(s.device.AxisAt(0).Enabled()) << c.what;
    EXPECT_EQ(s.Read16(10000), 0) << c.what;
  }
}

// M1_POS_ACT and ENCn_IMP take a new value (0 zeroes them) without motion;
// POS_ACT in the current DATA_TYPE, the encoder always as a DINT count.
TEST(ModbusMap, ActualPositionAndEncoderAreSet) {
  Slave s;
  const double gear = s.device.Memory().axes[0].gear;
  const auto encoderPerRev = s.device.Memory().axes[1].encoderResolution;
  ASSERT_GT(encoderPerRev, 0);
  struct Case {
    const char* what;
    std::uint16_t dataType;
    std::uint16_t reg;
    std::uint32_t bits;
    float position;              // M1's position in units afterwards (POS_ACT rows)
    std::int32_t encoderCount;   // M2's count afterwards (ENC rows)
  };
  const Case cases[] = {
      {"REAL 12.5 to M1_POS_ACT", 0, 10020, Bits(12.5f), 12.5f, 0},
      {"REAL -0.25 to M1_POS_ACT", 0, 10020, Bits(-0.25f), -0.25f, 0},
      {"0 zeroes M1_POS_ACT", 0, 10020, 0, 0.0f, 0},
      {"DINT 1000 pulses to M1_POS_ACT", 1, 10020, 1000, static_cast<float>(1000 / gear), 0},
      {"DINT -1 pulse to M1_POS_ACT", 1, 10020, 0xFFFFFFFFu, static_cast<float>(-1 / gear), 0},
      {"8000 counts to ENC2_IMP", 0, 10102, 8000, 0.0f, 8000},
      // -1 is a NaN as a REAL: the encoder takes DINT whatever DATA_TYPE says.
      {"-1 count to ENC2_IMP under REAL", 0, 10102, 0xFFFFFFFFu, 0.0f, -1},
      {"-123456 counts to ENC2_IMP under DINT", 1, 10102, static_cast<std::uint32_t>(-123456), 0.0f, -123456},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(s.Write16(10000, c.dataType), std::nullopt) << c.what;
    ASSERT_EQ(s.Write32(c.reg, c.bits), std::nullopt) << c.what;
    s.device.Tick(1);
    if (c.reg == 10020) {
      EXPECT_FLOAT_EQ(PollAxes(s.device)[0].position, c.position) << c.what;
      EXPECT_EQ(s.Read32(10020), c.bits) << c.what;  // reads back as written
      EXPECT_FALSE(s.device.AxisAt(0).Moving()) << c.what;
    } else {
      EXPECT_EQ(static_cast<std::int32_t>(s.Read32(10102)), c.encoderCount) << c.what;
      // ENC2_XPOS: the count in revolutions of the drive.
      EXPECT_FLOAT_EQ(Real(s.Read32(10110)), static_cast<float>(static_cast<double>(c.encoderCount) / encoderPerRev)) << c.what;
      EXPECT_EQ(PollAxes(s.device)[1].position, 0.0f) << c.what;  // the position stays
    }
  }
  // Setting the position leaves the encoder where it is, and the other way round.
  ASSERT_EQ(s.Write16(10000, 0), std::nullopt);
  ASSERT_EQ(s.Write32(10102, 4000), std::nullopt);
  ASSERT_EQ(s.Write32(10022, Bits(7.0f)), std::nullopt);
  EXPECT_EQ(static_cast<std::int32_t>(s.Read32(10102)), 4000);
  EXPECT_FLOAT_EQ(Real(s.Read32(10110)), 1.0f);
  EXPECT_EQ(Real(s.Read32(10022)), 7.0f);
}

// Stored motion registers read back exactly as written while DATA_TYPE
// stays, and as the same motion in the other DATA_TYPE after it changes.
TEST(ModbusMap, StoredMotionReadsBackInTheCurrentDataType) {
  Slave s;
  const double gear = s.device.Memory().axes[0].gear;
  ASSERT_EQ(s.Write16(10004, 1), std::nullopt);  // TRIGGER: stored, nothing moves
  ASSERT_EQ(s.Write32(10084, Bits(12.5f)), std::nullopt);  // M1_POS_ABS REAL
  EXPECT_EQ(Real(s.Read32(10084)), 12.5f);
  ASSERT_EQ(s.Write16(10000, 1), std::nullopt);
  EXPECT_EQ(static_cast<std::int32_t>(s.Read32(10084)), std::lround(12.5 * gear));
  ASSERT_EQ(s.Write32(10092, 1234), std::nullopt);  // M1_POS_REL DINT pulses
  EXPECT_EQ(s.Read32(10092), 1234u);
  ASSERT_EQ(s.Write16(10000, 0), std::nullopt);
  EXPECT_FLOAT_EQ(Real(s.Read32(10092)), static_cast<float>(1234 / gear));
  EXPECT_EQ(Real(s.Read32(10084)), 12.5f);
}
