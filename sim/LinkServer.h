#pragma once
// The framed serial link in front of a device: finds request frames in the
// received byte stream, drops those with a bad CRC, hands the payloads to
// the device and queues the framed replies for the wire. For tests it can
// lose or damage frames, hold replies back and pace them at a baud rate.
//
// Portable: the caller moves the bytes and supplies the time (microseconds
// on a monotonic clock).

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "Device.h"
#include "FrameScanner.h"
#include "Payload.h"

namespace qtrsim {

struct LinkOptions {
  double dropFraction = 0;     // frames lost, in either direction
  double corruptFraction = 0;  // frames with one bit flipped, in either direction
  std::uint32_t delayMs = 0;   // before a reply leaves
  std::uint32_t paceBaud = 0;  // 0: replies leave at once; else at this wire speed (8N1)
  std::uint32_t seed = 1;      // for the fault injection
};

class LinkServer {
 public:
  using Log = std::function<void(const std::string&)>;

  // Replies waiting for the wire (held back by the delay or the pacing). A
  // real controller answers one request at a time; a request that comes
  // while this many wait is lost, as in an overrun receive buffer, and not
  // carried out: the studio repeats what it gets no answer for.
  static constexpr std::size_t kMaxQueuedReplies = 32;

  LinkServer(Device& device, LinkOptions options, Log log = {});

  void Receive(std::span<const std::uint8_t> bytes, std::uint64_t nowUs);
  // The reply bytes due on the wire by nowUs, in order.
  std::vector<std::uint8_t> TakeDue(std::uint64_t nowUs);
  // When the next queued byte is due; nothing when the queue is empty.
  std::optional<std::uint64_t> NextDueUs() const;

  // From now on no frame is lost or damaged; delay and pacing stay. A soak
  // ends its faults this way to see how long the link takes to come back.
  void StopFaults();

 private:
  struct Outgoing {
    std::uint64_t readyUs;
    std::vector<std::uint8_t> bytes;
    bool started = false;
    double startUs = 0;
    std::size_t sent = 0;
  };

  bool Chance(double fraction);
  void Note(const char* direction, const devlink::Payload& p, const char* what);

  Device& device_;
  LinkOptions options_;
  Log log_;
  devlink::FrameScanner scanner_;
  std::mt19937 random_;
  std::deque<Outgoing> queue_;
  double wireFreeUs_ = 0;
};

}  // namespace qtrsim
