/*
 * Keeps plugged virtual devices as slots in plug order, each with its own path and weak references
 * to the handles the host opened on it. A handle is shared between the slot's list and the
 * InProcessDevice the host holds. Its device pointer is cleared on unplug or when the controller
 * ends, after which writes return false and the report length reads 0. Input reports and change
 * notices go through the Qt event queue, so the host sees them on a later turn of the loop.
 */
#include "InProcessHid.h"

#include <QByteArray>

namespace devlink {

// One open handle. The host owns it through InProcessDevice; the controller
// keeps a weak reference to reach its input handler and to cut it off when the
// device is unplugged.
struct InProcessHidController::Handle {
  VirtualHidDevice* device = nullptr;  // null once unplugged
  HidDeviceController::InputHandler onInput;
};

namespace {

class InProcessDevice : public HidDevice {
 public:
  explicit InProcessDevice(std::shared_ptr<InProcessHidController::Handle> handle)
      : handle_(std::move(handle)) {}

  int OutputReportLength() const override {
    return handle_->device ? handle_->device->OutputReportLength() : 0;
  }

  bool WriteReport(const std::uint8_t* report, std::size_t length) override {
    if (!handle_->device) return false;
    handle_->device->OnOutputReport(report, length);
    return true;
  }

 private:
  std::shared_ptr<InProcessHidController::Handle> handle_;
};

}  // namespace

InProcessHidController::InProcessHidController(QObject* parent) : QObject(parent) {}

InProcessHidController::~InProcessHidController() {
  // Handles can outlive the controller, so their device pointer is cleared to make their writes
  // fail rather than reach a device that need no longer exist.
  for (auto& slot : devices_)
    for (auto& weak : slot.handles)
      if (auto h = weak.lock()) h->device = nullptr;
}

void InProcessHidController::Plug(VirtualHidDevice& device) {
  // A device already plugged is ignored: it gets no second slot and raises no second notice.
  if (Find(device)) return;
  Slot slot;
  slot.device = &device;
  // Ids are never reused: a device plugged, unplugged and plugged again goes from inprocess:0 to
  // inprocess:1 if nothing else came between, so a HidDeviceInfo listed before no longer opens it.
  slot.path = "inprocess:" + std::to_string(nextId_++);
  devices_.push_back(std::move(slot));
  NotifyChange();
}

void InProcessHidController::Unplug(VirtualHidDevice& device) {
  Slot* slot = Find(device);
  if (!slot) return;
  for (auto& weak : slot->handles)
    if (auto h = weak.lock()) h->device = nullptr;
  // The slot's index comes from its address in the vector; erasing moves the later slots, so no
  // Slot pointer survives this line.
  devices_.erase(devices_.begin() + (slot - devices_.data()));
  NotifyChange();
}

bool InProcessHidController::IsPlugged(const VirtualHidDevice& device) const {
  return Find(device) != nullptr;
}

void InProcessHidController::SetInUseElsewhere(VirtualHidDevice& device, bool inUse) {
  if (Slot* slot = Find(device)) slot->inUse = inUse;
}

void InProcessHidController::SendInputReport(VirtualHidDevice& device, const std::uint8_t* data,
                                             std::size_t count) {
  Slot* slot = Find(device);
  if (!slot) return;
  // The data is copied now, so the caller's buffer may change before the queued deliveries run.
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
  for (auto& weak : slot->handles) {
    QMetaObject::invokeMethod(
        this,
        [weak, bytes] {
          auto h = weak.lock();
          // The handle may have been closed, or its device unplugged, between posting and
          // delivery.
          if (!h || !h->device || !h->onInput) return;
          h->onInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size()));
        },
        Qt::QueuedConnection);
  }
}

int InProcessHidController::OpenHandles(const VirtualHidDevice& device) const {
  const Slot* slot = Find(device);
  if (!slot) return 0;
  int n = 0;
  // Closed handles stay listed until the next Open prunes them, so only live ones are counted.
  for (const auto& weak : slot->handles) n += weak.expired() ? 0 : 1;
  return n;
}

std::vector<HidDeviceInfo> InProcessHidController::Enumerate() {
  std::vector<HidDeviceInfo> list;
  for (const auto& slot : devices_)
    list.push_back({slot.path, slot.device->ProductString(), slot.device->VendorId(), slot.device->ProductId()});
  return list;
}

std::unique_ptr<HidDevice> InProcessHidController::Open(const HidDeviceInfo& info, InputHandler onInput) {
  for (auto& slot : devices_) {
    if (slot.path != info.path) continue;
    // Only new opens fail; handles already open keep working.
    if (slot.inUse) return nullptr;
    auto handle = std::make_shared<Handle>();
    handle->device = slot.device;
    handle->onInput = std::move(onInput);
    std::erase_if(slot.handles, [](const std::weak_ptr<Handle>& w) { return w.expired(); });
    slot.handles.push_back(handle);
    return std::make_unique<InProcessDevice>(std::move(handle));
  }
  return nullptr;
}

void InProcessHidController::NotifyChange() {
  // The system announces device changes through its event queue, never from
  // inside the call that caused them.
  QMetaObject::invokeMethod(
      this, [this] { if (onChange_) onChange_(); }, Qt::QueuedConnection);
}

InProcessHidController::Slot* InProcessHidController::Find(const VirtualHidDevice& device) {
  for (auto& slot : devices_)
    if (slot.device == &device) return &slot;
  return nullptr;
}

const InProcessHidController::Slot* InProcessHidController::Find(const VirtualHidDevice& device) const {
  return const_cast<InProcessHidController*>(this)->Find(device);
}

}  // namespace devlink
