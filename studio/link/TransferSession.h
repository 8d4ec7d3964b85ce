#pragma once
// One program or position transfer, as the studio runs it: the rules that
// decide what to send next and whether the controller's word can be believed.
// The caller sends what the session asks for, runs one timer of WaitMs() and
// hands in every reply word of the transfer's code, each time-out and the
// time; the session never sends or waits by itself.
//
// A transfer counts as done only when the controller asked for every item
// of the header's count, each was sent, and the controller then reported
// done. Replies left over from an earlier transfer must not be taken for the
// answers of this one, so:
// - the header goes out only after the line has carried no reply of this
//   transfer's code for kQuietMs (replies meanwhile are set aside);
// - a result before every item was asked for ends the transfer as failed.
// A controller that misbehaves cannot hold the studio: a request for an
// item beyond the count, the same item asked for more than kMaxAsksPerItem
// times, or a transfer running past its time budget ends it with an error.
//
// Plain C++: times are milliseconds of any monotonic clock.

#include <cstdint>
#include <vector>

namespace devlink {

enum class TransferKind { Program, Positions };

enum class TransferOutcome {
  Running,
  Done,               // every item asked for and sent, then done reported
  ChecksumError,      // the controller's checksum of the items differs
  WriteError,         // the controller could not write its memory
  EarlyResult,        // done reported before every item was asked for
  IndexOutOfRange,    // an item beyond the count asked for
  ItemAskedTooOften,  // the same item asked for again and again
  TooLong,            // the time budget for the count and line ran out
  NoAnswer,           // time-outs in a row
  Aborted,            // the user ended it
  Stopped,            // a STOP went out
  LinkLost,           // the link refused or dropped the transfer
};

struct TransferAction {
  enum class Kind {
    None,        // nothing to send; the timer keeps running
    SendHeader,  // send (or send again) the header
    SendItem,    // send the item `index`
    Finished,    // the transfer is over: see Outcome()
  };
  Kind kind = Kind::None;
  std::uint16_t index = 0;
};

class TransferSession {
 public:
  // Silence on the line before the header goes out.
  static constexpr int kQuietMs = 500;
  // Wait for a reply before it counts as a time-out.
  static constexpr int kReplyTimeoutMs = 100;
  // Time-outs in a row after which the transfer is given up.
  static constexpr int kMaxTimeouts = 10;
  // A controller may ask for an item again when a reply or an item was lost
  // and the link repeated it; more often than this, it is stuck.
  static constexpr int kMaxAsksPerItem = 8;
  // The time budget: kBudgetBaseMs, plus per item kWireMargin times the wire
  // time of an item and its reply at the line's speed and kItemSlackMs for
  // a controller that takes its time to answer.
  static constexpr int kBudgetBaseMs = 5000;
  static constexpr int kWireMargin = 3;
  static constexpr int kItemSlackMs = 400;

  // `count`: the items the header announces. `baud`: the serial line's speed,
  // 0 for the USB link.
  TransferSession(TransferKind kind, std::uint16_t count, int baud);

  // Starts the transfer; `lastReplyMs` is when the last reply with this
  // transfer's code arrived (negative: none yet).
  TransferAction Begin(std::int64_t nowMs, std::int64_t lastReplyMs);
  // A reply of this transfer's code: the word after the code.
  TransferAction OnReply(std::uint16_t word, std::int64_t nowMs);
  // The timer of WaitMs() ran out without a reply.
  TransferAction OnTimeout(std::int64_t nowMs);
  // The timer ran out while the last frame still waits to go out: no
  // time-out, but the time budget holds.
  TransferAction CheckTime(std::int64_t nowMs);
  // Ends the transfer from outside (Aborted, Stopped, LinkLost).
  TransferAction End(TransferOutcome why);

  // How long the caller's timer runs from now (after Begin, after a send,
  // after each time-out).
  int WaitMs(std::int64_t nowMs) const;

  bool Running() const { return outcome_ == TransferOutcome::Running; }
  // Still waiting for a quiet line; nothing has been sent.
  bool WaitingForQuiet() const { return phase_ == Phase::Quiet; }
  TransferOutcome Outcome() const { return outcome_; }
  TransferKind Kind() const { return kind_; }
  std::uint16_t Count() const { return count_; }
  // The index last asked for.
  std::uint16_t LastIndex() const { return index_; }
  // Distinct items asked for (and sent) so far.
  int ItemsAsked() const { return itemsAsked_; }
  // 0..100 by the index last asked for; an empty transfer is complete once
  // done.
  int Progress() const;
  std::int64_t BudgetMs() const { return budgetMs_; }
  // The word that ended the transfer when it was a result or an index.
  std::uint16_t LastWord() const { return lastWord_; }

  static std::int64_t BudgetMs(TransferKind kind, std::uint16_t count, int baud);
  // The item slots of a bank: indices at or above are not items at all.
  static int Slots(TransferKind kind);

 private:
  enum class Phase { Quiet, Header, Items, Over };

  TransferAction SendHeader(std::int64_t nowMs);
  TransferAction Finish(TransferOutcome outcome);
  bool PastBudget(std::int64_t nowMs) const { return nowMs - headerSentMs_ > budgetMs_; }

  TransferKind kind_;
  std::uint16_t count_;
  std::int64_t budgetMs_;
  Phase phase_ = Phase::Quiet;
  TransferOutcome outcome_ = TransferOutcome::Running;
  std::int64_t lastReplyMs_ = -1;
  std::int64_t headerSentMs_ = 0;
  std::vector<std::uint8_t> asks_;  // per item, how often it was asked for
  int itemsAsked_ = 0;
  std::uint16_t index_ = 0;
  std::uint16_t lastWord_ = 0;
  int timeouts_ = 0;
};

}  // namespace devlink
