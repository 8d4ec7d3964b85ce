/*
 * Runs the read and write chains of the configuration blocks as a state machine on stage_.
 * StartRead or StartWrite sets the first stage and returns the first request. Each reply given to
 * OnReply goes to ReadStep or WriteStep, which passes it over, returns the next request, or ends
 * the chain through End. A read gathers its blocks in incoming_ and copies them into blocks_ only
 * when the communication block arrives, so blocks_ never holds half a read. Every end of a write
 * goes through EndWrite, which tells the observer, and ramp commands adjust blocks_, incoming_ and
 * the unknown-ramp masks that StartWrite checks.
 */
#include "SettingsChains.h"

#include <cmath>

#include "Replies.h"
#include "Requests.h"

using devlink::Cmd;
using devlink::kAxisCount;

namespace {

bool IsReadReply(Cmd code) {
  return code == Cmd::ReadAxisBlock || code == Cmd::ReadInputBlock || code == Cmd::ReadAnalogBlock ||
         code == Cmd::ReadCommBlock || code == Cmd::ReadActivation;
}

bool IsWriteReply(Cmd code) {
  return code == Cmd::WriteAxisBlock || code == Cmd::WriteInputBlock || code == Cmd::WriteAnalogBlock ||
         code == Cmd::WriteCommBlock;
}

// The place of a reply in its chain, to tell a late answer to an earlier
// step from a reply out of turn.
int Rank(Cmd code) {
  // Replies of the same kind share one rank, and that rank equals the stage's offset from ReadAxis
  // or WriteAxis. ReadStep and WriteStep compare it with the stage directly. Any other code ranks
  // 5, past every stage, so it is never taken for a late answer.
  switch (code) {
    case Cmd::ReadAxisBlock: case Cmd::WriteAxisBlock: return 0;
    case Cmd::ReadInputBlock: case Cmd::WriteInputBlock: return 1;
    case Cmd::ReadAnalogBlock: case Cmd::WriteAnalogBlock: return 2;
    case Cmd::ReadCommBlock: case Cmd::WriteCommBlock: return 3;
    case Cmd::ReadActivation: return 4;
    default: return 5;
  }
}

}  // namespace

bool SettingsChains::IsChainReply(std::uint8_t code) {
  return IsReadReply(static_cast<Cmd>(code)) || IsWriteReply(static_cast<Cmd>(code));
}

devlink::Payload SettingsChains::StartRead(bool numbered) {
  // Only a running write is ended here, so its observer hears of it. A read already under way
  // simply starts over, and its incoming_ and incomingUnknown_ are dropped below.
  if (Writing()) EndWrite(false);
  stage_ = Stage::ReadAxis;
  axis_ = 0;
  incoming_ = {};
  incomingUnknown_ = 0;
  // blocksHeld_ is left alone, so the last whole configuration stays writable even if this read
  // fails.
  blocksRead_ = false;
  readFailed_ = false;
  numbered_ = numbered;
  // Only this first request can lack the number. Pending makes the same choice when it resends
  // axis 0, and later axes always carry their number.
  return numbered ? devlink::BuildReadAxisBlock(0) : devlink::BuildReadAxisBlockNoNumber();
}

std::optional<devlink::Payload> SettingsChains::StartWrite() {
  // written_ is cleared only once a write really starts, so after a refused call Written() still
  // reports the last write.
  if (!blocksHeld_ || Busy() || unknownRamps_ != 0) return std::nullopt;
  stage_ = Stage::WriteAxis;
  axis_ = 0;
  written_ = 0;
  return devlink::BuildWriteAxisBlock(0, blocks_.axes[0]);
}

bool SettingsChains::ReplaceBlocks(const ParameterBlocks& blocks, bool rampsDecided) {
  if (Busy()) return false;
  blocks_ = blocks;
  blocksRead_ = true;
  blocksHeld_ = true;
  // Without rampsDecided the unknown mask stays, so edited blocks whose ramps were never confirmed
  // still keep StartWrite refusing.
  if (rampsDecided) unknownRamps_ = 0;
  return true;
}

void SettingsChains::RampsConfirmed(const devlink::RampSet& sent, std::uint8_t overLimit) {
  // A value counts as taken only when it is finite and above zero. An axis flagged in overLimit is
  // unknown whatever it carries; for example, overLimit 0x05 marks axes 0 and 2.
  auto takes = [](float v) { return std::isfinite(v) && v > 0; };
  for (int a = 0; a < kAxisCount; ++a) {
    const devlink::Ramp& r = sent[a];
    const bool known = takes(r.speed) && takes(r.acceleration) && takes(r.deceleration) && !(overLimit & (1u << a));
    if (!known) {
      MarkRampUnknown(a);
      continue;
    }
    // A read under way may have brought this axis already, from before the
    // command; the axes it has yet to bring will carry the new ramp.
    for (ParameterBlocks* b : {&blocks_, &incoming_}) {
      b->axes[a].speed = r.speed;
      b->axes[a].acceleration = r.acceleration;
      b->axes[a].deceleration = r.deceleration;
    }
  }
}

void SettingsChains::RampsUncertain() {
  for (int a = 0; a < kAxisCount; ++a) MarkRampUnknown(a);
}

void SettingsChains::MarkRampUnknown(int axis) {
  // Example: axis 2 gives bit 0x04. While reading axis block 2, axes 0 and 1 are also marked in
  // incomingUnknown_, but axis 3 is not. Its block arrives after this and counts as known when the
  // read commits.
  const auto bit = static_cast<std::uint8_t>(1u << axis);
  unknownRamps_ |= bit;
  // An axis a running read has brought already stays unknown after it.
  if (Reading() && (stage_ != Stage::ReadAxis || axis < axis_)) incomingUnknown_ |= bit;
}

void SettingsChains::Abandon() {
  // A read is marked failed here directly, not through End. blocksHeld_ is kept.
  if (Reading()) readFailed_ = true;
  if (Writing()) EndWrite(false);
  stage_ = Stage::Idle;
  blocksRead_ = false;
}

std::optional<devlink::Payload> SettingsChains::Pending() const {
  switch (stage_) {
    case Stage::ReadAxis:
      // The request is rebuilt from the current stage and not stored, so a resent write carries
      // blocks_ as they are now.
      return axis_ == 0 && !numbered_ ? devlink::BuildReadAxisBlockNoNumber() : devlink::BuildReadAxisBlock(axis_);
    case Stage::ReadInputs: return devlink::BuildReadInputBlock();
    case Stage::ReadAnalog: return devlink::BuildReadAnalogBlock();
    case Stage::ReadComm: return devlink::BuildReadCommBlock();
    case Stage::ReadActivation: return devlink::BuildReadActivation();
    case Stage::WriteAxis: return devlink::BuildWriteAxisBlock(axis_, blocks_.axes[axis_]);
    case Stage::WriteInputs: return devlink::BuildWriteInputBlock(blocks_.inputs);
    case Stage::WriteAnalog: return devlink::BuildWriteAnalogBlock(blocks_.analog);
    case Stage::WriteComm: return devlink::BuildWriteCommBlock(blocks_.comm);
    case Stage::Idle: break;
  }
  return std::nullopt;
}

void SettingsChains::EndWrite(bool complete) {
  // The stage is Idle before the observer runs, so Busy() and Writing() are false inside it.
  // Having no observer is allowed.
  stage_ = Stage::Idle;
  if (writeEnded_) writeEnded_(complete, written_);
}

SettingsChains::Step SettingsChains::GiveUp() {
  if (Reading()) return End(Result::ReadFailed);
  if (Writing()) return End(Result::WriteFailed);
  // With no chain running the result is the default Step, NotMine.
  return {};
}

bool SettingsChains::Reading() const {
  return stage_ == Stage::ReadAxis || stage_ == Stage::ReadInputs || stage_ == Stage::ReadAnalog ||
         stage_ == Stage::ReadComm || stage_ == Stage::ReadActivation;
}

bool SettingsChains::Writing() const { return Busy() && !Reading(); }

SettingsChains::Step SettingsChains::OnReply(std::span<const std::uint8_t> reply) {
  // An empty reply has no code byte to look at.
  if (reply.empty()) return {};
  const Cmd code = static_cast<Cmd>(reply[0]);
  // A reply of the other chain's kind, or any reply while idle, falls through to NotMine and
  // changes no state.
  if (Reading() && IsReadReply(code)) return ReadStep(reply);
  if (Writing() && IsWriteReply(code)) return WriteStep(reply);
  return {};
}

SettingsChains::Step SettingsChains::End(Result result) {
  // Only a failed read sets readFailed_. ReadDone leaves it as StartRead cleared it.
  if (result == Result::ReadFailed) readFailed_ = true;
  if (result == Result::WriteFailed || result == Result::WriteDone) EndWrite(result == Result::WriteDone);
  stage_ = Stage::Idle;
  return {result, std::nullopt};
}

SettingsChains::Step SettingsChains::ReadStep(std::span<const std::uint8_t> reply) {
  const Cmd code = static_cast<Cmd>(reply[0]);
  // The offset runs 0..4 on the same scale as Rank. A higher rank, such as an analog block while
  // inputs are awaited, fails in the switch below.
  const int stageRank = static_cast<int>(stage_) - static_cast<int>(Stage::ReadAxis);
  if (Rank(code) < stageRank) return {};  // a late answer to an earlier step
  switch (stage_) {
    case Stage::ReadAxis: {
      std::uint8_t block = 0xFF;
      devlink::AxisBlock b;
      if (code != Cmd::ReadAxisBlock || !devlink::DecodeAxisBlock(reply, block, b)) return End(Result::ReadFailed);
      // Example: while waiting for axis 2, a repeated answer for block 1 is passed over, and block
      // 3 ends the read.
      if (block < axis_) return {};
      if (block != axis_) return End(Result::ReadFailed);
      incoming_.axes[block] = b;
      if (++axis_ < kAxisCount) return {Result::Next, devlink::BuildReadAxisBlock(axis_)};
      stage_ = Stage::ReadInputs;
      return {Result::Next, devlink::BuildReadInputBlock()};
    }
    case Stage::ReadInputs:
      if (code != Cmd::ReadInputBlock || !devlink::DecodeInputBlock(reply, incoming_.inputs))
        return End(Result::ReadFailed);
      stage_ = Stage::ReadAnalog;
      return {Result::Next, devlink::BuildReadAnalogBlock()};
    case Stage::ReadAnalog:
      if (code != Cmd::ReadAnalogBlock || !devlink::DecodeAnalogBlock(reply, incoming_.analog))
        return End(Result::ReadFailed);
      stage_ = Stage::ReadComm;
      return {Result::Next, devlink::BuildReadCommBlock()};
    case Stage::ReadComm:
      if (code != Cmd::ReadCommBlock || !devlink::DecodeCommBlock(reply, incoming_.comm))
        return End(Result::ReadFailed);
      // Every block came whole in this read: they become the blocks.
      blocks_.axes = incoming_.axes;
      // incoming_'s activation is not copied, because the next step decodes it straight into
      // blocks_.
      blocks_.inputs = incoming_.inputs;
      blocks_.analog = incoming_.analog;
      blocks_.comm = incoming_.comm;
      blocksRead_ = true;
      blocksHeld_ = true;
      // Axes marked unknown only before their block arrived now carry the controller's ramp. The
      // flags set before the read are replaced.
      unknownRamps_ = incomingUnknown_;
      stage_ = Stage::ReadActivation;
      return {Result::BlocksRead, devlink::BuildReadActivation()};
    case Stage::ReadActivation: {
      // The decode works on a copy, so blocks_.activation changes only when the decode succeeds.
      // The blocks already committed stay even if this last step fails.
      devlink::Activation a = blocks_.activation;
      if (code != Cmd::ReadActivation || !devlink::DecodeActivation(reply, a)) return End(Result::ReadFailed);
      blocks_.activation = a;
      return End(Result::ReadDone);
    }
    default:
      return {};
  }
}

SettingsChains::Step SettingsChains::WriteStep(std::span<const std::uint8_t> reply) {
  const Cmd code = static_cast<Cmd>(reply[0]);
  // The offset runs 0..3 on the same scale as Rank.
  const int stageRank = static_cast<int>(stage_) - static_cast<int>(Stage::WriteAxis);
  if (Rank(code) < stageRank) return {};  // a late answer to an earlier step
  switch (stage_) {
    case Stage::WriteAxis: {
      // The controller names the axis block it wants next, 4 when it has
      // them all; the block sent before names this one (a late answer);
      // anything else does not fit.
      std::uint8_t wanted = 0;
      if (code != Cmd::WriteAxisBlock || !devlink::DecodeByteField(reply, wanted)) return End(Result::WriteFailed);
      // Example: after axis block 1 is sent, a reply naming 1 answers a repeated block 0 and is
      // passed over. At axis 0 no earlier block exists, so a reply naming 0 fails on the next
      // check.
      if (wanted == axis_ && axis_ > 0) return {};
      if (wanted != axis_ + 1) return End(Result::WriteFailed);
      // This marks the block just confirmed; a complete axis pass sets 0x0F.
      written_ |= static_cast<std::uint8_t>(1u << axis_);
      if (wanted < kAxisCount) {
        axis_ = wanted;
        return {Result::Next, devlink::BuildWriteAxisBlock(axis_, blocks_.axes[axis_])};
      }
      stage_ = Stage::WriteInputs;
      return {Result::Next, devlink::BuildWriteInputBlock(blocks_.inputs)};
    }
    case Stage::WriteInputs:
      // These replies are checked by code only; their content is not decoded.
      if (code != Cmd::WriteInputBlock) return End(Result::WriteFailed);
      written_ |= kInputsWritten;
      stage_ = Stage::WriteAnalog;
      return {Result::Next, devlink::BuildWriteAnalogBlock(blocks_.analog)};
    case Stage::WriteAnalog:
      if (code != Cmd::WriteAnalogBlock) return End(Result::WriteFailed);
      written_ |= kAnalogWritten;
      stage_ = Stage::WriteComm;
      return {Result::Next, devlink::BuildWriteCommBlock(blocks_.comm)};
    case Stage::WriteComm:
      if (code != Cmd::WriteCommBlock) return End(Result::WriteFailed);
      written_ |= kCommWritten;
      // A complete write reaches kAllWritten, 0x7F, and the observer is told complete.
      return End(Result::WriteDone);
    default:
      return {};
  }
}
