#pragma once
// The one outgoing command of the link and its acknowledgement rule. A
// command that expects an answer waits in the store until the answer comes;
// how it is repeated meanwhile depends on what it does to the controller:
// - Retries: sent once and again on each retry tick, at most four more
//   times (commands that may safely run twice: enable, absolute moves);
// - Once: sent once and never repeated; given up after the same window
//   (commands that add to the controller's state: a relative move run twice
//   goes twice as far);
// - UntilAnswered: repeated on every tick until answered (stop: stopping
//   twice is harmless, not stopping is not).
//
// Plain code: the transport write, the retry timer and the clock are handed
// in, so the rule runs the same under a QTimer and under a hand-driven timer.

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
  Failed = 2,   // the answer did not come in time
};

constexpr int kRetries = 4;
constexpr int kMinRetryPeriodMs = 100;
constexpr int kReadIntervalMs = 20;

// Time between transmissions of an unanswered frame at `baud`: long enough for
// the request, a poll-sized reply and the reader's silence interval to pass,
// so a reply already on the wire is not answered by a second copy of the
// command. 100 ms from 19200 baud up; 160 ms for a 67-byte request at 9600.
// A baud rate of 0 (the USB link) gives the minimum.
int RetryPeriodMs(int baud, std::size_t requestFrameLength);

class OutgoingFrames {
 public:
  enum class Mode { NoReply, Once, Retries, UntilAnswered };
  // `queue`: the frame must not be dropped when the transport is still
  // writing the previous one; it goes out right after it.
  using Writer = std::function<void(const std::uint8_t* frame, std::size_t n, bool queue)>;

  OutgoingFrames(RetryTimer& timer, Writer write);

  void SetBaudRate(int baud) { baud_ = baud; }
  int BaudRate() const { return baud_; }
  // The least retry period, from the round trip measured on the link.
  void SetMinPeriodMs(int ms) { minPeriodMs_ = ms; }
  // The period the next command gets.
  int NextPeriodMs(std::size_t frameLength) const;

  // Builds the frame and hands it to the transport. A command expecting an
  // answer replaces the one waiting before it. A frame without a reply
  // expected (a poll) leaves the waiting command in the store. Returns false,
  // sending nothing, when the payload does not fit a frame.
  bool Send(const std::uint8_t* payload, std::size_t n, Mode mode);

  // Called when a reply that acknowledges arrives.
  void DevAcked();
  // A reply with `code` arrived: when it answers the waiting command (a
  // reply starts with its request's code), the command is acknowledged.
  bool AnsweredBy(std::uint8_t code);

  // One tick of the retry timer.
  void RetryStep();

  // Forgets any waiting command (link closed).
  void Reset();

  AckState GetAckState() const { return ackState_; }
  Mode WaitingMode() const { return mode_; }
  std::uint8_t WaitingCode() const { return txFrameLen_ > kFrameOverhead ? txFrame_[2] : 0; }
  int RetryCount() const { return retryCount_; }
  const std::uint8_t* TxFrame() const { return txFrame_.data(); }
  std::uint8_t TxFrameLen() const { return txFrameLen_; }
  int CurrentPeriodMs() const { return periodMs_; }

 private:
  RetryTimer& timer_;
  Writer write_;
  int baud_ = 38400;
  int minPeriodMs_ = kMinRetryPeriodMs;
  std::array<std::uint8_t, kMaxFrame> txFrame_{};
  std::uint8_t txFrameLen_ = 0;
  AckState ackState_ = AckState::Idle;
  Mode mode_ = Mode::NoReply;
  int retryCount_ = 0;
  int periodMs_ = kMinRetryPeriodMs;
};

}  // namespace devlink
