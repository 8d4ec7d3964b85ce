#pragma once
// The HID device controller over the system's devices, through hidapi.
//
// hidapi has no arrival or removal notice, so the device list is taken again
// every kWatchPeriodMs on the controller's thread and a change notice raised
// when it differs from the last one. Each open device has a reader thread;
// its input reports are carried over to the controller's thread.

#include <QObject>
#include <QTimer>

#include "HidDeviceController.h"

namespace devlink {

class HidapiController : public QObject, public HidDeviceController {
 public:
  // Arrivals and removals are noticed within this period.
  static constexpr int kWatchPeriodMs = 250;

  explicit HidapiController(QObject* parent = nullptr);
  ~HidapiController() override;

  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<HidDevice> Open(const HidDeviceInfo& device, InputHandler onInput) override;
  void SetDeviceChangeHandler(ChangeHandler onChange) override { onChange_ = std::move(onChange); }

 private:
  void Watch();

  bool initialised_ = false;
  QTimer watch_;
  std::vector<std::string> lastPaths_;
  ChangeHandler onChange_;
};

}  // namespace devlink
