/*
 * Checks numfmt's formatting and parsing against tables of cases under a chosen decimal separator,
 * and the little-endian byte packing in BytePack. The separator is shared state, so each test that
 * depends on it sets it through SeparatorGuard, which puts back the previous one when it leaves
 * scope.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controller/BytePack.h"
#include "NumberFormat.h"

using namespace numfmt;

// Saves the current separator, sets the new one, and restores the saved one on destruction, even
// when an assertion ends the test early.
struct SeparatorGuard {
  explicit SeparatorGuard(char c) : saved(DecimalSeparator()) { SetDecimalSeparator(c); }
  ~SeparatorGuard() { SetDecimalSeparator(saved); }
  char saved;
};

TEST(FormatFixed, ExamplesWithComma) {
  SeparatorGuard comma(',');
  struct Case { double value; int precision, decimals; const char* text; };
  // Values with an f suffix are rounded to float before widening, e.g. 1500.25f. Precision limits
  // the integer digits: 12345 has five, more than 4, so it becomes 1,235E+004 with 4 − 1 = 3
  // decimals and a three-digit exponent. A rounded negative value such as −0.0004 shows with no
  // minus sign.
  const Case cases[] = {
      // console speeds and positions
      {-1500.25f, 6, 2, "-1500,25"},
      {1500.25f, 6, 1, "1500,3"},
      {12345.6f, 8, 0, "12346"},
      {-999.5f, 6, 3, "-999,500"},
      {0.0, 6, 2, "0,00"},
      {-0.0004, 6, 2, "0,00"},
      {0.125, 6, 2, "0,13"},
      {-0.125, 6, 2, "-0,13"},
      {1.005, 6, 2, "1,00"},     // 1.00499999... in binary: rounds down
      {99.995, 6, 2, "100,00"},  // 99.99500000000000454... in binary: rounds up and carries
      {0.995f, 6, 2, "1,00"},
      // parameter texts: fall back to exponent form past the precision
      {12345.0f, 4, 1, "1,235E+004"},
      {100000.0, 4, 1, "1,000E+005"},
      {9999.0f, 4, 1, "9999,0"},
      {99999.96f, 5, 3, "1,0000E+005"},
      {1.0e20, 15, 2, "1,00000000000000E+020"},
      {2.0f, 7, 3, "2,000"},
      {123.456789f, 8, 3, "123,457"},
  };
  // A failure message names the value, precision and decimals of the case.
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(c.value, c.precision, c.decimals), c.text) << c.value << " " << c.precision << "/" << c.decimals;
}

TEST(FormatFixed, PointSeparatorAndSpecials) {
  SeparatorGuard point('.');
  EXPECT_EQ(FormatFixed(-1500.25f, 6, 2), "-1500.25");
  EXPECT_EQ(FormatFixed(12345.0f, 4, 1), "1.235E+004");
  EXPECT_EQ(FormatFixed(0.0, 6, 1), "0.0");
  // Infinities and NaN print as words, with no separator involved.
  EXPECT_EQ(FormatFixed(INFINITY, 6, 1), "INF");
  EXPECT_EQ(FormatFixed(-INFINITY, 6, 1), "-INF");
  EXPECT_EQ(FormatFixed(NAN, 6, 1), "NAN");
}

TEST(FormatGeneral, Examples) {
  SeparatorGuard comma(',');
  struct Case { double value; int precision, expDigits; const char* text; };
  // Precision counts significant digits, and trailing zeros are dropped. 123456 at 5 digits
  // becomes 1,2346E5; expDigits 3 pads the exponent to three digits, as in 1E008.
  const Case cases[] = {
      // value entry writes back 5 significant digits
      {12.345678, 5, 0, "12,346"},
      {2.5, 5, 0, "2,5"},
      {99999, 5, 0, "99999"},
      {0.001f, 5, 0, "0,001"},
      {-3, 5, 0, "-3"},
      {0, 5, 0, "0"},
      {123456, 5, 0, "1,2346E5"},
      {0.00001234, 5, 0, "1,234E-5"},
      {0.0001, 5, 0, "0,0001"},
      // scaling calculator: 8 digits, exponent padded to three
      {2560.0f, 8, 3, "2560"},
      {3200.0f, 8, 3, "3200"},
      {3333.33325195f, 8, 3, "3333,3333"},
      {3199999.75f, 8, 3, "3199999,8"},
      {102399992.0f, 8, 3, "1,0239999E008"},
      {100000000.0, 8, 3, "1E008"},
      {0.00005, 8, 3, "5E-005"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatGeneral(c.value, c.precision, c.expDigits), c.text) << c.value;
}

// Only the current separator is accepted. Surrounding spaces are allowed, while a bare sign, a
// trailing "e", hex, and an overflowing 1e999 are all rejected.
TEST(ParseReal, FollowsTheSeparator) {
  struct Case { char sep; const char* text; bool ok; double value; };
  const Case cases[] = {
      {',', "2,5", true, 2.5},
      {',', "2.5", false, 0},
      {'.', "2.5", true, 2.5},
      {'.', "2,5", false, 0},
      {',', " -0,0005 ", true, -0.0005},
      {',', "+7", true, 7},
      {',', "1E3", true, 1000},
      {',', "1,5e-2", true, 0.015},
      {',', ",5", true, 0.5},
      {',', "5,", true, 5},
      {',', "abc", false, 0},
      {',', "", false, 0},
      {',', "-", false, 0},
      {',', "1e", false, 0},
      {',', "1,2,3", false, 0},
      {',', "0x10", false, 0},
      {',', "1e999", false, 0},
  };
  for (const auto& c : cases) {
    // A fresh guard each pass sets that case's separator and restores the previous one at the end
    // of the pass.
    SeparatorGuard guard(c.sep);
    // Preset to −1; the value is checked only when parsing succeeds.
    double v = -1;
    EXPECT_EQ(ParseReal(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

// What a user types or a file holds may carry either decimal sign; a text
// with two signs or two separators is still no number.
TEST(ParseRealEitherSign, TakesBothSignsUnderEitherSeparator) {
  struct Case { char sep; const char* text; bool ok; double value; };
  const Case cases[] = {
      {'.', "12.5", true, 12.5},   {'.', "12,5", true, 12.5},   {',', "12.5", true, 12.5},
      {',', "12,5", true, 12.5},   {'.', "1,5E3", true, 1500},  {',', "1.5e3", true, 1500},
      {'.', "1,2.3", false, 0},    {',', "1.2,3", false, 0},    {'.', "12a", false, 0},
  };
  for (const auto& c : cases) {
    SeparatorGuard guard(c.sep);
    double v = -1;
    EXPECT_EQ(ParseRealEitherSign(c.text, v), c.ok) << c.sep << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  SeparatorGuard guard(',');
  // WithSystemSign rewrites the point in "-1.5E3" to the current comma.
  EXPECT_EQ(WithSystemSign("-1.5E3"), "-1,5E3");
}

// Whatever FormatExact shows must read back as the very same float under
// either separator; the texts are the shortest that do.
TEST(FormatExact, ShortestTextThatReadsBackBitForBit) {
  // The loop sets the separator directly; the guard restores the one from before the test at its
  // end.
  SeparatorGuard guard('.');
  struct Case { char sep; float value; const char* text; };
  const Case cases[] = {
      {',', 1234.567f, "1234,567"}, {'.', 1234.567f, "1234.567"}, {',', 16777216.f, "16777216"},
      {'.', 12345.f, "12345"},      {'.', 12.34f, "12.34"},       {'.', 1e-5f, "1E-05"},
      {',', -0.1f, "-0,1"},         {'.', 3.4028235e38f, "3.4028235E+38"}, {'.', 0.f, "0"},
  };
  for (const auto& c : cases) {
    SetDecimalSeparator(c.sep);
    EXPECT_EQ(FormatExact(c.value), c.text) << c.value;
    double back = 0;
    // Reads the text back under the same separator; narrowed to float, it must equal the original
    // exactly.
    ASSERT_TRUE(ParseReal(FormatExact(c.value), back)) << c.text;
    EXPECT_EQ(static_cast<float>(back), c.value) << c.text;
  }
}

TEST(ParseInt, DecimalAndHex) {
  struct Case { const char* text; bool ok; long value; };
  // "$" or "0x" starts hex. Hex "$FFFFFFFF" is read as 32 bits and gives −1, while decimal
  // 2147483648 is beyond the 32-bit range and is rejected. A leading space is allowed, a trailing
  // one is not.
  const Case cases[] = {
      {"28", true, 28},   {" -5", true, -5},      {"+3", true, 3},
      {"$1F", true, 31},  {"0x10", true, 16},     {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647L},          {"2147483648", false, 0},
      {"", false, 0},     {"12a", false, 0},      {"1.5", false, 0},
      {"5 ", false, 0},   {"$", false, 0},        {"$-5", false, 0},
  };
  for (const auto& c : cases) {
    long v = -99;
    EXPECT_EQ(ParseInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(BytePack, LittleEndianAtOddOffsets) {
  std::uint8_t buf[16] = {};
  // Odd offsets check that the helpers read and write byte by byte, without needing aligned
  // addresses. The low byte comes first: 0xBEEF is stored as 0xEF, then 0xBE.
  controller::PutU16(0xBEEF, buf + 1);
  controller::PutU32(0xFFFFFFFE, buf + 3);
  controller::PutF32(-1.5f, buf + 7);
  EXPECT_EQ(buf[1], 0xEF);
  EXPECT_EQ(buf[2], 0xBE);
  EXPECT_EQ(controller::GetI16(buf + 1), static_cast<std::int16_t>(0xBEEF));
  // 0xFFFFFFFE read back as signed 32 bits is −2.
  EXPECT_EQ(controller::GetI32(buf + 3), -2);
  EXPECT_EQ(controller::GetF32(buf + 7), -1.5f);
  // −1.5f is 0xBFC00000, so its high byte 0xBF lands at offset 7 + 3 = 10.
  EXPECT_EQ(buf[10], 0xBF);  // sign and exponent byte of -1.5 comes last
}
