#include "TransferSession.h"

#include <algorithm>

#include "Codes.h"
#include "Frame.h"
#include "Requests.h"

namespace devlink {

namespace {

// Code, item index (u16), record; and a reply: code, word (u16).
constexpr std::size_t kReplyPayload = 3;

std::size_t RecordSize(TransferKind kind) {
  return kind == TransferKind::Program ? controller::kInstructionRecordSize : controller::kPositionRecordSize;
}

}  // namespace

int TransferSession::Slots(TransferKind kind) {
  return static_cast<int>(kind == TransferKind::Program ? controller::kProgramSlots : controller::kPositionSlots);
}

std::int64_t TransferSession::BudgetMs(TransferKind kind, std::uint16_t count, int baud) {
  std::int64_t wireMs = 0;
  if (baud > 0) {
    const std::size_t bytes = kTransferItemOffset + RecordSize(kind) + kReplyPayload + 2 * kFrameOverhead;
    // 8N1: ten bit times per byte.
    wireMs = (static_cast<std::int64_t>(bytes) * 10 * 1000 + baud - 1) / baud;
  }
  return kBudgetBaseMs + static_cast<std::int64_t>(count) * (kWireMargin * wireMs + kItemSlackMs);
}

TransferSession::TransferSession(TransferKind kind, std::uint16_t count, int baud)
    : kind_(kind), count_(count), budgetMs_(BudgetMs(kind, count, baud)), asks_(count, 0) {}

TransferAction TransferSession::Begin(std::int64_t nowMs, std::int64_t lastReplyMs) {
  lastReplyMs_ = lastReplyMs;
  return OnTimeout(nowMs);
}

TransferAction TransferSession::SendHeader(std::int64_t nowMs) {
  phase_ = Phase::Header;
  headerSentMs_ = nowMs;
  timeouts_ = 0;
  return {TransferAction::Kind::SendHeader, 0};
}

TransferAction TransferSession::Finish(TransferOutcome outcome) {
  if (outcome_ == TransferOutcome::Running) outcome_ = outcome;
  phase_ = Phase::Over;
  return {TransferAction::Kind::Finished, 0};
}

TransferAction TransferSession::End(TransferOutcome why) { return Finish(why); }

TransferAction TransferSession::OnReply(std::uint16_t word, std::int64_t nowMs) {
  switch (phase_) {
    case Phase::Over: return {};
    case Phase::Quiet:
      // Left over from an earlier transfer: set aside, and the wait for a
      // quiet line starts again.
      lastReplyMs_ = nowMs;
      return {};
    case Phase::Header:
    case Phase::Items: break;
  }
  if (PastBudget(nowMs)) return Finish(TransferOutcome::TooLong);
  if (word < Slots(kind_)) {
    lastWord_ = word;
    if (word >= count_) return Finish(TransferOutcome::IndexOutOfRange);
    if (asks_[word] >= kMaxAsksPerItem) return Finish(TransferOutcome::ItemAskedTooOften);
    if (asks_[word]++ == 0) ++itemsAsked_;
    // The item just sent asked for again: an answer to a repeated copy of
    // the previous item, most likely, with this one still on its way.
    // Sending it once more for every such answer would double the traffic
    // at each step; if it was lost, the time-out sends it again.
    if (phase_ == Phase::Items && word == index_) return {};
    phase_ = Phase::Items;
    index_ = word;
    timeouts_ = 0;
    return {TransferAction::Kind::SendItem, word};
  }
  switch (word) {
    case controller::kTransferDone:
      lastWord_ = word;
      return Finish(itemsAsked_ == count_ ? TransferOutcome::Done : TransferOutcome::EarlyResult);
    case controller::kTransferChecksumError:
      lastWord_ = word;
      return Finish(TransferOutcome::ChecksumError);
    case controller::kTransferWriteError:
      lastWord_ = word;
      return Finish(TransferOutcome::WriteError);
    default:
      // Not a word of the transfer: the wait for a real answer goes on, and
      // such words do not count as answers.
      return {};
  }
}

TransferAction TransferSession::OnTimeout(std::int64_t nowMs) {
  switch (phase_) {
    case Phase::Over: return {TransferAction::Kind::Finished, 0};
    case Phase::Quiet:
      if (lastReplyMs_ < 0 || nowMs - lastReplyMs_ >= kQuietMs) return SendHeader(nowMs);
      return {};
    case Phase::Header:
    case Phase::Items: break;
  }
  if (PastBudget(nowMs)) return Finish(TransferOutcome::TooLong);
  if (++timeouts_ > kMaxTimeouts) return Finish(TransferOutcome::NoAnswer);
  if (phase_ == Phase::Header) return {TransferAction::Kind::SendHeader, 0};
  return {TransferAction::Kind::SendItem, index_};
}

TransferAction TransferSession::CheckTime(std::int64_t nowMs) {
  if (phase_ == Phase::Over) return {TransferAction::Kind::Finished, 0};
  if (phase_ != Phase::Quiet && PastBudget(nowMs)) return Finish(TransferOutcome::TooLong);
  return {};
}

int TransferSession::WaitMs(std::int64_t nowMs) const {
  if (phase_ == Phase::Quiet && lastReplyMs_ >= 0)
    return static_cast<int>(std::clamp<std::int64_t>(kQuietMs - (nowMs - lastReplyMs_), 1, kQuietMs));
  return kReplyTimeoutMs;
}

int TransferSession::Progress() const {
  if (count_ == 0) return outcome_ == TransferOutcome::Done ? 100 : 0;
  if (itemsAsked_ == 0) return 0;
  return std::min(100, (index_ + 1) * 100 / count_);
}

}  // namespace devlink
