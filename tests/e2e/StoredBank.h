#pragma once
// A program bank as qtr316sim keeps it in its state file. Kept apart from
// the Qt tests: Qt's `slots` keyword clashes with the compiler's program
// image.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StoredBank {
  int count = 0;
  std::uint16_t checksum = 0;
  std::vector<std::uint8_t> used;  // the count records the checksum covers
};

std::optional<StoredBank> ReadProgramBank(const std::string& stateFile, int bank, std::string& error);
