#pragma once
// Finds the frames of the serial link in a byte stream that arrives in reads
// of any size. Bytes that start no intact frame are skipped; a frame that is
// still arriving is waited for, so that bytes inside its payload are never
// taken for a frame of their own. Only when it turns out bad (its CRC fails
// once it is complete) is it searched for frames behind its start byte. An
// unfinished frame followed by a pause is given up with everything after it:
// a request held back that long has been repeated or abandoned by its
// sender, and carrying it out now could carry it out twice.
//
// Plain C++; the caller supplies the time (microseconds, monotonic).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace devlink {

class FrameScanner {
 public:
  // A pause this long inside a frame gives the frame up.
  static constexpr std::uint64_t kStaleUs = 50'000;

  void Feed(std::span<const std::uint8_t> bytes, std::uint64_t nowUs);
  // The payload of the next whole, intact frame, in the order they came;
  // nothing until more bytes are fed.
  std::optional<std::vector<std::uint8_t>> Next();
  // Bytes skipped (not part of an intact frame) since the last call.
  std::size_t TakeSkipped();

 private:
  void Skip(std::size_t n);

  std::vector<std::uint8_t> buffer_;
  std::uint64_t lastUs_ = 0;
  std::size_t skipped_ = 0;
};

}  // namespace devlink
