// The slave's request finder: every request for slave 1 or for all is
// found however the bytes come, and nothing that surrounds it (other slaves'
// requests and answers, stray bytes) hides it.
#include <gtest/gtest.h>

#include <vector>

#include "ModbusFrames.h"
#include "RequestScanner.h"

using modbus::Bytes;
using qtrsim::RequestScanner;

namespace {

Bytes WithCrc(Bytes b) {
  modbus::AppendCrc(b);
  return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

TEST(RequestScanner, FindsEveryRequestInWhatTheBusCarries) {
  const Bytes read = modbus::ReadFrame(1, 10020, 2);
  const Bytes write = modbus::Write32Frame(1, 10084, 0x12345678u);
  const Bytes otherRead = modbus::ReadFrame(7, 10000, 1);
  const Bytes otherAnswer = WithCrc({7, 3, 2, 0x00, 0x01});
  const Bytes broadcast = modbus::WriteSingleFrame(0, 10000, 1);
  const Bytes unknownFunction = WithCrc({1, 0x2B, 0x0E, 0x01, 0x00});
  struct Case {
    const char* what;
    std::vector<Bytes> blocks;  // each received 1 ms after the one before
    std::vector<Bytes> expected;
  };
  const Case cases[] = {
      {"a read", {read}, {read}},
      {"a DINT write cut in three", {Bytes(write.begin(), write.begin() + 3), Bytes(write.begin() + 3, write.begin() + 7),
                                     Bytes(write.begin() + 7, write.end())}, {write}},
      {"another slave's request and answer, then ours", {otherRead, otherAnswer, read}, {read}},
      {"another slave's request right before ours", {Join({otherRead, read})}, {read}},
      {"another slave's answer right before ours", {Join({otherAnswer, read})}, {read}},
      {"stray bytes before a request", {Join({Bytes{0x10, 0x03, 0xFF}, read})}, {read}},
      {"a head that claims a long write, then a request", {Join({Bytes{0x01, 0x10, 0, 0, 0, 100, 200}, read})}, {read}},
      {"broadcast", {broadcast}, {broadcast}},
      {"a function without a fixed layout", {unknownFunction}, {unknownFunction}},
      {"two requests in one block", {Join({read, write})}, {read, write}},
  };
  for (const auto& c : cases) {
    RequestScanner scanner(50'000, 1);
    std::vector<Bytes> found;
    std::uint64_t t = 1000;
    for (const Bytes& block : c.blocks) {
      for (Bytes& r : scanner.Feed(block, t)) found.push_back(std::move(r));
      t += 1000;
    }
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

// Half a frame followed by a pause is given up, so it cannot swallow the
// start of the next request.
TEST(RequestScanner, PauseDropsAnUnfinishedFrame) {
  const Bytes read = modbus::ReadFrame(1, 10009, 1);
  RequestScanner scanner(50'000, 1);
  EXPECT_TRUE(scanner.Feed(Bytes{0x01, 0x10, 0x27}, 0).empty());
  EXPECT_EQ(scanner.Held(), 3u);
  const auto found = scanner.Feed(read, 50'000);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], read);
  EXPECT_EQ(scanner.Held(), 0u);
}
