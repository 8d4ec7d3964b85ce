// The console's side of every reply: the reply dispatcher, the status line,
// the connection panel and the settings chains.
//
// Replies come from the connection manager on the user-interface thread, in
// the order they arrived. Each one updates the device state, may set the
// status line, may send the next request of a chain, is offered to the
// program transfer, and may acknowledge the command the link waits for. The
// message boxes a reply calls for open after it has been handled.

#include <QLabel>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>

#include "controller/BytePack.h"
#include "LinkManager.h"
#include "controller/Memory.h"
#include "ConsoleWindow.h"
#include "ManualPanel.h"
#include "ProgramPage.h"
#include "UserRegisters.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "ReplyRules.h"
#include "Replies.h"
#include "Requests.h"
#include "TextCodec.h"
#include "ValueEntry.h"

namespace console {

using devlink::Cmd;

void TFMain::DispatchReply(const std::uint8_t* payload, std::size_t n) {
  if (n == 0) return;
  const std::span<const std::uint8_t> reply(payload, n);
  if (!TimerStatusOff->isActive()) TimerStatusOff->start();
  // A repeated retentive save is told before its answer ends the wait.
  const bool saveRepeated = RetentiveSaveRepeated(reply[0]);
  // The acknowledgement comes before the reply's own requests, which would
  // otherwise wait behind the command it answers.
  const bool answered = ReplyAcknowledges(reply[0]) && link_ && link_->AcknowledgeCommand(reply[0]);
  if (!answered && link_ && OnlyWhenAsked(reply[0])) {
    // The controller says something nobody asked it: nothing starts.
    SetStatus(tr("Pominięto odpowiedź sterownika (kod %1), o którą studio nie prosiło.")
                  .arg("0x" + QString("%1").arg(reply[0], 2, 16, QChar('0')).toUpper()));
    if (transferHandler_) transferHandler_(payload, n);
    return;
  }
  // While a stop waits for its answer its warning stays: another command's
  // answer says nothing about the stop.
  if (auto text = ReplyStatusText(reply); text && !stopPending_) {
    // The copy's refusal says the first copy saved: told as that save.
    if (saveRepeated && reply.size() > 1 && reply[1] == static_cast<std::uint8_t>(devlink::RetentiveResult::TooSoon)) {
      const std::uint8_t saved[] = {reply[0], static_cast<std::uint8_t>(devlink::RetentiveResult::Saved)};
      text = ReplyStatusText(saved);
    }
    SetStatus(*text);
  }
  const bool fits = ActOnReply(reply);
  if (transferHandler_) transferHandler_(payload, n);
  if (reply[0] == devlink::Byte(Cmd::Identify) && !CheckFirmware()) return;
  if (fits) ShowReplyBox(reply);
}

// Replies that start something (a settings read, a box) only as the answer
// to the user's own request.
bool TFMain::OnlyWhenAsked(std::uint8_t code) {
  switch (static_cast<Cmd>(code)) {
    case Cmd::Identify:
    case Cmd::RestoreFactory:
    case Cmd::WriteActivation: return true;
    default: return false;
  }
}

// A save whose answer was lost goes out again, and the controller refuses the
// copy because the first one saved less than a second before: the registers
// are saved. Only when no earlier save was confirmed within that second could
// the refusal be about another save.
bool TFMain::RetentiveSaveRepeated(std::uint8_t code) const {
  if (code != devlink::Byte(Cmd::RetentiveMemory) || !link_) return false;
  if (link_->GetAckState() != devlink::AckState::Waiting || link_->WaitingCode() != code) return false;
  const std::vector<std::uint8_t> request = link_->WaitingPayload();
  if (request.size() < 3 || controller::GetU16(request.data() + 1) != controller::MEM_SAVE) return false;
  const bool recentSave = lastSaveConfirmedMs_ >= 0 && clock_() - lastSaveConfirmedMs_ < kRetentiveSaveGapMs;
  return link_->WaitingCopies() > 1 && !recentSave;
}

// False when the reply ended a settings chain because it did not fit.
bool TFMain::ActOnReply(std::span<const std::uint8_t> reply) {
  if (SettingsChains::IsChainReply(reply[0])) return ContinueSettingsChain(reply);
  switch (static_cast<Cmd>(reply[0])) {
    case Cmd::Identify:
      TakeIdentity(reply);
      // A connected panel follows the new identity at once. A panel that
      // does not show the connection yet gets the caption when the link
      // reports it: set now, it would stay on a link that drops before that.
      if (connected_) ShowConnectionPanel();
      // The controller that answered may be another one than before (or the
      // same with other settings): its settings are read anew. A stop still
      // waiting holds commands back, so the read follows its answer.
      if (state_.FwVersion >= controller::kMinimumFirmware) {
        if (stopPending_) readAfterStop_ = true;
        else StartSettingsRead();
      }
      break;
    case Cmd::PollIoStatus: {
      // Only a whole block counts: a reply cut short would leave a mix of
      // old and new values that looks current. And the state of a controller
      // not yet identified after the link came back is nobody's yet.
      devlink::IoStatus io{};
      if (link_ && link_->IdentifyPending()) break;
      if (!devlink::DecodeIoStatus(reply, io)) break;
      state_.IoStatus = io;
      TakeFreshReply(kIoStatusReply);
      break;
    }
    case Cmd::PollAxisStatus: {
      devlink::AxisStatus axes{};
      if (link_ && link_->IdentifyPending()) break;
      if (!devlink::DecodeAxisStatus(reply, axes)) break;
      state_.AxisStatus = axes;
      TakeFreshReply(kAxisStatusReply);
      break;
    }
    case Cmd::RetentiveMemory:
      if (reply.size() > 1 && (reply[1] == static_cast<std::uint8_t>(devlink::RetentiveResult::Saved) ||
                               reply[1] == static_cast<std::uint8_t>(devlink::RetentiveResult::AlreadyEqual)))
        lastSaveConfirmedMs_ = clock_();
      break;
    case Cmd::PollUserRegisters:
      if (registersAskedByPage_) userRegs_->ShowValues(reply, decimalPlaces_);
      if (registerSink_) registerSink_(askedRegisters_, reply);
      break;
    case Cmd::PollWatch:
      if (devlink::DecodeWatchValues(reply, state_.WatchValues) && watchSink_) watchSink_();
      break;
    case Cmd::SetRamps:
      if (reply.size() > 1 && reply[1] != 0) manual_->MarkRampSpeedOverLimit(reply[1]);
      // The stored axis blocks follow, or a settings write would undo them.
      chains_.RampsConfirmed(state_.RampParams, reply.size() > 1 ? reply[1] : 0xFF);
      break;
    case Cmd::StartProgram:
      if (devlink::DecodeWordField(reply, controllerChecksum_)) emit programStarted(controllerChecksum_);
      break;
    case Cmd::RestoreFactory:
      // The controller's settings changed under us: read them again.
      SendRequest(chains_.StartRead(false));
      break;
    default:
      break;
  }
  return true;
}

// The fields the reply carries are taken from the controller's bytes and
// converted once; the ones a short reply lacks keep what the last identify
// reply brought.
void TFMain::TakeIdentity(std::span<const std::uint8_t> reply) {
  devlink::DecodeIdentity(reply, rawIdentity_);
  state_.FwVersion = rawIdentity_.firmware;
  state_.DevName = kvl::Cp1250ToUtf8(rawIdentity_.name);
  state_.DevNote = kvl::Cp1250ToUtf8(rawIdentity_.note);
  state_.HwVersion = rawIdentity_.hardware;
}

bool TFMain::ContinueSettingsChain(std::span<const std::uint8_t> reply) {
  using Result = SettingsChains::Result;
  const auto waited = chains_.Pending();
  const SettingsChains::Step step = chains_.OnReply(reply);
  // A reply the chain takes, fitting or not, ends the wait for its request;
  // one it passes over (a late duplicate) leaves the request waiting, and
  // repeated.
  if (step.result != Result::NotMine) {
    chainStepRepeated_ = false;
    if (link_ && waited) link_->AcknowledgeCommand((*waited)[0]);
  }
  if (step.next) SendRequest(*step.next);
  switch (step.result) {
    case Result::BlocksRead:
      emit settingsBlocksRead();
      return true;
    case Result::ReadDone:
      program_->ShowActivation(chains_.Blocks().activation);
      SetStatus(tr("Ustawienia odczytane ze sterownika", "IDS_199"));
      if (ConfigPageActive())
        OpenBoxLater(ReplyBox::SettingsRead, msgbox::Kind::Information, tr("Odczyt ustawień", "IDS_201"),
                     tr("Ustawienia odczytane ze sterownika.", "IDS_200"));
      return true;
    case Result::WriteDone:
      // Only the end of the user's write says so: a 0xB5 that comes late,
      // after the write was reported unfinished, proves nothing.
      SetStatus(tr("Ustawienia zapisane w sterowniku", "IDS_190"));
      OpenBoxLater(ReplyBox::SettingsWritten, msgbox::Kind::Information, tr("Zapis ustawień", "IDS_192"),
                   tr("Ustawienia zapisane w sterowniku.", "IDS_191"));
      return true;
    case Result::ReadFailed:
    case Result::WriteFailed:
      SetStatus(step.result == Result::ReadFailed
                    ? tr("Odczyt ustawień przerwany: sterownik przysłał niepełną lub nieoczekiwaną odpowiedź. "
                         "Odczytaj ustawienia ponownie.")
                    : tr("Zapis ustawień przerwany: sterownik przysłał nieoczekiwaną odpowiedź, ustawienia w "
                         "sterowniku mogą być niekompletne. Zapisz je ponownie („Zapisz”)."),
                true);
      return false;
    default:
      return true;
  }
}

// Every request of the chains goes out by the send function of its size:
// the code alone, the code and a block number, or a whole block.
void TFMain::SendRequest(const devlink::Payload& request) {
  if (!link_ || request.empty()) return;
  if (request.size() == 1) link_->SendCode(request[0]);
  else if (request.size() == 2) link_->SendCode2(request[0], request[1]);
  else link_->SendBlock(request.data(), request.size());
}

void TFMain::StartSettingsRead() {
  chainStepRepeated_ = false;
  SendRequest(chains_.StartRead());
}

bool TFMain::StartSettingsWrite() {
  if (!link_ || !chains_.BlocksHeld()) {
    SetStatus(tr("Ustawienia nie zostały odczytane ze sterownika. Odczytaj je najpierw, potem zapisz."), true);
    return false;
  }
  if (chains_.UnknownRamps() != 0 && !chains_.Busy()) {
    SetStatus(tr("Sterownik mógł nie przyjąć ostatnich parametrów rampy, więc zapis mógłby je cofnąć. Odczytaj "
                 "ustawienia („Odczytaj”), potem zapisz."),
              true);
    return false;
  }
  const auto first = chains_.StartWrite();
  if (!first) {
    SetStatus(tr("Trwa wymiana ustawień ze sterownikiem. Poczekaj na jej koniec i spróbuj ponownie."), true);
    return false;
  }
  SendRequest(*first);
  return chains_.Writing();  // a refused first request has ended it already
}

bool TFMain::WriteSettings(const ParameterBlocks& blocks, bool fromFile) {
  if (!link_ || link_->State() != ConnState::Connected) {
    SetStatus(tr("Brak połączenia ze sterownikiem: ustawienia nie zostały wysłane. Połącz się i spróbuj ponownie."),
              true);
    return false;
  }
  // Each refusal is StartSettingsWrite's, with its reason; the stored
  // blocks change only for a write that starts.
  if ((!fromFile && (!chains_.BlocksHeld() || chains_.UnknownRamps() != 0)) || chains_.Busy())
    return StartSettingsWrite();
  chains_.ReplaceBlocks(blocks, fromFile);
  return StartSettingsWrite();
}

void TFMain::RestoreFactorySettings() { SendRequest(devlink::BuildRestoreFactory()); }

void TFMain::LinkLost() {
  freshReplies_ = 0;
  readAfterStop_ = false;
  if (chains_.Reading())
    SetStatus(tr("Połączenie utracone w trakcie odczytu ustawień. Po połączeniu odczytaj je ponownie."), true);
  else if (chains_.Writing())
    SetStatus(tr("Połączenie utracone w trakcie zapisu ustawień: ustawienia w sterowniku mogą być "
                  "niekompletne. Po połączeniu zapisz je ponownie („Zapisz”)."), true);
  chains_.Abandon();
}

// A controller with older firmware is disconnected and the user told why;
// the studio stays, with its unsaved work.
bool TFMain::CheckFirmware() {
  // Written so that a version that is not a number fails too.
  if (state_.FwVersion >= controller::kMinimumFirmware) return true;
  if (link_) link_->Disconnect();
  OpenBoxLater(ReplyBox::OldFirmware, msgbox::Kind::Warning, tr("Wersja firmware"),
               tr("Urządzenie posiada starszę wersję oprogramowania (firmware).\nKonieczna jest aktualizacja "
                  "oprogramowania urządzenia by poprawnie współpracowało z tą wersją programu PC."));
  return false;
}

void TFMain::ShowReplyBox(std::span<const std::uint8_t> reply) {
  switch (static_cast<Cmd>(reply[0])) {
    case Cmd::WriteActivation:
      if (ConfigPageActive())
        OpenBoxLater(ReplyBox::ActivationWritten, msgbox::Kind::Information, tr("Zapis ustawień", "IDS_192"),
                     tr("Zapisano ustawienia uruchamiania programu.", "IDS_197"));
      break;
    case Cmd::StartProgram:
      // The controller runs what its bank holds; a program that differs
      // from the editor's is started all the same, but the user is told.
      if (programChecksum_) {
        const std::optional<std::uint16_t> editorChecksum = programChecksum_();
        if (!editorChecksum || *editorChecksum != controllerChecksum_)
          OpenBoxLater(ReplyBox::ProgramDiffers, msgbox::Kind::Warning, tr("Program", "IDS_203"),
                       tr("Program w pamięci sterownika różni się od aktualnego.", "IDS_202"));
      }
      break;
    case Cmd::RestoreFactory:
      OpenBoxLater(ReplyBox::FactoryRestored, msgbox::Kind::Information, tr("Zapis ustawień", "IDS_192"),
                   tr("Przywrócono ustawienia fabryczne.", "IDS_194"));
      break;
    default:
      break;
  }
}

// A message box runs its own event loop. Opened inside the reply path it
// would hold that reply's handling open while further replies are handled
// inside the box, each able to open another box on top. So the box opens
// once the reply has been handled, and while one of a kind is pending or
// open, replies of that kind add none.
void TFMain::OpenBoxLater(ReplyBox which, msgbox::Kind kind, const QString& caption, const QString& text,
                          bool closeConsoleAfter) {
  bool& open = boxOpen_[static_cast<std::size_t>(which)];
  if (open) return;
  open = true;
  QMetaObject::invokeMethod(
      this,
      [this, which, kind, caption, text, closeConsoleAfter] {
        msgbox::Show(this, kind, caption, text);
        boxOpen_[static_cast<std::size_t>(which)] = false;
        if (closeConsoleAfter) close();
      },
      Qt::QueuedConnection);
}

bool TFMain::ConfigPageActive() const { return PageControl1->currentWidget() == TabConfig; }

void TFMain::SetStatus(const QString& text, bool error) {
  Label_Status->setText(text);
  statusIsError_ = error;
  QPalette p = Label_Status->palette();
  p.setColor(QPalette::WindowText, error ? ErrorTextOn(palette().color(QPalette::Window)) : palette().color(QPalette::WindowText));
  Label_Status->setPalette(p);
}

// Ordinary texts go after a few seconds; an error stays until another text
// replaces it, so a failed command cannot pass unseen.
void TFMain::TimerStatusOffTimer() {
  TimerStatusOff->stop();
  if (statusIsError_) return;
  Label_Status->setText("...");
}

void TFMain::CommandFailed(std::uint8_t code, bool repeatable) {
  // A step of a settings chain that got no answer is sent once more, from
  // where the chain stopped; failing again, the chain ends and says so.
  const auto pending = chains_.Pending();
  if (pending && (*pending)[0] == code && link_) {
    if (!chainStepRepeated_ && link_->State() == ConnState::Connected) {
      chainStepRepeated_ = true;
      SendRequest(*pending);
      return;
    }
    const bool reading = chains_.Reading();
    chains_.GiveUp();
    SetStatus(reading ? tr("Nie odczytano ustawień ze sterownika: sterownik nie odpowiada. Sprawdź połączenie i "
                           "odczytaj ustawienia ponownie.")
                      : tr("Zapis ustawień nie został dokończony: sterownik nie odpowiada, ustawienia w sterowniku "
                           "mogą być niekompletne. Sprawdź połączenie i zapisz je ponownie."),
              true);
    return;
  }
  // Unanswered, a ramp command may or may not have been taken.
  if (code == devlink::Byte(Cmd::SetRamps)) chains_.RampsUncertain();
  const QString name = CommandName(code);
  SetStatus(repeatable ? tr("Sterownik nie odpowiedział na polecenie: %1. Sprawdź połączenie i spróbuj ponownie.").arg(name)
                       : tr("Brak potwierdzenia polecenia: %1. Mogło zostać wykonane: sprawdź położenie osi, zanim je powtórzysz.")
                             .arg(name),
            true);
}

void TFMain::CommandRefused(std::uint8_t code) {
  // A chain whose request was not sent would wait for its answer for ever.
  const auto pending = chains_.Pending();
  if (pending && (*pending)[0] == code) chains_.GiveUp();
  if (link_ && link_->StopPending() && code != devlink::Byte(Cmd::Stop))
    SetStatus(tr("Polecenie nie zostało wysłane: sterownik nie potwierdził jeszcze polecenia STOP."), true);
  else
    SetStatus(tr("Brak połączenia ze sterownikiem: polecenie nie zostało wysłane. Połącz się i spróbuj ponownie."), true);
}

void TFMain::StopPendingChanged(bool pending) {
  stopPending_ = pending;
  const QString warning = tr("UWAGA: sterownik nie potwierdził polecenia STOP!");
  // The answer itself says "Napęd zatrzymany"; a new connection says nothing
  // about the stop, so the warning just goes.
  if (pending) SetStatus(warning, true);
  else if (Label_Status->text() == warning) SetStatus("...");
  ShowConnectionPanel();
  if (!pending && readAfterStop_) {
    readAfterStop_ = false;
    if (link_ && link_->State() == ConnState::Connected) StartSettingsRead();
  }
}

// A box, not the status line: the stop's own answer would replace the text
// within a moment, and the user must learn why the axes stopped.
void TFMain::LateMotionStopped(std::uint8_t axes, bool program) {
  QStringList names;
  for (int a = 0; a < devlink::kAxisCount; ++a)
    if (axes & (1u << a)) names << QString("M%1").arg(a + 1);
  const QString text =
      program ? tr("Sterownik odpowiedział dopiero po przerwie, więc niepotwierdzony start programu mógł zostać "
                   "wykonany z opóźnieniem. Program i wszystkie osie zatrzymano. Sprawdź położenie osi i uruchom "
                   "program ponownie.")
              : tr("Sterownik odpowiedział dopiero po przerwie, więc niepotwierdzone polecenie ruchu mogło zostać "
                   "wykonane z opóźnieniem. Osie %1 zatrzymano. Sprawdź ich położenie, zanim wydasz polecenie "
                   "ponownie.")
                    .arg(names.join(", "));
  OpenBoxLater(ReplyBox::LateMotion, msgbox::Kind::Warning, tr("Ruch zatrzymany"), text);
}

void TFMain::LinkStateChanged(ConnState state) {
  if (state == ConnState::Connected) ShowConnected();
  else if (state == ConnState::PortClosed || state == ConnState::Disconnected) ShowNotConnected();
}

QString TFMain::ConnectedCaption() const {
  return tr("Połączono z ", "IDS_168") + QString::fromStdString(state_.DevName) + " ver.: " +
         QString::fromStdString(numfmt::FormatFixed(state_.FwVersion, 7, 2)) + "  (" +
         QString::fromStdString(state_.DevNote) + ")";
}

void TFMain::ShowConnected() {
  connected_ = true;
  ShowConnectionPanel();
}

void TFMain::ShowNotConnected() {
  connected_ = false;
  ShowConnectionPanel();
}

// The panel tells the link's state, and above all a stop the controller has
// not answered.
void TFMain::ShowConnectionPanel() {
  QString text = connected_ ? ConnectedCaption() : tr("Brak połączenia", "IDS_124");
  QColor background = ToQColor(colors::kIdle);
  QColor foreground = Qt::black;
  if (stopPending_) {
    text = tr("STOP niepotwierdzony! ") + text;
    background = ToQColor(colors::kError);
  } else if (connected_) {
    background = ToQColor(colors::kConnectedPanel);
    foreground = Qt::white;  // readable on the dark panel
  }
  SetBackground(ConnectionStatus, background);
  QPalette p = ConnectionStatus->palette();
  p.setColor(QPalette::WindowText, foreground);
  ConnectionStatus->setPalette(p);
  ConnectionStatus->setText(text);
}

}  // namespace console
