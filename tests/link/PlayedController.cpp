/*
 * Builds the replies the played controller gives over either link, and the USB device that uses
 * them. UsbController records every output report it is written, drops the leading report ID,
 * forms the reply with Answer and sends it back as an input report through the in-process HID
 * controller, unless it is silent.
 */
#include "PlayedController.h"

#include <cstring>

#include "controller/BytePack.h"
#include "Frame.h"

namespace played {

Bytes IdentifyReply(float firmware, float hardware) {
  // Layout: the firmware float at 1, six name bytes at 5, six note bytes at 21 and the hardware
  // float at 53; every other byte stays zero.
  Bytes reply(57, 0);
  reply[0] = 0x00;
  controller::PutF32(firmware, &reply[1]);
  std::memcpy(&reply[5], "QTR316", 6);
  std::memcpy(&reply[21], "played", 6);
  controller::PutF32(hardware, &reply[53]);
  return reply;
}

Bytes Answer(const Bytes& request, float firmware, float hardware) {
  const std::uint8_t code = request.at(0);
  if (code == 0x00) return IdentifyReply(firmware, hardware);
  if (code == 0x0A || code == 0x0B) {
    // A poll gets a zeroed block of kPollPayload bytes that starts with the poll's own code.
    Bytes status(devlink::kPollPayload, 0);
    status[0] = code;
    return status;
  }
  return {code, 0};
}

int UsbController::Count(std::uint8_t code) const {
  int n = 0;
  // The code is at index 1 because the report ID comes first; reports shorter than two bytes are
  // not counted.
  for (const auto& r : reports) n += r.size() > 1 && r[1] == code;
  return n;
}

void UsbController::OnOutputReport(const std::uint8_t* report, std::size_t length) {
  reports.emplace_back(report, report + length);
  // The report is recorded before the silent and length checks, so Count sees writes that get no
  // answer.
  if (silent || length < 2) return;
  const Bytes answer = Answer(Bytes(report + 1, report + length), firmware, hardware);
  hid_.SendInputReport(*this, answer.data(), answer.size());
}

}  // namespace played
