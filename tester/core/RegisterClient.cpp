/*
 * Checks a family and axis, or a user register range, before anything reaches the master. A
 * refused call returns WrongAccess and sends nothing. Two-word registers go out as one 32-bit
 * write and one-word registers as a single-register write. Locate maps a finished read back to its
 * family and axis.
 */
#include "RegisterClient.h"

#include "controller/Memory.h"

namespace modbus {

namespace map = controller::modbus;

Refusal RegisterClient::Read(int slave, const map::Family& family, int axis, std::uint64_t nowUs) {
  // Registers the map calls write-only still answer a read with what they
  // hold, and the tester shows it.
  if (axis < 0 || axis >= family.axes) return Refusal::WrongAccess;
  return master_.Read(slave, family.Address(axis), family.words, nowUs);
}

Refusal RegisterClient::Write(int slave, const map::Family& family, int axis, std::uint32_t value, std::uint64_t nowUs) {
  if (!family.Writable() || axis < 0 || axis >= family.axes) return Refusal::WrongAccess;
  const std::uint16_t reg = family.Address(axis);
  // A 32-bit write passes no priority flag; only the one-word write below can jump the queue.
  if (family.words == 2) return master_.Write32(slave, reg, value, nowUs);
  // Only the first address of the disable and stop families is compared, so the flag is set only
  // for axis 0 of those families.
  const bool stops = reg == map::kDisable.first || reg == map::kStop.first;
  return master_.WriteRegister(slave, reg, value, nowUs, stops);
}

bool RegisterClient::UserFits(long first, int words) {
  // Taking first as a long lets a negative value be rejected. The end check refuses a two-word
  // read at kUserRegisterCount - 1, which would spill past the user area.
  return first >= 0 && (words == 1 || words == 2) && first + words <= controller::kUserRegisterCount;
}

Refusal RegisterClient::ReadUser(int slave, std::uint16_t first, int words, std::uint64_t nowUs) {
  if (!UserFits(first, words)) return Refusal::WrongAccess;
  return master_.Read(slave, first, words, nowUs);
}

Refusal RegisterClient::WriteUser(int slave, std::uint16_t first, int words, std::uint32_t value, std::uint64_t nowUs) {
  if (!UserFits(first, words)) return Refusal::WrongAccess;
  return words == 2 ? master_.Write32(slave, first, value, nowUs) : master_.WriteRegister(slave, first, value, nowUs);
}

std::optional<RegisterClient::Place> RegisterClient::Locate(const Request& read) {
  const map::Family* f = map::Find(read.reg);
  // The read must start an axis slot and have the family's word count. With words 2, reg first+4
  // and count 2 give axis 2, while reg first+3 gives none.
  if (!f || read.count != f->words || (read.reg - f->first) % f->words != 0) return std::nullopt;
  return Place{f, (read.reg - f->first) / f->words};
}

}  // namespace modbus
