/*
 * Feed appends each received byte to the held partial frame and ends it when ExpectedLength is
 * reached or kMaxFrame bytes are held. It stamps lastByteUs_ so that Expire and Deadline can end a
 * stalled frame once the silence has passed.
 */
#include "AnswerFramer.h"

#include "ModbusFrames.h"

namespace modbus {

std::optional<std::size_t> AnswerFramer::ExpectedLength(std::span<const std::uint8_t> head) {
  if (head.size() < 2) return 0;
  const std::uint8_t function = head[1];
  if (function & kExceptionBit) return 5;
  switch (function) {
    case kReadHolding:
      if (head.size() < 3) return 0;
      // Byte count 4 gives 9: slave, function, count, four data bytes, two CRC bytes.
      return 5 + static_cast<std::size_t>(head[2]);
    case kWriteSingle:
    case kWriteMultiple:
      return 8;
    default:
      return std::nullopt;
  }
}

std::vector<AnswerFramer::Frame> AnswerFramer::Feed(std::span<const std::uint8_t> bytes, std::uint64_t nowUs) {
  std::vector<Frame> out;
  if (bytes.empty()) return out;
  // Runs before the new bytes are appended, because lastByteUs_ still holds the previous block's
  // time; held bytes that outlasted the silence end as their own frame.
  if (auto ended = Expire(nowUs)) out.push_back(std::move(*ended));
  for (const std::uint8_t b : bytes) {
    if (partial_.bytes.empty()) partial_.firstByteUs = nowUs;
    partial_.bytes.push_back(b);
    const auto expected = ExpectedLength(partial_.bytes);
    // A nullopt length never counts as reached, so such a frame ends only at kMaxFrame or by
    // silence.
    const bool reached = expected && *expected != 0 && partial_.bytes.size() >= *expected;
    if (reached || partial_.bytes.size() >= kMaxFrame) {
      partial_.lengthReached = reached;
      out.push_back(std::move(partial_));
      partial_ = Frame{};
    }
  }
  lastByteUs_ = nowUs;
  return out;
}

std::optional<AnswerFramer::Frame> AnswerFramer::Expire(std::uint64_t nowUs) {
  if (partial_.bytes.empty() || nowUs < lastByteUs_ + silenceUs_) return std::nullopt;
  return TakePartial();
}

std::optional<std::uint64_t> AnswerFramer::Deadline() const {
  if (partial_.bytes.empty()) return std::nullopt;
  return lastByteUs_ + silenceUs_;
}

std::optional<AnswerFramer::Frame> AnswerFramer::TakePartial() {
  if (partial_.bytes.empty()) return std::nullopt;
  Frame f = std::move(partial_);
  partial_ = Frame{};
  f.lengthReached = false;
  return f;
}

}  // namespace modbus
