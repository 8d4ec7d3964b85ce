/*
 * Keeps one remembered DATA_TYPE value, tied to a slave address, from the stream of queued writes
 * and finished requests. Writing() and Observe() update it, and Known() and Check() read it. The
 * request ids decide the order: only an answer to a read whose id is not below the id of the last
 * write covering DATA_TYPE is stored.
 */
#include "DataTypeWatch.h"

namespace modbus {

namespace map = controller::modbus;

void DataTypeWatch::Writing(std::uint16_t first, int count, std::uint64_t requestId) {
  // The write covers DATA_TYPE when first <= d < first + count, where d is its address. For
  // example, first d-2 with count 3 covers d-2..d and clears the type. The sum is computed as int,
  // so it does not wrap at 65536.
  if (first > map::kDataType.first || first + count <= map::kDataType.first) return;
  known_.reset();
  lastWriteId_ = requestId;
}

void DataTypeWatch::Observe(const Result& r) {
  if (r.outcome == Outcome::TimedOut || r.outcome == Outcome::NotSent) {
    known_.reset();
    return;
  }
  const Request& q = r.request;
  // Exception answers, other functions and multi-register reads leave the stored value as it was,
  // even a read that spans DATA_TYPE.
  if (r.outcome != Outcome::Answer || q.function != kReadHolding || q.reg != map::kDataType.first || q.count != 1) return;
  // A read queued before a write of DATA_TYPE tells what it was before.
  if (q.id < lastWriteId_) return;
  // There is a single slot, so an answer from another slave replaces the previous slave's value.
  known_ = Known_{q.slave, Value16(r.data)};
}

std::optional<int> DataTypeWatch::Known(int slave) const {
  // A value stored for a different slave counts as unknown.
  if (!known_ || known_->slave != slave) return std::nullopt;
  return known_->type;
}

DataTypeWatch::Verdict DataTypeWatch::Check(int slave, int chosen) const {
  const auto type = Known(slave);
  if (!type) return Verdict::Unknown;
  return *type == chosen ? Verdict::Agrees : Verdict::Disagrees;
}

}  // namespace modbus
