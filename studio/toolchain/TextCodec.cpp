/*
 * Converts between Windows-1250 bytes and UTF-8 through one 128-entry table for the bytes 0x80 to
 * 0xFF: decoding indexes it, encoding searches it. One small UTF-8 reader serves both the encoder
 * and the scan for characters that cannot be encoded. Line splitting finds CR and LF eight bytes
 * at a time on little-endian machines and finishes with a byte loop.
 */
#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kvl {
namespace {

// Code points of the bytes 0x80...0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// At most three bytes are written: every caller passes a byte below 0x80 or a table entry, all
// below U+10000.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char ToCp1250(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  // The linear search of 128 entries turns position i into byte 0x80 + i.
  for (std::size_t i = 0; i < kHighHalf.size(); ++i)
    if (kHighHalf[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns U+FFFD (which
// Windows-1250 cannot hold) for a malformed or overlong sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<std::uint8_t>(text[i++]);
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07, min = 0x10000;
  else return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    // A missing continuation byte is not consumed, so the next call starts at it: C3 41 gives
    // U+FFFD, then 'A'.
    if (i >= text.size() || (static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<std::uint8_t>(text[i++]) & 0x3F);
  }
  // Overlong forms fail the minimum: C0 80 decodes to 0, which is below 0x80.
  return cp < min || cp > 0x10FFFF ? 0xFFFD : cp;
}

// The first CR or LF in [p, end), or end. Eight bytes are tested at a time:
// (x - 0x01..01) & ~x & 0x80..80 marks the zero bytes of x, its lowest mark
// exactly (a borrow can only add marks above a true one).
const char* FindLineEnd(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    for (; end - p >= 8; p += 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      // XOR turns each byte equal to LF, or to CR, into zero for the zero-byte test.
      const std::uint64_t lf = word ^ (kOnes * '\n'), cr = word ^ (kOnes * '\r');
      const std::uint64_t marks = (((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighs;
      // On little-endian the first byte in memory is the lowest, so trailing zero bits divided by
      // 8 give its offset: a mark in bit 23 means offset 2.
      if (marks) return p + std::countr_zero(marks) / 8;
    }
  }
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view cp1250) {
  std::string out;
  // Bytes above 0x7F grow to two or three UTF-8 bytes, so a quarter more is reserved as a guess.
  out.reserve(cp1250.size() + cp1250.size() / 4);
  for (char c : cp1250) {
    const auto b = static_cast<std::uint8_t>(c);
    AppendUtf8(out, b < 0x80 ? char32_t{b} : char32_t{kHighHalf[b - 0x80]});
  }
  return out;
}

std::string Utf8ToCp1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out += ToCp1250(NextCodePoint(utf8, i));
  return out;
}

std::vector<std::string> CharsOutsideCp1250(std::string_view utf8) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = NextCodePoint(utf8, i);
    // ASCII is skipped first so that a literal '?' is not reported. A malformed sequence decodes
    // to U+FFFD, which the table lacks, so its raw bytes are reported.
    if (cp < 0x80 || ToCp1250(cp) != '?') continue;
    std::string one(utf8.substr(start, i - start));
    // The linear search drops repeats and keeps first-appearance order.
    if (std::find(found.begin(), found.end(), one) == found.end()) found.push_back(std::move(one));
  }
  return found;
}

std::vector<std::string_view> SplitLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 8 + 1);  // a guess on the generous side; unused room costs nothing
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* stop = FindLineEnd(p, end);
    lines.emplace_back(p, static_cast<std::size_t>(stop - p));
    if (stop == end) break;
    // A line end at the very end leaves p at end, so the loop stops without an empty line: "a\n\n"
    // gives "a" and "".
    p = stop + 1;
    // CR LF counts as one line end, while a lone CR or LF ends a line by itself.
    if (*stop == '\r' && p < end && *p == '\n') ++p;
  }
  return lines;
}

std::vector<std::string> SplitLines(std::string_view text) {
  const std::vector<std::string_view> views = SplitLineViews(text);
  return std::vector<std::string>(views.begin(), views.end());
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    out += line;
    // The last line also gets CR LF, which SplitLines drops again, so splitting after joining
    // returns the same lines.
    out += "\r\n";
  }
  return out;
}

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8)
    if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace kvl
