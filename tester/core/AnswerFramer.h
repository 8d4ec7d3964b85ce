#pragma once
// Cuts the bytes a Modbus RTU master receives into answer frames.
//
// The transport hands over blocks as the operating system delivers them, so
// one answer may come in several blocks and one block may hold more than one
// answer. The length of an answer follows from its function code: an
// exception answer has 5 bytes, a read answer 5 plus its byte count, an
// answer to a write 8. Only when the length cannot be known (an unknown
// function code) or the bytes stop before it is reached does a silence end
// the frame: the RTU rule of 3.5 characters, measured here on the arrival
// times the caller supplies.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace modbus {

class AnswerFramer {
 public:
  struct Frame {
    std::vector<std::uint8_t> bytes;
    std::uint64_t firstByteUs = 0;
    // False when the silence ended it before its length was reached, or when
    // its length could not be known.
    bool lengthReached = false;
  };

  // RTU frames never exceed this.
  static constexpr std::size_t kMaxFrame = 256;

  explicit AnswerFramer(std::uint64_t silenceUs) : silenceUs_(silenceUs) {}
  void SetSilence(std::uint64_t silenceUs) { silenceUs_ = silenceUs; }
  std::uint64_t Silence() const { return silenceUs_; }

  // Bytes received at nowUs; the frames they complete, in order.
  std::vector<Frame> Feed(std::span<const std::uint8_t> bytes, std::uint64_t nowUs);
  // The frame that the silence has ended by nowUs, if any.
  std::optional<Frame> Expire(std::uint64_t nowUs);
  // When Expire() would end the bytes held now.
  std::optional<std::uint64_t> Deadline() const;
  // Hands over and forgets the bytes of an unfinished frame.
  std::optional<Frame> TakePartial();
  bool Empty() const { return partial_.bytes.empty(); }

  // The length of a frame that starts with `head`; 0 while more bytes are
  // needed to know it, nullopt when the function code does not tell it.
  static std::optional<std::size_t> ExpectedLength(std::span<const std::uint8_t> head);

 private:
  std::uint64_t silenceUs_;
  Frame partial_;
  std::uint64_t lastByteUs_ = 0;
};

}  // namespace modbus
