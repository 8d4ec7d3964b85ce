#pragma once
// The console as the link tests need it: records replies and what the link
// reported, sends the poll requests, and applies the acknowledgement rule as
// the console's dispatcher does. The settings read that an identify reply
// starts is cut to its first and last request: 0x32 block 0, then 0x36, whose
// reply acknowledges.

#include <QObject>
#include <cstdint>
#include <vector>

#include "controller/BytePack.h"
#include "Frame.h"
#include "LinkManager.h"

struct TestLinkClient {
  LinkManager& link;
  std::vector<std::vector<std::uint8_t>> replies;
  int polls = 0;
  int connectedShown = 0;
  int notConnectedShown = 0;
  std::vector<std::uint8_t> failed;   // codes of commands given up
  std::vector<bool> failedRepeatable;
  std::vector<std::uint8_t> refused;  // codes of commands not sent
  std::vector<bool> stopPending;      // each change of the stop warning
  int lost = 0;
  std::vector<std::pair<std::uint8_t, bool>> lateMotion;  // axes, program
  bool readSettingsOnIdentify = true;
  float firmware = 0.0f;
  float hardware = 0.0f;

  explicit TestLinkClient(LinkManager& l) : link(l) {
    QObject::connect(&link, &LinkManager::replyReceived, &link,
                     [this](const std::uint8_t* p, std::size_t n) { DispatchReply(p, n); });
    QObject::connect(&link, &LinkManager::pollDue, &link, [this] { PollCycle(); });
    QObject::connect(&link, &LinkManager::stateChanged, &link, [this](ConnState s) {
      if (s == ConnState::Connected) ++connectedShown;
      else if (s == ConnState::PortClosed || s == ConnState::Disconnected) ++notConnectedShown;
    });
    QObject::connect(&link, &LinkManager::commandFailed, &link, [this](std::uint8_t code, bool repeatable) {
      failed.push_back(code);
      failedRepeatable.push_back(repeatable);
    });
    QObject::connect(&link, &LinkManager::commandRefused, &link, [this](std::uint8_t code) { refused.push_back(code); });
    QObject::connect(&link, &LinkManager::stopPendingChanged, &link, [this](bool p) { stopPending.push_back(p); });
    QObject::connect(&link, &LinkManager::linkLost, &link, [this] { ++lost; });
    QObject::connect(&link, &LinkManager::lateMotionStopped, &link,
                     [this](std::uint8_t axes, bool program) { lateMotion.emplace_back(axes, program); });
  }


  int Replies(std::uint8_t code) const {
    int n = 0;
    for (const auto& r : replies) n += !r.empty() && r[0] == code;
    return n;
  }

  // Every reply answers the request with its code (this console has no
  // chain that could see a duplicate); the acknowledgement comes before the
  // requests a reply starts, which would otherwise wait behind it.
  void DispatchReply(const std::uint8_t* payload, std::size_t n) {
    replies.emplace_back(payload, payload + n);
    if (n == 0) return;
    link.AcknowledgeCommand(payload[0]);
    if (payload[0] == 0x00 && n >= 57) {
      firmware = controller::GetF32(payload + 1);
      hardware = controller::GetF32(payload + 53);
      if (readSettingsOnIdentify) link.SendCode2(0x32, 0);
    }
    if (payload[0] == 0x32) link.SendCode(0x36);
  }

  void PollCycle() {
    std::vector<std::uint8_t> request(devlink::kPollPayload, 0);
    request[0] = polls++ % 2 ? 0x0B : 0x0A;
    link.SendPoll(request.data(), request.size());
  }
};
