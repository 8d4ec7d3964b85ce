/*
 * Keeps the position rows, each a name and four axis cells, and turns them into the controller's
 * binary position block and into a semicolon-separated text file. BuildPositionBlock checks each
 * of up to kMaxPositions rows with CheckRow and writes an axis mask and four floats per record.
 * FinishBlock then appends the count and a CRC after the full record area. When a row fails, the
 * block is left zeroed with a count of 0. LoadPositionFile replaces the rows with those read
 * before the first bad line.
 */
#include "PositionTable.h"

#include <algorithm>

#include "controller/BytePack.h"
#include "Crc16.h"
#include "Lexicon.h"
#include "NumberFormat.h"
#include "TextCodec.h"
#include "Tokenizer.h"

namespace kvl {
namespace {

// An axis marked this way is skipped by CheckRow, which leaves its bit in the axis mask clear.
bool IsUnusedMark(std::string_view cell) { return cell == "x" || cell == "X"; }

// A new table starts with this one row, all four axes marked unused.
PositionRow FreshRow() { return PositionRow{"POS0", {"x", "x", "x", "x"}}; }

void FinishBlock(PositionBlock& block, std::uint16_t count) {
  // The tail always follows kMaxPositions records, whatever the count; it holds the count and, two
  // bytes further on, a CRC over just the count records, so a count of 0 gives a CRC over no
  // bytes.
  std::uint8_t* tail = block.bytes.data() + kMaxPositions * controller::kPositionRecordSize;
  controller::PutU16(count, tail);
  controller::PutU16(devlink::Crc16(block.bytes.data(), count * controller::kPositionRecordSize), tail + 2);
}

// The five fields of a line, cut at its semicolons; a line with fewer
// repeats its last field. False when the line has more than five.
bool Fields(std::string_view line, std::string_view (&fields)[5]) {
  std::size_t count = 0;
  // Example: «P;1;2» gives P, 1, 2, 2, 2, and a line with no semicolon repeats its single field
  // five times.
  while (count < 5) {
    const auto semicolon = line.find(';');
    fields[count++] = line.substr(0, semicolon);
    if (semicolon == std::string_view::npos) break;
    line.remove_prefix(semicolon + 1);
    // A semicolon still found after the fifth field means a sixth field, even an empty one, so
    // «A;1;2;3;4;» fails as well.
    if (count == 5) return false;
  }
  for (std::size_t f = count; f < 5; ++f) fields[f] = fields[count - 1];
  return true;
}

}  // namespace

std::uint16_t PositionBlock::Count() const {
  return controller::GetU16(bytes.data() + kMaxPositions * controller::kPositionRecordSize);
}

std::uint16_t PositionBlock::Crc() const {
  return controller::GetU16(bytes.data() + kMaxPositions * controller::kPositionRecordSize + 2);
}

PositionTable::PositionTable() : rows_{FreshRow()} {}

bool PositionTable::AddPosition() {
  // The new row is named after the row count it creates: with one row present, the new row is
  // «POS2».
  if (static_cast<int>(rows_.size()) >= kMaxPositions) return false;
  const std::string zero = numfmt::FormatFixed(0.0, 15, 1);
  rows_.push_back(PositionRow{"POS" + std::to_string(rows_.size() + 1), {zero, zero, zero, zero}});
  return true;
}

bool PositionTable::DeleteRow(int index) {
  // A table is never brought below one row this way.
  if (rows_.size() <= 1 || index < 0 || index >= static_cast<int>(rows_.size())) return false;
  rows_.erase(rows_.begin() + index);
  return true;
}

void PositionTable::ClearToFirstRow() {
  if (rows_.size() > 1) rows_.resize(1);
}

std::optional<int> PositionTable::FindPosition(std::string_view name) const {
  // Only the rows the block can hold are searched, and the first row with the name wins when names
  // repeat.
  const std::size_t n = std::min(rows_.size(), static_cast<std::size_t>(kMaxPositions));
  for (std::size_t i = 0; i < n; ++i)
    if (rows_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

RowCheck CheckRow(const PositionRow& row, int index) {
  RowCheck check;
  // A reserved name, or one containing a separator, fails column 1 before any axis is read.
  if (IsReservedName(row.name) != 0) {
    check.failedColumn = 1;
    return check;
  }
  PositionRecord& rec = check.record;
  for (int axis = 0; axis < 4; ++axis) {
    const std::string& cell = row.coords[axis];
    if (IsUnusedMark(cell)) continue;
    double value = 0;
    // A number in the language's shape that the program's separator cannot
    // read (the other separator, a 0x text) fails the row like any other
    // wrong text instead of ending the whole build.
    if (!IsNumber(cell) || !numfmt::ParseReal(cell, value)) {
      check.failedColumn = 2 + axis;
      return check;
    }
    // Example: cells «x», «5», «x», «2» set bits 1 and 3, giving mask 10.
    rec.axisMask |= static_cast<std::uint8_t>(1u << axis);
    rec.value[axis] = static_cast<float>(value);
  }
  rec.name = row.name;
  rec.row = index;
  check.passed = true;
  return check;
}

BlockBuild BuildPositionBlock(const PositionTable& table, PositionBlock& block) {
  BlockBuild build;
  // Zeroing first leaves byte 0 of each record, the unused axis values and every slot past count
  // at zero.
  block.bytes.fill(0);
  const auto& rows = table.Rows();
  const int count = std::min(static_cast<int>(rows.size()), kMaxPositions);
  for (int i = 0; i < count; ++i) {
    RowCheck check = CheckRow(rows[i], i);
    if (!check.passed) {
      // Zeroed again so that records written for earlier rows do not stay in a block that reports
      // a count of 0.
      block.bytes.fill(0);
      FinishBlock(block, 0);
      build.ok = false;
      build.failure = std::move(check);
      // CheckRow returns before it sets the row on a failure, so the row is filled in here.
      build.failure.record.row = i;
      return build;
    }
    std::uint8_t* entry = block.bytes.data() + i * controller::kPositionRecordSize;
    entry[1] = check.record.axisMask;
    for (int axis = 0; axis < 4; ++axis) controller::PutF32(check.record.value[axis], entry + 2 + 4 * axis);
  }
  FinishBlock(block, static_cast<std::uint16_t>(count));
  return build;
}

// A semicolon or line break in a cell would split the field or the line when the file is read
// back.
bool FitsPositionFile(std::string_view cell) { return cell.find_first_of(";\r\n") == std::string_view::npos; }

std::optional<int> FirstRowOutsideFile(const PositionTable& table) {
  const auto& rows = table.Rows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const bool fits = FitsPositionFile(rows[r].name) &&
                      std::all_of(rows[r].coords.begin(), rows[r].coords.end(), FitsPositionFile);
    if (!fits) return static_cast<int>(r);
  }
  return std::nullopt;
}

std::string SavePositionFile(const PositionTable& table) {
  std::vector<std::string> lines;
  for (const auto& row : table.Rows()) {
    std::string line = row.name;
    // Five fields joined by ';' with no trailing separator, the shape Fields reads back.
    for (const auto& cell : row.coords) line += ";" + cell;
    lines.push_back(std::move(line));
  }
  return JoinLinesCrLf(lines);
}

PositionLoadResult LoadPositionFile(std::string_view text, PositionTable& table) {
  PositionLoadResult result;
  const std::vector<std::string_view> lines = SplitLineViews(text);
  // Checked before parsing, so in this case the table keeps its rows.
  if (static_cast<int>(lines.size()) > kMaxPositions) {
    result.status = PositionLoad::TooManyLines;
    return result;
  }
  std::vector<PositionRow> rows;
  rows.reserve(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string_view fields[5];
    if (!Fields(lines[k], fields)) {
      result.status = PositionLoad::TooManyFields;
      result.line = static_cast<int>(k);
      // The loop breaks rather than returning, so the rows read before the bad line still replace
      // the table below.
      break;
    }
    // A blank line has five empty fields and so fails here too, as does «P;;1;2;3».
    if (std::any_of(std::begin(fields), std::end(fields), [](std::string_view f) { return f.empty(); })) {
      result.status = PositionLoad::EmptyField;
      result.line = static_cast<int>(k);
      break;
    }
    PositionRow& row = rows.emplace_back();
    row.name = fields[0];
    for (int axis = 0; axis < 4; ++axis) row.coords[axis] = fields[1 + axis];
  }
  // The table's rows are replaced whatever the status, and can end up empty when the first line
  // fails or the text holds no lines.
  table.Rows() = std::move(rows);
  return result;
}

}  // namespace kvl
