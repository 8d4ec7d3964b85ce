#include "LinkManager.h"

#include <algorithm>
#include <QElapsedTimer>
#include <QTimer>
#include <span>

#include "ComHID.h"
#include "ComSerial.h"
#include "controller/BytePack.h"
#include "Codes.h"
#include "Frame.h"
#include "Replies.h"

namespace {

constexpr int kInitialSerialBaud = 57600;
constexpr int kIdentifyAttempts = 4;

class QtLinkTimer : public devlink::LinkTimer {
 public:
  QtLinkTimer(QObject* owner, const char* name, std::function<void()> onTick) : timer_(owner) {
    timer_.setObjectName(name);
    QObject::connect(&timer_, &QTimer::timeout, owner, std::move(onTick));
  }
  void Start(int periodMs) override { timer_.start(periodMs); }
  void Stop() override { timer_.stop(); }
  void SetInterval(int ms) override { timer_.setInterval(ms); }
  int Interval() const override { return timer_.interval(); }
  bool IsActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

std::unique_ptr<devlink::LinkTimer> MakeTimer(const LinkManager::TimerFactory& factory, QObject* owner,
                                              const char* name, std::function<void()> onTick) {
  if (factory) return factory(owner, name, std::move(onTick));
  return std::make_unique<QtLinkTimer>(owner, name, std::move(onTick));
}

LinkManager::Clock SteadyClock() {
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  return [started] { return static_cast<std::int64_t>(started->elapsed()); };
}

std::unique_ptr<devlink::LinkTransport> MakeUsb(devlink::HidDeviceController& hid) {
  auto usb = std::make_unique<CComHID>(hid);
  usb->SetProductName(LinkManager::kProductName);
  // A controller already plugged in at start-up is found without waiting for
  // the next device change.
  usb->Rescan();
  return usb;
}

}  // namespace

LinkManager::LinkManager(devlink::HidDeviceController& hid, TimerFactory timers, Clock clock, QObject* parent)
    : LinkManager(std::make_unique<CComSerial>(kInitialSerialBaud), MakeUsb(hid), std::move(timers),
                  std::move(clock), parent) {}

LinkManager::LinkManager(std::unique_ptr<devlink::LinkTransport> serial, std::unique_ptr<devlink::LinkTransport> usb,
                         TimerFactory timers, Clock clock, QObject* parent)
    : QObject(parent),
      serial_(std::move(serial)),
      usb_(std::move(usb)),
      current_(usb_.get()),
      clock_(clock ? std::move(clock) : SteadyClock()),
      timerCom_(MakeTimer(timers, this, "TimerCom", [this] { TimerComTimer(); })),
      timeCheckConnection_(
          MakeTimer(timers, this, "TimeCheckConnection", [this] { TimeCheckConnectionTimer(); })),
      timerReadData_(MakeTimer(timers, this, "TimerReadData", [this] { TimerReadDataTimer(); })),
      timerTimeout_(MakeTimer(timers, this, "TimerTimeout", [this] { TimerTimeoutTimer(); })),
      frames_(*timerTimeout_, [this](const std::uint8_t* f, std::size_t n, bool queue) {
        current_->SendFrame(f, n, queue);
      }) {
  setObjectName("LinkManager");
  // Only the transport in use is heard: the other may still hand over a
  // read it completed before the switch.
  for (devlink::LinkTransport* t : {serial_.get(), usb_.get()})
    t->SetReceiver([this, t](const std::uint8_t* d, std::size_t n) {
      if (t == current_) BytesReceived(d, n);
    });
  serial_->SetReadSize(static_cast<int>(devlink::kPollFrame));
  frames_.SetBaudRate(0);
  timerCom_->Start(kSearchStepMs);
  timeCheckConnection_->Start(kCheckPeriodMs);
}

LinkManager::~LinkManager() {
  // Stop the timers before the transports they use go.
  for (auto* t : {timerCom_.get(), timeCheckConnection_.get(), timerReadData_.get(), timerTimeout_.get()})
    t->Stop();
}

void LinkManager::SetSettings(const LinkSettings& settings) {
  settings_ = settings;
  emit settingsChanged();
}

bool LinkManager::ChooseSerial(const QString& port, int baud) {
  if (LinkBaudIndex(baud) < 0) return false;
  SetSettings({true, port, baud});
  return true;
}

void LinkManager::ChooseUsb() {
  LinkSettings usb = settings_;
  usb.serial = false;
  SetSettings(usb);
}

// ---- Connect, disconnect -----------------------------------------------------

void LinkManager::Connect() {
  userDisconnected_ = false;
  reopenArmed_ = false;
  frames_.Reset();
  DropQueue();
  scanner_ = {};
  ForgetUnansweredStop();
  ForgetLateMotion();
  lostToSilence_ = false;
  sentPolls_.clear();
  ClosePort();
  current_ = &ChosenTransport();
  const bool ready = OpenPort(true);
  if (ready && current_->ArrivesByItself()) {
    SendIdentify();
  } else if (ready) {
    timerCom_->Start(timerCom_->Interval());
    connectWaited_ = false;
    searchState_ = kSearchConnect;
  }
  connState_ = ready ? ConnState::PortOpen : ConnState::PortClosed;
  // The check compares with the transport just chosen, not the one before.
  prevOpen_ = ready;
  TimeCheckConnectionTimer();
}

void LinkManager::Disconnect() {
  userDisconnected_ = true;
  reopenArmed_ = false;
  timerReadData_->Stop();
  // Nothing goes out until the user connects again, and the controller
  // found then may be another one: a late stop is nobody's business now.
  ForgetLateMotion();
  frames_.Reset();
  DropQueue();
  identifyInFlight_ = false;
  lostToSilence_ = false;
  if (current_->IsOpen()) ClosePort();
  if (searching_) EndSearch(false);
  searchState_ = kSearchIdle;
  linkActive_ = false;
  connState_ = prevConnState_ = ConnState::Disconnected;
  emit linkLost();
  emit stateChanged(connState_);
}

// The transport in use, opened as the settings say.
bool LinkManager::OpenPort(bool reportFailure) {
  const bool opened = current_->Open(settings_.portName.toStdString(), settings_.baud);
  frames_.SetBaudRate(current_->WireBaud());
  if (!opened) {
    const QString why = QString::fromStdString(current_->OpenFailure());
    if (reportFailure && !why.isEmpty()) emit openFailed(why);
    return false;
  }
  scanner_ = {};
  return true;
}

// A command still waiting for its answer is forgotten with the port: its
// retries must not reach whatever is opened next.
void LinkManager::ClosePort() {
  current_->Close();
  frames_.Reset();
  scanner_ = {};
  // A port closed on purpose is not a port that vanished: the connection
  // check must not take it for one. (A device that stays open while
  // plugged in was not closed.)
  if (!current_->IsOpen()) prevOpen_ = false;
}

// A new connection (the user's, or a controller plugged in again) is a fresh
// start: the controller found may have been powered off meanwhile, and the
// warning about the stop was shown until now.
void LinkManager::ForgetUnansweredStop() {
  stopProgramAfterStop_ = false;
  if (!stopUnacked_) return;
  stopUnacked_ = false;
  emit stopPendingChanged(false);
}

// ---- Send family -------------------------------------------------------------

bool LinkManager::LinkUp() const {
  if (userDisconnected_ || connState_ != ConnState::Connected) return false;
  return current_->IsOpen();
}

void LinkManager::Refuse(std::uint8_t code) { emit commandRefused(code); }

bool LinkManager::Transmit(const std::uint8_t* payload, std::size_t n, devlink::OutgoingFrames::Mode mode) {
  return frames_.Send(payload, n, mode);
}

bool LinkManager::SendPoll(const std::uint8_t* payload, std::size_t n) {
  if (!LinkUp() && !(linkActive_ && !userDisconnected_)) return false;
  if (n == 0 || !Transmit(payload, n, devlink::OutgoingFrames::Mode::NoReply)) return false;
  if (sentPolls_.size() >= kPollsTracked) sentPolls_.pop_front();
  sentPolls_.push_back({payload[0], clock_()});
  return true;
}

bool LinkManager::SendCommand(const std::uint8_t* payload, std::size_t n, bool expectReply) {
  if (n == 0) return false;
  const std::uint8_t code = payload[0];
  if (!LinkUp() || stopUnacked_ || queue_.size() >= kQueueLimit) {
    Refuse(code);
    return false;
  }
  if (frames_.GetAckState() == devlink::AckState::Waiting || !queue_.empty()) {
    queue_.push_back({std::vector<std::uint8_t>(payload, payload + n), expectReply});
    return true;
  }
  return TransmitCommand(payload, n, expectReply);
}

bool LinkManager::TransmitCommand(const std::uint8_t* payload, std::size_t n, bool expectReply) {
  using Mode = devlink::OutgoingFrames::Mode;
  const Mode mode = !expectReply ? Mode::NoReply : devlink::ActsOnEveryCopy(payload[0]) ? Mode::Once : Mode::Retries;
  timerReadData_->Stop();
  const bool sent = Transmit(payload, n, mode);
  commandSentMs_ = clock_();
  if (sent && payload[0] == kIdentify) MarkIdentifySent();
  if (!sent || !expectReply) SendNextQueued();
  return sent;
}

// The waiting command is over (answered or given up): the next queued one
// goes, and polling resumes once none is left.
void LinkManager::SendNextQueued() {
  while (!queue_.empty() && frames_.GetAckState() != devlink::AckState::Waiting) {
    const Queued next = std::move(queue_.front());
    queue_.pop_front();
    if (!LinkUp()) {
      Refuse(next.payload[0]);
      continue;
    }
    TransmitCommand(next.payload.data(), next.payload.size(), next.expectReply);
  }
  ResumePollingIfIdle();
}

// Queued commands that will not go: each is reported as not sent.
void LinkManager::DropQueue() {
  std::deque<Queued> dropped;
  dropped.swap(queue_);
  for (const Queued& q : dropped) Refuse(q.payload[0]);
}

bool LinkManager::SendBlock(const std::uint8_t* payload, std::size_t n) { return SendCommand(payload, n, true); }

bool LinkManager::SendCode(std::uint8_t code) { return SendCommand(&code, 1, true); }

bool LinkManager::SendCodeNoAck(std::uint8_t code) { return SendCommand(&code, 1, false); }

bool LinkManager::SendCode2(std::uint8_t code, std::uint8_t argument) {
  const std::uint8_t payload[] = {code, argument};
  return SendCommand(payload, sizeof payload, true);
}

bool LinkManager::SendCodeWord(std::uint8_t code, std::uint16_t value) {
  std::uint8_t payload[5] = {code, 0, 0, 0, 0};
  controller::PutU16(value, payload + 1);
  return SendCommand(payload, sizeof payload, true);
}

// A stop goes out whenever a port is there to take it, even while the link
// looks lost: stopping a controller that cannot hear costs nothing.
bool LinkManager::SendStop(std::uint8_t mask) {
  const std::uint8_t payload[] = {devlink::Byte(devlink::Cmd::Stop), mask};
  if (userDisconnected_ || !current_->IsOpen()) {
    Refuse(payload[0]);
    return false;
  }
  using Mode = devlink::OutgoingFrames::Mode;
  // Nothing queued before the stop may run after it.
  DropQueue();
  std::uint8_t stop[] = {payload[0], payload[1]};
  // A stop still waiting keeps its axes: the new one stops them too.
  if (frames_.GetAckState() == devlink::AckState::Waiting && frames_.WaitingCode() == stop[0])
    stop[1] |= frames_.TxFrame()[3];
  timerReadData_->Stop();
  Transmit(stop, sizeof stop, Mode::UntilAnswered);
  if (!stopUnacked_) {
    stopUnacked_ = true;
    emit stopPendingChanged(true);
  }
  return true;
}

bool LinkManager::AcknowledgeCommand(std::uint8_t code) {
  // An identify reply answers only the identify in flight: a late copy
  // must not acknowledge an identify sent after it.
  if (code == kIdentify && !answeringIdentify_) {
    SendNextQueued();
    return false;
  }
  const bool firstCopy = frames_.GetAckState() == devlink::AckState::Waiting && WaitingCopies() == 1;
  const bool answered = frames_.AnsweredBy(code);
  // Answered before any copy followed, the reply answers the one request
  // that went: its round trip is known.
  if (answered && firstCopy && commandSentMs_ >= 0) TakeRoundTrip(static_cast<int>(clock_() - commandSentMs_));
  if (answered && code == devlink::Byte(devlink::Cmd::Stop) && stopUnacked_) {
    stopUnacked_ = false;
    emit stopPendingChanged(false);
    // Commands are held back while a stop waits; the program stop that a
    // late program start asked for goes now.
    if (stopProgramAfterStop_) {
      stopProgramAfterStop_ = false;
      SendCode(devlink::Byte(devlink::Cmd::StopProgram));
    }
  }
  SendNextQueued();
  return answered || code == kIdentify;
}

std::vector<std::uint8_t> LinkManager::WaitingPayload() const {
  const std::uint8_t* f = frames_.TxFrame();
  const std::size_t len = frames_.TxFrameLen();
  if (len < devlink::kFrameOverhead) return {};
  return std::vector<std::uint8_t>(f + 2, f + len - 2);
}

bool LinkManager::Holds(std::uint8_t code) const {
  return (frames_.GetAckState() == devlink::AckState::Waiting && frames_.WaitingCode() == code) || QueuedToSend(code);
}

int LinkManager::WaitingCopies() const {
  if (frames_.WaitingMode() == devlink::OutgoingFrames::Mode::Once) return 1;
  return devlink::kRetries - frames_.RetryCount() + 1;
}

// The waiting command gets no answer (given up, or the user disconnected):
// if it moves axes or starts the program, it may still run.
void LinkManager::NoteUnconfirmedMotion() {
  // Failed while the give-up is reported, Waiting when the user disconnects.
  if (frames_.GetAckState() == devlink::AckState::Idle) return;
  const std::uint8_t code = frames_.WaitingCode();
  if (devlink::SetsAxesMoving(code)) {
    // Byte 1 of the payload, behind the frame's two header bytes and code.
    unconfirmedAxes_ |= frames_.TxFrameLen() > 3 ? frames_.TxFrame()[3] & devlink::kAllAxes : devlink::kAllAxes;
  } else if (code == devlink::Byte(devlink::Cmd::StartProgram)) {
    unconfirmedProgramStart_ = true;
  } else {
    return;
  }
  // The oldest one counts: it is the one that may have waited longest.
  if (unconfirmedSinceMs_ < 0) unconfirmedSinceMs_ = clock_();
}

void LinkManager::ForgetLateMotion() {
  unconfirmedAxes_ = 0;
  unconfirmedProgramStart_ = false;
  unconfirmedSinceMs_ = -1;
  lateVerdictReplies_ = 0;
}

// The controller answers, so whatever it held in its input has been carried
// out by now. An answer soon after the unanswered motion means the motion
// ran (or was lost) when expected. After a long silence it may have started
// just now, long after the user was told it went unanswered. The controller
// answers its input in order, so the command's own answer coming first says
// it ran only now: stopped. A status reply says what became of it: axes
// moving (or the program running) as asked took the command, whenever that
// was, and go on; axes at rest (a program not running) have nothing left to
// run. Replies that tell neither leave the verdict to the next ones, a few
// at most; then whatever is still unknown is stopped.
void LinkManager::JudgeLateMotion(const std::uint8_t* payload, std::size_t n) {
  if (lateVerdictReplies_ == 0) {
    if (clock_() - unconfirmedSinceMs_ <= kLateAnswerMs) {
      ForgetLateMotion();
      return;
    }
    lateVerdictReplies_ = kLateVerdictReplies;
  }
  const std::uint8_t code = n > 0 ? payload[0] : 0xFF;
  const std::span<const std::uint8_t> reply(payload, n);
  if (code == devlink::Byte(devlink::Cmd::PollAxisStatus) && unconfirmedAxes_ != 0) {
    devlink::AxisStatus axes{};
    // A status cut short tells nothing.
    if (devlink::DecodeAxisStatus(reply, axes)) unconfirmedAxes_ = 0;
  } else if (code == devlink::Byte(devlink::Cmd::PollIoStatus) && unconfirmedProgramStart_) {
    devlink::IoStatus io{};
    if (devlink::DecodeIoStatus(reply, io)) unconfirmedProgramStart_ = false;
  } else if (devlink::SetsAxesMoving(code) || code == devlink::Byte(devlink::Cmd::StartProgram)) {
    lateVerdictReplies_ = 1;  // its own late answer: stopped now
  }
  if (unconfirmedAxes_ == 0 && !unconfirmedProgramStart_) {
    ForgetLateMotion();
    return;
  }
  if (--lateVerdictReplies_ > 0) return;
  lateVerdictReplies_ = 1;  // a stop that cannot go out now waits for the next answer
  StopLateMotion();
}

void LinkManager::StopLateMotion() {
  const std::uint8_t axes = unconfirmedAxes_;
  const bool program = unconfirmedProgramStart_;
  // A stop that could not go out keeps the note, for the next answer.
  if (!SendStop(program ? devlink::kAllAxes : axes)) return;
  ForgetLateMotion();
  if (program) stopProgramAfterStop_ = true;
  emit lateMotionStopped(axes, program);
}

// ---- Identify ----------------------------------------------------------------

void LinkManager::MarkIdentifySent() {
  identifyInFlight_ = true;
  identifySentMs_ = clock_();
}

// The identify of a connect or of a controller plugged in.
void LinkManager::SendIdentify() {
  if (Transmit(&kIdentify, 1, devlink::OutgoingFrames::Mode::Retries)) MarkIdentifySent();
}

// The controller is asked who it is before anything else the link sends,
// behind a command (a stop) that still waits for its answer.
void LinkManager::RequestIdentify() {
  if (frames_.GetAckState() == devlink::AckState::Waiting || !queue_.empty()) {
    queue_.push_front({std::vector<std::uint8_t>{kIdentify}, true});
    return;
  }
  TransmitCommand(&kIdentify, 1, true);
}

// Time for one identify to be answered: its frame and a poll-sized reply on
// the wire, and a slow controller's answer time.
int LinkManager::IdentifyWindowMs() const {
  return std::max(kIdentifyStepMs,
                  devlink::RetryPeriodMs(current_->WireBaud(), 1 + devlink::kFrameOverhead) +
                      kIdentifyAnswerSlackMs);
}

// A connect to the one port waits while its identify may still be answered.
bool LinkManager::ConnectAwaitsIdentify() const {
  return searchKind_ == kSingleConnect && identifyInFlight_ && clock_() - identifySentMs_ < IdentifyWindowMs();
}

// True when the identity differs from the one the controller gave before.
bool LinkManager::TakeIdentity(const std::uint8_t* payload, std::size_t n) {
  std::vector<std::uint8_t> identity(payload + 1, payload + n);
  const bool changed = !identity_.empty() && identity != identity_;
  identity_ = std::move(identity);
  return changed;
}

void LinkManager::TakeRoundTrip(int sampleMs) {
  if (sampleMs < 0) return;
  roundTripMs_ = roundTripMs_ == 0 ? sampleMs : (roundTripMs_ * 7 + sampleMs) / 8;
  frames_.SetMinPeriodMs(roundTripMs_ * 3 / 2 + devlink::kReadIntervalMs);
}

// The round trip from the request each reply answers: a poll reply answers
// the oldest poll of its code still unanswered (those before it went
// unanswered), an identify reply the identify in flight.
void LinkManager::MeasureRoundTrip(const std::uint8_t* payload, std::size_t n) {
  if (n == 0) return;
  const std::int64_t now = clock_();
  if (payload[0] == kIdentify) {
    if (identifyInFlight_ && identifySentMs_ >= 0) TakeRoundTrip(static_cast<int>(now - identifySentMs_));
    return;
  }
  auto it = std::find_if(sentPolls_.begin(), sentPolls_.end(), [&](const SentPoll& p) { return p.code == payload[0]; });
  if (it == sentPolls_.end()) return;
  TakeRoundTrip(static_cast<int>(now - it->ms));
  sentPolls_.erase(sentPolls_.begin(), it + 1);
}

void LinkManager::SetSerialRxSize(int n) { serial_->SetReadSize(n); }

bool LinkManager::QueuedToSend(std::uint8_t code) const {
  return std::any_of(queue_.begin(), queue_.end(), [code](const Queued& q) { return q.payload[0] == code; });
}

int LinkManager::RetryPeriodMs() const { return frames_.NextPeriodMs(devlink::kPollFrame); }

// Polls run while the link is up and no command waits for its answer, so a
// chain of requests is never interleaved with polls.
void LinkManager::ResumePollingIfIdle() {
  if (!linkActive_ || userDisconnected_ || searching_) return;
  if (frames_.GetAckState() == devlink::AckState::Waiting || !queue_.empty()) return;
  if (!timerReadData_->IsActive()) timerReadData_->Start(kPollPeriodMs);
}

// ---- Receive path ------------------------------------------------------------

void LinkManager::BytesReceived(const std::uint8_t* bytes, std::size_t count) {
  // After Disconnect nothing is heard until the user connects again, a USB
  // device that stays plugged in included.
  if (userDisconnected_) return;
  devlink::LinkTransport* const source = current_;
  scanner_.Feed(std::span<const std::uint8_t>(bytes, count), static_cast<std::uint64_t>(clock_()) * 1000);
  // One read may hold several frames, or a frame and the start of the next.
  while (const auto payload = scanner_.Next()) {
    // Only the answer to its identify ends a connect or a search: a late
    // reply from before the port was opened anew says nothing about who is
    // there now.
    const bool identifies = !payload->empty() && (*payload)[0] == kIdentify;
    if ((searchState_ != kSearchIdle || searching_) && identifies) searchState_ = kSearchReplied;
    AcceptReply(payload->data(), payload->size());
    if (current_ != source) return;  // a reply switched the link
  }
}

void LinkManager::AcceptReply(const std::uint8_t* payload, std::size_t n) {
  unanswered_ = 0;
  connState_ = ConnState::Connected;
  MeasureRoundTrip(payload, n);
  const bool identifyAnswer = n > 0 && payload[0] == kIdentify && identifyInFlight_;
  if (identifyAnswer) {
    identifyInFlight_ = false;
    // Another controller took the place of the one that did not answer:
    // what it holds in its input is none of ours.
    if (TakeIdentity(payload, n)) ForgetLateMotion();
  }
  if (unconfirmedSinceMs_ >= 0) JudgeLateMotion(payload, n);
  // Back after a loss while the port stayed open: the controller may have
  // been replaced or powered off meanwhile, so it is asked who it is.
  if (lostToSilence_ && !userDisconnected_) {
    lostToSilence_ = false;
    RequestIdentify();
  }
  // The console decides whether the reply answers the waiting command.
  answeringIdentify_ = identifyAnswer;
  emit replyReceived(payload, n);
  answeringIdentify_ = false;
  ResumePollingIfIdle();
}

// ---- Timers ------------------------------------------------------------------

void LinkManager::TimerReadDataTimer() {
  emit pollDue();
  CountUnanswered();
}

void LinkManager::CountUnanswered() {
  if (++unanswered_ <= kLossCount) return;
  unanswered_ = 0;
  if (connState_ != ConnState::Connected) return;
  LoseLink(ConnState::Disconnected);
  lostToSilence_ = true;
  sentPolls_.clear();
}

void LinkManager::TimerTimeoutTimer() {
  frames_.RetryStep();
  if (frames_.GetAckState() == devlink::AckState::Failed) CommandGivenUp();
  // Requests left unanswered count towards a lost link, polls or not.
  CountUnanswered();
}

void LinkManager::CommandGivenUp() {
  NoteUnconfirmedMotion();
  const std::uint8_t code = frames_.WaitingCode();
  const bool repeatable = frames_.WaitingMode() != devlink::OutgoingFrames::Mode::Once;
  frames_.Reset();
  if (code == kIdentify) identifyInFlight_ = false;
  emit commandFailed(code, repeatable);
  SendNextQueued();
}

// The link is down. A waiting command is given up and reported; a stop is
// kept going while its port is there.
void LinkManager::LoseLink(ConnState state) {
  connState_ = state;
  DropQueue();
  if (frames_.GetAckState() == devlink::AckState::Waiting &&
      frames_.WaitingMode() != devlink::OutgoingFrames::Mode::UntilAnswered)
    CommandGivenUp();
  emit linkLost();
}

void LinkManager::TimeCheckConnectionTimer() {
  const bool open = current_->IsOpen();
  if (searching_) {
    // The search opens and closes ports by itself; its outcome is shown
    // when it ends.
    prevOpen_ = open;
    return;
  }
  if (open && !prevOpen_) {
    // A controller plugged in identifies itself unless the user disconnected;
    // a serial port waits for Connect, a search or its reopening.
    if (current_->ArrivesByItself() && !userDisconnected_) {
      ForgetUnansweredStop();
      ForgetLateMotion();
      lostToSilence_ = false;
      SendIdentify();
    }
  } else if (!open && prevOpen_) {
    linkActive_ = false;
    timerReadData_->Stop();
    LoseLink(ConnState::Disconnected);
    frames_.Reset();  // the port is gone: nothing is left to repeat, a stop included
    identifyInFlight_ = false;
    scanner_ = {};
    searchState_ = kSearchIdle;  // a connect under way ends with its port
    reopenArmed_ = !userDisconnected_;
  }
  // The controller answers on an open port: the link is up and polls may
  // run. (Not only when the state turns to connected: a port reopened just
  // before the answer, as at the end of a search, must not leave it down.)
  if (open && connState_ == ConnState::Connected && !linkActive_ && !userDisconnected_) {
    linkActive_ = true;
    ResumePollingIfIdle();
  }
  prevOpen_ = open;
  if (reopenArmed_) TryReopen();
  if (connState_ != prevConnState_) {
    prevConnState_ = connState_;
    emit stateChanged(connState_);
  }
}

// A port that vanished under the link and came back is opened again and
// identified, as Connect would.
void LinkManager::TryReopen() {
  const bool sequenceRunning = searchState_ != kSearchIdle && searchState_ != kSearchReplied;
  if (current_->IsOpen() || sequenceRunning || !current_->CameBack(settings_.portName.toStdString())) return;
  if (!OpenPort(false)) return;
  reopenArmed_ = false;
  ForgetUnansweredStop();
  ForgetLateMotion();
  lostToSilence_ = false;
  connectWaited_ = false;
  searchState_ = kSearchConnect;
  connState_ = ConnState::PortOpen;
  prevOpen_ = true;
}

// ---- Search and connect sequence --------------------------------------------

bool LinkManager::StartSearch() {
  if (searching_ || connState_ == ConnState::Connected) return false;
  userDisconnected_ = false;
  reopenArmed_ = false;
  timerReadData_->Stop();
  linkActive_ = false;
  searching_ = true;
  searchStartPort_ = settings_.portName;
  searchStartBaud_ = settings_.baud;
  searchState_ = kSearchStart;
  return true;
}

bool LinkManager::Searching() const { return searching_; }

void LinkManager::EndSearch(bool found) {
  searching_ = false;
  if (!found) {
    settings_.portName = searchStartPort_;
    settings_.baud = searchStartBaud_;
  }
  emit settingsChanged();
  emit searchEnded(found);
}

void LinkManager::TimerComTimer() {
  switch (searchState_) {
    case kSearchStart: SearchStartStep(); break;
    case kSearchNextPort: SearchNextPortStep(); break;
    case kSearchIdentify: SearchIdentifyStep(); break;
    case kSearchConnect: SearchConnectStep(); break;
    case kSearchNextBaud: SearchNextBaudStep(); break;
    case kSearchReplied:
      if (searching_) EndSearch(true);
      break;
    case kSearchNotFound:
      ClosePort();
      identifyInFlight_ = false;
      searchState_ = kSearchIdle;
      if (searching_) EndSearch(false);
      connState_ = prevConnState_ = ConnState::NotFound;
      emit stateChanged(connState_);
      break;
    default: break;  // idle
  }
}

// The search tries serial ports.
void LinkManager::SearchStartStep() {
  current_ = serial_.get();
  settings_.serial = true;
  timerCom_->SetInterval(kSearchStepMs);
  portIndex_ = 0;
  baudIndex_ = 0;
  settings_.baud = kBaudRates[0];
  searchState_ = kSearchNextPort;
}

// Tries the next port, first at the baud rate the last trial left.
void LinkManager::SearchNextPortStep() {
  searchKind_ = kPortScan;
  baudIndex_ = 0;
  if (portIndex_ >= searchPorts_.size()) {
    searchState_ = kSearchNotFound;
    return;
  }
  settings_.portName = searchPorts_[portIndex_];
  ++portIndex_;
  TryPortAndBaud();
}

// One trial of the search: the port opened anew at the rate, then the
// identify frames. A port that does not open is passed over on the next tick.
void LinkManager::TryPortAndBaud() {
  emit searchStepped(settings_.portName, settings_.baud, portIndex_, static_cast<int>(searchPorts_.size()) + 1);
  searchAttempts_ = kIdentifyAttempts;
  ClosePort();
  if (OpenPort(false)) {
    timerCom_->SetInterval(kIdentifyStepMs);
    searchState_ = kSearchIdentify;
  }
}

// Four identify frames, one per tick, then one tick more for the answer. They
// go out whatever the link's state: finding the controller is their purpose.
void LinkManager::SearchIdentifyStep() {
  if (searchAttempts_-- != 0) {
    // A connect to the one port waits for each identify's answer before the
    // next goes (a slow controller would otherwise get them all and answer
    // each); the search keeps its pace and takes the first answer.
    if (ConnectAwaitsIdentify()) {
      ++searchAttempts_;
      return;
    }
    std::uint8_t frame[devlink::kMaxFrame];
    const std::size_t length = devlink::BuildFrame(&kIdentify, 1, frame);
    serial_->SendFrame(frame, length, false);
    MarkIdentifySent();
    return;
  }
  // The last identify's answer may still come: wait for it, with no frame
  // left to send.
  if (ConnectAwaitsIdentify()) {
    searchAttempts_ = 0;
    return;
  }
  if (searchKind_ == kSingleConnect) {
    searchState_ = kSearchNotFound;
  } else {
    timerCom_->SetInterval(kSearchStepMs);
    searchState_ = kSearchNextBaud;
  }
}

// Connect gives the port a moment before the identify frames; the wait is a
// longer tick, never a pause of the user-interface thread.
void LinkManager::SearchConnectStep() {
  if (!connectWaited_) {
    connectWaited_ = true;
    timerCom_->SetInterval(kConnectWaitMs);
    return;
  }
  connectWaited_ = false;
  searchAttempts_ = kIdentifyAttempts;
  timerCom_->SetInterval(kIdentifyStepMs);
  searchKind_ = kSingleConnect;
  searchState_ = kSearchIdentify;
}

void LinkManager::SearchNextBaudStep() {
  searchKind_ = kBaudScan;
  if (baudIndex_ >= static_cast<int>(std::size(kBaudRates))) {
    searchState_ = kSearchNextPort;
    return;
  }
  settings_.baud = kBaudRates[baudIndex_];
  ++baudIndex_;
  TryPortAndBaud();
}
