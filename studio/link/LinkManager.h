#pragma once
// The one object through which the studio talks to the controller, without a
// window of its own. It owns the serial and USB transports, the outgoing
// command and its acknowledgement, the four link timers, the search for a
// controller and the watch over the link, and reports through signals. The
// connection dialog TFormCom is a view of it; the console sends through it.
//
// Safety rules it keeps:
// - nothing goes out while the link is not up, or after Disconnect until the
//   user connects again; a refused command is reported, never queued;
// - a command that adds to the controller's state (a relative move) is sent
//   once; unanswered, it is reported as failed and the user decides;
// - a command sent while another waits for its answer queues behind it, and
//   polls wait for the queue to empty, so the steps of a chain are never
//   interleaved with polls;
// - a stop empties the queue and takes the place of the waiting command, goes
//   out right after the write in progress, is repeated until the controller
//   answers it, and holds other commands back until then;
// - a motion command or program start that went unanswered may still sit in
//   the controller's input and run whenever it wakes: when the controller
//   answers again only after a silence, its axes (and the program) are
//   stopped and the console is told, unless a status reply shows them doing
//   what was asked (received on time) or idle (nothing left to run); a new
//   connection, a disconnect or another controller forgets it;
// - one identify is in flight at a time, and only its first answer counts:
//   a late copy, or an identify reply nobody asked for, starts nothing;
// - a link that comes back by itself after a loss identifies the controller
//   again before its state is trusted;
// - every whole frame of a read reaches the console, in order.
//
// The receive path, the timers and every send run on the user-interface
// thread.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <deque>
#include <vector>
#include <cstdint>
#include <functional>
#include <memory>

#include "FrameScanner.h"
#include "HidDeviceController.h"
#include "LinkSettings.h"
#include "LinkTimer.h"
#include "LinkTransport.h"
#include "OutgoingFrames.h"

// What the connection dialog and the console's panel show.
enum class ConnState {
  PortClosed = 0,
  PortOpen = 1,
  Disconnected = 2,
  Connected = 3,
  NotFound = 4,
};

class LinkManager : public QObject {
  Q_OBJECT

 public:
  // Makes the timer called `name` (TimerCom, TimeCheckConnection,
  // TimerReadData, TimerTimeout) that calls `onTick` on each tick. The default
  // makes QTimers, children of the manager with that object name.
  using TimerFactory = std::function<std::unique_ptr<devlink::LinkTimer>(
      QObject* owner, const char* name, std::function<void()> onTick)>;
  using Clock = std::function<std::int64_t()>;  // milliseconds, monotonic

  enum class Transport { Usb = 0, Serial = 1 };
  enum SearchStates {
    kSearchIdle = 0,
    kSearchStart = 1,
    kSearchNextPort = 2,
    kSearchIdentify = 3,
    kSearchConnect = 4,
    kSearchReplied = 5,
    kSearchNotFound = 6,
    // 7 is not used: a command waiting for its answer does not touch the
    // search, whose steps would otherwise stall behind it.
    kSearchNextBaud = 8,
  };
  enum SearchKinds { kPortScan = 2, kSingleConnect = 4, kBaudScan = 8 };

  static constexpr const auto& kBaudRates = kLinkBaudRates;
  static constexpr int kDefaultBaudIndex = kDefaultLinkBaudIndex;
  static constexpr int kCheckPeriodMs = 200;
  static constexpr int kPollPeriodMs = 50;
  static constexpr int kUsbRetryPeriodMs = 100;
  static constexpr int kSearchStepMs = 20;
  static constexpr int kIdentifyStepMs = 50;
  static constexpr int kConnectWaitMs = 200;
  // Requests left unanswered in a row after which the link counts as lost:
  // about 1.5 s of polls.
  static constexpr int kLossCount = 30;
  // An answer later than this after an unanswered motion command means the
  // controller was silent meanwhile, not that one frame was lost.
  static constexpr int kLateAnswerMs = 500;
  // Replies after such a silence within which the status replies must show
  // what became of the unanswered motion; after them it is stopped.
  static constexpr int kLateVerdictReplies = 4;
  // On top of the wire time, how long an identify may take to be answered
  // before the next one goes out on a connect: slow controllers answer in
  // 100 to 200 ms.
  static constexpr int kIdentifyAnswerSlackMs = 250;
  static constexpr std::uint8_t kIdentify = 0x00;
  static constexpr char kProductName[] = "QTR316";

  // The serial port and the USB controller on `hid`, which must outlive the
  // manager.
  explicit LinkManager(devlink::HidDeviceController& hid, TimerFactory timers = {}, Clock clock = {},
                       QObject* parent = nullptr);
  // Over transports of the caller's making: `serial` for the serial
  // settings and the search of the ports, `usb` for the USB setting.
  LinkManager(std::unique_ptr<devlink::LinkTransport> serial, std::unique_ptr<devlink::LinkTransport> usb,
              TimerFactory timers = {}, Clock clock = {}, QObject* parent = nullptr);
  ~LinkManager() override;

  // The link to use; Connect and the search act on it. Each change is
  // announced by settingsChanged.
  const LinkSettings& Settings() const { return settings_; }
  void SetSettings(const LinkSettings& settings);
  // False (and nothing changes) for a rate the link does not offer.
  bool ChooseSerial(const QString& port, int baud);
  void ChooseUsb();
  Transport Chosen() const { return settings_.serial ? Transport::Serial : Transport::Usb; }
  const QString& SerialPortName() const { return settings_.portName; }
  int BaudRate() const { return settings_.baud; }
  // The ports a search tries, in order.
  void SetSearchPorts(const QStringList& ports) { searchPorts_ = ports; }

  void Connect();
  // Stops everything: no command or poll goes out on either link until the
  // user connects again.
  void Disconnect();
  // A search for the controller over the ports and baud rates; false (and
  // nothing happens) while the link is up or another search runs.
  bool StartSearch();
  bool Searching() const;

  // The send family. All but SendPoll pause polling until the command is
  // answered or given up. Each returns false when the command was refused
  // (no link) or does not fit; the refusal is also reported by signal.
  bool SendPoll(const std::uint8_t* payload, std::size_t n);
  bool SendBlock(const std::uint8_t* payload, std::size_t n);
  bool SendCode(std::uint8_t code);
  bool SendCodeNoAck(std::uint8_t code);
  bool SendCode2(std::uint8_t code, std::uint8_t argument);
  bool SendCodeWord(std::uint8_t code, std::uint16_t value);
  // Stops the axes of `mask`; see the rules above.
  bool SendStop(std::uint8_t mask);

  // The reply with `code` answered the waiting command: when that command
  // has this code, its retries end and the next queued command, or polling,
  // follows. Called by the console's dispatcher for the replies it takes as
  // answers (a reply starts with its request's code). True when the reply
  // answered a request in flight: the waiting command, or for an identify
  // reply the identify the link sent (its first answer only). A reply that
  // answers nothing in flight was not asked for.
  bool AcknowledgeCommand(std::uint8_t code);
  // The waiting command's payload and how many copies of it went out so far;
  // meaningful while GetAckState() is Waiting.
  std::vector<std::uint8_t> WaitingPayload() const;
  int WaitingCopies() const;
  // A command with `code` waits for its answer or is queued.
  bool Holds(std::uint8_t code) const;
  // An identify went out and its answer has not come yet.
  bool IdentifyPending() const { return identifyInFlight_; }
  // Axes of unanswered motion the link may still stop when the controller
  // answers after a silence.
  std::uint8_t UnconfirmedAxes() const { return unconfirmedAxes_; }
  void SetSerialRxSize(int n);

  ConnState State() const { return connState_; }
  bool LinkActive() const { return linkActive_; }
  int SearchState() const { return searchState_; }
  // The line rate of the link in use; 0 when none counts (USB, closed).
  int WireBaudRate() const { return current_->WireBaud(); }
  devlink::AckState GetAckState() const { return frames_.GetAckState(); }
  // The command waiting for its answer; meaningful while GetAckState() is Waiting.
  std::uint8_t WaitingCode() const { return frames_.WaitingCode(); }
  bool StopPending() const { return stopUnacked_; }
  // A command with `code` waits in the queue behind the waiting one, not
  // yet sent (the transfer must not count time-outs for it, nor queue it twice).
  bool QueuedToSend(std::uint8_t code) const;
  bool IsPolling() const { return timerReadData_->IsActive(); }
  bool SerialOpen() const { return serial_->IsOpen(); }
  bool SerialWriteBusy() const { return serial_->WriteBusy(); }
  bool UsbAttached() const { return usb_->IsOpen(); }
  // The retry period the next command gets, grown to the round trip measured
  // on this link.
  int RetryPeriodMs() const;
  int MeasuredRoundTripMs() const { return roundTripMs_; }

  // The bytes the transport in use received arrive here, split wherever a
  // read ended (public so that a harness can feed the receive path as the
  // transport does).
  void BytesReceived(const std::uint8_t* bytes, std::size_t count);

  // The timers' handlers.
  void TimerComTimer();
  void TimeCheckConnectionTimer();
  void TimerReadDataTimer();
  void TimerTimeoutTimer();

 signals:
  // The state the dialog and the console's panel show changed.
  void stateChanged(ConnState state);
  // The link's settings changed (a choice, or a search's outcome).
  void settingsChanged();
  // One reply payload, byte 0 its code; in the order the frames arrived.
  void replyReceived(const std::uint8_t* payload, std::size_t n);
  // One tick of the poll timer: the console sends the next poll request.
  void pollDue();
  // The link went down (lost, unplugged, closed or disconnected): what the
  // console holds of a request chain is void.
  void linkLost();
  // A command was given up without an answer. `repeatable`: false for a
  // command that may have run although its answer was lost.
  void commandFailed(std::uint8_t code, bool repeatable);
  // A command was not sent: the link is not up, a stop waits for its
  // answer, the queue is full, or a stop or a lost link cancelled it.
  void commandRefused(std::uint8_t code);
  // A stop is waiting for its answer (true) or was answered (false).
  void stopPendingChanged(bool pending);
  // The controller answered again after a silence longer than kLateAnswerMs
  // that followed unanswered motion commands (axes of `axes`) or an
  // unanswered program start (`program`): they may have run only now, so a
  // stop of those axes (all of them for a program, then a program stop)
  // went out.
  void lateMotionStopped(std::uint8_t axes, bool program);
  // The serial port did not open; `reason` says why and what to do.
  void openFailed(const QString& reason);
  // The search is at `port` and `baud`; `step` of `steps`.
  void searchStepped(const QString& port, int baud, int step, int steps);
  // The search ended; found or not.
  void searchEnded(bool found);

 private:
  enum class Repeat { Never, Retries, UntilAnswered };

  bool SendCommand(const std::uint8_t* payload, std::size_t n, bool expectReply);
  bool Transmit(const std::uint8_t* payload, std::size_t n, devlink::OutgoingFrames::Mode mode);
  bool LinkUp() const;
  void Refuse(std::uint8_t code);
  void ResumePollingIfIdle();
  void ForgetUnansweredStop();
  void SendNextQueued();
  void DropQueue();
  bool TransmitCommand(const std::uint8_t* payload, std::size_t n, bool expectReply);
  void CommandGivenUp();
  void NoteUnconfirmedMotion();
  void ForgetLateMotion();
  void JudgeLateMotion(const std::uint8_t* payload, std::size_t n);
  void StopLateMotion();
  void SendIdentify();
  void RequestIdentify();
  void MarkIdentifySent();
  int IdentifyWindowMs() const;
  bool ConnectAwaitsIdentify() const;
  void TakeRoundTrip(int sampleMs);
  void MeasureRoundTrip(const std::uint8_t* payload, std::size_t n);
  bool TakeIdentity(const std::uint8_t* payload, std::size_t n);
  void LoseLink(ConnState state);
  void CountUnanswered();
  void AcceptReply(const std::uint8_t* payload, std::size_t n);
  devlink::LinkTransport& ChosenTransport() const { return settings_.serial ? *serial_ : *usb_; }
  bool OpenPort(bool reportFailure);
  void ClosePort();
  void EndSearch(bool found);
  void TryReopen();
  void SearchStartStep();
  void SearchNextPortStep();
  void SearchIdentifyStep();
  void SearchConnectStep();
  void SearchNextBaudStep();
  void TryPortAndBaud();

  std::unique_ptr<devlink::LinkTransport> serial_;
  std::unique_ptr<devlink::LinkTransport> usb_;
  // The one in use: every send, the receive path and the checks go to it.
  devlink::LinkTransport* current_;
  Clock clock_;
  std::unique_ptr<devlink::LinkTimer> timerCom_;
  std::unique_ptr<devlink::LinkTimer> timeCheckConnection_;
  std::unique_ptr<devlink::LinkTimer> timerReadData_;
  std::unique_ptr<devlink::LinkTimer> timerTimeout_;
  devlink::OutgoingFrames frames_;
  devlink::FrameScanner scanner_;

  LinkSettings settings_;
  QStringList searchPorts_;

  ConnState connState_ = ConnState::Disconnected;
  ConnState prevConnState_ = ConnState::Disconnected;
  bool linkActive_ = false;
  // Set by Disconnect: the link stays down, USB arrivals included, until Connect.
  bool userDisconnected_ = false;
  int searchState_ = kSearchIdle;
  int searchKind_ = kPortScan;
  int searchAttempts_ = 0;
  int portIndex_ = 0;
  int baudIndex_ = 0;
  bool connectWaited_ = false;
  QString searchStartPort_;
  int searchStartBaud_ = 0;
  bool searching_ = false;
  int unanswered_ = 0;
  bool prevOpen_ = false;
  // The serial port vanished under the link: reopened when its path returns.
  bool reopenArmed_ = false;
  bool stopUnacked_ = false;
  // Unanswered motion since the controller last answered; see StopLateMotion.
  std::uint8_t unconfirmedAxes_ = 0;
  bool unconfirmedProgramStart_ = false;
  std::int64_t unconfirmedSinceMs_ = -1;
  // The controller answered after a silence: the replies that follow decide
  // (see JudgeLateMotion); how many may still come before the stop goes.
  int lateVerdictReplies_ = 0;
  bool stopProgramAfterStop_ = false;
  // The identify in flight: sent when, and whether the reply being handed
  // to the console is its answer.
  bool identifyInFlight_ = false;
  std::int64_t identifySentMs_ = -1;
  bool answeringIdentify_ = false;
  // The controller's identity as it last answered an identify (payload
  // after the code).
  std::vector<std::uint8_t> identity_;
  // The link was lost to silence while its port stayed open: the next reply
  // brings it back, and the controller is identified again.
  bool lostToSilence_ = false;
  // When the waiting command's first copy went out.
  std::int64_t commandSentMs_ = -1;
  struct Queued {
    std::vector<std::uint8_t> payload;
    bool expectReply;
  };
  static constexpr std::size_t kQueueLimit = 16;
  std::deque<Queued> queue_;
  // The polls sent and not yet answered, oldest first, to measure the round
  // trip from the request each reply answers (a slow controller answers a
  // poll after the next ones went out).
  struct SentPoll {
    std::uint8_t code;
    std::int64_t ms;
  };
  static constexpr std::size_t kPollsTracked = 16;
  std::deque<SentPoll> sentPolls_;
  int roundTripMs_ = 0;
};
