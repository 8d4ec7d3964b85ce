#pragma once
// One controller on one link, for qt316ctl: the link manager, the settings
// chains and the transfer driver, without a window. It connects and
// identifies the controller, keeps the link's poll cycle going (so a
// silent controller is noticed as the studio notices it), answers each
// request with the reply that answers it, and ends every failure of the link
// in one place with a message naming the port and the cause.
//
// Requests are asked one at a time by the tool; each call takes what to do
// with the answer. Nothing here moves an axis: the tool decides what to send.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "DeviceState.h"
#include "Layouts.h"
#include "Payload.h"
#include "SettingsChains.h"

class LinkManager;
class QTimer;
namespace devlink {
class HidDeviceController;
class TransferDriver;
}  // namespace devlink

namespace ctl {

struct LinkTarget {
  bool usb = false;
  QString port;
  int baud = 38400;
};

class ControllerSession : public QObject {
  Q_OBJECT

 public:
  // How long a step may wait for the controller before the link counts as
  // failed; the link's own retries and loss watch end most waits sooner.
  static constexpr int kConnectTimeoutMs = 6000;
  static constexpr int kStepTimeoutMs = 5000;

  explicit ControllerSession(const LinkTarget& target, QObject* parent = nullptr);
  ~ControllerSession() override;

  // Told once, on the first failure of the link; nothing else is called
  // after it.
  std::function<void(const QString& message)> onFailure;
  // Steps of a settings read or write done so far, of how many.
  std::function<void(int done, int total)> onProgress;

  // "/dev/ttyUSB0 at 38400 baud" or "the USB link".
  QString LinkName() const;

  void Open(std::function<void()> ready);
  const devlink::DeviceIdentity& Identity() const { return identity_; }

  // The next whole I/O status and axis status replies.
  void ReadStatus(std::function<void(const devlink::IoStatus&, const devlink::AxisStatus&)> done);
  // The whole configuration, read by the studio's chain.
  void ReadSettings(std::function<void(const ParameterBlocks&)> done);
  // Writes the blocks (all but the activation) by the studio's chain.
  void WriteSettings(const ParameterBlocks& blocks, std::function<void()> done);
  // Sends one request and hands over the reply that answers it.
  void Request(const devlink::Payload& request, std::function<void(std::span<const std::uint8_t>)> answered);
  // Stops the program, then every axis; the axis stop is repeated until the
  // controller answers it.
  void StopAll(std::function<void()> done);

  devlink::TransferDriver& Transfer() { return *transfer_; }
  LinkManager& Link() { return *link_; }

  // Ends the link on purpose: nothing more is reported.
  void Close();

 private:
  void Fail(const QString& message);
  void OnReply(const std::uint8_t* payload, std::size_t n);
  void OnStateChanged(int state);
  void ContinueChain(std::span<const std::uint8_t> reply);
  void SendRequest(const devlink::Payload& request);
  void SendPoll();
  void ArmWatchdog(int ms);
  void SendAxisStop();
  void CheckReady();
  QString CommandText(std::uint8_t code) const;

  LinkTarget target_;
  std::unique_ptr<devlink::HidDeviceController> hid_;
  std::unique_ptr<LinkManager> link_;
  devlink::TransferDriver* transfer_ = nullptr;
  QTimer* watchdog_ = nullptr;
  SettingsChains chains_;
  devlink::DeviceIdentity identity_;
  bool identified_ = false;
  bool ready_ = false;
  bool failed_ = false;
  bool closing_ = false;
  int pollStep_ = 0;
  int chainSteps_ = 0;

  std::function<void()> readyDone_;
  std::optional<std::uint8_t> pendingCode_;
  std::function<void(std::span<const std::uint8_t>)> pendingDone_;
  std::function<void(const devlink::IoStatus&, const devlink::AxisStatus&)> statusDone_;
  std::optional<devlink::IoStatus> io_;
  std::optional<devlink::AxisStatus> axes_;
  std::function<void(const ParameterBlocks&)> readDone_;
  std::function<void()> writeDone_;
  std::function<void()> stopDone_;
  bool stopping_ = false;
  QString stopFailure_;
};

}  // namespace ctl
