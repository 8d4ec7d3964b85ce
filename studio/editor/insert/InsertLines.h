#pragma once
// The source lines the command-insertion dialogs insert, built from what the
// user chose in a dialog. Plain C++: a dialog hands in its choices by control
// name and gets the lines back, so every command's lines can be checked
// without a window.
//
// Texts are UTF-8. What the user typed is copied unchanged: the dialogs
// teach the language's forms, the compiler judges the result.

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace insert {

// The three kinds of operand a register dialog offers, in the order of
// their combo texts.
enum class OperandKind { Number, ModbusRegister, DeviceRegister };
// The user-memory register types "INT", "DINT", "REAL".
enum class MemoryType { Int, Dint, Real };

struct Operand {
  OperandKind kind = OperandKind::Number;
  std::string value;  // the value box: a number, or a user-memory register number
  MemoryType memoryType = MemoryType::Int;
  std::string entry;     // the register or variable chosen in the list
  int registerRow = -1;  // its row in the register table; -1 for a variable
  std::string index;     // the index combo's text
};

// "1000", "$D12", "PosM2", "LinX" or a variable's name.
std::string OperandText(const Operand& operand);

// What a dialog's controls hold, by control name: the texts of edit boxes,
// combos and list selections, the check boxes and radio buttons that are
// on, and the operand selectors ("Arg1", "Arg2").
struct Choices {
  std::map<std::string, std::string, std::less<>> texts;
  std::set<std::string, std::less<>> checked;
  std::map<std::string, Operand, std::less<>> operands;

  // Empty for a control that is not there.
  const std::string& Text(std::string_view name) const;
  bool On(std::string_view name) const;
  Operand Arg(std::string_view name) const;
  // "M1" to "M4" from the axis buttons Rb_M1 to Rb_M4; M1 when none is on.
  std::string Axis() const;
};

using Lines = std::vector<std::string>;

struct Command {
  std::string_view item;    // the context menu item's name
  std::string_view dialog;  // the dialog's class name
  // No lines when a choice the line cannot do without is missing (no label
  // to jump to, no position to move to).
  Lines (*build)(const Choices&);
};

extern const std::array<Command, 25> kCommands;

// The command of a context menu item, or null.
const Command* FindCommand(std::string_view item);

// The function names of the Modbus register dialogs for their types "WORD",
// "INT", "DWORD", "DINT", "REAL"; empty for another text.
std::string ModbusReadFunction(std::string_view type);
std::string ModbusWriteFunction(std::string_view type);

}  // namespace insert
