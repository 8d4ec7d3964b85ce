#pragma once
// Settings files: the whole configuration the console holds (axis, input
// and analog blocks, the page "Komunikacja" and the program activation) as a
// Windows-style INI file. Plain C++.
//
// Saving writes every key in the order of the tables below into the file,
// replacing keys already there and keeping any others; reals are written so
// that they read back as the very same single. Loading takes either decimal
// sign. A key the file lacks (a file of another version) takes its default
// and is listed; a file that cannot be read, holds no key of a settings file,
// or has a value that is not a number of its field's range is refused whole,
// naming the first such key, so a damaged or foreign file never half-changes
// the configuration.

#include <optional>
#include <string>
#include <vector>

#include "DeviceState.h"
#include "ParamBlocks.h"

namespace settingsfile {

struct Settings {
  ParameterBlocks blocks;  // the comm block is not used: `comm` stands for it
  params::CommSettings comm;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// One key of the file and its value as the file holds it.
struct Entry {
  std::string section;
  std::string key;
  std::string value;
};

// Every key of `s` in file order, formatted as saved (reals with the
// current decimal separator; the truncated fields as whole numbers, their
// exact values after all others).
std::vector<Entry> Entries(const Settings& s);

// False when the file cannot be written.
bool Save(const std::string& path, const Settings& s);

struct LoadError {
  std::string section;  // empty when the file itself cannot be read
  std::string key;
  std::string value;    // what the file holds there; empty when missing
  bool missing = false;
};

struct LoadResult {
  std::optional<Settings> settings;
  LoadError error;  // when `settings` is empty
  // The keys the file lacked, now at their defaults (`missing` set).
  std::vector<LoadError> missing;
};

LoadResult Load(const std::string& path);

// The group a section stands for, as the page names it: "Axis0" is "M1",
// "IN0" is "IN1", "AIN0" is "AIN1"; other sections keep their names.
std::string GroupOfSection(const std::string& section);

// What loading a file would change: every key whose value differs between
// the file and the configuration held now, in file order.
struct Difference {
  std::string group;
  std::string key;
  std::string fileValue;
  std::string currentValue;
};
std::vector<Difference> Compare(const Settings& file, const Settings& current);

// A file against what the page holds and what the controller holds (when
// known): every key where the file differs from either, in file order, with
// all three values.
struct Comparison {
  std::string group;
  std::string key;
  std::string fileValue;
  std::string pageValue;
  std::string controllerValue;  // empty when the controller's is not known
  bool differsFromPage = false;
  bool differsFromController = false;
};
std::vector<Comparison> CompareWithPageAndController(const Settings& file, const Settings& page,
                                                     const std::optional<Settings>& controller);

}  // namespace settingsfile
