#pragma once
// The two request chains that carry the controller's configuration blocks.
//
// Reading: axis blocks 0..3, the input, analog and communication blocks, then
// the activation settings; each reply asks for the next. Writing: the studio
// sends axis block 0 and the controller names the next axis block it wants (4
// once it has all four); then the input, analog and communication blocks.
//
// A chain moves only on the reply to the request it waits for. A reply to
// an earlier step (a late answer to a repeated request) is passed over; a
// reply that does not fit otherwise (a later step, a block number out of
// range, a reply shorter than its layout) ends the chain; chain replies that come while no chain
// waits for them are nobody's and change nothing. In particular a reply can
// never start a write: only StartWrite does, and only with blocks that one
// read brought in whole. The blocks change only as a whole, when a read has
// brought all four kinds, so a short or stray reply never leaves a half-filled
// block behind to be written later.
//
// Plain C++: the console sends the requests and shows the outcome.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "DeviceState.h"
#include "Payload.h"

class SettingsChains {
 public:
  enum class Result {
    NotMine,     // no chain waits for this reply; nothing changed
    Next,        // taken; send `next`
    BlocksRead,  // taken, and the blocks are now the controller's; send `next`
    ReadDone,    // the activation settings came: the read is complete
    WriteDone,   // the controller has all blocks: the write is complete
    ReadFailed,  // the reply did not fit: the read ended
    WriteFailed, // the reply did not fit: the write ended
  };
  struct Step {
    Result result = Result::NotMine;
    std::optional<devlink::Payload> next;
  };

  // A reply of either chain's steps (read or write).
  static bool IsChainReply(std::uint8_t code);

  // Starts a read, abandoning any chain that runs; returns the first
  // request. The blocks no longer count as read until this read brings them.
  // `numbered` false gives the one-byte form sent after a factory restore.
  devlink::Payload StartRead(bool numbered = true);
  // Starts a write and returns its first request; nothing when no whole
  // configuration is held, a chain is running, or an axis's ramp is unknown.
  std::optional<devlink::Payload> StartWrite();
  Step OnReply(std::span<const std::uint8_t> reply);
  // The link is gone: a running chain ends, and the blocks no longer count as
  // read (the controller found next may be another one); they are still held.
  void Abandon();
  // The request the running chain waits an answer to, to send it again;
  // nothing while no chain runs.
  std::optional<devlink::Payload> Pending() const;
  // The link gave up the waiting request: the chain ends as failed.
  Step GiveUp();

  bool Reading() const;
  bool Writing() const;
  bool Busy() const { return stage_ != Stage::Idle; }
  bool BlocksRead() const { return blocksRead_; }
  // The blocks are a whole configuration (from a complete read or a settings
  // file), though after a lost link perhaps no longer the controller's: a
  // write may still send them, as the page holds them.
  bool BlocksHeld() const { return blocksHeld_; }

  // What reached the controller during the last write, confirmed by its
  // replies: bits 0..3 the axis blocks, then the input, analog and
  // communication blocks.
  enum WrittenPart : std::uint8_t { kInputsWritten = 0x10, kAnalogWritten = 0x20, kCommWritten = 0x40 };
  static constexpr std::uint8_t kAllWritten = 0x7F;
  std::uint8_t Written() const { return written_; }
  // Told each time a write ends, however it ends (its last reply, a reply
  // that does not fit, a give-up, a lost link, a read started over it):
  // `complete` and what reached the controller.
  using WriteEndObserver = std::function<void(bool complete, std::uint8_t written)>;
  void SetWriteEndObserver(WriteEndObserver observer) { writeEnded_ = std::move(observer); }
  // The last read ended before it was complete: a reply did not fit, or the
  // link went away.
  bool ReadFailed() const { return readFailed_; }
  const ParameterBlocks& Blocks() const { return blocks_; }

  // The blocks to write from now on: the parameters as the user edited them,
  // or a whole settings file. Refused while a chain runs. They count as whole
  // from here, as a read's; with `rampsDecided` their ramps are the ones to
  // send (a file's), so no ramp counts as unknown any more.
  bool ReplaceBlocks(const ParameterBlocks& blocks, bool rampsDecided);

  // The controller confirmed a ramp command (0x98) carrying `sent`, and
  // reported the axes in `overLimit` as faster than their maximum. The axis
  // blocks follow, so a write does not put back the ramps of the last read.
  // Where the controller's value is not known (a speed it cut to the
  // maximum, a value it does not take), the axis's ramp is unknown until the
  // next complete read.
  void RampsConfirmed(const devlink::RampSet& sent, std::uint8_t overLimit);
  // A ramp command went unanswered: it may or may not have been taken.
  void RampsUncertain();
  // Mask of the axes whose ramp in the blocks may differ from the
  // controller's; StartWrite refuses while it is not 0.
  std::uint8_t UnknownRamps() const { return unknownRamps_; }

 private:
  enum class Stage {
    Idle,
    ReadAxis,
    ReadInputs,
    ReadAnalog,
    ReadComm,
    ReadActivation,
    WriteAxis,
    WriteInputs,
    WriteAnalog,
    WriteComm,
  };

  Step ReadStep(std::span<const std::uint8_t> reply);
  Step WriteStep(std::span<const std::uint8_t> reply);
  Step End(Result result);
  void EndWrite(bool complete);
  void MarkRampUnknown(int axis);

  Stage stage_ = Stage::Idle;
  std::uint8_t axis_ = 0;  // reading: the block waited for; writing: the block sent last
  bool numbered_ = true;   // the read's first request carries its block number
  ParameterBlocks incoming_;  // what the running read has brought so far
  ParameterBlocks blocks_;
  bool blocksRead_ = false;
  bool blocksHeld_ = false;
  bool readFailed_ = false;
  std::uint8_t written_ = 0;
  WriteEndObserver writeEnded_;
  std::uint8_t unknownRamps_ = 0;
  std::uint8_t incomingUnknown_ = 0;  // of the axes the running read has brought
};
