#pragma once
// Finds Modbus RTU requests in the bytes a slave receives.
//
// On a shared bus a slave hears every request, its own and other slaves',
// and the other slaves' answers too. It cannot tell an answer from a request
// by its first bytes, so it does not try: it takes the earliest run of bytes
// that forms a whole request to its address (or a broadcast, address 0)
// with a good CRC, and skips what comes before it. A pause longer than the
// silence throws away what is held, so a stray byte never holds up the next
// request for long.
//
// Plain C++: the caller supplies the arrival time (microseconds on a
// monotonic clock).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qtrsim {

class RequestScanner {
 public:
  using Bytes = std::vector<std::uint8_t>;
  static constexpr std::size_t kMaxFrame = 256;

  RequestScanner(std::uint64_t silenceUs, std::uint8_t address) : silenceUs_(silenceUs), address_(address) {}

  // Bytes received at nowUs; the whole requests to this slave (or to all)
  // they complete, in order.
  std::vector<Bytes> Feed(std::span<const std::uint8_t> bytes, std::uint64_t nowUs);
  std::size_t Held() const { return held_.size(); }

  // The length of a request that starts with `head`: 0 while more bytes are
  // needed to know it, nullopt for a function whose requests have no fixed
  // layout (the CRC alone then tells where it ends).
  static std::optional<std::size_t> RequestLength(std::span<const std::uint8_t> head);

 private:
  // Where a whole request starts in held_ and how long it is.
  std::optional<std::pair<std::size_t, std::size_t>> FindRequest() const;

  std::uint64_t silenceUs_;
  std::uint8_t address_;
  Bytes held_;
  std::uint64_t lastByteUs_ = 0;
};

}  // namespace qtrsim
