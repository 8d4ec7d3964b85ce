#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>

#include "CModbus.h"

// The input drives a fresh master. Each step is a control byte c whose low
// three bits say what happens and whose upper five bits (a) how much time
// passes first (a * 200 us):
//   0  the next byte n, then n bytes received as one block
//   1  the next byte n, then a correct answer to the request on the line
//      (when there is one) whose first n % 8 bytes come as one block
//   2  a read of 1 or 2 registers (the next byte picks slave and count)
//   3  a 16-bit write of the next two bytes, shifted to reach beyond 65535
//   4  a 32-bit write
//   5  a pause of a * 20 ms (time-outs fall due)
//   6  the link is lost
//   7  a poll
// Whatever comes, every request made must end exactly once, and an answer
// must carry the data its request asked for.
namespace {

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool Empty() const { return at >= size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::span<const std::uint8_t> Take(std::size_t n) {
    n = std::min(n, size - at);
    std::span<const std::uint8_t> s(data + at, n);
    at += n;
    return s;
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace modbus;
  Input in{data, size};
  std::set<std::uint64_t> made;
  std::set<std::uint64_t> ended;
  CModbus master(CModbus::Hooks{[](const Bytes& f) { return !f.empty(); },
                                [&](const Result& r) {
                                  Check(made.count(r.request.id) == 1);
                                  Check(ended.insert(r.request.id).second);
                                  if (r.outcome == Outcome::Answer && r.request.function == kReadHolding)
                                    Check(r.data.size() == 2u * r.request.count);
                                  if (r.outcome == Outcome::Answer && r.request.function != kReadHolding)
                                    Check(r.data.size() == 4);
                                },
                                {}},
                 2000, 100'000);
  std::uint64_t now = 0;
  std::uint64_t lastId = 0;
  auto note = [&](Refusal r) {
    if (r != Refusal::None) return;
    made.insert(++lastId);
  };
  while (!in.Empty()) {
    const std::uint8_t c = in.Byte();
    now += (c >> 3) * 200u;
    switch (c & 7) {
      case 0: {
        const auto block = in.Take(in.Byte());
        master.Receive(block, now);
        break;
      }
      case 1: {
        const std::size_t cut = in.Byte() % 8;
        if (!master.OnLine()) break;
        const Request& r = *master.OnLine();
        Bytes answer{r.slave, r.function};
        if (r.function == kReadHolding) {
          answer.push_back(static_cast<std::uint8_t>(2 * r.count));
          for (int i = 0; i < 2 * r.count; ++i) answer.push_back(static_cast<std::uint8_t>(i));
        } else {
          answer.insert(answer.end(), r.frame.begin() + 2, r.frame.begin() + 6);
        }
        AppendCrc(answer);
        master.Receive(std::span(answer).first(std::min(cut, answer.size())), now);
        master.Receive(std::span(answer).subspan(std::min(cut, answer.size())), now + 100);
        break;
      }
      case 2: {
        const std::uint8_t b = in.Byte();
        note(master.Read(b >> 1, 10000, 1 + (b & 1), now));
        break;
      }
      case 3: {
        const std::int64_t v = (in.Byte() << 8 | in.Byte()) * 2 - 40000;
        note(master.WriteRegister(1, 10003, v, now));
        break;
      }
      case 4:
        note(master.Write32(in.Byte(), 10020, 0xDEADBEEF, now));
        break;
      case 5:
        now += (c >> 3) * 20'000u;
        master.Poll(now);
        break;
      case 6:
        master.Abort();
        Check(master.Idle());
        break;
      case 7:
        master.Poll(now);
        break;
    }
  }
  // Time enough for everything queued: each request ends in a time-out.
  for (int i = 0; i < 64 && !master.Idle(); ++i) {
    now += 200'000;
    master.Poll(now);
  }
  Check(master.Idle());
  Check(made == ended);
  return 0;
}
