#pragma once
// What the axis configuration dialog needs of the console's parameter table:
// which axis is selected, the value text of a named parameter of an axis, and
// the option lists of the list parameters. The table itself lives with the
// configuration page; the dialog reads and writes it only through this.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class AxisParameters {
 public:
  virtual ~AxisParameters() = default;

  // The axis selected in the console, 0..3; negative when none is.
  virtual int SelectedAxis() const = 0;
  virtual std::string Value(int axis, std::string_view key) const = 0;
  virtual void SetValue(int axis, std::string_view key, const std::string& text) = 0;
  // Whether the parameter can hold `text`. The dialog asks for every value
  // before it writes any, so an axis never gets only part of the dialog's
  // values. Its length is checked before this (kMaxParamValueChars).
  virtual bool Accepts(std::string_view key, const std::string& text) const = 0;
  // The choices of a list parameter (HOME, LIMIT, HOME_KL, POSCTR, ERRCTR).
  virtual std::vector<std::string> Options(std::string_view key) const = 0;
};

// A parameter's value field holds at most this many characters.
inline constexpr std::size_t kMaxParamValueChars = 11;
