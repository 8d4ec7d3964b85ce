#pragma once
// The controller's instruction set: the opcode of every statement (byte 0 of
// an instruction record), the register codes and operand types, the codes of
// the comparisons of IF, WHILE and WAIT, and the codes of the operators and
// functions of an assignment. The
// compiler's lexicon and the interpreter both read them from here, so a code
// the compiler writes is the code the interpreter executes.
//
// The tables keep the order the editor lists them in; the first match wins
// wherever they are searched.

#include <array>
#include <cstdint>
#include <string_view>

namespace controller {

namespace op {
constexpr std::uint8_t kSet = 1, kIf = 2, kEndif = 3, kElse = 4, kWhile = 5, kEndwhile = 6, kWait = 7,
                       kDelay = 8, kJump = 9, kReturn = 10, kInterruptEntry = 11, kEnd = 12, kProgreset = 13,
                       kSwitch = 14, kCase = 15, kEndswitch = 16, kPulse = 17;
constexpr std::uint8_t kModbuswOut = 20, kModbuswI = 21, kModbuswDi = 22, kModbuswW = 23, kModbuswDw = 24,
                       kModbuswReal = 25, kModbusrNreg = 26;
constexpr std::uint8_t kMemCopy = 30, kMemSet = 31;
constexpr std::uint8_t kHome = 100, kVabs = 101, kVrel = 102, kPabs = 103, kPrel = 104, kBrake = 105, kStop = 106,
                       kWaitpos = 107, kMoveptp = 108, kMovelin = 109, kMovelinRel = 110, kMovetocirc = 111,
                       kDocirc = 112, kDoarc = 115, kMovelin2 = 116, kMovelin2Rel = 117;
}  // namespace op

// Comparisons between the two operands of IF, WHILE and WAIT.
namespace cmp {
constexpr std::uint8_t kLess = 0x3C, kEqual = 0x3D, kGreater = 0x3E, kGreaterEqual = 0x7B, kLessEqual = 0x79,
                       kNotEqual = 0x5E, kBitAnd = 0x26, kBitOr = 0x7C, kAnd = 0x4C, kOr = 0xF8;
}  // namespace cmp

// Operators and functions of an assignment. The same text may carry another
// code as a comparison ("|" is kBitOr here and cmp::kBitOr there), and one
// code may mean different things in the two tables (0x7C).
namespace oper {
constexpr std::uint8_t kNone = 0xF0;  // a plain copy: SET X = A
constexpr std::uint8_t kAdd = 0x2B, kSub = 0x2D, kMul = 0x2A, kDiv = 0x2F, kBitAnd = 0x26, kMod = 0x25,
                       kBitOr = 0xAE, kNot = 0x21, kShr = 0x7C, kShl = 0x78, kOr = 0xF8, kAnd = 0x4C;
constexpr std::uint8_t kMin = 0xC8, kMax = 0xC9, kSqrt = 0xCA, kSin = 0xCB, kCos = 0xCC, kTg = 0xCD, kCtg = 0xCE,
                       kAsin = 0xCF, kAcos = 0xD0;
// Reads of a Modbus slave's registers into the destination.
constexpr std::uint8_t kModbusrIn = 0xDC, kModbusrOut = 0xDD, kModbusrI = 0xDE, kModbusrDi = 0xDF,
                       kModbusrW = 0xE0, kModbusrDw = 0xE1, kModbusrReal = 0xE2;
}  // namespace oper

// The type byte of an operand: a register code (0..kMaxRegister, the
// lexicon's register table), user memory read as one of five types, a
// program variable, a constant, or no operand at all.
namespace operand {
constexpr std::uint8_t kMaxRegister = 130;
constexpr std::uint8_t kUserBit = 248, kUserWord = 249, kUserReal = 250, kUserDint = 251, kUserInt = 252,
                       kVariable = 253, kInteger = 254, kReal = 255, kNone = 0xF0;
}  // namespace operand

// Register codes: the type byte of an operand that names a register of the
// controller (the lexicon's register table below gives each its name).
namespace reg {
constexpr std::uint8_t kOut = 0, kOutputs = 1, kIn = 2, kInputs = 3, kAin = 4, kStatus = 5, kMotor = 6, kAcc = 7,
                       kDec = 8, kPos = 9, kVmax = 10, kVact = 11, kStat = 12, kEnc = 13, kXenc = 14, kLimL = 15,
                       kLimR = 16, kFastIn = 17, kDestPos = 18;
constexpr std::uint8_t kPtp = 30, kCircX = 31, kCircY = 32, kCircR = 33, kCircA = 34, kLinX = 35, kLinY = 36,
                       kLinVel = 37, kLinAcc = 38, kVisionNew = 39, kVisionNo = 40, kVisionX = 41, kVisionY = 42,
                       kVisionA = 43, kLinAxis = 44;
// Interrupt configuration, one register per kind of source.
constexpr std::uint8_t kCfgIntIn = 100, kCfgIntModbus = 101, kCfgIntTick = 102, kCfgIntTick100ms = 103,
                       kCfgIntTick1000ms = 104, kCfgIntUserReg = 105, kCfgIntM = 106;
constexpr std::uint8_t kTim = 110, kTimA = 111, kTimB = 112, kMemIndex = 120, kMemInt = 121, kMemDint = 122,
                       kMemReal = 123, kRetentCtrl = 130;
}  // namespace reg

// Interrupt sources, as the interrupt entry's byte 1 numbers them: inputs
// IN1..IN31, a Modbus write, the three ticks, user registers 0..3 changed,
// axes M1..M4 changed state. The lexicon's list of source names is in this
// order.
namespace source {
constexpr int kIn1 = 0, kInCount = 31, kModbus = 31, kTick = 32, kTick100ms = 33, kTick1000ms = 34, kUserReg0 = 35,
              kUserRegCount = 4, kM1 = 39, kAxisCount = 4;
constexpr int kCount = kM1 + kAxisCount;
static_assert(kCount == 43);

// The source an interrupt configuration register sets (code and index as the
// operand carries them: CFGINT_IN1 is kCfgIntIn with index 1), or -1 when
// that register and index name no source.
constexpr int Configured(std::uint8_t code, std::uint16_t index) {
  switch (code) {
    case reg::kCfgIntIn: return index >= 1 && index <= kInCount ? kIn1 + index - 1 : -1;
    case reg::kCfgIntModbus: return kModbus;
    case reg::kCfgIntTick: return kTick;
    case reg::kCfgIntTick100ms: return kTick100ms;
    case reg::kCfgIntTick1000ms: return kTick1000ms;
    case reg::kCfgIntUserReg: return index < kUserRegCount ? kUserReg0 + index : -1;
    case reg::kCfgIntM: return index >= 1 && index <= kAxisCount ? kM1 + index - 1 : -1;
    default: return -1;
  }
}
}  // namespace source

struct CommandInfo {
  std::string_view keyword;
  std::uint8_t opcode;
};

struct RegisterInfo {
  std::string_view name;
  std::uint8_t code;
  bool indexed;   // written with a decimal index behind the name (OUT4)
  bool readOnly;
};

struct CodedName {
  std::string_view name;
  std::uint8_t code;
};

// Every statement keyword. The interrupt entry (op::kInterruptEntry) has no
// keyword: the compiler writes it for an "INT_" or "HARDINT_" label.
inline constexpr std::array<CommandInfo, 41> kCommands = {{
    {"SET", op::kSet},
    {"IF", op::kIf},
    {"ELSE", op::kElse},
    {"ENDIF", op::kEndif},
    {"WAIT", op::kWait},
    {"WHILE", op::kWhile},
    {"ENDWHILE", op::kEndwhile},
    {"SWITCH", op::kSwitch},
    {"CASE", op::kCase},
    {"ENDSWITCH", op::kEndswitch},
    {"DELAY", op::kDelay},
    {"JUMP", op::kJump},
    {"RETURN", op::kReturn},
    {"END", op::kEnd},
    {"PULSE", op::kPulse},
    {"MODBUSW_OUT", op::kModbuswOut},
    {"MODBUSW_I", op::kModbuswI},
    {"MODBUSW_DI", op::kModbuswDi},
    {"MODBUSW_W", op::kModbuswW},
    {"MODBUSW_DW", op::kModbuswDw},
    {"MODBUSW_REAL", op::kModbuswReal},
    {"MODBUSR_NREG", op::kModbusrNreg},
    {"MEM_COPY", op::kMemCopy},
    {"MEM_SET", op::kMemSet},
    {"HOME", op::kHome},
    {"VABS", op::kVabs},
    {"VREL", op::kVrel},
    {"PABS", op::kPabs},
    {"PREL", op::kPrel},
    {"BRAKE", op::kBrake},
    {"STOP", op::kStop},
    {"WAITPOS", op::kWaitpos},
    {"MOVEPTP", op::kMoveptp},
    {"MOVELIN", op::kMovelin},
    {"MOVELIN_REL", op::kMovelinRel},
    {"MOVELIN2", op::kMovelin2},
    {"MOVELIN2_REL", op::kMovelin2Rel},
    {"MOVETOCIRC", op::kMovetocirc},
    {"DOCIRC", op::kDocirc},
    {"DOARC", op::kDoarc},
    {"PROGRESET", op::kProgreset},
}};

inline constexpr std::array<RegisterInfo, 49> kRegisters = {{
    {"OUT", reg::kOut, true, false},
    {"OUTPUTS", reg::kOutputs, false, false},
    {"IN", reg::kIn, true, true},
    {"INPUTS", reg::kInputs, false, true},
    {"AIN", reg::kAin, true, true},
    {"STATUS", reg::kStatus, false, true},
    {"M", reg::kMotor, true, false},
    {"AccM", reg::kAcc, true, false},
    {"DecM", reg::kDec, true, false},
    {"PosM", reg::kPos, true, false},
    {"VmaxM", reg::kVmax, true, false},
    {"VactM", reg::kVact, true, true},
    {"StatM", reg::kStat, true, false},
    {"ENC", reg::kEnc, true, false},
    {"XENC", reg::kXenc, true, true},
    {"LimLM", reg::kLimL, true, false},
    {"LimRM", reg::kLimR, true, false},
    {"FASTIN", reg::kFastIn, true, true},
    {"DestPos", reg::kDestPos, true, true},
    {"PTPM", reg::kPtp, true, false},
    {"CircX", reg::kCircX, false, false},
    {"CircY", reg::kCircY, false, false},
    {"CircR", reg::kCircR, false, false},
    {"CircA", reg::kCircA, false, false},
    {"LinX", reg::kLinX, false, false},
    {"LinY", reg::kLinY, false, false},
    {"LinVel", reg::kLinVel, false, false},
    {"LinAcc", reg::kLinAcc, false, false},
    {"LinAxis", reg::kLinAxis, false, false},
    {"VisionNew", reg::kVisionNew, false, false},
    {"VisionNo", reg::kVisionNo, false, false},
    {"VisionX", reg::kVisionX, false, false},
    {"VisionY", reg::kVisionY, false, false},
    {"VisionA", reg::kVisionA, false, false},
    {"CFGINT_IN", reg::kCfgIntIn, true, false},
    {"CFGINT_MODBUS", reg::kCfgIntModbus, false, false},
    {"CFGINT_TICK", reg::kCfgIntTick, false, false},
    {"CFGINT_TICK_100MS", reg::kCfgIntTick100ms, false, false},
    {"CFGINT_TICK_1000MS", reg::kCfgIntTick1000ms, false, false},
    {"CFGINT_USER_REG", reg::kCfgIntUserReg, true, false},
    {"CFGINT_M", reg::kCfgIntM, true, false},
    {"TIM", reg::kTim, true, false},
    {"TIMA", reg::kTimA, true, false},
    {"TIMB", reg::kTimB, true, false},
    {"MEM_INDEX", reg::kMemIndex, false, false},
    {"MEM_INT", reg::kMemInt, true, false},
    {"MEM_DINT", reg::kMemDint, true, false},
    {"MEM_REAL", reg::kMemReal, true, false},
    {"MEM_RETENT_CTRL", reg::kRetentCtrl, false, false},
}};

inline constexpr std::array<CodedName, 10> kComparisons = {{
    {"<", cmp::kLess},
    {"=", cmp::kEqual},
    {">", cmp::kGreater},
    {">=", cmp::kGreaterEqual},
    {"<=", cmp::kLessEqual},
    {"!=", cmp::kNotEqual},
    {"&", cmp::kBitAnd},
    {"|", cmp::kBitOr},
    {"&&", cmp::kAnd},
    {"||", cmp::kOr},
}};

inline constexpr std::array<CodedName, 28> kOperators = {{
    {"+", oper::kAdd},
    {"-", oper::kSub},
    {"*", oper::kMul},
    {"/", oper::kDiv},
    {"&", oper::kBitAnd},
    {"%", oper::kMod},
    {"|", oper::kBitOr},
    {"!", oper::kNot},
    {">>", oper::kShr},
    {"<<", oper::kShl},
    {"||", oper::kOr},
    {"&&", oper::kAnd},
    {"min", oper::kMin},
    {"max", oper::kMax},
    {"sqrt", oper::kSqrt},
    {"sin", oper::kSin},
    {"cos", oper::kCos},
    {"tg", oper::kTg},
    {"ctg", oper::kCtg},
    {"asin", oper::kAsin},
    {"acos", oper::kAcos},
    {"MODBUSR_IN", oper::kModbusrIn},
    {"MODBUSR_OUT", oper::kModbusrOut},
    {"MODBUSR_I", oper::kModbusrI},
    {"MODBUSR_DI", oper::kModbusrDi},
    {"MODBUSR_W", oper::kModbusrW},
    {"MODBUSR_DW", oper::kModbusrDw},
    {"MODBUSR_REAL", oper::kModbusrReal},
}};

}  // namespace controller
