#include "HidapiController.h"

#include <hidapi/hidapi.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>

namespace devlink {

// What the readers share with the controller: where their reports go, which
// is nowhere once the controller has ended, and how many still run.
struct HidapiController::Readers {
  std::mutex mutex;
  std::condition_variable done;
  QObject* deliverTo = nullptr;
  int running = 0;

  void Started() {
    std::lock_guard<std::mutex> lock(mutex);
    ++running;
  }
  void Ended() {
    std::lock_guard<std::mutex> lock(mutex);
    --running;
    done.notify_all();
  }
  template <class F>
  void Deliver(F&& f) {
    std::lock_guard<std::mutex> lock(mutex);
    if (deliverTo) QMetaObject::invokeMethod(deliverTo, std::forward<F>(f), Qt::QueuedConnection);
  }
  // No more deliveries; waits a little for the readers of closed devices,
  // which end within a read time-out.
  void Stop(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex);
    deliverTo = nullptr;
    done.wait_for(lock, wait, [this] { return running == 0; });
  }
};

namespace {

constexpr int kReadTimeoutMs = 100;
// The largest report a HID device can have, plus its report ID byte.
constexpr std::size_t kMaxReport = 4096 + 1;

// hidapi keeps its last error in one global string that hid_init,
// hid_enumerate and hid_open_path each replace; calls from the watch thread
// and from the controller's thread must not overlap.
std::mutex& HidapiGlobals() {
  static std::mutex m;
  return m;
}

std::string ToUtf8(const wchar_t* text) {
  return text ? QString::fromWCharArray(text).toStdString() : std::string();
}

std::vector<HidDeviceInfo> ListWithHidapi() {
  std::vector<HidDeviceInfo> list;
  std::lock_guard<std::mutex> lock(HidapiGlobals());
  hid_device_info* all = hid_enumerate(0, 0);
  for (hid_device_info* d = all; d; d = d->next)
    list.push_back({d->path ? d->path : "", ToUtf8(d->product_string), d->vendor_id, d->product_id});
  hid_free_enumeration(all);
  return list;
}

std::vector<std::string> SortedPaths(const std::vector<HidDeviceInfo>& devices) {
  std::vector<std::string> paths;
  for (const HidDeviceInfo& d : devices) paths.push_back(d.path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

// What the reader thread and the deliveries it posts share with the handle.
struct ReaderState {
  std::atomic<bool> open{true};
  HidDeviceController::InputHandler onInput;
};

void Read(hid_device* dev, std::shared_ptr<ReaderState> state, std::shared_ptr<HidapiController::Readers> readers) {
  std::vector<unsigned char> buffer(kMaxReport);
  while (state->open) {
    const int n = hid_read_timeout(dev, buffer.data(), buffer.size(), kReadTimeoutMs);
    if (n < 0) break;  // the device is gone; the device watch notices it
    if (n < 1) continue;
    // The controller's reports are numbered (it takes report ID 1), so
    // hidapi puts the report ID first; the link wants the data alone.
    const QByteArray data(reinterpret_cast<const char*>(buffer.data()) + 1, n - 1);
    readers->Deliver([state, data] {
      if (!state->open || !state->onInput) return;
      state->onInput(reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size()));
    });
  }
  // Wait until the handle is given up: a device that failed is still written
  // to until then.
  while (state->open) std::this_thread::sleep_for(std::chrono::milliseconds(kReadTimeoutMs));
  hid_close(dev);
  readers->Ended();
}

class HidapiDevice : public HidDevice {
 public:
  HidapiDevice(hid_device* dev, HidDeviceController::InputHandler onInput,
               std::shared_ptr<HidapiController::Readers> readers)
      : dev_(dev), state_(std::make_shared<ReaderState>()) {
    state_->onInput = std::move(onInput);
    readers->Started();
    std::thread(Read, dev, state_, std::move(readers)).detach();
  }

  // The reader sees this within one read time-out and closes the device.
  ~HidapiDevice() override { state_->open = false; }

  // hidapi does not report the device's capabilities.
  int OutputReportLength() const override { return 0; }

  bool WriteReport(const std::uint8_t* report, std::size_t length) override {
    return hid_write(dev_, report, length) >= 0;
  }

 private:
  hid_device* dev_;
  std::shared_ptr<ReaderState> state_;
};

}  // namespace

HidapiController::HidapiController(QObject* parent, Lister lister)
    : QObject(parent), lister_(std::move(lister)), readers_(std::make_shared<Readers>()) {
  readers_->deliverTo = this;
  {
    std::lock_guard<std::mutex> lock(HidapiGlobals());
    initialised_ = hid_init() == 0;
  }
  if (!lister_) {
    if (initialised_) lister_ = ListWithHidapi;
    else lister_ = [] { return std::vector<HidDeviceInfo>(); };
  }
  watcher_ = std::thread([this] { Watch(); });
}

HidapiController::~HidapiController() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  watcher_.join();
  readers_->Stop(std::chrono::milliseconds(3 * kReadTimeoutMs));
  if (initialised_) {
    std::lock_guard<std::mutex> lock(HidapiGlobals());
    hid_exit();
  }
}

std::vector<HidDeviceInfo> HidapiController::Enumerate() {
  std::lock_guard<std::mutex> lock(mutex_);
  return devices_;
}

std::unique_ptr<HidDevice> HidapiController::Open(const HidDeviceInfo& device, InputHandler onInput) {
  if (!initialised_) return nullptr;
  hid_device* dev = nullptr;
  {
    std::lock_guard<std::mutex> lock(HidapiGlobals());
    dev = hid_open_path(device.path.c_str());
  }
  if (!dev) return nullptr;
  return std::make_unique<HidapiDevice>(dev, std::move(onInput), readers_);
}

// The watch thread: the first look at once, then one every period. A change
// notice is posted to the controller's thread after the new list is in
// place, so the handler's Enumerate() sees it.
void HidapiController::Watch() {
  std::vector<std::string> last;
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    std::vector<HidDeviceInfo> list = lister_();
    std::vector<std::string> paths = SortedPaths(list);
    lock.lock();
    if (stopping_) break;
    devices_ = std::move(list);
    if (paths != last) {
      last = std::move(paths);
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (onChange_) onChange_();
          },
          Qt::QueuedConnection);
    }
    wake_.wait_for(lock, std::chrono::milliseconds(kWatchPeriodMs), [this] { return stopping_; });
  }
}

}  // namespace devlink
