#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "Frame.h"
#include "FrameScanner.h"
#include "LinkServer.h"

// The input drives a fresh virtual controller through its serial link.
// Byte 0 picks the link options; then steps, each a control byte c whose
// low two bits say what happens and whose upper six bits (a) how much time
// passes first (a * 250 us):
//   0  the next byte n, then n bytes fed as they are (any split, any junk)
//   1  the next byte n, then n bytes wrapped in a correct frame, fed in two
//      reads cut at a % (frame length + 1), so requests reach the handlers
//   2  a pause of a * 2 ms (long enough to give up an unfinished frame)
//   3  a pause of a * 20 ms (motion and program run on)
// The device's clock follows the link's. What the link sends back must be
// whole frames and nothing else.
namespace {

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool Empty() const { return at >= size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::span<const std::uint8_t> Take(std::size_t n) {
    if (n > size - at) n = size - at;
    std::span<const std::uint8_t> out(data + at, n);
    at += n;
    return out;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  const std::uint8_t options = in.Byte();
  qtrsim::DeviceConfig config;
  config.ioExtension = options & 0x10;
  qtrsim::Device device(config);
  qtrsim::LinkOptions link;
  link.paceBaud = options & 0x01 ? 9600 : 0;
  link.delayMs = ((options >> 1) & 0x07) * 10;
  qtrsim::LinkServer server(device, link);

  std::uint64_t nowUs = 1'000'000;
  std::uint64_t tickedMs = nowUs / 1000;
  std::vector<std::uint8_t> wire;
  auto advance = [&](std::uint64_t us) {
    nowUs += us;
    const std::uint64_t ms = nowUs / 1000;
    device.Tick(static_cast<std::uint32_t>(ms - tickedMs));
    tickedMs = ms;
    const auto due = server.TakeDue(nowUs);
    wire.insert(wire.end(), due.begin(), due.end());
  };

  while (!in.Empty()) {
    const std::uint8_t c = in.Byte();
    const std::uint32_t a = c >> 2;
    advance(a * 250);
    switch (c & 3) {
      case 0:
        server.Receive(in.Take(in.Byte()), nowUs);
        break;
      case 1: {
        const auto payload = in.Take(in.Byte());
        std::uint8_t frame[devlink::kMaxFrame];
        const std::size_t n = devlink::BuildFrame(payload.data(), payload.size(), frame);
        const std::size_t cut = a % (n + 1);
        server.Receive({frame, cut}, nowUs);
        advance(100);
        server.Receive({frame + cut, n - cut}, nowUs);
        break;
      }
      case 2:
        advance(a * 2000);
        break;
      case 3:
        advance(a * 20'000);
        break;
    }
    advance(0);
  }
  // Let the held-back and paced replies out; the device need not run on.
  while (const auto next = server.NextDueUs()) {
    nowUs = *next > nowUs ? *next : nowUs + 1;
    const auto due = server.TakeDue(nowUs);
    wire.insert(wire.end(), due.begin(), due.end());
  }

  devlink::FrameScanner check;
  check.Feed(wire, nowUs);
  while (check.Next()) {
  }
  if (check.TakeSkipped() != 0) std::abort();  // the link sent bytes that are no frame
  return 0;
}
