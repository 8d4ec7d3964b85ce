#pragma once
// The one outgoing frame store of the serial link and its acknowledgement
// rule: a frame that expects an answer is sent once and then again on each
// retry tick, at most four more times, until the dispatcher acknowledges it.
//
// Plain code: the transport write and the retry timer are handed in, so the
// rule runs the same under a QTimer and under a test's hand-driven timer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Frame.h"

namespace devlink {

// The retry timer as the store sees it. The owner calls RetryStep() on every
// tick until Stop() is called.
class RetryTimer {
 public:
  virtual ~RetryTimer() = default;
  virtual void Start(int periodMs) = 0;
  virtual void Stop() = 0;
};

enum class AckState : std::uint8_t {
  Idle = 0,     // no answer awaited
  Waiting = 1,  // waiting for an answer
  Failed = 2,   // the answer did not come after all retries
};

constexpr int kRetries = 4;
constexpr int kMinRetryPeriodMs = 100;
constexpr int kReadIntervalMs = 20;

// Time between transmissions of an unanswered frame at `baud`: long enough for
// the request, a poll-sized reply and the reader's silence interval to pass,
// so a reply already on the wire is not answered by a second copy of the
// command. 100 ms from 19200 baud up; 160 ms for a 67-byte request at 9600.
int RetryPeriodMs(int baud, std::size_t requestFrameLength);

class OutgoingFrames {
 public:
  using Writer = std::function<void(const std::uint8_t*, std::size_t)>;

  OutgoingFrames(RetryTimer& timer, Writer write);

  void SetBaudRate(int baud) { baud_ = baud; }
  int BaudRate() const { return baud_; }

  // Builds the frame and hands it to the transport. With a reply expected the
  // frame becomes the one the retry step repeats. A frame without a reply
  // expected that goes out while a command still waits for its answer (a
  // poll) leaves the waiting command in the store, so its retries go on.
  // Returns false, sending nothing, when the payload does not fit a frame.
  bool Send(const std::uint8_t* payload, std::size_t n, bool expectReply);

  // Called when a reply that acknowledges arrives.
  void DevAcked();

  // One tick of the retry timer.
  void RetryStep();

  // Forgets any waiting command (link closed).
  void Reset();

  AckState GetAckState() const { return ackState_; }
  int RetryCount() const { return retryCount_; }
  const std::uint8_t* TxFrame() const { return txFrame_.data(); }
  std::uint8_t TxFrameLen() const { return txFrameLen_; }
  int CurrentPeriodMs() const { return periodMs_; }

 private:
  RetryTimer& timer_;
  Writer write_;
  int baud_ = 38400;
  std::array<std::uint8_t, kMaxFrame> txFrame_{};
  std::uint8_t txFrameLen_ = 0;
  AckState ackState_ = AckState::Idle;
  int retryCount_ = 0;
  int periodMs_ = kMinRetryPeriodMs;
};

}  // namespace devlink
