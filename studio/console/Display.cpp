// The poll cycle and the live display. The poll timer of the connection
// manager asks for one status block per tick; the console's own display timer
// shows what the replies left in the device state.

#include <QLabel>
#include <QTabWidget>

#include "AxisDisplay.h"
#include "LinkManager.h"
#include "Jog.h"
#include "Main.h"
#include "ManualPanel.h"
#include "ProgramPage.h"
#include "UserRegisters.h"
#include "ReplyRules.h"
#include "Requests.h"
#include "ValueEntry.h"

void TFMain::PollCycle() {
  if (!link_) return;
  const devlink::JogSpeeds jog = jog_ ? jog_->Speeds() : devlink::JogSpeeds{};
  devlink::Payload request;
  switch (pollStep_) {
    case 0: request = devlink::BuildPollIoStatus(jog); break;
    case 1: request = devlink::BuildPollAxisStatus(jog); break;
    case 2:
      // The page may have been left since the cycle chose this step.
      if (PageControl1->currentWidget() == TabUserRegisters)
        request = devlink::BuildPollUserRegisters(userRegs_->PollAddresses());
      break;
    default: break;
  }
  // The editor's watch list joins the cycle when the editor is built; until
  // then it is never open.
  const bool userRegisterPageActive = PageControl1->currentWidget() == TabUserRegisters;
  const bool editorVisible = false;
  const int step = pollStep_;
  pollStep_ = NextPollStep(pollStep_, userRegisterPageActive, editorVisible);
  if (step > 2 || request.empty()) return;
  link_->SendPoll(request.data(), request.size());
}

void TFMain::DisplayDataTimer() {
  if (!link_ || link_->State() != ConnState::Connected || !LiveValuesFresh()) {
    // Values from before a loss are not shown as if they were current.
    program_->ShowNoRunState();
    manual_->ShowNoValues();
    userRegs_->ShowNoValues();
    return;
  }
  std::array<QString, devlink::kAxisCount> units;
  for (int axis = 0; axis < devlink::kAxisCount; ++axis) units[axis] = UnitText(axis);
  manual_->ShowAxes(state_, units, decimalPlaces_);
  if (PageControl1->currentWidget() == TabProgram) program_->ShowRunState(state_.IoStatus);
}

// The unit keyword of an axis, from its configuration block.
QString TFMain::UnitText(int axis) const {
  static const char* const kUnits[] = {"imp", "obr", "st", "mm", "cm", "m"};
  const unsigned index = Blocks().axes[axis].unit;
  return index < std::size(kUnits) ? kUnits[index] : QString();
}
