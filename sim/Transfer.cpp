/*
 * Collects one transferred bank in staging. OnHeader checks the header against the slot and bank
 * counts and prepares zeroed staging. OnItem copies each record into its slot. Both end in
 * NextStep, which answers with the index still wanted or checks the Crc16 and commits. lastResult_
 * keeps the final answer for late repeats.
 */
#include "Transfer.h"

#include <algorithm>

#include "Codes.h"
#include "Crc16.h"

namespace qtrsim {

TransferReceiver::TransferReceiver(std::size_t recordSize, std::size_t slots, std::size_t banks)
    : recordSize_(recordSize), slots_(slots), banks_(banks) {}

std::uint16_t TransferReceiver::OnHeader(const devlink::TransferHeader& h, const Commit& commit) {
  // The previous result is cleared, so items arriving after a refused header get the checksum
  // error.
  if (h.count > slots_ || h.bank >= banks_) {
    // Nothing can be stored for such a header: the studio is told to try again.
    active_ = false;
    lastResult_.reset();
    return controller::kTransferChecksumError;
  }
  header_ = h;
  next_ = 0;
  staging_.count = h.count;
  staging_.records.assign(slots_ * recordSize_, 0);
  active_ = true;
  return NextStep(commit);
}

std::uint16_t TransferReceiver::OnItem(std::uint16_t index, std::span<const std::uint8_t> record,
                                       const Commit& commit) {
  if (!active_) return lastResult_.value_or(controller::kTransferChecksumError);
  // Indices past the count are ignored. Records longer than recordSize_ are cut. next_ moves only
  // for the wanted index, so an out-of-order item is stored but asked for again.
  if (index < header_.count) {
    const std::size_t n = std::min(record.size(), recordSize_);
    std::copy_n(record.begin(), n, staging_.records.begin() + index * recordSize_);
    if (index == next_) ++next_;
  }
  return NextStep(commit);
}

std::uint16_t TransferReceiver::NextStep(const Commit& commit) {
  if (next_ < header_.count) return next_;
  active_ = false;
  // Only the announced records are summed, not the zeroed slots after them.
  staging_.checksum = devlink::Crc16(staging_.records.data(), header_.count * recordSize_);
  if (staging_.checksum != header_.checksum) {
    lastResult_ = controller::kTransferChecksumError;
  } else {
    lastResult_ = commit(header_.bank, staging_) ? controller::kTransferDone : controller::kTransferWriteError;
  }
  return *lastResult_;
}

}  // namespace qtrsim
