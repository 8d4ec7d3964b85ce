#pragma once
// The compiler's output as the controller takes it: 4000 slots of 16-byte
// instruction records, the instruction count and the CRC. All fields are
// little-endian. The slot number is the instruction index that links, jump
// targets, interrupt entries, the program counter and the line maps use.

#include <array>
#include <cstdint>
#include <vector>

#include "controller/Instructions.h"
#include "controller/Records.h"

// Qt makes `slots` a macro; windows include this header after Qt's, so the
// member of that name is kept out of its reach here.
#pragma push_macro("slots")
#undef slots

namespace kvl {

using Record = std::array<std::uint8_t, controller::kInstructionRecordSize>;

constexpr int kMaxInstructions = static_cast<int>(controller::kProgramSlots);

struct ProgramImage {
  std::array<Record, kMaxInstructions> slots{};
  std::uint16_t count = 0;
  std::uint16_t crc = 0;  // the Crc16 result, as the image stores it

  // The same records for code that includes Qt, where `slots` is a macro.
  Record& Slot(int index) { return slots[index]; }
  const Record& Slot(int index) const { return slots[index]; }

  void Clear();
  // Crc16 over the first count records; 0xFFFF for an empty program.
  std::uint16_t ComputeCrc() const;
  void Encode(std::uint8_t* out) const;  // controller::kProgramImageSize
  static ProgramImage Decode(const std::uint8_t* in);
};

static_assert(sizeof(ProgramImage::slots) == kMaxInstructions * sizeof(Record), "records must be contiguous");

// Operand fields inside records. Constants (types 254 and 255) carry the
// IEEE single of their value; every other type a 16-bit index or address.
struct Operand {
  std::uint8_t type = controller::operand::kNone;
  std::uint16_t index = 0;
  float constant = 0;
  bool readOnly = false;
};

namespace optype {
using namespace controller::operand;
// The compiler names user memory by the sigils that write it: $B and $b.
constexpr std::uint8_t kUserB = kUserBit, kUserBigB = kUserWord;
}  // namespace optype

inline bool IsRegister(const Operand& o) { return o.type <= optype::kMaxRegister; }
inline bool IsConstant(const Operand& o) {
  return o.type == optype::kInteger || o.type == optype::kReal;
}

// Type byte at `at`, then the 4-byte value field.
void PutOperand(Record& r, int at, const Operand& o);
// Type byte at `at`, then the 16-bit value and one zero byte (SET destination,
// PULSE output).
void PutShortOperand(Record& r, int at, const Operand& o);

}  // namespace kvl

#pragma pop_macro("slots")
