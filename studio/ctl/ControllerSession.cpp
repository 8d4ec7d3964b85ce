/*
 * Runs one command-line session with the controller over USB or a serial port. It owns the HID
 * controller, the LinkManager built on it, and a TransferDriver. Each wait is bounded by one
 * single-shot watchdog, and a timeout or any link failure reaches onFailure only once through
 * Fail. OnReply sends each reply to one consumer: an identify answer makes the session ready, a
 * settings chain reply moves the read or write chain on, poll replies feed ReadStatus, and the
 * answer to a Request goes to its callback. Anything else goes to the transfer driver. Open has to
 * run first, and the other operations assume its ready callback has fired.
 */
#include "ControllerSession.h"

#include <QTimer>

#include "HidapiController.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "Replies.h"
#include "Requests.h"
#include "TransferDriver.h"

namespace ctl {

namespace {

using devlink::Cmd;

// The read chain: four axis blocks, inputs, analog, communication,
// activation. The write chain: four axis blocks, inputs, analog,
// communication.
constexpr int kReadSteps = 8;
// Writing has one step fewer than reading because the activation is only read.
constexpr int kWriteSteps = 7;

bool IsPoll(std::uint8_t code) {
  return code == devlink::Byte(Cmd::PollIoStatus) || code == devlink::Byte(Cmd::PollAxisStatus);
}

}  // namespace

// hid_ is created before link_ because the LinkManager is built on a reference to it.
ControllerSession::ControllerSession(const LinkTarget& target, QObject* parent) : QObject(parent), target_(target) {
  // The serial link needs no USB devices; an empty in-process controller
  // keeps the system's HID devices out of it.
  if (target_.usb) hid_ = std::make_unique<devlink::HidapiController>();
  else hid_ = std::make_unique<devlink::InProcessHidController>();
  link_ = std::make_unique<LinkManager>(*hid_);
  transfer_ = new devlink::TransferDriver(link_.get(), this);
  watchdog_ = new QTimer(this);
  watchdog_->setSingleShot(true);
  connect(watchdog_, &QTimer::timeout, this, [this] {
    // The message depends on whether the controller ever became ready: never answering, or
    // stopping answering later.
    if (!ready_)
      Fail(tr("no controller answers on %1: check the cable, the controller's power, the port and the baud rate")
               .arg(LinkName()));
    else
      Fail(tr("the controller on %1 stopped answering: check the cable and the controller's power, then try again")
               .arg(LinkName()));
  });

  connect(link_.get(), &LinkManager::replyReceived, this, &ControllerSession::OnReply);
  connect(link_.get(), &LinkManager::pollDue, this, &ControllerSession::SendPoll);
  connect(link_.get(), &LinkManager::stateChanged, this,
          [this](ConnState state) { OnStateChanged(static_cast<int>(state)); });
  connect(link_.get(), &LinkManager::openFailed, this,
          [this](const QString& reason) { Fail(tr("cannot open %1: %2").arg(target_.port, reason)); });
  connect(link_.get(), &LinkManager::linkLost, this, [this] {
    Fail(tr("lost the link to the controller on %1: it stopped answering. Check the cable and the controller's "
            "power, then try again")
             .arg(LinkName()));
  });
  connect(link_.get(), &LinkManager::commandFailed, this, [this](std::uint8_t code, bool repeatable) {
    QString message = tr("the controller on %1 did not answer %2").arg(LinkName(), CommandText(code));
    // A command that cannot be repeated may already have run, so the message tells the user to
    // check the controller's state.
    if (!repeatable) message += tr("; it may have carried it out, check its state");
    message += tr(". Check the cable and the controller's power, then try again");
    // The program stop of a full stop went unanswered: the axes are stopped
    // all the same before the failure is told.
    if (stopping_ && code == devlink::Byte(Cmd::StopProgram)) {
      stopFailure_ = message;
      // Clearing pendingCode_ stops a late reply to the program stop from calling its callback a
      // second time, since the axis stop is sent here already.
      pendingCode_.reset();
      SendAxisStop();
      return;
    }
    Fail(message);
  });
  connect(link_.get(), &LinkManager::commandRefused, this, [this](std::uint8_t code) {
    Fail(tr("the link to %1 refused %2: the controller is not connected").arg(LinkName(), CommandText(code)));
  });
  connect(link_.get(), &LinkManager::lateMotionStopped, this, [this](std::uint8_t, bool) {
    Fail(tr("the controller on %1 answered only after a silence; the commands it may have run late were "
            "stopped. Check its state before trying again")
             .arg(LinkName()));
  });
  connect(link_.get(), &LinkManager::stopPendingChanged, this, [this](bool pending) {
    // Acts only when a stop started by StopAll stops being pending. A stored program stop failure
    // is reported only now, once the axes were stopped.
    if (pending || !stopping_) return;
    stopping_ = false;
    watchdog_->stop();
    if (!stopFailure_.isEmpty()) {
      Fail(stopFailure_ + tr(" (the axes were stopped)"));
      return;
    }
    // Each callback is moved out and cleared before it runs, so it fires once, and a callback that
    // starts a new operation can store a new one.
    auto done = std::move(stopDone_);
    stopDone_ = {};
    if (done) done();
  });
}

ControllerSession::~ControllerSession() { Close(); }

QString ControllerSession::LinkName() const {
  if (target_.usb) return tr("the USB link");
  return tr("%1 at %2 baud").arg(target_.port).arg(target_.baud);
}

QString ControllerSession::CommandText(std::uint8_t code) const {
  // Code 0x0e becomes "0x0e", then "0X0E" after toUpper, then "0x0E": upper-case digits with a
  // lower-case prefix.
  return QString("0x%1").arg(code, 2, 16, QChar('0')).toUpper().replace("0X", "0x");
}

void ControllerSession::Fail(const QString& message) {
  // failed_ latches, so only the first failure is reported. Nothing is reported once Close has
  // begun, including failures caused by the disconnect itself.
  if (failed_ || closing_) return;
  failed_ = true;
  watchdog_->stop();
  if (onFailure) onFailure(message);
}

void ControllerSession::ArmWatchdog(int ms) { watchdog_->start(ms); }

void ControllerSession::Open(std::function<void()> ready) {
  readyDone_ = std::move(ready);
  if (target_.usb) link_->ChooseUsb();
  else link_->ChooseSerial(target_.port, target_.baud);
  ArmWatchdog(kConnectTimeoutMs);
  link_->Connect();
}

void ControllerSession::OnStateChanged(int state) {
  switch (static_cast<ConnState>(state)) {
    case ConnState::NotFound:
      Fail(tr("no controller answers on %1: check the cable, the controller's power, the port and the baud rate")
               .arg(LinkName()));
      break;
    case ConnState::PortClosed:
      // A closed serial port is not treated as a failure here; for USB it means no device was
      // found.
      if (target_.usb)
        Fail(tr("no QTR316 found on the USB link: plug it in and check that you may use its device (udev rule "
                "for hidraw)"));
      break;
    case ConnState::Connected: CheckReady(); break;
    default: break;
  }
}

void ControllerSession::CheckReady() {
  // Called both when the link connects and when the identify answer arrives: whichever comes last
  // makes the session ready.
  if (ready_ || !identified_ || !link_->LinkActive()) return;
  ready_ = true;
  watchdog_->stop();
  if (readyDone_) {
    auto done = std::move(readyDone_);
    readyDone_ = {};
    done();
  }
}

void ControllerSession::SendPoll() {
  const devlink::JogSpeeds still{};
  // Even steps ask for the I/O status, odd steps for the axis status. Both are sent with zero jog
  // speeds.
  const devlink::Payload p =
      pollStep_++ % 2 == 0 ? devlink::BuildPollIoStatus(still) : devlink::BuildPollAxisStatus(still);
  link_->SendPoll(p.data(), p.size());
}

void ControllerSession::SendRequest(const devlink::Payload& request) {
  if (request.empty()) return;
  // The request's length picks the send call: one byte, two bytes, or a block. An empty request
  // sends nothing.
  if (request.size() == 1) link_->SendCode(request[0]);
  else if (request.size() == 2) link_->SendCode2(request[0], request[1]);
  else link_->SendBlock(request.data(), request.size());
}

void ControllerSession::OnReply(const std::uint8_t* payload, std::size_t n) {
  if (n == 0 || failed_ || closing_) return;
  const std::span<const std::uint8_t> reply(payload, n);
  const std::uint8_t code = reply[0];
  if (code == devlink::Byte(Cmd::Identify)) {
    // Only the answer to the identify in flight says who is there.
    if (!link_->AcknowledgeCommand(code)) return;
    devlink::DecodeIdentity(reply, identity_);
    identified_ = true;
    CheckReady();
    return;
  }
  if (SettingsChains::IsChainReply(code)) {
    ContinueChain(reply);
    return;
  }
  if (IsPoll(code)) {
    // Only whole blocks count, and only once the controller is identified.
    if (!ready_ || link_->IdentifyPending()) return;
    if (code == devlink::Byte(Cmd::PollIoStatus)) {
      devlink::IoStatus io{};
      if (devlink::DecodeIoStatus(reply, io)) io_ = io;
    } else {
      devlink::AxisStatus axes{};
      if (devlink::DecodeAxisStatus(reply, axes)) axes_ = axes;
    }
    // statusDone_ fires only once both an I/O and an axis block have been decoded since ReadStatus
    // reset them.
    if (statusDone_ && io_ && axes_) {
      watchdog_->stop();
      auto done = std::move(statusDone_);
      statusDone_ = {};
      done(*io_, *axes_);
    }
    return;
  }
  // The acknowledgement first: the transfer's next item goes out behind it.
  const bool answered = link_->AcknowledgeCommand(code);
  if (answered && pendingCode_ && *pendingCode_ == code) {
    watchdog_->stop();
    pendingCode_.reset();
    auto done = std::move(pendingDone_);
    pendingDone_ = {};
    if (done) done(reply);
    return;
  }
  transfer_->OnReply(payload, n);
}

void ControllerSession::ReadStatus(std::function<void(const devlink::IoStatus&, const devlink::AxisStatus&)> done) {
  // Sends nothing itself: the status comes from the regular poll cycle. Resetting both values
  // makes it wait for blocks received after this call.
  io_.reset();
  axes_.reset();
  statusDone_ = std::move(done);
  ArmWatchdog(kStepTimeoutMs);
}

void ControllerSession::ReadSettings(std::function<void(const ParameterBlocks&)> done) {
  readDone_ = std::move(done);
  // chainSteps_ counts the chain replies taken and drives the progress shown.
  chainSteps_ = 0;
  if (onProgress) onProgress(0, kReadSteps);
  ArmWatchdog(kStepTimeoutMs);
  SendRequest(chains_.StartRead());
}

void ControllerSession::WriteSettings(const ParameterBlocks& blocks, std::function<void()> done) {
  writeDone_ = std::move(done);
  chainSteps_ = 0;
  // Fails before anything is sent when the blocks cannot be loaded into the chain or the chain
  // yields no first request.
  if (!chains_.ReplaceBlocks(blocks, true)) {
    Fail(tr("the settings could not be prepared for writing"));
    return;
  }
  const auto first = chains_.StartWrite();
  if (!first) {
    Fail(tr("the settings could not be prepared for writing"));
    return;
  }
  if (onProgress) onProgress(0, kWriteSteps);
  ArmWatchdog(kStepTimeoutMs);
  SendRequest(*first);
}

void ControllerSession::ContinueChain(std::span<const std::uint8_t> reply) {
  using Result = SettingsChains::Result;
  // The pending request is read before OnReply, which moves the chain on to its next request.
  const auto waited = chains_.Pending();
  const SettingsChains::Step step = chains_.OnReply(reply);
  // A reply the chain takes ends the wait for its request; one it passes
  // over (a late duplicate) leaves the request waiting, and repeated.
  if (step.result != Result::NotMine) {
    if (waited) link_->AcknowledgeCommand((*waited)[0]);
    ArmWatchdog(kStepTimeoutMs);
    // A ReadDone reply is counted against kReadSteps even if Reading() no longer holds at that
    // point.
    if (onProgress) onProgress(++chainSteps_, chains_.Reading() || step.result == Result::ReadDone ? kReadSteps
                                                                                                   : kWriteSteps);
  }
  if (step.next) SendRequest(*step.next);
  switch (step.result) {
    case Result::ReadDone:
      watchdog_->stop();
      if (readDone_) {
        auto done = std::move(readDone_);
        readDone_ = {};
        done(chains_.Blocks());
      }
      break;
    case Result::WriteDone:
      watchdog_->stop();
      if (writeDone_) {
        auto done = std::move(writeDone_);
        writeDone_ = {};
        done();
      }
      break;
    case Result::ReadFailed:
      Fail(tr("reading the settings from the controller on %1 stopped: it sent an incomplete or unexpected "
              "reply. Try again")
               .arg(LinkName()));
      break;
    case Result::WriteFailed:
      Fail(tr("writing the settings to the controller on %1 stopped: it sent an unexpected reply, so its "
              "settings may be incomplete. Restore again")
               .arg(LinkName()));
      break;
    default: break;
  }
}

void ControllerSession::Request(const devlink::Payload& request,
                                std::function<void(std::span<const std::uint8_t>)> answered) {
  // Requires a non-empty request, since its first byte is taken as the code whose reply is
  // awaited.
  pendingCode_ = request[0];
  pendingDone_ = std::move(answered);
  ArmWatchdog(kStepTimeoutMs);
  SendRequest(request);
}

void ControllerSession::StopAll(std::function<void()> done) {
  stopDone_ = std::move(done);
  stopping_ = true;
  stopFailure_.clear();
  // The axis stop goes out only after the program stop is answered. If the program stop goes
  // unanswered, the commandFailed handler sends it instead.
  Request(devlink::BuildStopProgram(), [this](std::span<const std::uint8_t>) { SendAxisStop(); });
}

void ControllerSession::SendAxisStop() {
  ArmWatchdog(kStepTimeoutMs);
  if (!link_->SendStop(devlink::kAllAxes)) {
    // Clearing stopping_ makes the stopPendingChanged handler ignore this stop, so done is not
    // called.
    stopping_ = false;
    Fail(tr("the stop could not be sent on %1: the port is closed").arg(LinkName()));
  }
}

void ControllerSession::Close() {
  if (closing_) return;
  // closing_ is set before disconnecting, so failures raised during the disconnect are not
  // reported. The destructor runs this as well, and calling it twice does nothing.
  closing_ = true;
  watchdog_->stop();
  link_->Disconnect();
}

}  // namespace ctl
