#include "SimulatedUsbDevice.h"

#include <cstdio>

#include "Frame.h"
#include "StateFile.h"

namespace {
// Fine enough for smooth motion, coarse enough to cost nothing.
constexpr int kClockPeriodMs = 5;
}  // namespace

qtrsim::DeviceConfig SimulatedUsbDevice::Config(const std::string& statePath) {
  qtrsim::DeviceConfig config;
  if (statePath.empty()) return config;
  std::string error;
  if (qtrsim::LoadStateFile(statePath, config.memory, error) == qtrsim::StateLoad::Failed) {
    std::fprintf(stderr, "QT316: the simulator's memory in %s cannot be used (%s); starting from factory settings.\n",
                 statePath.c_str(), error.c_str());
    config.memory = qtrsim::FactoryMemory();
  }
  config.persist = [statePath](const qtrsim::NonVolatileMemory& m) {
    std::string error;
    return qtrsim::SaveStateFile(statePath, m, error);
  };
  return config;
}

SimulatedUsbDevice::SimulatedUsbDevice(devlink::InProcessHidController& hid, const std::string& statePath,
                                       QObject* parent)
    : QObject(parent), hid_(hid), device_(Config(statePath)) {
  clock_.setInterval(kClockPeriodMs);
  connect(&clock_, &QTimer::timeout, this, &SimulatedUsbDevice::Tick);
}

SimulatedUsbDevice::~SimulatedUsbDevice() { Unplug(); }

void SimulatedUsbDevice::PlugIn() {
  elapsed_.start();
  simulatedMs_ = 0;
  clock_.start();
  if (!hid_.IsPlugged(*this)) hid_.Plug(*this);
}

void SimulatedUsbDevice::Unplug() {
  clock_.stop();
  if (hid_.IsPlugged(*this)) hid_.Unplug(*this);
}

// The controller's time follows the wall clock, however late the timer fires.
void SimulatedUsbDevice::Tick() {
  const qint64 now = elapsed_.elapsed();
  if (now > simulatedMs_) {
    device_.Tick(static_cast<std::uint32_t>(now - simulatedMs_));
    simulatedMs_ = now;
  }
}

// A report is the report ID and a payload padded with zeros; the reply goes
// back padded the same way, as the controller's 64-byte reports are.
void SimulatedUsbDevice::OnOutputReport(const std::uint8_t* report, std::size_t length) {
  if (length < 2) return;
  Tick();
  const auto reply = device_.Handle(std::span<const std::uint8_t>(report + 1, length - 1));
  if (!reply) return;
  devlink::Payload padded = *reply;
  if (padded.size() < devlink::kPollPayload) padded.Resize(devlink::kPollPayload);
  hid_.SendInputReport(*this, padded.data(), padded.size());
}
