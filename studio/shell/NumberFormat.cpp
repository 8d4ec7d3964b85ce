/*
 * Formats and parses decimal numbers with a separator chosen at run time ('.' until set).
 * ToDecimal turns a double into significant digits and a power of ten; RoundTo rounds it in
 * decimal; the result is then laid out as fixed, general or scientific text. NaN and infinities
 * become NAN, INF and -INF. ParseReal accepts only the current separator, while
 * ParseRealEitherSign accepts both. ParseInt reads decimal or hexadecimal within the 32-bit range.
 */
#include "NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace numfmt {
namespace {

char g_separator = '.';

// value = 0.d1 d2 d3 ... x 10^exponent; no digits means zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

void StripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Zero keeps exponent 0 whatever its digits were.
  if (d.digits.empty()) d.exponent = 0;
}

Decimal ToDecimal(double value) {
  Decimal d;
  d.negative = std::signbit(value);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));  // d.ddddddddddddddddde+XX
  d.digits.push_back(buf[0]);
  d.digits.append(buf + 2, 17);
  // For 1.5 the buffer is "1.50000000000000000e+00": digit "1", 17 more digits, exponent 0 + 1 =
  // 1. Stripping leaves "15", that is 0.15 × 10^1.
  d.exponent = std::atoi(buf + 20) + 1;
  StripTrailingZeros(d);
  return d;
}

// Keeps `count` significant digits, rounding half away from zero.
void RoundTo(Decimal& d, int count) {
  // A negative count drops every digit, so the value rounds to zero.
  if (count < 0) {
    d.digits.clear();
  } else if (static_cast<int>(d.digits.size()) > count) {
    // Only the first dropped digit decides. For example "1249" kept to 2 digits gives "12".
    const bool up = d.digits[count] >= '5';
    d.digits.resize(count);
    if (up) {
      int i = count - 1;
      for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
      if (i >= 0) {
        ++d.digits[i];
      } else {
        // Every kept digit was 9, so they became zeros. A leading 1 is added and the power rises:
        // 9.96 to 2 digits becomes 10.
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
      }
    }
  }
  StripTrailingZeros(d);
}

char DigitAt(const Decimal& d, int i) {
  // Positions outside the stored digits read as '0', which pads the output.
  return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
}

std::string Special(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string Exponent(int e, bool plusSign, int minDigits) {
  std::string s = "E";
  if (e < 0) s += '-';
  else if (plusSign) s += '+';
  std::string n = std::to_string(std::abs(e));
  if (static_cast<int>(n.size()) < minDigits) n.insert(0, minDigits - n.size(), '0');
  return s + n;
}

// d.ddd with `mantissaDigits` digits (0: as many as there are).
std::string Scientific(const Decimal& d, int mantissaDigits, bool plusSign, int minExpDigits) {
  std::string s = d.negative ? "-" : "";
  const int count = mantissaDigits > 0 ? mantissaDigits : static_cast<int>(d.digits.size());
  s += DigitAt(d, 0);
  if (count > 1) {
    s += g_separator;
    for (int i = 1; i < count; ++i) s += DigitAt(d, i);
  }
  // The mantissa 0.d1d2… is printed as d1.d2…, so the power drops by one.
  return s + Exponent(d.exponent - 1, plusSign, minExpDigits);
}

}  // namespace

char DecimalSeparator() { return g_separator; }
void SetDecimalSeparator(char separator) { g_separator = separator; }

std::string FormatFixed(double value, int precision, int decimals) {
  if (!std::isfinite(value)) return Special(value);
  Decimal d = ToDecimal(value);
  // Keeps at most `precision` digits and at most `decimals` after the point. For 3.14159 with
  // decimals 2: min(precision, 1 + 2) = 3 digits, giving "3.14".
  RoundTo(d, std::min(precision, d.exponent + decimals));
  // Rounding may remove every digit: -0.001 with 2 decimals prints as 0.00, without a minus sign.
  if (d.digits.empty()) d.negative = false;
  // 1e20 with precision 15 has exponent 21, so it prints as 1.00000000000000E+020.
  if (d.exponent > precision) return Scientific(d, precision, true, 3);

  std::string s = d.negative ? "-" : "";
  if (d.exponent <= 0) {
    s += '0';
  } else {
    for (int i = 0; i < d.exponent; ++i) s += DigitAt(d, i);
  }
  if (decimals > 0) {
    s += g_separator;
    for (int i = 0; i < decimals; ++i) s += DigitAt(d, d.exponent + i);
  }
  return s;
}

std::string FormatGeneral(double value, int precision, int minExponentDigits) {
  if (!std::isfinite(value)) return Special(value);
  Decimal d = ToDecimal(value);
  RoundTo(d, precision);
  if (d.digits.empty()) return "0";
  // Values below 0.0001 go to scientific too: 0.00001 has exponent -4 and prints as 1E-5 when
  // minExponentDigits is 1.
  if (d.exponent > precision || d.exponent < -3) return Scientific(d, 0, false, minExponentDigits);

  std::string s = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent <= 0) {
    s += '0';
    s += g_separator;
    // 0.0123 is 0.123 × 10^-1, which gives "0" + separator + "0" + "123".
    s.append(-d.exponent, '0');
    s += d.digits;
    return s;
  }
  for (int i = 0; i < d.exponent; ++i) s += DigitAt(d, i);
  if (n > d.exponent) {
    s += g_separator;
    // Trailing zeros are already stripped, so 2.50 prints as 2.5.
    s.append(d.digits, d.exponent);
  }
  return s;
}

bool ParseReal(std::string_view text, double& out) {
  std::size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  std::string normal;
  // Only spaces are trimmed, and at most one leading sign is kept.
  if (i < end && (text[i] == '+' || text[i] == '-')) normal += text[i++];
  int digits = 0;
  bool separatorSeen = false;
  for (; i < end; ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      normal += c;
      ++digits;
    } else if (c == g_separator && !separatorSeen) {
      normal += '.';
      separatorSeen = true;
    } else {
      break;
    }
  }
  // A lone sign or separator has no digits and fails.
  if (digits == 0) return false;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    int expDigits = 0;
    for (; i < end && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++expDigits) normal += text[i];
    // An exponent mark without digits, as in "1E", fails.
    if (expDigits == 0) return false;
  }
  if (i != end) return false;
  // from_chars does not take a leading '+'.
  const char* first = normal.data() + (normal[0] == '+' ? 1 : 0);
  double v = 0;
  const auto r = std::from_chars(first, normal.data() + normal.size(), v);
  // Overflow, such as 1E999, is refused and `out` is left unchanged.
  if (r.ec != std::errc() || r.ptr != normal.data() + normal.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string WithSystemSign(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == '.' || c == ',') c = g_separator;
  return s;
}

bool ParseRealEitherSign(std::string_view text, double& out) { return ParseReal(WithSystemSign(text), out); }

bool ParseInt(std::string_view text, long& out) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (text.size() - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Refuses an empty number or a second sign, which from_chars would otherwise accept.
  if (i >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  long long v = 0;
  const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v, base);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  // The sign is applied before the wrap: "-$FFFFFFFF" becomes -4294967295 and fails the range
  // check.
  if (negative) v = -v;
  // Hexadecimal texts name bit patterns: $FFFFFFFF is -1 as in 32-bit code.
  if (base == 16 && v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL) v -= 0x100000000LL;
  if (v < -2147483648LL || v > 2147483647LL) return false;
  out = static_cast<long>(v);
  return true;
}

std::string FormatExact(float value) {
  if (!std::isfinite(value)) return Special(value);
  char buf[48];
  // to_chars gives the shortest text that reads back as the same float: 0.1f gives "0.1".
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  std::string s(buf, end);
  for (char& c : s) {
    if (c == '.') c = g_separator;
    else if (c == 'e') c = 'E';
  }
  return s;
}

}  // namespace numfmt
