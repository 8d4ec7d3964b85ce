/*
 * Packs the program image into the controller's byte layout and unpacks it again: the records slot
 * by slot, then the instruction count and the CRC as little-endian 16-bit values. Encode and
 * Decode copy every slot, not only the first count. PutOperand and PutShortOperand fill one
 * operand's fields inside a record.
 */
#include "ProgramImage.h"

#include "controller/BytePack.h"
#include "Crc16.h"

namespace kvl {

void ProgramImage::Clear() {
  for (auto& r : slots) r.fill(0);
  count = 0;
  crc = 0;
}

std::uint16_t ProgramImage::ComputeCrc() const {
  // The CRC covers count records from slot 0 on, read as one run of bytes, which the static_assert
  // on contiguous slots allows; a count of 0 hashes no bytes.
  return devlink::Crc16(slots[0].data(), static_cast<std::size_t>(count) * sizeof(Record));
}

void ProgramImage::Encode(std::uint8_t* out) const {
  for (std::size_t i = 0; i < slots.size(); ++i)
    for (std::size_t b = 0; b < sizeof(Record); ++b) out[i * sizeof(Record) + b] = slots[i][b];
  // With 4000 slots of 16 bytes the count lies at byte 64000 and the CRC at 64002.
  controller::PutU16(count, out + kMaxInstructions * sizeof(Record));
  controller::PutU16(crc, out + kMaxInstructions * sizeof(Record) + 2);
}

ProgramImage ProgramImage::Decode(const std::uint8_t* in) {
  ProgramImage image;
  for (std::size_t i = 0; i < image.slots.size(); ++i)
    for (std::size_t b = 0; b < sizeof(Record); ++b) image.slots[i][b] = in[i * sizeof(Record) + b];
  image.count = controller::GetU16(in + kMaxInstructions * sizeof(Record));
  image.crc = controller::GetU16(in + kMaxInstructions * sizeof(Record) + 2);
  return image;
}

void PutOperand(Record& r, int at, const Operand& o) {
  r[at] = o.type;
  std::uint8_t* value = r.data() + at + 1;
  if (IsConstant(o)) {
    controller::PutF32(o.constant, value);
  } else if (o.type == optype::kNone) {
    controller::PutU32(0, value);
  } else {
    controller::PutU32(o.index, value);
  }
}

void PutShortOperand(Record& r, int at, const Operand& o) {
  r[at] = o.type;
  // The short form keeps only the 16-bit index; byte at+3 is zeroed so the record holds no stale
  // data.
  controller::PutU16(o.type == optype::kNone ? 0 : o.index, r.data() + at + 1);
  r[at + 3] = 0;
}

}  // namespace kvl
