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
#include "LinkTransport.h"

class CComHID : public devlink::LinkTransport {
 public:
  using DataCallback = std::function<void(const std::uint8_t* data, std::size_t count)>;

  // Output report length used when the system does not tell it.
  static constexpr int kDefaultReportLength = 64;
  static constexpr std::uint8_t kReportId = 1;

  // Installs Rescan as the controller's change handler.
  explicit CComHID(devlink::HidDeviceController& controller);
  ~CComHID() override;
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

  // The link manager's view. The device is open while it is plugged in:
  // Open takes the device list again and says whether the controller is
  // there, Close leaves it to its plug. The link's frames are taken off on
  // the way out and put around each report's data on the way in.
  bool Open(const std::string& port, int baud) override;
  void Close() override {}
  void SendFrame(const std::uint8_t* frame, std::size_t count, bool queueIfBusy) override;
  void SetReceiver(Receiver receiver) override;
  bool IsOpen() const override { return attached_; }
  bool WriteBusy() const override { return false; }  // a report is written whole
  int WireBaud() const override { return 0; }
  std::string OpenFailure() const override { return {}; }
  bool ArrivesByItself() const override { return true; }
  bool CameBack(const std::string&) const override { return false; }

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
