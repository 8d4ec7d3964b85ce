// Statement arguments into 16-byte instruction records.

#include <initializer_list>

#include "controller/BytePack.h"
#include "Compiler.h"
#include "Lexicon.h"

namespace kvl {
namespace {

// kVariableCreated counts as success along with kOk, so it passes these checks and can still be
// returned at the end.
bool IsError(int r) { return r != code::kOk && r != code::kVariableCreated; }

bool IsReal(const Operand& o) { return o.type == optype::kReal; }

// Callers chain this with || and stop at the first nonzero result, so the count is checked before
// any operand is resolved.
int ExactCount(TokenSpan args, std::size_t n) {
  return args.size() == n ? code::kOk : code::kArgumentCount;
}

// The controller keeps 8-bit integers there: the constant, cut to 8 bits.
// The slave address and the register count are stored in one byte each:
// a value that does not fit is refused, not cut.
bool FitsByte(const Operand& o) { return o.constant >= 0 && o.constant <= 255; }

// Converts through int32 and keeps the low 8 bits. Callers first require an integer type and
// FitsByte, so the value is stored unchanged: 200 stays 200.
std::uint8_t LowByteOfConstant(const Operand& o) {
  return static_cast<std::uint8_t>(static_cast<std::int32_t>(o.constant));
}

}  // namespace

// SET destination = source1 [operator [source2]]; also the test for a bare
// assignment. A variable created for the destination stays created even when
// a later check fails.
int Compiler::Assign(TokenSpan args, Record& record) {
  // Layout: destination in short form from byte 1, first source from byte 5, operator code at byte
  // 10, second source from byte 11. Absent parts are written from default operands and
  // optype::kNone.
  Operand dest, src1, src2;
  const int destResult = AssignDestination(args, dest);
  if (IsError(destResult)) return destResult;
  if (IsRegister(dest) && dest.readOnly) return code::kReadOnly;
  // AssignDestination's count check guarantees that args[1] and args[2] exist.
  if (args[1] != "=") return code::kBadSetOperator;
  if (const int r = ResolveOperand(args[2], false, src1); IsError(r)) return r;
  std::uint8_t operation = optype::kNone;
  // Four arguments give an operator without a second source; five give both.
  if (args.size() >= 4) {
    const int k = FindOperator(args[3]);
    if (k < 0) return code::kBadSet;
    operation = controller::kOperators[k].code;
  }
  if (args.size() == 5)
    if (const int r = ResolveOperand(args[4], false, src2); IsError(r)) return r;
  PutShortOperand(record, 1, dest);
  PutOperand(record, 5, src1);
  record[10] = operation;
  PutOperand(record, 11, src2);
  // Returning destResult lets a kVariableCreated from the destination reach the caller after every
  // later step succeeded.
  return destResult;
}

int Compiler::AssignDestination(TokenSpan args, Operand& destination) {
  if (args.size() < 3 || args.size() > 5) return code::kArgumentCount;
  return ResolveOperand(args[0], true, destination);
}

int Compiler::CompileStatement(std::uint8_t opcode, TokenSpan args, Record& record) {
  // Byte 0 holds the opcode even when the statement is refused below.
  record[0] = opcode;
  // Reading an argument the line does not have is an unidentified error.
  auto arg = [&](std::size_t i) -> const std::string_view* { return i < args.size() ? &args[i] : nullptr; };
  auto resolve = [&](std::size_t i, Operand& o) {
    return arg(i) ? ResolveOperand(*arg(i), false, o) : code::kUnidentified;
  };
  Operand a, b, c, d;
  int r = code::kOk;

  switch (opcode) {
    case controller::op::kSet:
      return Assign(args, record);

    case controller::op::kIf:
    case controller::op::kWhile:
    case controller::op::kWait: {
      // Condition layout: left operand from byte 1, comparison code at byte 6, right operand from
      // byte 7. Bytes 12 to 15 are left for LinkBlocks to fill with instruction indices.
      if ((r = ExactCount(args, 3)) || (r = resolve(0, a))) return r;
      const int cmp = FindComparison(args[1]);
      if (cmp < 0) return code::kBadComparison;
      if ((r = resolve(2, b))) return r;
      PutOperand(record, 1, a);
      record[6] = controller::kComparisons[cmp].code;
      PutOperand(record, 7, b);
      return code::kOk;
    }

    case controller::op::kEndif: case controller::op::kElse: case controller::op::kEndwhile: case controller::op::kReturn: case controller::op::kEnd:
    case controller::op::kProgreset: case controller::op::kEndswitch: case controller::op::kWaitpos:
      // These statements take no argument, and any token after the keyword is refused.
      return args.empty() ? code::kOk : code::kCharactersAfterCommand;

    case controller::op::kDelay:
      if ((r = resolve(0, a))) return r;
      PutOperand(record, 1, a);
      return code::kOk;

    case controller::op::kJump: {
      // With any argument count other than one, a single space is looked up in place of a name.
      // The 16-bit index is stored as a 32-bit value from byte 1.
      const std::uint16_t target = FindLabel(args.size() == 1 ? args[0] : " ");
      if (target == kNotFound) return code::kBadJumpLabel;
      controller::PutU32(target, record.data() + 1);
      return code::kOk;
    }

    case controller::op::kSwitch:
    case controller::op::kCase:
      if ((r = ExactCount(args, 1)) || (r = resolve(0, a))) return r;
      PutOperand(record, 1, a);
      return code::kOk;

    case controller::op::kPulse:
      if ((r = ExactCount(args, 2)) || (r = resolve(0, a)) || (r = resolve(1, b))) return r;
      // The first argument must be a register whose type code is 0.
      if (!(IsRegister(a) && a.type == 0)) return code::kBadFirstArgument;
      PutShortOperand(record, 1, a);
      PutOperand(record, 5, b);
      return code::kOk;

    case 20: case 21: case 22: case 23: case 24: case 25:  // MODBUSW_OUT ... MODBUSW_REAL
      if ((r = ExactCount(args, 3)) || (r = resolve(0, a)) || (r = resolve(1, b)) || (r = resolve(2, c)))
        return r;
      // Only the first two operands are refused as real. The three operands start at bytes 1, 6
      // and 11.
      if (IsReal(a) || IsReal(b)) return code::kRealArgument;
      PutOperand(record, 1, a);
      PutOperand(record, 6, b);
      PutOperand(record, 11, c);
      return code::kOk;

    case controller::op::kModbusrNreg:
      if ((r = ExactCount(args, 4)) || (r = resolve(0, a)) || (r = resolve(1, b)) || (r = resolve(2, c)) ||
          (r = resolve(3, d)))
        return r;
      // The first and third arguments must be integer constants within 0 to 255. A 300 in either
      // place passes this test but fails FitsByte, and is reported as a bad first argument.
      if (a.type != optype::kInteger || c.type != optype::kInteger || IsReal(b) || IsReal(d))
        return code::kRealArgument;
      if (!FitsByte(a) || !FitsByte(c)) return code::kBadFirstArgument;
      // Each constant takes one byte, at 1 and 7, so the operands after them start at bytes 2 and
      // 8.
      record[1] = LowByteOfConstant(a);
      PutOperand(record, 2, b);
      record[7] = LowByteOfConstant(c);
      PutOperand(record, 8, d);
      return code::kOk;

    case 30: case 31:  // MEM_COPY, MEM_SET
      if ((r = ExactCount(args, 3)) || (r = resolve(0, a)) || (r = resolve(1, b)) || (r = resolve(2, c)))
        return r;
      if (IsReal(a) || IsReal(b) || IsReal(c)) return code::kRealArgument;
      PutOperand(record, 1, a);
      PutOperand(record, 6, b);
      PutOperand(record, 11, c);
      return code::kOk;

    case 100: case 101: case 102: case 103: case 104: {  // HOME, VABS, VREL, PABS, PREL
      if ((r = resolve(0, a))) return r;
      // The drive is checked as written, before definitions apply.
      const std::string_view drive = args[0];
      const bool named = drive.size() == 2 && drive[0] == 'M' && drive[1] >= '1' && drive[1] <= '4';
      if (!named || !IsRegister(a)) return code::kBadMotionArgument;
      if ((r = resolve(1, b))) return r;
      record[1] = 6;  // the M register
      // For M3, byte 2 is 3; the target operand follows from byte 3.
      record[2] = static_cast<std::uint8_t>(drive[1] - '0');
      PutOperand(record, 3, b);
      return code::kOk;
    }

    case 105: case 106:  // BRAKE, STOP
      if ((r = resolve(0, a))) return r;
      if (!IsRegister(a)) return code::kBadBrakeArgument;
      // Only the register's type code and its index, cut to 8 bits, are stored.
      record[1] = a.type;
      record[2] = static_cast<std::uint8_t>(a.index);
      return code::kOk;

    case 108: case 109: case 110: case 111: case 112: case 115: case 116: case 117: {  // motion
      if (!arg(0)) return code::kUnidentified;
      // For a leading '@', the stored position's index becomes an integer constant: if
      // FindPosition yields 5, the operand is 5.
      if (args[0][0] == '@') {
        const auto index = FindPosition(args[0].substr(1));
        if (!index) return code::kPositionNotFound;
        a = Operand{optype::kInteger, 0, static_cast<float>(*index), false};
      } else if ((r = resolve(0, a))) {
        return r;
      }
      PutOperand(record, 1, a);
      return code::kOk;
    }

    default:
      // Opcodes not listed, including gaps in the numbered ranges, are refused.
      return code::kUnknownFunction;
  }
}

// Walks blocks_ in program order with separate stacks of open IFs and WHILEs, writing 16-bit
// instruction indices into records already compiled. Each error carries the index of the entry
// that caused it.
LinkResult Compiler::LinkBlocks() {
  struct IfLevel {
    int ifIndex;
    int elseIndex;  // -1: no ELSE yet
  };
  std::vector<IfLevel> ifs;
  std::vector<int> whiles;
  ifs.reserve(kMaxNesting);
  whiles.reserve(kMaxNesting);
  auto slot = [&](int index) { return image_.slots[index].data(); };

  for (const auto& e : blocks_) {
    switch (e.opcode) {
      case controller::op::kIf:
        // The limit is counted per kind: up to kMaxNesting IFs and kMaxNesting WHILEs may be open
        // at once.
        if (static_cast<int>(ifs.size()) >= kMaxNesting) return {code::kNestingTooDeep, e.index};
        ifs.push_back({e.index, -1});
        break;
      case controller::op::kElse:
        // A second ELSE of one IF is refused at any depth: it would replace
        // the first in the IF record and leave that one without its end.
        if (ifs.empty() || ifs.back().elseIndex >= 0) return {code::kIfElseEndif, e.index};
        ifs.back().elseIndex = e.index;
        controller::PutU16(static_cast<std::uint16_t>(e.index), slot(ifs.back().ifIndex) + 14);
        break;
      case controller::op::kEndif: {
        if (ifs.empty()) return {code::kIfElseEndif, e.index};
        const IfLevel level = ifs.back();
        ifs.pop_back();
        // Bytes 12-13 of the IF, and of its ELSE when there is one, receive the ENDIF's index.
        controller::PutU16(static_cast<std::uint16_t>(e.index), slot(level.ifIndex) + 12);
        if (level.elseIndex >= 0) controller::PutU16(static_cast<std::uint16_t>(e.index), slot(level.elseIndex) + 12);
        break;
      }
      case controller::op::kWhile:
        if (static_cast<int>(whiles.size()) >= kMaxNesting) return {code::kNestingTooDeep, e.index};
        whiles.push_back(e.index);
        break;
      case controller::op::kEndwhile: {
        if (whiles.empty()) return {code::kExtraEndwhile, e.index};
        const int w = whiles.back();
        whiles.pop_back();
        // WHILE at 5 with ENDWHILE at 9 leaves 9 in record 5's bytes 12-13, and gives record 9 a
        // copy of record 5's bytes 1-11 and 5 in bytes 12-13.
        controller::PutU16(static_cast<std::uint16_t>(e.index), slot(w) + 12);
        // The loop's end evaluates the same condition and jumps back.
        std::copy(slot(w) + 1, slot(w) + 12, slot(e.index) + 1);
        controller::PutU16(static_cast<std::uint16_t>(w), slot(e.index) + 12);
        break;
      }
      default:
        break;
    }
  }
  // An unclosed block is reported at the last entry's index, or 0 for an empty list.
  const int last = blocks_.empty() ? 0 : blocks_.back().index;
  if (!ifs.empty()) return {code::kMissingEndif, last};
  if (!whiles.empty()) return {code::kMissingEndwhile, last};
  return {};
}

// Every CASE or ENDSWITCH is written into bytes 6-7 of the entry before it. At ENDSWITCH, its
// index goes into bytes 8-9 of the SWITCH and each CASE. With SWITCH 2, CASE 4, CASE 7 and
// ENDSWITCH 9, records 2, 4 and 7 hold 4, 7 and 9 at byte 6, and 9 at byte 8.
LinkResult Compiler::LinkSwitches() {
  auto slot = [&](int index) { return image_.slots[index].data(); };
  int opened = 0, closed = 0;
  for (std::size_t i = 0; i < switches_.size(); ++i) {
    if (switches_[i].opcode != controller::op::kSwitch) continue;  // CASE, ENDSWITCH outside a switch
    ++opened;
    std::size_t previous = i;
    for (std::size_t j = i + 1; j < switches_.size(); ++j) {
      const BlockEntry& e = switches_[j];
      // A SWITCH before the current one's ENDSWITCH is refused, so switches cannot nest.
      if (e.opcode == controller::op::kSwitch) return {code::kSwitchBlock, switches_[i].index};
      controller::PutU16(static_cast<std::uint16_t>(e.index), slot(switches_[previous].index) + 6);
      if (e.opcode == controller::op::kCase) {
        previous = j;
        continue;
      }
      for (std::size_t k = i; k <= previous; ++k)
        controller::PutU16(static_cast<std::uint16_t>(e.index), slot(switches_[k].index) + 8);
      ++closed;
      // The outer loop's increment then steps past the ENDSWITCH.
      i = j;
      break;
    }
  }
  // A SWITCH without ENDSWITCH leaves closed below opened and is reported at the last entry's
  // index.
  if (closed != opened) return {code::kSwitchBlock, switches_.empty() ? 0 : switches_.back().index};
  return {};
}

}  // namespace kvl
