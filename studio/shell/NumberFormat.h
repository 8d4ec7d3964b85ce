#pragma once
// Number texts as the user sees them. The controller's settings files, the
// console and the dialogs all quote numbers in two classic platform formats,
// and both must match to the digit:
//
//  * fixed: at most `precision` significant digits and exactly `decimals`
//    decimals; a value with more integer digits than `precision` falls back to
//    exponent form with `precision` digits and a signed three-digit exponent
//    (12345 with precision 4 and 1 decimal: "1,235E+004");
//  * general: at most `precision` significant digits, trailing zeros dropped,
//    scientific when the integer part is longer than `precision` or the value
//    is below 0.0001, exponent without plus sign and padded to
//    `minExponentDigits` (102399992 with precision 8 and 3 exponent digits:
//    "1.0239999E008").
//
// Rounding is decimal, half away from zero (1500.25 with one decimal gives
// 1500.3), on the value's first 18 significant digits.
//
// The decimal separator is the system's; tests force "," or "." with
// SetDecimalSeparator. Plain C++: the shell sets the separator at start-up
// from the system locale.

#include <string>
#include <string_view>

namespace numfmt {

char DecimalSeparator();
void SetDecimalSeparator(char separator);

std::string FormatFixed(double value, int precision, int decimals);
std::string FormatGeneral(double value, int precision, int minExponentDigits = 0);

// The shortest text that reads back as exactly `value` (a 32-bit float), with
// the current decimal separator and an upper-case exponent when one is
// shorter: 1234.567f gives "1234,567", 16777216 "16777216", 1e-5f "1E-05".
// A box that shows this text sends the same bits when it is read again.
std::string FormatExact(float value);

// Reads a real written with the current decimal separator: optional blanks,
// sign, digits with at most one separator, optional exponent (E, sign,
// digits), optional trailing blanks. False for anything else.
bool ParseReal(std::string_view text, double& out);
// The same, taking "." and "," alike as the decimal sign: what a user types
// or a file from a system with the other sign holds.
bool ParseRealEitherSign(std::string_view text, double& out);
// `text` with its decimal sign ("." or ",") made the current separator, for
// showing a number typed with the other one.
std::string WithSystemSign(std::string_view text);

// Reads an integer: optional leading blanks, sign, decimal digits, or a
// hexadecimal number written "$1F" or "0x1F". False for anything else,
// including values outside 32 bits.
bool ParseInt(std::string_view text, long& out);

}  // namespace numfmt
