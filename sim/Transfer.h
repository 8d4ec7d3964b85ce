#pragma once
// The controller's side of a program or position transfer. After a header
// announcing count, checksum and bank, the controller asks for the items by
// index, 0, 1, ...; once all are in it checks their Crc16 against the header
// and answers done (0xFFFF) or checksum error (0xFFFE).
//
// Items arrive into a staging area; a bank changes only when a transfer
// completes with the right checksum and the commit succeeds, so a broken
// transfer leaves the bank's old contents in place. A repeated item (the
// studio repeats when a reply is lost) is stored again and answered with the
// index still wanted; a repeat that arrives after the end is answered with
// the final result again.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "Layouts.h"
#include "Memory.h"

namespace qtrsim {

class TransferReceiver {
 public:
  // Stores a received bank for good; false when that failed.
  using Commit = std::function<bool(std::uint8_t bank, const Bank& received)>;

  TransferReceiver(std::size_t recordSize, std::size_t slots, std::size_t banks);

  // Both return the word of the reply.
  std::uint16_t OnHeader(const devlink::TransferHeader& h, const Commit& commit);
  std::uint16_t OnItem(std::uint16_t index, std::span<const std::uint8_t> record, const Commit& commit);

  bool Active() const { return active_; }

 private:
  std::uint16_t NextStep(const Commit& commit);

  std::size_t recordSize_, slots_, banks_;
  bool active_ = false;
  devlink::TransferHeader header_{};
  std::uint16_t next_ = 0;
  Bank staging_;
  std::optional<std::uint16_t> lastResult_;
};

}  // namespace qtrsim
