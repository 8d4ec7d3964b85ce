#pragma once
// The HID device controller over the system's devices, through hidapi.
//
// hidapi has no arrival or removal notice, so a watch thread takes the device
// list every kWatchPeriodMs and raises a change notice, on the controller's
// thread, when it differs from the last one. Taking the list can last tens
// of milliseconds; it never happens on the controller's thread: Enumerate()
// hands out the list the watch thread took last.
//
// Each open device has a reader thread; its input reports are carried over
// to the controller's thread. Closing a device only tells its reader to stop:
// the reader closes the device itself when its current read has timed out,
// so the caller never waits for it.

#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "HidDeviceController.h"

namespace devlink {

class HidapiController : public QObject, public HidDeviceController {
 public:
  // Arrivals and removals are noticed within this period.
  static constexpr int kWatchPeriodMs = 250;

  // Takes the list of attached HID devices; called on the watch thread only.
  // The default asks hidapi; tests hand in their own.
  using Lister = std::function<std::vector<HidDeviceInfo>()>;

  explicit HidapiController(QObject* parent = nullptr, Lister lister = {});
  // Waits for the watch thread, and briefly for the readers of closed
  // devices, which end within one read time-out.
  ~HidapiController() override;

  // The list the watch thread took last; empty until its first look.
  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<HidDevice> Open(const HidDeviceInfo& device, InputHandler onInput) override;
  void SetDeviceChangeHandler(ChangeHandler onChange) override { onChange_ = std::move(onChange); }

  struct Readers;

 private:
  void Watch();

  bool initialised_ = false;
  Lister lister_;
  ChangeHandler onChange_;
  std::shared_ptr<Readers> readers_;

  std::mutex mutex_;  // guards devices_ and stopping_
  std::condition_variable wake_;
  bool stopping_ = false;
  std::vector<HidDeviceInfo> devices_;
  std::thread watcher_;
};

}  // namespace devlink
