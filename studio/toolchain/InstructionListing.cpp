/*
 * Turns the compiler's program image into listing rows and lays them out as text. Each record slot
 * gets its index, the source line the compiler recorded for it, a keyword found from the record's
 * first byte, and its bytes as spaced hexadecimal. ListingHeader and FormatListingRow use the same
 * column widths, so the rows line up under the header.
 */
#include "InstructionListing.h"

#include <cstdio>

#include "Lexicon.h"

namespace kvl {
namespace {

std::string KeywordOf(std::uint8_t opcode) {
  // Checked before the command table, so this code always reads «INT» whatever that table holds.
  if (opcode == controller::op::kInterruptEntry) return "INT";
  for (const auto& c : controller::kCommands)
    if (c.opcode == opcode) return std::string(c.keyword);
  return "?";
}

}  // namespace

std::vector<ListingRow> InstructionListing(const Compiler& compiler) {
  const ProgramImage& image = compiler.Image();
  std::vector<ListingRow> rows;
  rows.reserve(image.count);
  for (int k = 0; k < image.count; ++k) {
    const Record& r = image.Slot(k);
    ListingRow row;
    row.instruction = k;
    row.line = compiler.LineOfInstruction(k);
    row.keyword = KeywordOf(r[0]);
    char hex[4];
    for (std::size_t i = 0; i < r.size(); ++i) {
      // Only the first byte lacks the leading space, giving "01 00 …"; hex holds " XX" plus the
      // terminator.
      std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : " %02X", r[i]);
      row.bytes += hex;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string ListingHeader() {
  char text[96];
  std::snprintf(text, sizeof text, "%5s %6s  %-13s %s", "Nr", "Linia", "Komenda", "Rekord (16 bajtów)");
  return text;
}

std::string FormatListingRow(const ListingRow& row) {
  char text[128];
  const std::string line = row.line >= 0 ? std::to_string(row.line + 1) : "-";
  std::snprintf(text, sizeof text, "%5d %6s  %-13s %s", row.instruction, line.c_str(), row.keyword.c_str(),
                row.bytes.c_str());
  return text;
}

}  // namespace kvl
