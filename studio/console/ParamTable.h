#pragma once
// The controller's configuration as named parameters: the table of keys,
// titles, types, option lists and help texts, and the value texts the
// configuration page edits. Axes M1..M4 have 16 parameters each, inputs
// IN1..IN20 and analog inputs AIN1..AIN2 two each; the two serial ports have
// a table too, but no block carries it.
//
// Values are texts as the user types them. A list parameter holds one of its
// options; an empty text (the state before the first read) shows as the first
// option. Plain C++: the page translates titles and help texts itself, the
// marker below only lets the translation tool find them.

#include <array>
#include <optional>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace params {

// Longest value text a parameter holds (the controller tools' field size).
constexpr std::size_t kMaxValueLength = 11;

enum class Type { Int = 0, Real = 1, List = 3 };
enum class GroupKind { Axis = 0, Input = 1, Analog = 2, Port = 3 };

struct ParamDef {
  const char* key;
  Type type;
  // Declared range: a value the user enters outside it is refused. Values
  // read from the controller or a file go back as they came, whatever they are.
  float minimum;
  float maximum;
  std::vector<const char*> options;
  const char* title;
  const char* help;
};

// The parameters of a group kind in their order (the entry number is the
// position in this list).
const std::vector<ParamDef>& Template(GroupKind kind);
// Number of groups of a kind: 4 axes, 20 inputs, 2 analog inputs, 2 ports.
int GroupCount(GroupKind kind);
// "M1".."M4", "IN1".."IN20", "AIN1", "AIN2", "COM1", "COM2"; `group` from 0.
std::string GroupName(GroupKind kind, int group);

// Position of `text` in the option list, or -1.
int OptionIndex(const ParamDef& def, std::string_view text);

// True when `text` is a value the parameter can hold: one of the options for
// a list, a whole number for an integer, a number for a real (with either
// decimal sign). Length is checked separately.
bool IsValueValid(const ParamDef& def, std::string_view text);

struct Param {
  const ParamDef* def = nullptr;
  std::string value;
  // The number the text stands for when it came from the controller or a
  // file: the shown text may be rounded (12345 shows as "1,235E+004"), and
  // what nobody edited must go back bit for bit. Gone once the text changes.
  std::optional<double> exact;
  // The text the grid shows: an empty list value shows its first option.
  std::string Shown() const;
};

using Group = std::vector<Param>;

enum class SetResult { Ok, Invalid, TooLong };

class DeviceParams {
 public:
  DeviceParams() { Reset(); }
  // Every value back to the table's initial text ("0", or empty for lists).
  void Reset();

  Group& At(GroupKind kind, int group);
  const Group& At(GroupKind kind, int group) const;
  Param* Find(GroupKind kind, int group, std::string_view key);
  const Param* Find(GroupKind kind, int group, std::string_view key) const;

  // Sets a value from an edit: a text that is not valid for the parameter, or
  // longer than kMaxValueLength, is refused and the value stays. A real's
  // decimal sign becomes the system's. The same text again keeps the exact
  // value behind it.
  SetResult Set(GroupKind kind, int group, std::string_view key, std::string_view text);

  // Copies every value of one group onto another of the same kind; false
  // (nothing changed) when the two are the same or out of range.
  bool CopyGroup(GroupKind kind, int from, int to);

  friend bool operator==(const DeviceParams& a, const DeviceParams& b);

 private:
  std::array<Group, 4> axes_;
  std::array<Group, 20> inputs_;
  std::array<Group, 2> analog_;
  std::array<Group, 2> ports_;
};

}  // namespace params
