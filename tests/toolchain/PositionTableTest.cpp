/*
 * Exercises the position table and the data built from it. A PositionTable holds rows of a name
 * and four coordinate cells, each a number or x for an unused axis. CheckRow turns one row into a
 * record with an axis mask and values, and BuildPositionBlock packs all rows into 18-byte entries,
 * with a count at byte 3600 and a CRC at 3602. The table also round-trips through semicolon text
 * files, and the block follows the 64000-byte program image, its count and its CRC in the compiled
 * file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "controller/BytePack.h"
#include "Crc16.h"
#include "NumberFormat.h"
#include "PositionTable.h"
#include "ProjectFiles.h"

using namespace kvl;

namespace {

struct SeparatorGuard {
  // The default member initializer runs before the constructor body, so this captures the
  // separator in force before the guard overwrites it; the destructor puts it back so the next
  // test starts unchanged.
  char saved = numfmt::DecimalSeparator();
  explicit SeparatorGuard(char s) { numfmt::SetDecimalSeparator(s); }
  ~SeparatorGuard() { numfmt::SetDecimalSeparator(saved); }
};

}  // namespace

TEST(PositionTable, FreshTableBuildsOneUnusedEntry) {
  PositionTable table;
  ASSERT_EQ(table.Rows().size(), 1u);
  EXPECT_EQ(table.Rows()[0], (PositionRow{"POS0", {"x", "x", "x", "x"}}));
  PositionBlock block;
  // Pre-filling with 0xAA exposes any byte the builder fails to write.
  block.bytes.fill(0xAA);
  ASSERT_TRUE(BuildPositionBlock(table, block).ok);
  EXPECT_EQ(block.Count(), 1);
  // With every axis x the mask byte is 0 and all four singles are zero, so the whole 18-byte entry
  // is zero.
  for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(block.bytes[i], 0) << i;
  EXPECT_EQ(block.Crc(), devlink::Crc16(block.bytes.data(), 18));
  EXPECT_EQ(block.bytes[18], 0);  // nothing stale beyond the count
}

// failedColumn is 0 on success, 1 for the name and 2 to 5 for the four coordinates. The mask has
// bit i set for each axis i holding a number, so 10,5 x X -3 gives 1 + 8 = 9 and four numbers give
// 15. Both x and X mark an unused axis, and an empty name passes. Under the comma separator, 10.5,
// 0x10, an empty cell and a lone minus all fail.
TEST(PositionTable, CheckRow) {
  SeparatorGuard comma(',');
  struct Case {
    PositionRow row;
    bool passed;
    int failedColumn;
    std::uint8_t mask;
  };
  const Case cases[] = {
      {{"P1", {"10,5", "x", "X", "-3"}}, true, 0, 9},
      {{"", {"1", "2", "3", "4"}}, true, 0, 15},
      {{"P 1", {"1", "x", "x", "x"}}, false, 1, 0},
      {{"OUT", {"1", "x", "x", "x"}}, false, 1, 0},
      {{"P1", {"1", "abc", "x", "x"}}, false, 3, 0},
      {{"P1", {"1", "x", "10.5", "x"}}, false, 4, 0},  // the other separator
      {{"P1", {"0x10", "x", "x", "x"}}, false, 2, 0},
      {{"P1", {"x", "x", "x", ""}}, false, 5, 0},
      {{"P1", {"x", "x", "x", "-"}}, false, 5, 0},
  };
  for (const auto& c : cases) {
    const RowCheck check = CheckRow(c.row, 7);
    EXPECT_EQ(check.passed, c.passed) << c.row.name << " " << c.row.coords[0];
    EXPECT_EQ(check.failedColumn, c.failedColumn) << c.row.name;
    if (c.passed) {
      EXPECT_EQ(check.record.axisMask, c.mask);
      EXPECT_EQ(check.record.row, 7);
    }
  }
  const RowCheck p1 = CheckRow({"P1", {"10,5", "x", "X", "-3"}}, 0);
  EXPECT_EQ(p1.record.value[0], 10.5f);
  EXPECT_EQ(p1.record.value[3], -3.0f);
}

// Row A uses axes 0 and 2, so its mask is 1 + 4 = 5, and row B's is 2 + 8 = 10. Each value is a
// little-endian single at byte 2 + 4 × axis: 1.0 is 3F800000, so bytes 2-5 read 00 00 80 3F, and
// 2.5 is 40200000 at bytes 10-13.
TEST(PositionTable, BlockLayout) {
  SeparatorGuard point('.');
  PositionTable table({{"A", {"1", "x", "2.5", "x"}}, {"B", {"x", "-1", "x", "100"}}});
  PositionBlock block;
  ASSERT_TRUE(BuildPositionBlock(table, block).ok);
  // entry: 0, mask, four singles (unused axes zero)
  const std::uint8_t entry0[18] = {0, 5, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x20, 0x40, 0, 0, 0, 0};
  // -1.0 is BF800000 at bytes 6-9 and 100.0 is 42C80000 at bytes 14-17, with unused axes left
  // zero.
  const std::uint8_t entry1[18] = {0, 10, 0, 0, 0, 0, 0, 0, 0x80, 0xBF, 0, 0, 0, 0, 0, 0, 0xC8, 0x42};
  EXPECT_EQ(std::memcmp(block.bytes.data(), entry0, 18), 0);
  EXPECT_EQ(std::memcmp(block.bytes.data() + 18, entry1, 18), 0);
  // The count follows room for 200 entries, 200 × 18 = 3600, as a little-endian 16-bit value.
  EXPECT_EQ(block.bytes[3600], 2);
  EXPECT_EQ(block.bytes[3601], 0);
  // The CRC covers only the used entries, 2 × 18 = 36 bytes.
  EXPECT_EQ(controller::GetU16(block.bytes.data() + 3602), devlink::Crc16(block.bytes.data(), 36));
}

// Row A passes but B fails on its first coordinate, the ? cell, which is column 2. The block ends
// with count 0, and byte 1, where A's mask of 1 would sit, stays 0, so no earlier row is written.
TEST(PositionTable, FailingRowLeavesNoPositions) {
  PositionTable table({{"A", {"1", "x", "x", "x"}}, {"B", {"?", "x", "x", "x"}}});
  PositionBlock block;
  const BlockBuild build = BuildPositionBlock(table, block);
  EXPECT_FALSE(build.ok);
  EXPECT_EQ(build.failure.record.row, 1);
  EXPECT_EQ(build.failure.failedColumn, 2);
  EXPECT_EQ(block.Count(), 0);
  EXPECT_EQ(block.bytes[1], 0);
}

// AddPosition names the new row POS plus the row count after adding, so the second row is POS2 and
// the 200th is POS200. It fills each coordinate with zero in the current separator and refuses
// once 200 rows exist.
TEST(PositionTable, AddDeleteClearFind) {
  SeparatorGuard comma(',');
  PositionTable table;
  ASSERT_TRUE(table.AddPosition());
  EXPECT_EQ(table.Rows()[1], (PositionRow{"POS2", {"0,0", "0,0", "0,0", "0,0"}}));
  while (table.Rows().size() < 200) ASSERT_TRUE(table.AddPosition());
  EXPECT_EQ(table.Rows()[199].name, "POS200");
  EXPECT_FALSE(table.AddPosition());
  EXPECT_EQ(table.Rows().size(), 200u);

  table.Rows()[5].name = "POS2";  // a second POS2: the first one wins
  // Lookup is exact and case-sensitive, and returns the first matching index.
  EXPECT_EQ(table.FindPosition("POS0"), 0);
  EXPECT_EQ(table.FindPosition("POS2"), 1);
  EXPECT_EQ(table.FindPosition("pos0"), std::nullopt);

  // Later rows shift down, so POS3 moves from index 2 to index 1.
  EXPECT_TRUE(table.DeleteRow(1));
  EXPECT_EQ(table.Rows()[1].name, "POS3");
  table.ClearToFirstRow();
  EXPECT_EQ(table.Rows().size(), 1u);
  EXPECT_EQ(table.Rows()[0].name, "POS0");
  EXPECT_FALSE(table.DeleteRow(0));  // the last row stays
}

// Save joins the name and four cells with ; and ends each row with CRLF, copying cell bytes as
// they are, so the 0xA3 byte survives the round trip.
TEST(PositionFile, SaveAndLoadRoundTrip) {
  PositionTable table({{"P1", {"10,5", "x", "X", "-3"}}, {"\xA3UK", {"1", "2", "3", "4"}}});
  const std::string text = SavePositionFile(table);
  EXPECT_EQ(text, "P1;10,5;x;X;-3\r\n\xA3UK;1;2;3;4\r\n");
  PositionTable loaded;
  const PositionLoadResult r = LoadPositionFile(text, loaded);
  EXPECT_EQ(r.status, PositionLoad::Ok);
  EXPECT_EQ(loaded.Rows(), table.Rows());
}

// A cell holding the file's separators would load back in other columns.
TEST(PositionFile, CellsTheFileCannotCarry) {
  EXPECT_TRUE(FitsPositionFile("P1"));
  EXPECT_TRUE(FitsPositionFile("10,5"));
  for (const char* cell : {"A;B", "A\nB", "A\rB", ";"}) EXPECT_FALSE(FitsPositionFile(cell)) << cell;
  // FirstRowOutsideFile checks rows in order and returns the first one with any name or coordinate
  // cell that does not fit: row 1 first, then row 2 once row 1 is repaired.
  PositionTable table({{"P1", {"1", "2", "3", "4"}}, {"P2", {"1", "2;5", "3", "4"}}, {"P;3", {"x", "x", "x", "x"}}});
  EXPECT_EQ(FirstRowOutsideFile(table), 1);
  table.Rows()[1].coords[1] = "2";
  EXPECT_EQ(FirstRowOutsideFile(table), 2);
  table.Rows()[2].name = "P3";
  EXPECT_EQ(FirstRowOutsideFile(table), std::nullopt);
}

// line is the zero-based line that set the status, or -1 when the load is Ok. A line with fewer
// than four coordinates repeats its last one: P1;5 gives 5 5 5 5. On a field error, rows before
// the bad line stay and later lines are not loaded. A trailing ; counts as a sixth field, a blank
// line counts as an empty field, and empty text loads zero rows.
TEST(PositionFile, LoadRules) {
  struct Case {
    const char* text;
    PositionLoad status;
    int line;
    std::vector<PositionRow> rows;
  };
  const Case cases[] = {
      {"P1;5", PositionLoad::Ok, -1, {{"P1", {"5", "5", "5", "5"}}}},
      {"P1;1;2\nP2;1;2;3;4", PositionLoad::Ok, -1, {{"P1", {"1", "2", "2", "2"}}, {"P2", {"1", "2", "3", "4"}}}},
      // A sixth field would shift a coordinate out of the table: the line is
      // refused, not cut.
      {"A;1;1;1;1\r\nA;B;1;2;3;4\r\nC;1;1;1;1\r\n", PositionLoad::TooManyFields, 1, {{"A", {"1", "1", "1", "1"}}}},
      {"P;1;2;3;4;", PositionLoad::TooManyFields, 0, {}},
      {"A;1;1;1;1\r\nP1;;5;5;5\r\nB;1;1;1;1\r\n", PositionLoad::EmptyField, 1, {{"A", {"1", "1", "1", "1"}}}},
      {"A;1;1;1;1\n\nB;1;1;1;1", PositionLoad::EmptyField, 1, {{"A", {"1", "1", "1", "1"}}}},
      {"", PositionLoad::Ok, -1, {}},
  };
  for (const auto& c : cases) {
    PositionTable table;
    const PositionLoadResult r = LoadPositionFile(c.text, table);
    EXPECT_EQ(r.status, c.status) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_EQ(table.Rows(), c.rows) << c.text;
  }
}

TEST(PositionFile, MoreThanTwoHundredLinesAreRefused) {
  std::string text;
  for (int i = 0; i < 201; ++i) text.append("P").append(std::to_string(i)).append(";x;x;x;x\r\n");
  PositionTable table;
  EXPECT_EQ(LoadPositionFile(text, table).status, PositionLoad::TooManyLines);
  // Unlike a field error, too many lines loads nothing, so the table keeps its fresh single row.
  EXPECT_EQ(table.Rows().size(), 1u);
  text.resize(text.rfind("P200"));
  EXPECT_EQ(LoadPositionFile(text, table).status, PositionLoad::Ok);
  EXPECT_EQ(table.Rows().size(), 200u);
}

TEST(CompiledFile, RoundTripAndChecks) {
  ProgramImage image;
  image.count = 2;
  image.slots[0][0] = 12;
  image.slots[1][0] = 107;
  image.crc = image.ComputeCrc();
  PositionBlock block;
  ASSERT_TRUE(BuildPositionBlock(PositionTable(), block).ok);
  const std::string bytes = EncodeCompiledProgram(image, block);
  // 67608 = 64000 image bytes + 2 count + 2 CRC + 3604 block bytes (3600 entries, a 2-byte count
  // and a 2-byte CRC).
  ASSERT_EQ(bytes.size(), 67608u);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[64000]), 2);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[64004 + 3600]), 1);

  const CompiledProgram back = DecodeCompiledProgram(bytes);
  EXPECT_EQ(back.status, CompiledFileStatus::Ok);
  EXPECT_EQ(back.image.slots, image.slots);
  EXPECT_EQ(back.image.crc, image.crc);
  EXPECT_EQ(back.positions.bytes, block.bytes);

  auto patched = [&](std::size_t at, std::uint16_t value) {
    std::string b = bytes;
    controller::PutU16(value, reinterpret_cast<std::uint8_t*>(b.data()) + at);
    return DecodeCompiledProgram(b).status;
  };
  // The count is patched without recomputing the CRC, so these statuses follow from the count's
  // range alone: 0 and anything above 4000 are refused.
  EXPECT_EQ(patched(64000, 0), CompiledFileStatus::NoInstructions);
  EXPECT_EQ(patched(64000, 4000), CompiledFileStatus::Ok);
  EXPECT_EQ(patched(64000, 4001), CompiledFileStatus::TooManyInstructions);
  EXPECT_EQ(patched(64004 + 3600, 201), CompiledFileStatus::TooManyPositions);
  EXPECT_EQ(DecodeCompiledProgram(bytes.substr(1)).status, CompiledFileStatus::WrongSize);
}

TEST(ProjectFiles, Names) {
  EXPECT_EQ(DefinitionsPath("/p/prog.prg"), "/p/prog.prgdef");
  EXPECT_EQ(SiblingPath("/p/prog.prg", "kvc"), "/p/prog.kvc");
  EXPECT_EQ(SiblingPath("C:\\p\\a.prg", "csv"), "C:\\p\\a.csv");
  EXPECT_EQ(SiblingPath("abc", "kvc"), std::nullopt);
}
