#pragma once
// What the tester knows of the controller's DATA_TYPE (register 10000): 0,
// the motion registers take REAL values in units; 1, DINT values in pulses.
// A motion value sent in the other type means something else entirely (the
// DINT 4000 read as a REAL is almost 0), so the tester writes a motion
// register only while it knows the controller's type and the type chosen in
// the window agrees with it.
//
// Knowledge comes from answers to reads of DATA_TYPE made after the last
// write of DATA_TYPE was queued. It is lost when DATA_TYPE is written (until
// it is read again), when a request goes unanswered or unsent (the
// controller may have restarted, and starts in REAL), and when the link is
// new. It belongs to one slave address.
//
// Plain C++.

#include <cstdint>
#include <optional>

#include "CModbus.h"
#include "controller/RegisterMap.h"

namespace modbus {

class DataTypeWatch {
 public:
  enum class Verdict { Agrees, Unknown, Disagrees };

  void Forget() { known_.reset(); }
  // A write request was queued with this id; one that covers DATA_TYPE
  // makes the type unknown until a read queued after it is answered.
  void Writing(std::uint16_t first, int count, std::uint64_t requestId);
  // Every request that ended.
  void Observe(const Result& r);

  // The controller's type, when known for `slave`.
  std::optional<int> Known(int slave) const;
  // Whether the type chosen in the window (0 REAL, 1 DINT) may be written to `slave`.
  Verdict Check(int slave, int chosen) const;

 private:
  struct Known_ {
    int slave;
    int type;
  };
  std::optional<Known_> known_;
  std::uint64_t lastWriteId_ = 0;
};

}  // namespace modbus
