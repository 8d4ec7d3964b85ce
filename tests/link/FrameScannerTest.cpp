// The frame scanner of the link core, fed the way a receiver gets bytes: in
// reads of any size, with the time of each read.
#include <gtest/gtest.h>

#include <vector>

#include "Frame.h"
#include "FrameScanner.h"
#include "Requests.h"

using namespace devlink;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Framed(const Bytes& payload) {
  Bytes f(payload.size() + kFrameOverhead);
  f.resize(BuildFrame(payload.data(), payload.size(), f.data()));
  return f;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

struct Read {
  Bytes bytes;
  std::uint64_t atUs;
};

std::vector<Read> ByteByByte(const Bytes& b) {
  std::vector<Read> reads;
  for (std::size_t i = 0; i < b.size(); ++i) reads.push_back({{b[i]}, i * 100});
  return reads;
}

}  // namespace

TEST(FrameScanner, FindsWholeIntactFramesOnly) {
  const Bytes stop = BuildAxisCommand(Cmd::Stop, 1).ToVector();
  const Bytes a = Framed(stop);
  const Bytes identify = BuildIdentify().ToVector();
  Bytes bad = Framed(identify);
  bad[2] ^= 0x40;

  // A poll whose payload happens to hold a whole, valid "run M1 at 100"
  // frame (cut after its value, as the controller still carries it out):
  // only the poll may come out, however the bytes are split.
  Bytes runPayload = BuildMotion(Cmd::SpeedAbsolute, 1, 100.0f).ToVector();
  runPayload.resize(6);
  const Bytes run = Framed(runPayload);
  Bytes poll = BuildPollIoStatus({}).ToVector();
  ASSERT_EQ(poll.size(), kPollPayload);
  std::copy(run.begin(), run.end(), poll.begin() + 10);
  const Bytes pollFrame = Framed(poll);
  ASSERT_TRUE(CheckRxFrame(pollFrame.data() + 12, run.size()));

  const std::uint64_t pause = FrameScanner::kStaleUs + 1;
  struct Case {
    const char* what;
    std::vector<Read> reads;
    std::vector<Bytes> payloads;
    std::size_t skipped;
  };
  const Case cases[] = {
      {"two frames in one read", {{Cat({a, Framed(identify)}), 0}}, {stop, identify}, 0},
      {"a frame split over reads", {{Slice(a, 0, 3), 0}, {Slice(a, 3, a.size()), 1000}}, {stop}, 0},
      {"noise before a frame", {{Cat({{0x00, 0x13, 0xFF}, a}), 0}}, {stop}, 3},
      {"start byte with an impossible length", {{Cat({{kFrameStart, 252}, a}), 0}}, {stop}, 2},
      {"bad CRC skipped, frame behind it found", {{Cat({bad, a}), 0}}, {stop}, bad.size()},
      {"frame inside a poll, poll in three reads",
       {{Slice(pollFrame, 0, 30), 0}, {Slice(pollFrame, 30, 50), 1000}, {Slice(pollFrame, 50, pollFrame.size()), 2000}},
       {poll},
       0},
      {"frame inside a poll, poll byte by byte", ByteByByte(pollFrame), {poll}, 0},
      {"frame inside a poll, poll then a command in one read", {{Cat({pollFrame, a}), 0}}, {poll, stop}, 0},
      {"stray start byte, silence, then a request", {{{kFrameStart}, 0}, {a, pause}}, {stop}, 1},
      {"stray frame start, silence, then a request", {{{kFrameStart, 200}, 0}, {a, pause}}, {stop}, 2},
      // The request behind the stray start waits with it and is given up
      // with it; its repetition after the pause is taken.
      {"stray frame start with a request behind it, then the repetition",
       {{Cat({{kFrameStart, 200}, a}), 0}, {a, pause}},
       {stop},
       2 + a.size()},
      {"unfinished frame given up after a pause", {{Slice(a, 0, 3), 0}, {a, pause}}, {stop}, 3},
      {"a pause just short of stale keeps the frame", {{Slice(a, 0, 3), 0}, {Slice(a, 3, a.size()), pause - 1}}, {stop}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameScanner s;
    std::vector<Bytes> got;
    for (const auto& r : c.reads) {
      s.Feed(r.bytes, r.atUs);
      while (auto p = s.Next()) got.push_back(*p);
    }
    EXPECT_EQ(got, c.payloads);
    EXPECT_EQ(s.TakeSkipped(), c.skipped);
    EXPECT_EQ(s.TakeSkipped(), 0u);
  }
}
