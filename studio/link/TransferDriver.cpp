#include "TransferDriver.h"

#include <QTimer>
#include <span>

#include "controller/BytePack.h"
#include "controller/Records.h"
#include "LinkManager.h"
#include "Requests.h"

namespace devlink {

TransferDriver::TransferDriver(LinkManager* link, QObject* parent) : QObject(parent), link_(link) {
  setObjectName("TransferDriver");
  TimerTimeout = new QTimer(this);
  TimerTimeout->setObjectName("TimerTimeout");
  TimerTimeout->setInterval(TransferSession::kReplyTimeoutMs);
  TimerTimeout->setSingleShot(true);
  connect(TimerTimeout, &QTimer::timeout, this, &TransferDriver::TimerTimeoutTimer);
  clock_.start();
  if (link_) {
    // A STOP from anywhere ends the transfer: its items are held back until
    // the stop is answered, and the bank it leaves is not whole.
    connect(link_, &LinkManager::stopPendingChanged, this, [this](bool pending) {
      if (pending) End(TransferOutcome::Stopped);
    });
    connect(link_, &LinkManager::linkLost, this, [this] { End(TransferOutcome::LinkLost); });
  }
}

void TransferDriver::StartProgram(const kvl::ProgramImage& image, std::uint8_t bank) {
  if (Running()) return;
  image_ = image;
  programBank_ = bank;
  StartSession(TransferKind::Program);
}

void TransferDriver::StartPositions(const kvl::PositionBlock& positions, std::uint8_t bank) {
  if (Running()) return;
  positions_ = positions;
  positionBank_ = bank;
  StartSession(TransferKind::Positions);
}

void TransferDriver::StartSession(TransferKind kind) {
  const std::uint16_t count = kind == TransferKind::Program ? image_.count : positions_.Count();
  const int baud = link_ ? link_->WireBaudRate() : 0;
  session_.emplace(kind, count, baud);
  Apply(session_->Begin(Now(), lastReplyMs_[kind == TransferKind::Program ? 0 : 1]), true);
}

void TransferDriver::Apply(const TransferAction& action, bool fromTimer) {
  using Action = TransferAction::Kind;
  if (action.kind == Action::Finished) {
    Finished();
    return;
  }
  // A time-out while the link still repeats the same frame by itself: a
  // second copy queued behind it would only arrive late.
  const bool linkRepeats = fromTimer && link_ && link_->GetAckState() == AckState::Waiting &&
                           link_->WaitingCode() == Code();
  bool sent = true;
  if (action.kind == Action::SendHeader) {
    if (!linkRepeats) sent = SendHeader();
  } else if (action.kind == Action::SendItem) {
    if (!fromTimer) emit itemRequested(action.index, session_->Count());
    if (!linkRepeats) sent = SendItem(action.index);
  }
  if (!sent && (!link_ || !link_->LinkActive() || link_->StopPending())) {
    End(link_ && link_->StopPending() ? TransferOutcome::Stopped : TransferOutcome::LinkLost);
    return;
  }
  // Sent, or refused by a full queue: the next time-out tries again.
  if (fromTimer || action.kind != Action::None) TimerTimeout->start(session_->WaitMs(Now()));
}

std::uint8_t TransferDriver::Code() const {
  return session_->Kind() == TransferKind::Program ? kProgramCode : kPositionCode;
}

bool TransferDriver::Send(const std::uint8_t* payload, std::size_t n) { return link_ && link_->SendBlock(payload, n); }

bool TransferDriver::SendHeader() {
  const Payload p = session_->Kind() == TransferKind::Program
                        ? BuildTransferHeader(Cmd::ProgramTransfer, {image_.count, image_.crc, programBank_})
                        : BuildTransferHeader(Cmd::PositionTransfer,
                                              {positions_.Count(), positions_.Crc(), positionBank_});
  return Send(p.data(), p.size());
}

bool TransferDriver::SendItem(std::uint16_t index) {
  Payload p;
  if (session_->Kind() == TransferKind::Program) {
    p = BuildProgramItem(index, std::span<const std::uint8_t, controller::kInstructionRecordSize>(image_.Slot(index)));
  } else {
    p = BuildPositionItem(
        index, std::span<const std::uint8_t, controller::kPositionRecordSize>(
                   positions_.bytes.data() + index * controller::kPositionRecordSize, controller::kPositionRecordSize));
  }
  if (link_) link_->SetSerialRxSize(kItemReplyRxSize);
  return Send(p.data(), p.size());
}

void TransferDriver::OnReply(const std::uint8_t* payload, std::size_t n) {
  if (n < 3 || (payload[0] != kProgramCode && payload[0] != kPositionCode)) return;
  const bool program = payload[0] == kProgramCode;
  lastReplyMs_[program ? 0 : 1] = Now();
  // Only the session of the same kind listens; a late reply of a transfer
  // that has ended starts nothing.
  if (!Running() || program != (session_->Kind() == TransferKind::Program)) return;
  Apply(session_->OnReply(controller::GetU16(payload + 1), Now()), false);
}

void TransferDriver::TimerTimeoutTimer() {
  if (!Running()) return;
  // The frame still waits in the link's queue behind other commands: no
  // time-out yet, as nothing has gone out to be answered.
  if (link_ && link_->QueuedToSend(Code())) {
    if (session_->CheckTime(Now()).kind == TransferAction::Kind::Finished) Finished();
    else TimerTimeout->start(session_->WaitMs(Now()));
    return;
  }
  Apply(session_->OnTimeout(Now()), true);
}

void TransferDriver::End(TransferOutcome why) {
  if (!Running()) return;
  session_->End(why);
  Finished();
}

void TransferDriver::EndBeforeStart(TransferKind kind, std::uint16_t count, TransferOutcome why) {
  if (Running()) return;
  session_.emplace(kind, count, 0);
  End(why);
}

void TransferDriver::Finished() {
  TimerTimeout->stop();
  if (link_) link_->SetSerialRxSize(kNormalRxSize);
  emit finished(session_->Outcome());
}

}  // namespace devlink
