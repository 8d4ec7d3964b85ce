#include "HidapiController.h"

#include <hidapi/hidapi.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <atomic>
#include <thread>

namespace devlink {
namespace {

constexpr int kReadTimeoutMs = 100;
// The largest report a HID device can have, plus its report ID byte.
constexpr std::size_t kMaxReport = 4096 + 1;

std::string ToUtf8(const wchar_t* text) {
  return text ? QString::fromWCharArray(text).toStdString() : std::string();
}

// What the reader thread and the deliveries it posts share with the handle.
struct ReaderState {
  std::atomic<bool> open{true};
  HidDeviceController::InputHandler onInput;
};

class HidapiDevice : public HidDevice {
 public:
  HidapiDevice(QObject* deliverTo, hid_device* dev, HidDeviceController::InputHandler onInput)
      : dev_(dev), state_(std::make_shared<ReaderState>()) {
    state_->onInput = std::move(onInput);
    reader_ = std::thread([this, deliverTo, state = state_] { Read(deliverTo, state); });
  }

  ~HidapiDevice() override {
    state_->open = false;
    reader_.join();
    hid_close(dev_);
  }

  // hidapi does not report the device's capabilities.
  int OutputReportLength() const override { return 0; }

  bool WriteReport(const std::uint8_t* report, std::size_t length) override {
    return hid_write(dev_, report, length) >= 0;
  }

 private:
  void Read(QObject* deliverTo, std::shared_ptr<ReaderState> state) {
    std::vector<unsigned char> buffer(kMaxReport);
    while (state->open) {
      const int n = hid_read_timeout(dev_, buffer.data(), buffer.size(), kReadTimeoutMs);
      if (n < 0) break;  // the device is gone; the device watch notices it
      if (n < 1) continue;
      // The controller's reports are numbered (it takes report ID 1), so
      // hidapi puts the report ID first; the link wants the data alone.
      const QByteArray data(reinterpret_cast<const char*>(buffer.data()) + 1, n - 1);
      QMetaObject::invokeMethod(
          deliverTo,
          [state, data] {
            if (!state->open || !state->onInput) return;
            state->onInput(reinterpret_cast<const std::uint8_t*>(data.constData()),
                           static_cast<std::size_t>(data.size()));
          },
          Qt::QueuedConnection);
    }
  }

  hid_device* dev_;
  std::shared_ptr<ReaderState> state_;
  std::thread reader_;
};

}  // namespace

HidapiController::HidapiController(QObject* parent) : QObject(parent) {
  initialised_ = hid_init() == 0;
  for (const HidDeviceInfo& d : Enumerate()) lastPaths_.push_back(d.path);
  std::sort(lastPaths_.begin(), lastPaths_.end());
  connect(&watch_, &QTimer::timeout, this, &HidapiController::Watch);
  watch_.start(kWatchPeriodMs);
}

HidapiController::~HidapiController() {
  watch_.stop();
  if (initialised_) hid_exit();
}

std::vector<HidDeviceInfo> HidapiController::Enumerate() {
  std::vector<HidDeviceInfo> list;
  if (!initialised_) return list;
  hid_device_info* all = hid_enumerate(0, 0);
  for (hid_device_info* d = all; d; d = d->next)
    list.push_back({d->path ? d->path : "", ToUtf8(d->product_string), d->vendor_id, d->product_id});
  hid_free_enumeration(all);
  return list;
}

std::unique_ptr<HidDevice> HidapiController::Open(const HidDeviceInfo& device, InputHandler onInput) {
  if (!initialised_) return nullptr;
  hid_device* dev = hid_open_path(device.path.c_str());
  if (!dev) return nullptr;
  return std::make_unique<HidapiDevice>(this, dev, std::move(onInput));
}

void HidapiController::Watch() {
  std::vector<std::string> paths;
  for (const HidDeviceInfo& d : Enumerate()) paths.push_back(d.path);
  std::sort(paths.begin(), paths.end());
  if (paths == lastPaths_) return;
  lastPaths_ = std::move(paths);
  if (onChange_) onChange_();
}

}  // namespace devlink
