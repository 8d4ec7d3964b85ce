#pragma once
// The controller's register map as the tester reaches it. A register is
// named by its family of the map and its axis; the client works out the
// address, the number of words and the Modbus function, so the window never
// writes an address of its own.

#include <cstdint>
#include <optional>

#include "CModbus.h"
#include "controller/RegisterMap.h"

namespace modbus {

class RegisterClient {
 public:
  explicit RegisterClient(CModbus& master) : master_(master) {}

  Refusal Read(int slave, const controller::modbus::Family& family, int axis, std::uint64_t nowUs);
  // A 16-bit register takes the value, a 32-bit one the bits of its DINT or
  // REAL. Disabling and stopping axes go ahead of anything waiting for the
  // line.
  Refusal Write(int slave, const controller::modbus::Family& family, int axis, std::uint32_t value, std::uint64_t nowUs);

  // User registers: one word (WORD) or two (DINT, REAL) from `first`; a
  // register outside them would be read from another part of the map.
  static bool UserFits(long first, int words);
  Refusal ReadUser(int slave, std::uint16_t first, int words, std::uint64_t nowUs);
  Refusal WriteUser(int slave, std::uint16_t first, int words, std::uint32_t value, std::uint64_t nowUs);

  // The register of the map a read asked for, whole: its family and axis.
  // None for a user register or a read that is not one register of the map.
  struct Place {
    const controller::modbus::Family* family;
    int axis;
  };
  static std::optional<Place> Locate(const Request& read);

 private:
  CModbus& master_;
};

}  // namespace modbus
