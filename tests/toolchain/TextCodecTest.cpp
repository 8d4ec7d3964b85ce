/*
 * Checks the Windows-1250 codec against the system's iconv converter and by round trip, then its
 * lossy conversion to "?", its list of unrepresentable characters and its line splitting and
 * joining. IconvToUtf8 converts one byte at a time through a fresh iconv handle. It returns marker
 * strings when the converter is missing or a byte has no mapping. The table test stops on the
 * first marker and counts and skips the second.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "TextCodec.h"

using namespace kvl;

// The system's own converter is an independent reference for the table.
static std::string IconvToUtf8(char byte) {
  // iconv_open reports an unavailable CP1250/UTF-8 pair as (iconv_t)-1; the marker makes the
  // caller's ASSERT_NE stop the test instead of comparing against nothing.
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
  char in[1] = {byte};
  char out[8] = {};
  char* inp = in;
  char* outp = out;
  // Eight output bytes are ample for one converted byte; whatever outLeft loses is what was
  // written, e.g. an ASCII byte leaves 7, giving a 1-byte string.
  std::size_t inLeft = 1, outLeft = sizeof out;
  const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return "<undefined>";
  return std::string(out, sizeof out - outLeft);
}

TEST(TextCodec, EveryDefinedByteMatchesTheSystemConverter) {
  int undefined = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string reference = IconvToUtf8(static_cast<char>(b));
    ASSERT_NE(reference, "<no iconv>");
    if (reference == "<undefined>") {
      ++undefined;
      continue;
    }
    EXPECT_EQ(Cp1250ToUtf8(std::string(1, static_cast<char>(b))), reference) << "byte " << b;
  }
  // Exactly five of the 256 bytes have no mapping in iconv; the codec's output for those is not
  // compared, only counted.
  EXPECT_EQ(undefined, 5);
}

TEST(TextCodec, RoundTripKeepsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // All 256 bytes go through, the five unmapped ones included, so the codec must read back
  // whatever it writes for them.
  EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);
}

TEST(TextCodec, PolishTextAndWhatCannotBeHeld) {
  EXPECT_EQ(Utf8ToCp1250("zażółć gęślą jaźń ĄĘŁŃÓŚŹŻ"),
            "za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA5\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
  EXPECT_EQ(Utf8ToCp1250("a€b"), "a\x80" "b");
  EXPECT_EQ(Utf8ToCp1250("日本"), "??");
  // A cut sequence, an overlong form and a byte that cannot start a sequence each become a single
  // "?", and decoding resumes after it ("a" survives).
  EXPECT_EQ(Utf8ToCp1250("x\xC3"), "x?");        // cut sequence
  EXPECT_EQ(Utf8ToCp1250("\xC0\x80"), "?");       // overlong
  EXPECT_EQ(Utf8ToCp1250("\xFF" "a"), "?a");
  // Counts code points, not bytes: Ł and Ę take two bytes each, so 8 bytes give 6.
  EXPECT_EQ(Utf8Length("BŁĘDEM"), 6u);
}

// What would become "?" is named, each character once; "?" itself and every
// Polish letter are not.
TEST(TextCodec, CharsOutsideCp1250) {
  using V = std::vector<std::string>;
  EXPECT_EQ(CharsOutsideCp1250("zażółć? €–„”"), V{});
  // A repeated character is reported once, in order of first appearance.
  EXPECT_EQ(CharsOutsideCp1250("a→b→c 日"), (V{"→", "日"}));
  EXPECT_EQ(CharsOutsideCp1250("😀 à"), (V{"😀", "à"}));
  EXPECT_EQ(CharsOutsideCp1250(""), V{});
}

TEST(TextCodec, LineEnds) {
  using Lines = std::vector<std::string>;
  const std::pair<const char*, Lines> cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"", {}},
      {"\r\n", {""}},
  };
  // A trailing line end adds no empty line, and empty text gives no lines at all.
  for (const auto& [text, lines] : cases) EXPECT_EQ(SplitLines(text), lines) << text;
  // Every line, the last included, is ended with CRLF.
  EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(TextCodec, MixedLineEnds) {
  using Lines = std::vector<std::string>;
  const std::pair<const char*, Lines> cases[] = {
      {"\n", {""}},
      {"\r", {""}},
      {"a\r\rb\n\n", {"a", "", "b", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n\n\r", {"", "", ""}},
      {"ab", {"ab"}},
  };
  // Only the pair \r\n is one line end; \n\r is two, so "a\n\rb" holds an empty line.
  for (const auto& [text, lines] : cases) EXPECT_EQ(SplitLines(text), lines) << text;
}
