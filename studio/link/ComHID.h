#pragma once
// CComHID: the USB link. The controller is a HID device found by its product
// string; while it is plugged in it is kept open, each payload goes out as one
// output report, and each input report's data is handed to the owner.
//
// Plain code over the device-controller interface: the controller decides
// which devices exist and calls Rescan through its change notice.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HidDeviceController.h"

class CComHID {
 public:
  using DataCallback = std::function<void(const std::uint8_t* data, std::size_t count)>;

  // Output report length used when the system does not tell it.
  static constexpr int kDefaultReportLength = 64;
  static constexpr std::uint8_t kReportId = 1;

  // Installs Rescan as the controller's change handler.
  explicit CComHID(devlink::HidDeviceController& controller);
  ~CComHID();
  CComHID(const CComHID&) = delete;
  CComHID& operator=(const CComHID&) = delete;

  void SetProductName(std::string name) { productName_ = std::move(name); }
  const std::string& ProductName() const { return productName_; }
  void SetDataCallback(DataCallback callback) { onData_ = std::move(callback); }

  // Takes the device list again and opens the device whose name is the
  // product name; with several such devices the last one listed is used.
  void Rescan();

  // Writes the payload as one output report: report ID 1, the payload, zeros
  // up to the report length. Dropped while no device is attached, and when the
  // payload does not fit the report.
  void Send(const std::uint8_t* data, std::size_t count);

  bool IsAttached() const { return attached_; }

  // The names of the devices seen at the last Rescan, in list order.
  std::vector<std::string> DeviceNames() const;

  // A device's name: its product string, or "Device VID=%04X PID=%04X" when
  // it has none.
  static std::string DeviceName(const devlink::HidDeviceInfo& device);

 private:
  devlink::HidDeviceController& controller_;
  std::string productName_;
  std::vector<devlink::HidDeviceInfo> devices_;
  std::unique_ptr<devlink::HidDevice> device_;
  bool attached_ = false;
  DataCallback onData_;
};
