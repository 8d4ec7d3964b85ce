#pragma once
// What a compilation tells the user: the lines of the editor's console, with
// the colour each line is painted in, and the lines to mark in each document.
// Texts are UTF-8 and Polish in every language setting.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Colors.h"

namespace kvl {

// Results of the compiler's stages: 0 is success, 10 a success that created a
// variable, anything else an error code. Line classes carry an error as the
// code plus kErrorMark so that classes and errors never collide.
namespace code {
constexpr int kOk = 0;
constexpr int kVariableCreated = 10;
constexpr int kErrorMark = 0x80;

constexpr int kBadDefinition = 9;
constexpr int kProgramTooLong = 11;
constexpr int kUnknownFunction = 12;
constexpr int kCharactersAfterCommand = 14;
constexpr int kBadCharacterInName = 15;
constexpr int kReservedName = 16;
constexpr int kUnknownVariable = 17;
constexpr int kLabelIsNumber = 19;
constexpr int kBadLabelName = 20;
constexpr int kLabelEndsProgram = 21;
constexpr int kDuplicateLabel = 22;
constexpr int kBadJumpLabel = 25;
constexpr int kBadSet = 26;
constexpr int kArgumentCount = 28;
constexpr int kNumberTooLarge = 31;
constexpr int kBadModbusAddress = 32;
constexpr int kBadSetOperator = 33;
constexpr int kBadComparison = 34;
constexpr int kVariableIsPosition = 40;
constexpr int kPositionNotFound = 41;
constexpr int kBadMotionArgument = 42;
constexpr int kBadBrakeArgument = 43;
constexpr int kReadOnly = 44;
constexpr int kMissingEndif = 46;
constexpr int kIfElseEndif = 48;
constexpr int kMissingEndwhile = 47;
constexpr int kExtraEndwhile = 49;
constexpr int kDecimalSeparator = 50;
constexpr int kTokenTooLong = 51;
constexpr int kSwitchBlock = 52;
constexpr int kRealArgument = 53;
constexpr int kHardintReturn = 54;
constexpr int kDefinitionsOnly = 55;
constexpr int kBadFirstArgument = 56;
// Our own additions to the message table: limits the tables impose.
constexpr int kTooManyLabels = 57;
constexpr int kNestingTooDeep = 58;
// A line the compiler cannot make sense of in any specific way: a missing
// argument, a full variable table. It is reported without a code.
constexpr int kUnidentified = 126;
}  // namespace code

// Line backgrounds, as the console paints them.
namespace shade {
constexpr colors::Rgb kHeader{166, 202, 240};
constexpr colors::Rgb kError{255, 111, 111};
constexpr colors::Rgb kSuccess{165, 255, 0};
}  // namespace shade

enum class LineKind { Header, Error, Warning, Note, Summary, Result };

struct ConsoleLine {
  LineKind kind;
  std::string text;                        // UTF-8
  std::optional<colors::Rgb> background;   // none: the console's own colour
  friend bool operator==(const ConsoleLine&, const ConsoleLine&) = default;
};

struct Diagnostics {
  std::vector<ConsoleLine> lines;
  std::vector<int> programErrorLines;      // 0-based, in the order found
  std::vector<int> definitionErrorLines;
  bool showDefinitionsTab = false;
};

// "BŁĄD 25 Błędna lub nieistniejąca etykieta skoku", or the unidentified-error
// text for a code the table does not hold.
std::string ErrorMessage(int errorCode);
// "Linia 4: " followed by the message; line is 0-based.
std::string ErrorLineText(int errorCode, int line);
// name is in the compiler's Windows-1250 text.
std::string WarningLineText(int line, std::string_view variableName);

// Pads with spaces to `width` characters (not bytes).
std::string PadTo(std::string text, std::size_t width);

}  // namespace kvl
