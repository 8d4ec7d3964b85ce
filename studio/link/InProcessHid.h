#pragma once
// A HID device controller that lives in the program and carries virtual
// devices: what the tests and the virtual controller plug in instead of a
// real USB device. It behaves towards the link as the system's devices do:
// plugging and unplugging raise a device-change notice, input reports arrive
// later on the controller's thread, and an unplugged device's handles fail.

#include <QObject>
#include <memory>

#include "HidDeviceController.h"

namespace devlink {

// The device side of a virtual HID device.
class VirtualHidDevice {
 public:
  virtual ~VirtualHidDevice() = default;
  virtual std::string ProductString() const = 0;
  virtual std::uint16_t VendorId() const = 0;
  virtual std::uint16_t ProductId() const = 0;
  // Including the report ID byte; 0 plays a system that does not tell.
  virtual int OutputReportLength() const { return 64; }
  // The host wrote an output report; byte 0 is the report ID. Called on the
  // host's thread, inside its write.
  virtual void OnOutputReport(const std::uint8_t* report, std::size_t length) = 0;
};

class InProcessHidController : public QObject, public HidDeviceController {
 public:
  explicit InProcessHidController(QObject* parent = nullptr);
  ~InProcessHidController() override;

  // The device must stay alive until it is unplugged (or the controller ends).
  void Plug(VirtualHidDevice& device);
  void Unplug(VirtualHidDevice& device);
  bool IsPlugged(const VirtualHidDevice& device) const;
  // While set, opening the device fails, as for a device another program holds.
  void SetInUseElsewhere(VirtualHidDevice& device, bool inUse);
  // The device sends an input report (its data, without report ID); the host
  // gets it through each open handle's input handler, on a later turn of the
  // event loop.
  void SendInputReport(VirtualHidDevice& device, const std::uint8_t* data, std::size_t count);
  // Number of handles the host holds open on the device.
  int OpenHandles(const VirtualHidDevice& device) const;

  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<HidDevice> Open(const HidDeviceInfo& device, InputHandler onInput) override;
  void SetDeviceChangeHandler(ChangeHandler onChange) override { onChange_ = std::move(onChange); }

  struct Handle;

 private:
  struct Slot {
    VirtualHidDevice* device = nullptr;
    std::string path;
    bool inUse = false;
    std::vector<std::weak_ptr<Handle>> handles;
  };
  void NotifyChange();
  Slot* Find(const VirtualHidDevice& device);
  const Slot* Find(const VirtualHidDevice& device) const;

  std::vector<Slot> devices_;  // in plug order, as the system lists them
  unsigned nextId_ = 0;
  ChangeHandler onChange_;
};

}  // namespace devlink
