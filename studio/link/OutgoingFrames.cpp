/*
 * Applies the send-and-wait rule. Send frames a payload and writes it. For modes that expect an
 * answer, Send also keeps the frame, sets the retry budget and starts the timer. Each RetryStep
 * then resends or counts down until AnsweredBy, DevAcked or Reset returns the store to Idle. Only
 * one answered command is held at a time.
 */
#include "OutgoingFrames.h"

#include <algorithm>

namespace devlink {

int RetryPeriodMs(int baud, std::size_t requestFrameLength) {
  if (baud <= 0) return kMinRetryPeriodMs;
  // 8N1: ten bit times per byte on the wire.
  const long long bits = static_cast<long long>(requestFrameLength + kPollFrame) * 10;
  // Ceiling division, so a partial millisecond of wire time counts as a whole one.
  const long long wireMs = (bits * 1000 + baud - 1) / baud;
  return std::max<int>(kMinRetryPeriodMs, static_cast<int>(wireMs) + kReadIntervalMs);
}

OutgoingFrames::OutgoingFrames(RetryTimer& timer, Writer write) : timer_(timer), write_(std::move(write)) {}

int OutgoingFrames::NextPeriodMs(std::size_t frameLength) const {
  return std::max(RetryPeriodMs(baud_, frameLength), minPeriodMs_);
}

bool OutgoingFrames::Send(const std::uint8_t* payload, std::size_t n, Mode mode) {
  if (n > kMaxPayload) return false;
  // A poll sent while a command waits is built in scratch space, so the stored frame stays intact
  // for retries.
  if (mode == Mode::NoReply && ackState_ == AckState::Waiting) {
    std::array<std::uint8_t, kMaxFrame> scratch{};
    const std::size_t len = BuildFrame(payload, n, scratch.data());
    write_(scratch.data(), len, false);
    return true;
  }
  txFrameLen_ = static_cast<std::uint8_t>(BuildFrame(payload, n, txFrame_.data()));
  mode_ = mode;
  if (mode == Mode::NoReply) {
    write_(txFrame_.data(), txFrameLen_, false);
    return true;
  }
  // Once mode counts down the same four ticks without resending, so it gives up after the same
  // window as Retries.
  retryCount_ = kRetries;
  ackState_ = AckState::Waiting;
  periodMs_ = NextPeriodMs(txFrameLen_);
  write_(txFrame_.data(), txFrameLen_, true);
  timer_.Start(periodMs_);
  return true;
}

void OutgoingFrames::DevAcked() {
  ackState_ = AckState::Idle;
  timer_.Stop();
}

bool OutgoingFrames::AnsweredBy(std::uint8_t code) {
  // Replies with another code leave the waiting command untouched.
  if (ackState_ != AckState::Waiting || code != WaitingCode()) return false;
  DevAcked();
  return true;
}

void OutgoingFrames::RetryStep() {
  if (ackState_ != AckState::Waiting) {
    timer_.Stop();
    return;
  }
  if (mode_ == Mode::UntilAnswered) {
    write_(txFrame_.data(), txFrameLen_, true);
    return;
  }
  // In Retries mode, ticks one to four resend and count 4 down to 0; the fifth tick stops the
  // timer and marks Failed.
  if (retryCount_ != 0) {
    --retryCount_;
    if (mode_ == Mode::Retries) write_(txFrame_.data(), txFrameLen_, true);
    return;
  }
  timer_.Stop();
  ackState_ = AckState::Failed;
}

void OutgoingFrames::Reset() {
  timer_.Stop();
  ackState_ = AckState::Idle;
  retryCount_ = 0;
}

}  // namespace devlink
