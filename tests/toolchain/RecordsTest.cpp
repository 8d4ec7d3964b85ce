// Instruction records byte by byte. Each expected record is written out from
// the record layouts: opcode, then operand type bytes followed by their value
// fields (constants as IEEE singles, everything else as a 16-bit index),
// little-endian. Float patterns used: 0.5 = 3F000000, 1 = 3F800000,
// 1.5 = 3FC00000, 2 = 40000000, 3 = 40400000, 5 = 40A00000, 10 = 41200000,
// 100 = 42C80000, 500 = 43FA0000, 1000 = 447A0000, 2000 = 44FA0000,
// -5.5 = C0B00000.

#include <gtest/gtest.h>

#include "CompileHelpers.h"
#include "Crc16.h"

using namespace kvltest;

// One parameter: the test-name suffix, the program text, the index of the slot to inspect and that
// slot's expected 16 bytes as uppercase hex pairs.
struct RecordCase {
  const char* name;
  std::string program;
  // Slots count emitted instructions only. Plain labels, comments and definitions take none, but
  // an interrupt label takes a slot of its own, so in END, INT_TICK:, RETURN the entry record is
  // slot 1.
  int slot;
  std::string hex;
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class Records : public testing::TestWithParam<RecordCase> {};

TEST_P(Records, MatchTheLayout) {
  const RecordCase& c = GetParam();
  // Every case compiles with FIVE defined as 5 and positions POS0, P1 and P2, so @P1 and @P2
  // become the integer constants 1 and 2, encoded as 3F800000 and 40000000.
  const Compiled r = Compile(c.program, "#FIVE 5", Positions({"POS0", "P1", "P2"}));
  // On failure, only the number of error marks is printed.
  ASSERT_TRUE(r.outcome.ok) << ErrorMarks(r.outcome.diagnostics).size();
  // The whole slot is compared, filler bytes such as F0 included, so a stray byte anywhere fails
  // the case.
  EXPECT_EQ(Hex(r.image().slots[c.slot]), c.hex);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryOpcode, Records, testing::Values(
    // SET: 1 dest type, 2-3 dest value, 4 zero, 5 src1 type, 6-9 src1, 10 op, 11 src2 type, 12-15 src2
    RecordCase{"SetReal", "SET X = 1.5", 0, "01 FD 00 00 00 FF 00 00 C0 3F F0 F0 00 00 00 00"},
    RecordCase{"SetInteger", "SET X = 2", 0, "01 FD 00 00 00 FE 00 00 00 40 F0 F0 00 00 00 00"},
    RecordCase{"SetUserRegister", "SET $I10 = 100", 0, "01 FC 0A 00 00 FE 00 00 C8 42 F0 F0 00 00 00 00"},
    RecordCase{"SetUserSpaces", "SET $b1 = $B2", 0, "01 F8 01 00 00 F9 02 00 00 00 F0 F0 00 00 00 00"},
    RecordCase{"SetUserHexAddress", "SET $R0x10 = $D3", 0, "01 FA 10 00 00 FB 03 00 00 00 F0 F0 00 00 00 00"},
    RecordCase{"SetOperator", "SET OUT2 = IN3 + 5", 0, "01 00 02 00 00 02 03 00 00 00 2B FE 00 00 A0 40"},
    RecordCase{"SetDefinition", "SET OUT2 = FIVE", 0, "01 00 02 00 00 FE 00 00 A0 40 F0 F0 00 00 00 00"},
    RecordCase{"SetConstantName", "SET OUT2 = ON", 0, "01 00 02 00 00 FE 00 00 80 3F F0 F0 00 00 00 00"},
    RecordCase{"SetFunction", "SET PosM2 = sqrt(AIN1)", 0, "01 09 02 00 00 04 01 00 00 00 CA F0 00 00 00 00"},
    RecordCase{"SetMinOfTwo", "SET X = 1\nSET Y = min(X, 10)", 1, "01 FD 01 00 00 FD 00 00 00 00 C8 FE 00 00 20 41"},
    RecordCase{"SetModbusRead", "SET OUTPUTS = MODBUSR_I(1, 10)", 0, "01 01 00 00 00 FE 00 00 80 3F DE FE 00 00 20 41"},
    RecordCase{"SetIndexedMemory", "SET MEM_INT0 = TIMA16", 0, "01 79 00 00 00 6F 10 00 00 00 F0 F0 00 00 00 00"},
    RecordCase{"BareAssignment", "SET X = 1\nX = 3", 1, "01 FD 00 00 00 FE 00 00 40 40 F0 F0 00 00 00 00"},
    // IF: 1-5 left, 6 comparison, 7-11 right, 12-13 ENDIF, 14-15 ELSE
    RecordCase{"If", "IF IN1 = 1\nENDIF", 0, "02 02 01 00 00 00 3D FE 00 00 80 3F 01 00 00 00"},
    RecordCase{"IfElse", "IF IN1 != 0\nWAITPOS\nELSE\nWAITPOS\nENDIF", 0,
               "02 02 01 00 00 00 5E FE 00 00 00 00 04 00 02 00"},
    RecordCase{"Else", "IF IN1 != 0\nWAITPOS\nELSE\nWAITPOS\nENDIF", 2, "04 00 00 00 00 00 00 00 00 00 00 00 04 00 00 00"},
    RecordCase{"Endif", "IF IN1 != 0\nENDIF", 1, "03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"IfLogical", "IF IN1 && IN2\nENDIF", 0, "02 02 01 00 00 00 4C 02 02 00 00 00 01 00 00 00"},
    // WHILE: as IF, 12-13 ENDWHILE; ENDWHILE copies 1-11 and links back
    RecordCase{"While", "WHILE M1 > 0\nWAITPOS\nENDWHILE", 0, "05 06 01 00 00 00 3E FE 00 00 00 00 02 00 00 00"},
    RecordCase{"Endwhile", "WHILE M1 > 0\nWAITPOS\nENDWHILE", 2, "06 06 01 00 00 00 3E FE 00 00 00 00 00 00 00 00"},
    RecordCase{"Wait", "WAIT IN2 >= 1", 0, "07 02 02 00 00 00 7B FE 00 00 80 3F 00 00 00 00"},
    RecordCase{"Delay", "DELAY 0.5", 0, "08 FF 00 00 00 3F 00 00 00 00 00 00 00 00 00 00"},
    // JUMP: 1-4 target
    RecordCase{"JumpBack", "MAIN:\nWAITPOS\nJUMP MAIN", 1, "09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"JumpAhead", "JUMP NEXT\nWAITPOS\nNEXT:\nEND", 0, "09 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"Return", "RETURN", 0, "0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    // interrupt entry: 1 source, 2-3 own index, 4 kind
    RecordCase{"IntEntry", "END\nINT_TICK:\nRETURN", 1, "0B 20 01 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"HardIntEntry", "END\nWAITPOS\nHARDINT_M4:\nJUMP HARDINT_M4", 2,
               "0B 2A 02 00 01 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"End", "END", 0, "0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"Progreset", "PROGRESET", 0, "0D 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    // SWITCH/CASE: 1-5 value, 6-7 next CASE or ENDSWITCH, 8-9 ENDSWITCH
    RecordCase{"Switch", "SWITCH IN1\nCASE 0\nCASE 1\nENDSWITCH", 0, "0E 02 01 00 00 00 01 00 03 00 00 00 00 00 00 00"},
    RecordCase{"Case", "SWITCH IN1\nCASE 0\nCASE 1\nENDSWITCH", 1, "0F FE 00 00 00 00 02 00 03 00 00 00 00 00 00 00"},
    RecordCase{"LastCase", "SWITCH IN1\nCASE 0\nCASE 1\nENDSWITCH", 2, "0F FE 00 00 80 3F 03 00 03 00 00 00 00 00 00 00"},
    RecordCase{"Endswitch", "SWITCH IN1\nENDSWITCH", 1, "10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"SwitchWithoutCase", "SWITCH IN1\nENDSWITCH", 0, "0E 02 01 00 00 00 01 00 01 00 00 00 00 00 00 00"},
    // PULSE: 1 zero, 2-3 output, 4 zero, 5-9 time
    RecordCase{"Pulse", "PULSE(OUT3, 0.5)", 0, "11 00 03 00 00 FF 00 00 00 3F 00 00 00 00 00 00"},
    // MODBUSW_*: 1-5 slave, 6-10 register, 11-15 value
    RecordCase{"ModbusWriteWord", "MODBUSW_W(1, 10, 3)", 0, "17 FE 00 00 80 3F FE 00 00 20 41 FE 00 00 40 40"},
    RecordCase{"ModbusWriteReal", "MODBUSW_REAL(1, 10, 2.5)", 0, "19 FE 00 00 80 3F FE 00 00 20 41 FF 00 00 20 40"},
    RecordCase{"ModbusWriteInt", "MODBUSW_I(1, 2, -3)", 0, "15 FE 00 00 80 3F FE 00 00 00 40 FE 00 00 40 C0"},
    RecordCase{"ModbusWriteDint", "MODBUSW_DI(1, 2, 3)", 0, "16 FE 00 00 80 3F FE 00 00 00 40 FE 00 00 40 40"},
    RecordCase{"ModbusWriteDword", "MODBUSW_DW(1, $I2, 3)", 0, "18 FE 00 00 80 3F FC 02 00 00 00 FE 00 00 40 40"},
    RecordCase{"ModbusWriteCoil", "MODBUSW_OUT(2, $I5, ON)", 0, "14 FE 00 00 00 40 FC 05 00 00 00 FE 00 00 80 3F"},
    // MODBUSR_NREG: 1 slave byte, 2-6 first register, 7 count byte, 8-12 user address
    RecordCase{"ModbusReadRegisters", "MODBUSR_NREG(1, 10, 5, 500)", 0, "1A 01 FE 00 00 20 41 05 FE 00 00 FA 43 00 00 00"},
    // MEM_COPY / MEM_SET: three operands at 1, 6, 11
    RecordCase{"MemCopy", "MEM_COPY(1000, 2000, 10)", 0, "1E FE 00 00 7A 44 FE 00 00 FA 44 FE 00 00 20 41"},
    RecordCase{"MemSet", "MEM_SET($I1000, 0, 10)", 0, "1F FC E8 03 00 00 FE 00 00 00 00 FE 00 00 20 41"},
    // HOME ... PREL: 1 the M register, 2 drive, 3-7 value
    RecordCase{"Home", "HOME M1 10", 0, "64 06 01 FE 00 00 20 41 00 00 00 00 00 00 00 00"},
    RecordCase{"Vabs", "VABS M2 -5.5", 0, "65 06 02 FF 00 00 B0 C0 00 00 00 00 00 00 00 00"},
    RecordCase{"Vrel", "VREL M3 1", 0, "66 06 03 FE 00 00 80 3F 00 00 00 00 00 00 00 00"},
    RecordCase{"Pabs", "PABS M4 PosM1", 0, "67 06 04 09 01 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"Prel", "PREL M1 $R3", 0, "68 06 01 FA 03 00 00 00 00 00 00 00 00 00 00 00"},
    // BRAKE, STOP: 1 register code, 2 index low byte
    RecordCase{"Brake", "BRAKE M3", 0, "69 06 03 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"StopAnyRegister", "STOP OUT1", 0, "6A 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"Waitpos", "WAITPOS", 0, "6B 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    // motion: 1-5 target; a position name is an integer constant of its index
    RecordCase{"MoveptpFirstPosition", "MOVEPTP @POS0", 0, "6C FE 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"MoveptpByName", "MOVEPTP @P2", 0, "6C FE 00 00 00 40 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"Movelin", "MOVELIN 3", 0, "6D FE 00 00 40 40 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"MovelinRel", "MOVELIN_REL 0", 0, "6E FE 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"Movetocirc", "MOVETOCIRC @P1", 0, "6F FE 00 00 80 3F 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"DocircVariable", "SET N = 1\nDOCIRC N", 1, "70 FD 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"Doarc", "DOARC 2", 0, "73 FE 00 00 00 40 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"Movelin2", "MOVELIN2 1", 0, "74 FE 00 00 80 3F 00 00 00 00 00 00 00 00 00 00"},
    RecordCase{"Movelin2Rel", "MOVELIN2_REL 1", 0, "75 FE 00 00 80 3F 00 00 00 00 00 00 00 00 00 00"}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(Links, NestedBlocksAndLoops) {
  // Slot numbers follow the per-line comments, since every line here emits exactly one
  // instruction.
  const Compiled r = Compile(
      "WHILE IN1 = 1\n"      // 0
      "IF IN2 = 1\n"         // 1
      "IF IN3 = 1\n"         // 2
      "WAITPOS\n"            // 3
      "ENDIF\n"              // 4
      "ELSE\n"               // 5
      "WHILE IN4 = 0\n"      // 6
      "ENDWHILE\n"           // 7
      "ENDIF\n"              // 8
      "ENDWHILE");           // 9
  ASSERT_TRUE(r.outcome.ok);
  const auto& s = r.image().slots;
  // Reads the 16-bit little-endian link stored at byte at of a slot.
  auto link = [&](int slot, int at) { return s[slot][at] | (s[slot][at + 1] << 8); };
  EXPECT_EQ(link(0, 12), 9);                              // outer WHILE to its ENDWHILE
  EXPECT_EQ(link(9, 12), 0);                              // and back
  EXPECT_EQ(link(1, 12), 8);                              // outer IF to its ENDIF
  EXPECT_EQ(link(1, 14), 5);                              // and its ELSE
  EXPECT_EQ(link(2, 12), 4);                              // inner IF
  // An IF with no ELSE stores 0 in its ELSE link at bytes 14-15.
  EXPECT_EQ(link(2, 14), 0);                              // without ELSE
  EXPECT_EQ(link(5, 12), 8);                              // ELSE to ENDIF
  EXPECT_EQ(link(6, 12), 7);
  EXPECT_EQ(link(7, 12), 6);
  // Bytes 1-11 of ENDWHILE 7 equal those of WHILE 6, so both records carry the same condition.
  EXPECT_TRUE(std::equal(s[6].begin() + 1, s[6].begin() + 12, s[7].begin() + 1));
}

TEST(Links, SwitchesInSequenceAndCasesOutside) {
  // The stray CASE at slot 0 still takes a slot, and its next-link stays 0. Within a switch, byte
  // 6 of SWITCH and of each CASE points to the next CASE or to ENDSWITCH, and byte 8 points to
  // ENDSWITCH. The first switch chains 1→2→3 and the second 4→5→6→7, with no link crossing between
  // them.
  const Compiled r = Compile(
      "CASE 9\n"                      // 0: outside any switch, passed over
      "SWITCH IN1\nCASE 1\nENDSWITCH\n"  // 1 2 3
      "SWITCH IN2\nCASE 1\nCASE 2\nENDSWITCH");  // 4 5 6 7
  ASSERT_TRUE(r.outcome.ok);
  const auto& s = r.image().slots;
  auto link = [&](int slot, int at) { return s[slot][at] | (s[slot][at + 1] << 8); };
  EXPECT_EQ(link(0, 6), 0);
  EXPECT_EQ(link(1, 6), 2);
  EXPECT_EQ(link(2, 6), 3);
  // Both records of the first switch point their ENDSWITCH link at slot 3.
  EXPECT_EQ(link(1, 8), 3);
  EXPECT_EQ(link(2, 8), 3);
  EXPECT_EQ(link(4, 6), 5);
  EXPECT_EQ(link(5, 6), 6);
  EXPECT_EQ(link(6, 6), 7);
  // Each record of the second switch, CASEs included, points its ENDSWITCH link at slot 7.
  for (int slot : {4, 5, 6}) EXPECT_EQ(link(slot, 8), 7);
}

// Comments and blank lines emit no slots, and the stored CRC over zero slot bytes is 0xFFFF.
TEST(Image, EmptyProgramHasCountZeroAndTheCrcOfNothing) {
  const Compiled r = Compile("// nothing\n\n/* still\nnothing */");
  ASSERT_TRUE(r.outcome.ok);
  EXPECT_EQ(r.image().count, 0);
  EXPECT_EQ(r.image().crc, 0xFFFF);
  // Encode fills a buffer of kProgramImageSize bytes; the 16-bit count and CRC follow the 64000
  // slot bytes.
  std::uint8_t bytes[controller::kProgramImageSize];
  r.image().Encode(bytes);
  EXPECT_EQ(bytes[64000], 0);
  EXPECT_EQ(bytes[64001], 0);
  // 0xFFFF is stored low byte first at 64002-64003.
  EXPECT_EQ(bytes[64002], 0xFF);
  EXPECT_EQ(bytes[64003], 0xFF);
}

// Two statements give count 2, and the CRC covers 2 × 16 = 32 slot bytes. The compiler's LastCrc
// reports the same value as the image.
TEST(Image, CountAndCrcAreStoredLittleEndian) {
  const Compiled r = Compile("SET OUT1 = 1\nEND");
  ASSERT_TRUE(r.outcome.ok);
  std::uint8_t bytes[controller::kProgramImageSize];
  r.image().Encode(bytes);
  const std::uint16_t crc = devlink::Crc16(bytes, 32);
  EXPECT_EQ(r.image().crc, crc);
  EXPECT_EQ(r.compiler->LastCrc(), crc);
  EXPECT_EQ(bytes[64000], 2);
  EXPECT_EQ(bytes[64001], 0);
  EXPECT_EQ(bytes[64002], crc & 0xFF);
  EXPECT_EQ(bytes[64003], crc >> 8);
  // Slots past the count encode as zeros all the way up to the count field at 64000.
  for (int i = 32; i < 64000; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

// SET OUT1 = 1 is emitted before the unknown FOO line fails, so count is 1, but the CRC is left at
// 0 rather than computed.
TEST(Image, FailedCompilationLeavesCrcZero) {
  const Compiled r = Compile("SET OUT1 = 1\nFOO");
  EXPECT_EQ(r.image().crc, 0);
  EXPECT_EQ(r.image().count, 1);
}
