#include "Crc16.h"

#include <array>

namespace devlink {
namespace {

// kTables[0] is the classic byte table; kTables[k] carries a byte through k
// further zero bytes, so eight bytes go through in one step ("slicing by
// eight"): the compiler's image is 64 kB, checked on every compilation.
using Table = std::array<std::uint16_t, 256>;

constexpr std::array<Table, 8> MakeTables() {
  std::array<Table, 8> t{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint16_t crc = static_cast<std::uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    t[0][i] = crc;
  }
  for (int k = 1; k < 8; ++k)
    for (unsigned i = 0; i < 256; ++i)
      t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
  return t;
}

constexpr auto kTables = MakeTables();

}  // namespace

std::uint16_t Crc16(const std::uint8_t* data, std::size_t length) {
  std::uint16_t reg = 0xFFFF;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const std::uint8_t* b = data + i;
    reg = static_cast<std::uint16_t>(kTables[7][(reg ^ b[0]) & 0xFF] ^ kTables[6][((reg >> 8) ^ b[1]) & 0xFF] ^
                                     kTables[5][b[2]] ^ kTables[4][b[3]] ^ kTables[3][b[4]] ^ kTables[2][b[5]] ^
                                     kTables[1][b[6]] ^ kTables[0][b[7]]);
  }
  for (; i < length; ++i) reg = static_cast<std::uint16_t>((reg >> 8) ^ kTables[0][(reg ^ data[i]) & 0xFF]);
  return static_cast<std::uint16_t>((reg << 8) | (reg >> 8));
}

}  // namespace devlink
