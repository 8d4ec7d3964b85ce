#pragma once
// The virtual controller as a USB device of the studio: it plugs into the
// in-process HID controller with the product string "QTR316", answers every
// output report with the controller's reply, and runs its clock on a timer,
// so `QT316 --simulator` is live with no hardware.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <string>

#include "Device.h"
#include "InProcessHid.h"

class SimulatedUsbDevice : public QObject, public devlink::VirtualHidDevice {
 public:
  // `statePath`: where the controller keeps its non-volatile memory between
  // runs; empty keeps it for the run only.
  SimulatedUsbDevice(devlink::InProcessHidController& hid, const std::string& statePath, QObject* parent = nullptr);
  ~SimulatedUsbDevice() override;

  void PlugIn();
  void Unplug();
  qtrsim::Device& Controller() { return device_; }

  std::string ProductString() const override { return "QTR316"; }
  std::uint16_t VendorId() const override { return kVendorId; }
  std::uint16_t ProductId() const override { return kProductId; }
  void OnOutputReport(const std::uint8_t* report, std::size_t length) override;

  static constexpr std::uint16_t kVendorId = 0x1209;
  static constexpr std::uint16_t kProductId = 0x0316;

 private:
  static qtrsim::DeviceConfig Config(const std::string& statePath);
  void Tick();

  devlink::InProcessHidController& hid_;
  qtrsim::Device device_;
  QTimer clock_;
  QElapsedTimer elapsed_;
  qint64 simulatedMs_ = 0;
};
