#include "OutgoingFrames.h"

#include <algorithm>

namespace devlink {

int RetryPeriodMs(int baud, std::size_t requestFrameLength) {
  if (baud <= 0) return kMinRetryPeriodMs;
  // 8N1: ten bit times per byte on the wire.
  const long long bits = static_cast<long long>(requestFrameLength + kPollFrame) * 10;
  const long long wireMs = (bits * 1000 + baud - 1) / baud;
  return std::max<int>(kMinRetryPeriodMs, static_cast<int>(wireMs) + kReadIntervalMs);
}

OutgoingFrames::OutgoingFrames(RetryTimer& timer, Writer write) : timer_(timer), write_(std::move(write)) {}

bool OutgoingFrames::Send(const std::uint8_t* payload, std::size_t n, bool expectReply) {
  if (n > kMaxPayload) return false;
  if (!expectReply && ackState_ == AckState::Waiting) {
    std::array<std::uint8_t, kMaxFrame> scratch{};
    const std::size_t len = BuildFrame(payload, n, scratch.data());
    write_(scratch.data(), len);
    return true;
  }
  txFrameLen_ = static_cast<std::uint8_t>(BuildFrame(payload, n, txFrame_.data()));
  if (expectReply) {
    retryCount_ = kRetries;
    ackState_ = AckState::Waiting;
    periodMs_ = RetryPeriodMs(baud_, txFrameLen_);
    write_(txFrame_.data(), txFrameLen_);
    timer_.Start(periodMs_);
  } else {
    write_(txFrame_.data(), txFrameLen_);
  }
  return true;
}

void OutgoingFrames::DevAcked() {
  ackState_ = AckState::Idle;
  timer_.Stop();
}

void OutgoingFrames::RetryStep() {
  if (retryCount_ != 0 && ackState_ == AckState::Waiting) {
    --retryCount_;
    write_(txFrame_.data(), txFrameLen_);
    return;
  }
  timer_.Stop();
  if (ackState_ != AckState::Idle) ackState_ = AckState::Failed;
}

void OutgoingFrames::Reset() {
  timer_.Stop();
  ackState_ = AckState::Idle;
  retryCount_ = 0;
}

}  // namespace devlink
