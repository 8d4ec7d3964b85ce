/*
 * Turns what an insertion dialog holds into the lines of program text it inserts. Each command has
 * a builder that reads the dialog's controls by object name through Choices: Text for a box's or
 * list's text, On for a checked button, Arg for an operand and Axis for the chosen drive, each
 * giving an empty, false, default or M1 result for a name it lacks. kCommands ties each dialog
 * item to its help topic and builder, FindCommand looks an item up, and the dialog calls the
 * builder with the choices it has gathered. Builders that need a selected position, label or known
 * register type give no lines when that is missing.
 */
#include "InsertLines.h"

#include <algorithm>

#include "Lexicon.h"

namespace insert {

namespace {

// Text() returns a reference, so a missing name needs a string that outlives the call; this one is
// returned for every absent control.
const std::string kEmpty;
constexpr std::string_view kIfBody = "// Dodaj tutaj komendy, ktore maja być wykonane, gdy warunek spelniony";
constexpr std::string_view kFunctionBody = "// Dodaj tutaj komendy, ktore maja być wykonane w funkcji";

// Concatenates the parts in order, taking std::string values and literals alike as string_view.
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s += p;
  return s;
}

std::string_view OnOff(bool on) { return on ? "ON" : "OFF"; }

// "= (równy)" gives "=": the sign stands before the explanation.
std::string_view Sign(std::string_view item) { return item.substr(0, item.find(' ')); }

Lines Enable(const Choices& c) { return {Cat({"SET ", c.Axis(), " = ", OnOff(c.On("Cb_Enable"))})}; }
Lines Brake(const Choices& c) { return {"BRAKE " + c.Axis()}; }
Lines Stop(const Choices& c) { return {"STOP " + c.Axis()}; }
Lines Delay(const Choices& c) { return {"DELAY " + c.Text("Edit_strArg1")}; }
Lines SetOut(const Choices& c) { return {Cat({"SET ", c.Text("Cb_OutNR"), " = ", OnOff(c.On("Rb_On"))})}; }

Lines SetVel(const Choices& c) {
  return {Cat({c.On("Rb_VREL") ? "VREL " : "VABS ", c.Axis(), " ", c.Text("Edit_strArg1")})};
}

Lines SetPos(const Choices& c) {
  return {Cat({c.On("Rb_PREL") ? "PREL " : "PABS ", c.Axis(), " ", c.Text("Edit_strArg1")})};
}

// The sign sends the axis towards its left limit switch.
Lines Home(const Choices& c) {
  // Left on M1 with speed 5 gives "HOME M1 -5"; right gives "HOME M1 5".
  return {Cat({"HOME ", c.Axis(), " ", c.On("Rb_HomeDIR") ? "-" : "", c.Text("Edit_strArg1")})};
}

Lines WaitPos(const Choices& c) {
  if (c.On("Cb_All")) return {"WAITPOS"};
  return {Cat({"WAIT ", c.Axis(), " = M_POS_OK"})};
}

Lines ZeroPos(const Choices& c) { return {Cat({"SET Pos", c.Axis(), " = 0"})}; }

Lines Ramp(const Choices& c) {
  const std::string axis = c.Axis();
  // A velocity ramp sets only Acc; a position ramp sets Acc, Dec and Vmax from the other three
  // boxes, e.g. "SET AccM2 = 1".
  if (!c.On("Rb_PosRamp")) return {Cat({"SET Acc", axis, " = ", c.Text("Edit_strVAcc")})};
  return {Cat({"SET Acc", axis, " = ", c.Text("Edit_strXAcc")}), Cat({"SET Dec", axis, " = ", c.Text("Edit_strXDec")}),
          Cat({"SET Vmax", axis, " = ", c.Text("Edit_strXVMax")})};
}

Lines Label(const Choices& c) {
  // The name is taken as typed: "START" gives "START:".
  Lines out{c.Text("Cb_LabelName") + ":"};
  if (c.On("Cb_Return")) {
    out.emplace_back(kFunctionBody);
    out.emplace_back("RETURN");
  }
  return out;
}

Lines Jump(const Choices& c) {
  const std::string& label = c.Text("ListBoxLabels");
  // No selected label gives no lines rather than a bare JUMP.
  if (label.empty()) return {};
  return {"JUMP " + label};
}

// The condition line, a comment line for the user's commands, then ENDIF.
Lines IfBlock(std::string condition) { return {std::move(condition), std::string(kIfBody), "ENDIF"}; }

Lines IfIn(const Choices& c) { return IfBlock(Cat({"IF ", c.Text("Cb_InputNo"), " = ", OnOff(c.On("Rb_ON"))})); }

Lines IfVar(const Choices& c) {
  // Operand texts around the sign: number 5, "<" and number 7 give "IF 5 < 7".
  return IfBlock(Cat(
      {"IF ", OperandText(c.Arg("Arg1")), " ", Sign(c.Text("ListBox_Condition")), " ", OperandText(c.Arg("Arg2"))}));
}

Lines SetReg(const Choices& c) {
  return {Cat({"SET ", OperandText(c.Arg("Arg1")), " = ", OperandText(c.Arg("Arg2"))})};
}

// The position a table-driven move goes to; empty when the table has none.
const std::string& Position(const Choices& c) { return c.Text("ListBoxPos"); }

Lines MovePtp(const Choices& c) {
  if (Position(c).empty()) return {};
  return {"MOVEPTP @" + Position(c)};
}

Lines MoveLin(const Choices& c) {
  const bool relative = c.On("CheckBox_Relative");
  // From the table: the selected position name after @, then WAITPOS; nothing when no position is
  // selected.
  if (c.On("CheckBox_ParamTable")) {
    if (Position(c).empty()) return {};
    return {Cat({relative ? "MOVELIN2_REL @" : "MOVELIN2 @", Position(c)}), "WAITPOS"};
  }
  // Bit n-1 is set for each axis Mn in use, and the mask's one hex digit follows "0x0": M1 and M2
  // give 3, so "LinAxis = 0x03".
  static constexpr char kHex[] = "0123456789ABCDEF";
  int mask = 0;
  for (int axis = 0; axis < 4; ++axis)
    if (c.On("CB_UseM" + std::to_string(axis + 1))) mask |= 1 << axis;
  Lines out{
      Cat({"LinAxis = 0x0", std::string(1, kHex[mask]), "   // Wykonanie ruchu liniowego dla wybranych napędów"})};
  for (int axis = 1; axis <= 4; ++axis) {
    const std::string n = std::to_string(axis);
    // Only the axes in use get a PTPM line, in order M1 to M4.
    if (c.On("CB_UseM" + n)) out.push_back(Cat({"PTPM", n, " = ", c.Text("Edit_M" + n)}));
  }
  // The manual form ends with a 0 argument where the table form has @ and a position name.
  out.emplace_back(relative ? "MOVELIN2_REL 0" : "MOVELIN2 0");
  out.emplace_back("WAITPOS");
  return out;
}

// A circle or arc from the table's position, or from the four circle
// registers set first.
Lines CircleMove(const Choices& c, std::string_view command) {
  if (c.On("CheckBox_ParamTable")) {
    if (Position(c).empty()) return {};
    return {Cat({command, " @", Position(c)}), "WAITPOS"};
  }
  Lines out;
  // Edit_X to Edit_A set CircX, CircY, CircR and CircA, in that order, before the move line.
  for (std::string_view r : {"X", "Y", "R", "A"}) out.push_back(Cat({"SET Circ", r, " = ", c.Text(Cat({"Edit_", r}))}));
  out.push_back(Cat({command, " 0"}));
  out.emplace_back("WAITPOS");
  return out;
}

// MOVETOCIRC only when its radio is checked; otherwise DOCIRC.
Lines DoCirc(const Choices& c) { return CircleMove(c, c.On("RadioButton_MoveToCirc") ? "MOVETOCIRC" : "DOCIRC"); }
Lines DoArc(const Choices& c) { return CircleMove(c, "DOARC"); }

std::string SlaveAndRegister(const Choices& c) {
  return Cat({c.Text("Edit_strSlaveAddr"), ", ", c.Text("Edit_strRegAddr")});
}

Lines ModbusReadIo(const Choices& c) {
  return {Cat({"SET ", c.Text("Edit_X"), " = MODBUSR_IN(", SlaveAndRegister(c), ")"})};
}

Lines ModbusReadReg(const Choices& c) {
  // An unknown register type makes the function name empty, and then no line is given.
  const std::string function = ModbusReadFunction(c.Text("CB_RegType"));
  if (function.empty()) return {};
  return {Cat({"SET ", c.Text("Edit_X"), " = ", function, "(", SlaveAndRegister(c), ")"})};
}

Lines ModbusReadRegs(const Choices& c) {
  // Slave 1, register 1, 4 registers and address 0 give "MODBUSR_NREG(1, 1, 4, 0)".
  return {Cat({"MODBUSR_NREG(", SlaveAndRegister(c), ", ", c.Text("Edit_strRegsNo"), ", ", c.Text("Edit_X"), ")"})};
}

Lines ModbusWriteIo(const Choices& c) {
  return {Cat({"MODBUSW_OUT(", SlaveAndRegister(c), ", ", c.On("Rb_Bit1") ? "1" : "0", ")"})};
}

Lines ModbusWriteReg(const Choices& c) {
  const std::string function = ModbusWriteFunction(c.Text("CB_RegType"));
  if (function.empty()) return {};
  return {Cat({function, "(", SlaveAndRegister(c), ", ", c.Text("Edit_X"), ")"})};
}

// kModbusSuffixes is indexed by a type's position in kModbusTypes, so the two must keep the same
// order and length.
constexpr std::array<std::string_view, 5> kModbusTypes = {"WORD", "INT", "DWORD", "DINT", "REAL"};
constexpr std::array<std::string_view, 5> kModbusSuffixes = {"W", "I", "DW", "DI", "REAL"};

std::string ModbusFunction(std::string_view prefix, std::string_view type) {
  const auto* it = std::find(kModbusTypes.begin(), kModbusTypes.end(), type);
  if (it == kModbusTypes.end()) return {};
  // "DWORD" is at index 2, so with prefix "MODBUSR_" the result is "MODBUSR_DW"; a type not listed
  // gives an empty string.
  return Cat({prefix, kModbusSuffixes[static_cast<std::size_t>(it - kModbusTypes.begin())]});
}

}  // namespace

std::string OperandText(const Operand& operand) {
  switch (operand.kind) {
    case OperandKind::Number:
      return operand.value;
    case OperandKind::ModbusRegister: {
      // The memory type's integer value indexes $I, $D, $R: index 1 with value 10 gives "$D10".
      static constexpr std::string_view kPrefix[] = {"$I", "$D", "$R"};
      return Cat({kPrefix[static_cast<int>(operand.memoryType)], operand.value});
    }
    case OperandKind::DeviceRegister:
      break;
  }
  // A device register takes its index only when registerRow names a row of controller::kRegisters
  // marked indexed; an out-of-range row gives the entry alone.
  const bool indexed = operand.registerRow >= 0 && operand.registerRow < static_cast<int>(controller::kRegisters.size()) &&
                       controller::kRegisters[static_cast<std::size_t>(operand.registerRow)].indexed;
  return indexed ? operand.entry + operand.index : operand.entry;
}

const std::string& Choices::Text(std::string_view name) const {
  const auto it = texts.find(name);
  return it == texts.end() ? kEmpty : it->second;
}

// A control counts as on only when its name is in checked.
bool Choices::On(std::string_view name) const { return checked.find(name) != checked.end(); }

Operand Choices::Arg(std::string_view name) const {
  const auto it = operands.find(name);
  // A missing operand gives a default-constructed Operand.
  return it == operands.end() ? Operand{} : it->second;
}

std::string Choices::Axis() const {
  // The first of Rb_M1 to Rb_M4 that is on; M1 when none is.
  for (const char* axis : {"M1", "M2", "M3", "M4"})
    if (On(Cat({"Rb_", axis}))) return axis;
  return "M1";
}

std::string ModbusReadFunction(std::string_view type) { return ModbusFunction("MODBUSR_", type); }
std::string ModbusWriteFunction(std::string_view type) { return ModbusFunction("MODBUSW_", type); }

// Each entry ties a dialog item to a help topic name and the builder that Lines() calls; items
// must match kDescriptions in InsertDialogs.cpp for a dialog to exist.
const std::array<Command, 25> kCommands = {{
    {"ENABLE", "TTHelp_EN", Enable},
    {"RAMP", "TTHelp_RAMP", Ramp},
    {"SETVEL", "TTHelp_SETVEL", SetVel},
    {"SETPOS", "TTHelp_SETPOS", SetPos},
    {"MOVEPTP", "TTHelp_MOVEPTP", MovePtp},
    {"MOVELIN", "TTHelp_MOVELIN", MoveLin},
    {"DOCIRC", "TTHelp_CIRC", DoCirc},
    {"DOARC", "TTHelp_ARC", DoArc},
    {"HOME", "TTHelp_HOME", Home},
    {"BRAKE", "TTHelp_BRAKE", Brake},
    {"STOP", "TTHelp_STOP", Stop},
    {"WAITPOS", "TTHelp_WAITPOS", WaitPos},
    {"ZEROPOS", "TTHelp_ZEROPOS", ZeroPos},
    {"MODBUSR_IO", "TTHelp_MODBUS_RIO", ModbusReadIo},
    {"MODBUSR_Reg", "TTHelp_MODBUS_R_REG", ModbusReadReg},
    {"MODBUSR_NReg", "TTHelp_MODBUS_R_NREG", ModbusReadRegs},
    {"MODBUSW_IO", "TTHelp_MODBUS_WIO", ModbusWriteIo},
    {"MODBUSW_Reg", "TTHelp_MODBUS_W_REG", ModbusWriteReg},
    {"DELAY", "TTHelp_Delay", Delay},
    {"SETOUT", "TTHelp_SetOUT", SetOut},
    {"SETREG", "TTHelp_SETReg", SetReg},
    {"IFIN", "TTHelp_IFIN", IfIn},
    {"IFVAR", "TTHelp_IFVar", IfVar},
    {"LABEL", "TTHelp_Label", Label},
    {"JUMP", "TTHelp_Jump", Jump},
}};

// A linear search by exact item text; null for an item with no command.
const Command* FindCommand(std::string_view item) {
  for (const Command& c : kCommands)
    if (c.item == item) return &c;
  return nullptr;
}

}  // namespace insert
