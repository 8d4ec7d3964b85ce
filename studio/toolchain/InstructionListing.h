#pragma once
// The instruction records of the last compilation as a developer reads
// them: index, source line, keyword and the 16 bytes, one row each.

#include <string>
#include <vector>

#include "Compiler.h"

namespace kvl {

struct ListingRow {
  int instruction = 0;
  int line = -1;        // 0-based Program-document line, -1 when none is recorded
  std::string keyword;  // of the opcode; "INT" for an interrupt entry, "?" for a code the table lacks
  std::string bytes;    // "01 00 ..." (16 bytes, hexadecimal)
};

std::vector<ListingRow> InstructionListing(const Compiler& compiler);

// Fixed-width columns for a monospaced box; the header names them.
std::string ListingHeader();
std::string FormatListingRow(const ListingRow& row);

}  // namespace kvl
