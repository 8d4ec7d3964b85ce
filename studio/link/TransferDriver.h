#pragma once
// Runs one program or position transfer over the link manager: it sends
// what its TransferSession asks for, runs the reply timer and hands the
// session every reply of the transfer's code. No widgets, so the transfer
// dialog and the command-line tool drive the very same transfer; each shows
// the progress and the outcome its own way.
//
// The driver does not take replies from the link by itself: whoever
// dispatches the link's replies acknowledges the waiting command first and
// then offers the reply to OnReply, so an item asked for goes out behind the
// answer, not queued before it. A STOP that goes out or a lost link ends the
// running transfer.

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>
#include <optional>

#include "PositionTable.h"
#include "ProgramImage.h"
#include "TransferSession.h"

class LinkManager;
class QTimer;

namespace devlink {

class TransferDriver : public QObject {
  Q_OBJECT

 public:
  static constexpr int kItemReplyRxSize = 7;
  static constexpr int kNormalRxSize = 67;
  static constexpr std::uint8_t kProgramCode = 0xBC;
  static constexpr std::uint8_t kPositionCode = 0xBD;

  TransferDriver(LinkManager* link, QObject* parent = nullptr);

  // Starts sending a copy of the image (or the positions) into `bank`
  // (0-based). Ignored while a transfer runs.
  void StartProgram(const kvl::ProgramImage& image, std::uint8_t bank);
  void StartPositions(const kvl::PositionBlock& positions, std::uint8_t bank);

  // A reply of the controller; those of the transfer are acted on.
  void OnReply(const std::uint8_t* payload, std::size_t n);
  // Ends the running transfer from outside (Aborted, Stopped, LinkLost).
  void End(TransferOutcome why);
  // A transfer of `kind` that was due but never started ends with `why`:
  // told as finished like one that ran, so its caller reports it the same.
  void EndBeforeStart(TransferKind kind, std::uint16_t count, TransferOutcome why);

  bool Running() const { return session_ && session_->Running(); }
  // The last transfer, running or over; empty before the first.
  const std::optional<TransferSession>& Session() const { return session_; }
  // What the last program transfer sent, and where to.
  const kvl::ProgramImage& Image() const { return image_; }
  std::uint8_t ProgramBank() const { return programBank_; }

 signals:
  // The controller asked for a new item (not a repeat after a time-out).
  void itemRequested(std::uint16_t index, std::uint16_t count);
  // The transfer is over; Session() tells how and how far it came.
  void finished(devlink::TransferOutcome outcome);

 private:
  void StartSession(TransferKind kind);
  // Carries out what the session asked for. `fromTimer`: the action answers
  // a time-out, after which the timer always runs again.
  void Apply(const TransferAction& action, bool fromTimer);
  bool SendHeader();
  bool SendItem(std::uint16_t index);
  bool Send(const std::uint8_t* payload, std::size_t n);
  void TimerTimeoutTimer();
  std::uint8_t Code() const;
  void Finished();
  std::int64_t Now() const { return clock_.elapsed(); }

  LinkManager* link_;
  kvl::ProgramImage image_;
  kvl::PositionBlock positions_;
  std::uint8_t programBank_ = 0, positionBank_ = 0;
  std::optional<TransferSession> session_;
  QElapsedTimer clock_;
  // When the last reply of each kind arrived, for the session's quiet line.
  std::int64_t lastReplyMs_[2] = {-1, -1};
  QTimer* TimerTimeout;
};

}  // namespace devlink
