/*
 * Simulates the serial link between the studio and the device. Receive pulls complete frames out
 * of incoming bytes and passes each request to Device::Handle. Each reply is framed and queued
 * with a delay; seeded random losses and damage apply on the way in and out, so a given seed
 * repeats. TakeDue then releases queued bytes at the baud rate, one frame on the wire at a time,
 * and NextDueUs says when the next byte is due.
 */
#include "LinkServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "Frame.h"

namespace qtrsim {

LinkServer::LinkServer(Device& device, LinkOptions options, Log log)
    : device_(device), options_(options), log_(std::move(log)), random_(options.seed) {}

bool LinkServer::Chance(double fraction) {
  // A zero fraction draws no random number, so turning one fault off leaves the sequence used by
  // the other unchanged.
  if (fraction <= 0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < fraction;
}

void LinkServer::Note(const char* direction, const devlink::Payload& p, const char* what) {
  if (!log_) return;
  std::string line = direction;
  char hex[8];
  // The first byte is shown on its own, or 0 for an empty payload, followed by the size and every
  // byte.
  std::snprintf(hex, sizeof hex, " 0x%02X", p.empty() ? 0 : p[0]);
  line += hex;
  line += " [" + std::to_string(p.size()) + "]";
  for (std::size_t i = 0; i < p.size(); ++i) {
    std::snprintf(hex, sizeof hex, " %02X", p[i]);
    line += hex;
  }
  if (what) line += std::string(" (") + what + ")";
  log_(line);
}

void LinkServer::Receive(std::span<const std::uint8_t> bytes, std::uint64_t nowUs) {
  scanner_.Feed(bytes, nowUs);
  while (const auto found = scanner_.Next()) {
    const auto request = devlink::Payload::FromBytes(*found);
    // A full queue drops the request before the device sees it.
    if (queue_.size() >= kMaxQueuedReplies) {
      Note("rx", request, "dropped: the reply queue is full");
      continue;
    }
    if (Chance(options_.dropFraction)) {
      Note("rx", request, "lost on the way in");
      continue;
    }
    // A damaged request is only logged and dropped, as the device would drop it on its CRC; no
    // bytes are altered.
    if (Chance(options_.corruptFraction)) {
      Note("rx", request, "damaged on the way in, dropped by its CRC");
      continue;
    }
    Note("rx", request, nullptr);
    const auto reply = device_.Handle(request.bytes());
    if (!reply) continue;
    // The device has already acted on this request; only its reply is lost.
    if (Chance(options_.dropFraction)) {
      Note("tx", *reply, "lost on the way out");
      continue;
    }
    // The reply is ready delayMs later, and BuildFrame's returned length trims the buffer to the
    // real frame size.
    Outgoing out{nowUs + std::uint64_t{options_.delayMs} * 1000, std::vector<std::uint8_t>(reply->size() + devlink::kFrameOverhead)};
    out.bytes.resize(devlink::BuildFrame(reply->data(), reply->size(), out.bytes.data()));
    const bool damage = Chance(options_.corruptFraction);
    if (damage && !out.bytes.empty()) {
      const auto at = std::uniform_int_distribution<std::size_t>(0, out.bytes.size() - 1)(random_);
      // One random bit in one random byte is flipped.
      out.bytes[at] ^= static_cast<std::uint8_t>(1u << std::uniform_int_distribution<int>(0, 7)(random_));
    }
    Note("tx", *reply, damage ? "damaged on the way out" : nullptr);
    queue_.push_back(std::move(out));
  }
  if (const std::size_t skipped = scanner_.TakeSkipped(); skipped && log_)
    log_("rx " + std::to_string(skipped) + " byte(s) skipped: no intact frame");
}

std::vector<std::uint8_t> LinkServer::TakeDue(std::uint64_t nowUs) {
  std::vector<std::uint8_t> due;
  // Ten bits per byte: at 9600 baud a byte takes about 1041.7 µs. A baud of 0 sends everything at
  // once.
  const double byteUs = options_.paceBaud ? 10.0 * 1e6 / options_.paceBaud : 0.0;
  while (!queue_.empty() && queue_.front().readyUs <= nowUs) {
    Outgoing& f = queue_.front();
    if (!f.started) {
      f.started = true;
      // A frame starts once it is ready and the previous frame has left the wire, so frames never
      // overlap.
      f.startUs = std::max(static_cast<double>(f.readyUs), wireFreeUs_);
    }
    while (f.sent < f.bytes.size() && f.startUs + byteUs * static_cast<double>(f.sent) <= static_cast<double>(nowUs))
      due.push_back(f.bytes[f.sent++]);
    // A partly sent frame keeps its place, and every frame behind it waits.
    if (f.sent < f.bytes.size()) break;
    wireFreeUs_ = f.startUs + byteUs * static_cast<double>(f.bytes.size());
    queue_.pop_front();
  }
  return due;
}

std::optional<std::uint64_t> LinkServer::NextDueUs() const {
  if (queue_.empty()) return std::nullopt;
  const Outgoing& f = queue_.front();
  const double byteUs = options_.paceBaud ? 10.0 * 1e6 / options_.paceBaud : 0.0;
  const double start = f.started ? f.startUs : std::max(static_cast<double>(f.readyUs), wireFreeUs_);
  // Rounded up, so a caller that waits until this time finds the byte due.
  return static_cast<std::uint64_t>(std::ceil(start + byteUs * static_cast<double>(f.sent)));
}

void LinkServer::StopFaults() {
  options_.dropFraction = 0;
  options_.corruptFraction = 0;
  if (log_) log_("faults off: no frame is lost or damaged from now on");
}

}  // namespace qtrsim
