/*
 * Keeps the USB HID controller open while it is plugged in. The constructor hooks Rescan to the
 * device controller's change notice, and the destructor removes that hook again. Rescan lists the
 * devices, drops the previously opened one and opens the device whose display name equals the
 * product name, routing its input reports to onData_. Send packs one payload into one output
 * report. SendFrame strips a link frame down to its payload for Send, and SetReceiver rebuilds a
 * frame around each report's data with BuildFrame before passing it on.
 */
#include "ComHID.h"

#include <cstdio>

#include "Frame.h"

CComHID::CComHID(devlink::HidDeviceController& controller) : controller_(controller) {
  // The handler captures this, so the destructor must clear it before the object goes.
  controller_.SetDeviceChangeHandler([this] { Rescan(); });
}

CComHID::~CComHID() { controller_.SetDeviceChangeHandler(nullptr); }

std::string CComHID::DeviceName(const devlink::HidDeviceInfo& device) {
  if (!device.product.empty()) return device.product;
  char name[32];
  std::snprintf(name, sizeof name, "Device VID=%04X PID=%04X", device.vendorId, device.productId);
  return name;
}

void CComHID::Rescan() {
  // The old device is released before the new list is taken, so a device that vanished is not kept
  // as the current one.
  device_.reset();
  devices_ = controller_.Enumerate();
  attached_ = false;
  for (const devlink::HidDeviceInfo& d : devices_) {
    if (DeviceName(d) != productName_) continue;
    // A later match replaces an earlier one, whether it opens or not.
    device_ = controller_.Open(d, [this](const std::uint8_t* data, std::size_t count) {
      if (onData_) onData_(data, count);
    });
    attached_ = device_ != nullptr;
  }
}

void CComHID::Send(const std::uint8_t* data, std::size_t count) {
  if (!attached_ || !device_) return;
  int length = device_->OutputReportLength();
  // A reported length of zero or less falls back to 64 bytes.
  if (length <= 0) length = kDefaultReportLength;
  // A payload longer than the report would be cut off: the device would get
  // a different command from the one sent.
  if (count + 1 > static_cast<std::size_t>(length)) return;
  std::vector<std::uint8_t> report(static_cast<std::size_t>(length), 0);
  report[0] = kReportId;
  if (count) std::copy(data, data + count, report.begin() + 1);
  device_->WriteReport(report.data(), report.size());  // a lost report is not repeated
}

std::vector<std::string> CComHID::DeviceNames() const {
  std::vector<std::string> names;
  for (const auto& d : devices_) names.push_back(DeviceName(d));
  return names;
}

// The port name and the baud rate mean nothing to USB and are ignored.
bool CComHID::Open(const std::string&, int) {
  Rescan();
  return attached_;
}

void CComHID::SendFrame(const std::uint8_t* frame, std::size_t count, bool) {
  // frame[1] holds the payload length and the payload starts at byte 2. A frame whose size is not
  // the overhead plus that length is dropped.
  if (count < devlink::kFrameOverhead || frame[1] != count - devlink::kFrameOverhead) return;
  Send(frame + 2, frame[1]);
}

void CComHID::SetReceiver(Receiver receiver) {
  SetDataCallback([receiver = std::move(receiver)](const std::uint8_t* data, std::size_t count) {
    std::uint8_t frame[devlink::kMaxFrame];
    // A zero length from BuildFrame means no frame was built, and nothing reaches the receiver.
    const std::size_t length = devlink::BuildFrame(data, count, frame);
    if (length > 0) receiver(frame, length);
  });
}
