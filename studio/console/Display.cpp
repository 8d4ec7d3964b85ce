// The poll cycle and the live display. The poll timer of the connection
// manager asks for one status block per tick; the console's own display timer
// shows what the replies left in the device state.

#include <QLabel>
#include <QTabWidget>

#include "AxisDisplay.h"
#include "LinkManager.h"
#include "Jog.h"
#include "ConsoleWindow.h"
#include "ManualPanel.h"
#include "ProgramPage.h"
#include "UserRegisters.h"
#include "ReplyRules.h"
#include "Requests.h"
#include "ValueEntry.h"

namespace console {

void TFMain::PollCycle() {
  if (!link_) return;
  const devlink::JogSpeeds jog = jog_ ? jog_->Speeds() : devlink::JogSpeeds{};
  devlink::Payload request;
  const std::optional<devlink::WatchList> watch = watchSource_ ? watchSource_() : std::nullopt;
  switch (pollStep_) {
    case 0: request = devlink::BuildPollIoStatus(jog); break;
    case 1: request = devlink::BuildPollAxisStatus(jog); break;
    case 2:
      // The page may have been left since the cycle chose this step; then a
      // tool window's registers may be asked for instead.
      if (PageControl1->currentWidget() == TabUserRegisters) {
        askedRegisters_ = userRegs_->PollAddresses();
        registersAskedByPage_ = true;
        request = devlink::BuildPollUserRegisters(askedRegisters_);
      } else if (const auto asked = registerPoll_ ? registerPoll_() : std::nullopt) {
        askedRegisters_ = *asked;
        registersAskedByPage_ = false;
        request = devlink::BuildPollUserRegisters(askedRegisters_);
      }
      break;
    case 3:
      if (watch) request = devlink::BuildPollWatch(*watch);
      break;
    default: break;
  }
  const bool registersWanted = PageControl1->currentWidget() == TabUserRegisters ||
                               (registerPoll_ && registerPoll_().has_value());
  const bool editorVisible = watch.has_value();
  const int step = pollStep_;
  pollStep_ = NextPollStep(pollStep_, registersWanted, editorVisible);
  if (step > 3 || request.empty()) return;
  link_->SendPoll(request.data(), request.size());
}

void TFMain::TakeFreshReply(StatusReply kind) {
  freshReplies_ |= 1 << kind;
  freshAtMs_[kind] = clock_();
  freshAt_[kind] = QTime::currentTime();
}

// A kind of status reply is fresh when one came whole since the link was
// gained and not longer ago than a silent link takes to count as lost: other
// replies that keep coming (or replies of that kind cut short) do not keep
// it fresh.
bool TFMain::Fresh(StatusReply kind) const {
  if (!(freshReplies_ & (1 << kind)) || freshAtMs_[kind] < 0) return false;
  return clock_() - freshAtMs_[kind] <= kStaleAfterMs;
}

void TFMain::DisplayDataTimer() {
  const bool connected = link_ && link_->State() == ConnState::Connected;
  const bool axesLive = connected && Fresh(kAxisStatusReply);
  const bool ioLive = connected && Fresh(kIoStatusReply);
  // Values from before a loss are not shown as if they were current.
  if (!ioLive) program_->ShowNoRunState();
  const bool bothSinceGained = (freshReplies_ & 3) == 3;
  if (!connected || !bothSinceGained) userRegs_->ShowNoValues();
  std::array<QString, devlink::kAxisCount> units;
  for (int axis = 0; axis < devlink::kAxisCount; ++axis) units[axis] = UnitText(axis);
  if (freshAtMs_[kAxisStatusReply] < 0) {
    manual_->ShowNoValues();  // nothing was ever read
  } else {
    // The last reading stays worth seeing (where the axes stood when the
    // link went), greyed, with the time it was taken: the older of the two
    // blocks when both are old.
    ManualPanel::Currency currency{axesLive, ioLive, {}};
    const QTime axesAt = freshAt_[kAxisStatusReply], ioAt = freshAt_[kIoStatusReply];
    const QTime readAt = !axesLive ? (!ioLive && ioAt.isValid() && ioAt < axesAt ? ioAt : axesAt) : ioAt;
    currency.readAt = readAt.isValid() ? readAt.toString("HH:mm:ss") : QString("--:--:--");
    manual_->ShowAxes(state_, units, decimalPlaces_, currency);
  }
  if (ioLive && PageControl1->currentWidget() == TabProgram) program_->ShowRunState(state_.IoStatus);
}

// The unit keyword of an axis, from its configuration block.
QString TFMain::UnitText(int axis) const {
  static const char* const kUnits[] = {"imp", "obr", "st", "mm", "cm", "m"};
  const unsigned index = Blocks().axes[axis].unit;
  return index < std::size(kUnits) ? kUnits[index] : QString();
}

}  // namespace console
