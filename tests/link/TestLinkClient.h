#pragma once
// The console as the link tests need it: records replies and panel calls,
// sends the poll requests, and applies the acknowledgement rule as the
// console's dispatcher does. The settings read that an identify reply starts
// is cut to its first and last request: 0x32 block 0, then 0x36, whose reply
// acknowledges.

#include <cstdint>
#include <set>
#include <vector>

#include "BytePack.h"
#include "Communication.h"
#include "Frame.h"
#include "LinkClient.h"

struct TestLinkClient : LinkClient {
  TFormCom* form = nullptr;
  std::vector<std::vector<std::uint8_t>> replies;
  int polls = 0;
  int connectedShown = 0;
  int notConnectedShown = 0;
  bool readSettingsOnIdentify = true;
  float firmware = 0.0f;
  float hardware = 0.0f;

  // Poll replies and the steps of a request chain do not acknowledge.
  static bool Acknowledges(std::uint8_t code) {
    static const std::set<std::uint8_t> chainOrPoll = {0x0A, 0x0B, 0x32, 0x33, 0x34, 0x35, 0xB2, 0xB3, 0xB4, 0xE4};
    return !chainOrPoll.count(code);
  }

  int Replies(std::uint8_t code) const {
    int n = 0;
    for (const auto& r : replies) n += !r.empty() && r[0] == code;
    return n;
  }

  // The acknowledgement comes before the requests a reply starts, so that
  // those keep their retries (acknowledged after them, the identify reply
  // would end the retries of the settings read it has just sent).
  void DispatchReply(const std::uint8_t* payload, std::size_t n) override {
    replies.emplace_back(payload, payload + n);
    if (n == 0) return;
    if (Acknowledges(payload[0])) form->AcknowledgeCommand();
    if (payload[0] == 0x00 && n >= 57) {
      firmware = devlink::GetF32(payload + 1);
      hardware = devlink::GetF32(payload + 53);
      if (readSettingsOnIdentify) form->SendCode2(0x32, 0);
    }
    if (payload[0] == 0x32) form->SendCode(0x36);
  }

  void PollCycle() override {
    std::vector<std::uint8_t> request(devlink::kPollPayload, 0);
    request[0] = polls++ % 2 ? 0x0B : 0x0A;
    form->SendPoll(request.data(), request.size());
  }

  void ShowConnected() override { ++connectedShown; }
  void ShowNotConnected() override { ++notConnectedShown; }
  float FirmwareVersion() const override { return firmware; }
  float HardwareVersion() const override { return hardware; }
};
