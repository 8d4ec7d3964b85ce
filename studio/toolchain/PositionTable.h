#pragma once
// The table of named target positions that motion commands refer to
// («MOVEPTP @name»): rows of text cells as the user typed them, the check of
// one row, the binary position block that goes into the compiled program and
// the controller, and the semicolon-separated position file.
//
// Cells hold Windows-1250 text, like the file. Coordinates are converted with
// the program's decimal separator (numfmt::DecimalSeparator).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/Records.h"

namespace kvl {

constexpr int kMaxPositions = static_cast<int>(controller::kPositionSlots);

struct PositionRow {
  std::string name;
  std::array<std::string, 4> coords;  // M1/X, M2/Y, M3/Vel/R, M4/A; "x" or "X": axis unused
  friend bool operator==(const PositionRow&, const PositionRow&) = default;
};

struct PositionRecord {
  std::string name;
  int row = 0;  // position index
  std::array<float, 4> value{};
  std::uint8_t axisMask = 0;  // bit 0: M1/X ... bit 3: M4/A
};

struct RowCheck {
  bool passed = false;
  int failedColumn = 0;  // 1: the name, 2...5: the coordinate of M1/X ... M4/A
  PositionRecord record;
};

// The block: entries of 18 bytes (0, axis mask, four singles), the count of
// positions and the Crc16 over count entries, all little-endian.
struct PositionBlock {
  std::array<std::uint8_t, controller::kPositionBlockSize> bytes{};
  std::uint16_t Count() const;
  std::uint16_t Crc() const;
};

class PositionTable {
 public:
  // A new table: one row POS0 with every axis unused.
  PositionTable();
  explicit PositionTable(std::vector<PositionRow> rows) : rows_(std::move(rows)) {}

  const std::vector<PositionRow>& Rows() const { return rows_; }
  std::vector<PositionRow>& Rows() { return rows_; }

  // Appends "POS" followed by the row count with the header row included,
  // and 0.0 in every coordinate. False when the table is full.
  bool AddPosition();
  // Removes one row; the last remaining row stays. False when nothing changed.
  bool DeleteRow(int index);
  // Leaves only the first row.
  void ClearToFirstRow();

  // Position index of the first row whose name equals `name` exactly.
  std::optional<int> FindPosition(std::string_view name) const;

 private:
  std::vector<PositionRow> rows_;
};

RowCheck CheckRow(const PositionRow& row, int index);

struct BlockBuild {
  bool ok = true;
  RowCheck failure;  // the first row that failed, when !ok
};

// Rebuilds the block from scratch. A failing row leaves a block without
// positions (count 0) rather than one that mixes new and stale entries.
BlockBuild BuildPositionBlock(const PositionTable& table, PositionBlock& block);

// Whether the file can carry a cell: ";" separates its fields and a line
// break its rows, so a cell holding either would come back in other columns.
bool FitsPositionFile(std::string_view cell);
// The first row with a cell the file cannot carry, or none.
std::optional<int> FirstRowOutsideFile(const PositionTable& table);

// The file: per row the name and the four coordinates as typed, joined by ";",
// each line ended by CR LF. Callers check FirstRowOutsideFile first.
std::string SavePositionFile(const PositionTable& table);

enum class PositionLoad { Ok, EmptyField, TooManyFields, TooManyLines };

struct PositionLoadResult {
  PositionLoad status = PositionLoad::Ok;
  int line = -1;  // 0-based line of an empty field or of too many fields
};

// Reads the file text. An empty field, or a line of more than five fields
// (a name that held ";" would shift every coordinate), ends loading: the rows
// before it are kept. A file of more than 200 lines is refused and the table
// left as it was.
PositionLoadResult LoadPositionFile(std::string_view text, PositionTable& table);

}  // namespace kvl
