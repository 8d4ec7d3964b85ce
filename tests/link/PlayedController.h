#pragma once
// How the played controller answers, over either link, and the USB device
// that plays it through the in-process HID controller.

#include <cstdint>
#include <vector>

#include "InProcessHid.h"

namespace played {

using Bytes = std::vector<std::uint8_t>;

// The identify reply: firmware version, device name "QTR316", a note, and
// the hardware version.
Bytes IdentifyReply(float firmware, float hardware);
// The reply to `request`: identify, status blocks for polls, the code alone
// for anything else.
Bytes Answer(const Bytes& request, float firmware, float hardware);

// The controller on the USB link.
class UsbController : public devlink::VirtualHidDevice {
 public:
  explicit UsbController(devlink::InProcessHidController& hid) : hid_(hid) {}

  bool silent = false;
  int reportLength = 64;
  float firmware = 1.70f;
  float hardware = 2.00f;
  std::vector<Bytes> reports;  // as written by the host, report ID first

  int Count(std::uint8_t code) const;

  std::string ProductString() const override { return "QTR316"; }
  std::uint16_t VendorId() const override { return 0x1209; }
  std::uint16_t ProductId() const override { return 0x0316; }
  int OutputReportLength() const override { return reportLength; }
  void OnOutputReport(const std::uint8_t* report, std::size_t length) override;

 private:
  devlink::InProcessHidController& hid_;
};

}  // namespace played
