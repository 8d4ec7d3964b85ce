// The line builder of the insertion dialogs, on choices given by control
// name: the parts the dialogs' own test does not reach through its table.

#include <gtest/gtest.h>

#include "InsertLines.h"

namespace {

using insert::Choices;
using insert::Lines;

Lines Build(const char* item, const Choices& c) { return insert::FindCommand(item)->build(c); }

struct ModbusCase {
  const char* type;
  const char* read;
  const char* write;
};

class ModbusTypes : public testing::TestWithParam<ModbusCase> {};

// Each register type names its own read and write function.
TEST_P(ModbusTypes, NameTheirFunctions) {
  const ModbusCase& t = GetParam();
  Choices c;
  c.texts = {{"CB_RegType", t.type}, {"Edit_strSlaveAddr", "3"}, {"Edit_strRegAddr", "40"}, {"Edit_X", "$I2"}};
  EXPECT_EQ(Build("MODBUSR_Reg", c), Lines{std::string("SET $I2 = ") + t.read + "(3, 40)"});
  EXPECT_EQ(Build("MODBUSW_Reg", c), Lines{std::string(t.write) + "(3, 40, $I2)"});
}

INSTANTIATE_TEST_SUITE_P(All, ModbusTypes,
                         testing::Values(ModbusCase{"WORD", "MODBUSR_W", "MODBUSW_W"},
                                         ModbusCase{"INT", "MODBUSR_I", "MODBUSW_I"},
                                         ModbusCase{"DWORD", "MODBUSR_DW", "MODBUSW_DW"},
                                         ModbusCase{"DINT", "MODBUSR_DI", "MODBUSW_DI"},
                                         ModbusCase{"REAL", "MODBUSR_REAL", "MODBUSW_REAL"}));

// A choice a line cannot do without gives no line rather than half of one:
// an unknown register type, no label, an empty position list.
TEST(InsertLines, MissingSubjectGivesNoLines) {
  Choices c;
  c.texts = {{"CB_RegType", "word"}, {"Edit_X", "NOWA"}};
  EXPECT_TRUE(Build("MODBUSR_Reg", c).empty());
  EXPECT_TRUE(Build("MODBUSW_Reg", c).empty());
  EXPECT_TRUE(Build("JUMP", Choices{}).empty());
  EXPECT_TRUE(Build("MOVEPTP", Choices{}).empty());
  Choices fromTable;
  fromTable.checked = {"CheckBox_ParamTable"};
  for (const char* item : {"MOVELIN", "DOCIRC", "DOARC"}) EXPECT_TRUE(Build(item, fromTable).empty()) << item;
}

// The index follows only a register that takes one.
TEST(InsertLines, OperandIndexOnlyForIndexedRegisters) {
  insert::Operand op;
  op.kind = insert::OperandKind::DeviceRegister;
  op.index = "7";
  op.entry = "OUT", op.registerRow = 0;
  EXPECT_EQ(insert::OperandText(op), "OUT7");
  op.entry = "OUTPUTS", op.registerRow = 1;
  EXPECT_EQ(insert::OperandText(op), "OUTPUTS");
}

}  // namespace
