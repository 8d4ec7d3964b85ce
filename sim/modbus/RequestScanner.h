#pragma once
// Finds Modbus RTU requests in the bytes a slave receives.
//
// On a shared bus a slave hears every request, its own and other slaves',
// and the other slaves' answers too. It cannot tell an answer from a request
// by its first bytes, so it does not try: it takes the earliest run of bytes
// that forms a whole request with a good CRC, skipping what comes before it.
// Whatever address a request carries is the caller's business. A pause
// longer than the silence throws away an unfinished frame, so a stray byte
// never holds up the next request for long.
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

  explicit RequestScanner(std::uint64_t silenceUs) : silenceUs_(silenceUs) {}

  // Bytes received at nowUs; the whole requests they complete, in order.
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
  Bytes held_;
  std::uint64_t lastByteUs_ = 0;
};

}  // namespace qtrsim
