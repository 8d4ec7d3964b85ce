#pragma once
// The HID facilities the USB link needs, behind a small interface: list the
// attached HID devices, open one for reading and writing, write output
// reports, receive input reports, and hear when devices arrive or leave.
//
// Two implementations: one over the system's HID devices (hidapi), and one in
// process that carries virtual devices (tests, the virtual controller).
//
// Input reports and device-change notices are delivered on the thread that
// owns the controller (the user-interface thread), never from inside a call
// into the controller.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devlink {

struct HidDeviceInfo {
  std::string path;     // what Open takes; stable while the device stays plugged
  std::string product;  // the product string, UTF-8; empty when the device has none
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
};

// An open device. Closing is destroying it.
class HidDevice {
 public:
  virtual ~HidDevice() = default;
  // Output report length in bytes, the report ID byte included; 0 when the
  // system does not tell.
  virtual int OutputReportLength() const = 0;
  // Writes one output report; byte 0 is the report ID. False on failure.
  virtual bool WriteReport(const std::uint8_t* report, std::size_t length) = 0;
};

class HidDeviceController {
 public:
  // The data of one input report, without its report ID.
  using InputHandler = std::function<void(const std::uint8_t* data, std::size_t count)>;
  using ChangeHandler = std::function<void()>;

  virtual ~HidDeviceController() = default;
  virtual std::vector<HidDeviceInfo> Enumerate() = 0;
  // Null when the device cannot be opened for reading and writing (gone, no
  // access, or in use elsewhere).
  virtual std::unique_ptr<HidDevice> Open(const HidDeviceInfo& device, InputHandler onInput) = 0;
  // Called whenever a HID device arrives or leaves.
  virtual void SetDeviceChangeHandler(ChangeHandler onChange) = 0;
};

}  // namespace devlink
