// The console's side of every reply: the reply dispatcher, the status line,
// the connection panel and the settings chains.
//
// Replies come from the connection manager on the user-interface thread, in
// the order they arrived. Each one updates the device state, may set the
// status line, may send the next request of a chain, is offered to the
// program transfer, and may acknowledge the command the link waits for.

#include <QLabel>
#include <QTabWidget>
#include <QTimer>

#include "LinkManager.h"
#include "Main.h"
#include "ManualPanel.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "ReplyRules.h"
#include "Replies.h"
#include "Requests.h"
#include "TextCodec.h"
#include "ValueEntry.h"

using devlink::Cmd;

void TFMain::DispatchReply(const std::uint8_t* payload, std::size_t n) {
  if (n == 0) return;
  const std::span<const std::uint8_t> reply(payload, n);
  if (!TimerStatusOff->isActive()) TimerStatusOff->start();
  if (reply[0] == devlink::Byte(Cmd::PollIoStatus)) freshReplies_ |= 1;
  if (reply[0] == devlink::Byte(Cmd::PollAxisStatus)) freshReplies_ |= 2;
  // The acknowledgement comes before the reply's own requests: a reply that
  // continues a chain sends the next request below, and acknowledged after
  // it, that request would lose its retries.
  if (ReplyAcknowledges(reply[0]) && link_) link_->AcknowledgeCommand();
  if (const auto text = ReplyStatusText(reply)) SetStatus(*text);
  ActOnReply(reply);
  if (transferHandler_) transferHandler_(payload, n);
  if (reply[0] == devlink::Byte(Cmd::Identify)) CheckFirmware();
  ShowReplyBox(reply);
}

void TFMain::ActOnReply(std::span<const std::uint8_t> reply) {
  switch (static_cast<Cmd>(reply[0])) {
    case Cmd::Identify: {
      devlink::DeviceIdentity id{state_.FwVersion, state_.DevName, state_.DevNote, state_.HwVersion};
      devlink::DecodeIdentity(reply, id);
      state_.FwVersion = id.firmware;
      state_.DevName = kvl::Cp1250ToUtf8(id.name);
      state_.DevNote = kvl::Cp1250ToUtf8(id.note);
      state_.HwVersion = id.hardware;
      // A connected panel follows the new identity at once. A panel that
      // does not show the connection yet gets the caption when the link
      // reports it: set now, it would stay on a link that drops before that.
      if (connected_) ConnectionStatus->setText(ConnectedCaption());
      if (link_) link_->SendCode2(devlink::Byte(Cmd::ReadAxisBlock), 0);
      break;
    }
    case Cmd::PollIoStatus:
      devlink::DecodeIoStatus(reply, state_.IoStatus);
      break;
    case Cmd::PollAxisStatus:
      devlink::DecodeAxisStatus(reply, state_.AxisStatus);
      break;
    case Cmd::PollWatch:
      devlink::DecodeWatchValues(reply, state_.WatchValues);
      break;
    case Cmd::SetRamps:
      if (reply.size() > 1 && reply[1] != 0) manual_->MarkRampSpeedOverLimit(reply[1]);
      break;
    case Cmd::ReadAxisBlock:
    case Cmd::ReadInputBlock:
    case Cmd::ReadAnalogBlock:
    case Cmd::ReadCommBlock:
    case Cmd::ReadActivation:
      ContinueSettingsRead(reply);
      break;
    case Cmd::WriteAxisBlock:
    case Cmd::WriteInputBlock:
    case Cmd::WriteAnalogBlock:
      ContinueSettingsWrite(reply);
      break;
    case Cmd::StartProgram:
      devlink::DecodeWordField(reply, controllerChecksum_);
      break;
    case Cmd::RestoreFactory:
      // The controller's settings changed under us: read them again.
      if (link_) link_->SendCode(devlink::Byte(Cmd::ReadAxisBlock));
      break;
    default:
      break;
  }
}

// Reading the settings: axis blocks 0..3, the input, analog and
// communication blocks, then the activation settings, each reply asking for
// the next. A reply without its block number ends the chain.
void TFMain::ContinueSettingsRead(std::span<const std::uint8_t> reply) {
  if (!link_) return;
  switch (static_cast<Cmd>(reply[0])) {
    case Cmd::ReadAxisBlock: {
      if (reply.size() < 2 || reply[1] >= devlink::kAxisCount) return;
      std::uint8_t block = reply[1];
      devlink::DecodeAxisBlock(reply, block, blocks_.axes[block]);
      if (block + 1 < devlink::kAxisCount) link_->SendCode2(devlink::Byte(Cmd::ReadAxisBlock), block + 1);
      else link_->SendCode(devlink::Byte(Cmd::ReadInputBlock));
      break;
    }
    case Cmd::ReadInputBlock:
      devlink::DecodeInputBlock(reply, blocks_.inputs);
      link_->SendCode(devlink::Byte(Cmd::ReadAnalogBlock));
      break;
    case Cmd::ReadAnalogBlock:
      devlink::DecodeAnalogBlock(reply, blocks_.analog);
      link_->SendCode(devlink::Byte(Cmd::ReadCommBlock));
      break;
    case Cmd::ReadCommBlock:
      devlink::DecodeCommBlock(reply, blocks_.comm);
      link_->SendCode(devlink::Byte(Cmd::ReadActivation));
      break;
    case Cmd::ReadActivation:
      devlink::DecodeActivation(reply, blocks_.activation);
      break;
    default:
      break;
  }
}

// Writing the settings: the controller names the next axis block it wants,
// 4 when it has all four; then the input, analog and communication blocks.
void TFMain::ContinueSettingsWrite(std::span<const std::uint8_t> reply) {
  if (!link_) return;
  auto send = [this](const devlink::Payload& p) { link_->SendBlock(p.data(), p.size()); };
  switch (static_cast<Cmd>(reply[0])) {
    case Cmd::WriteAxisBlock: {
      if (reply.size() < 2) return;
      const std::uint8_t next = reply[1];
      if (next >= 1 && next <= 3) send(devlink::BuildWriteAxisBlock(next, blocks_.axes[next]));
      else if (next == 4) send(devlink::BuildWriteInputBlock(blocks_.inputs));
      break;
    }
    case Cmd::WriteInputBlock:
      send(devlink::BuildWriteAnalogBlock(blocks_.analog));
      break;
    case Cmd::WriteAnalogBlock:
      send(devlink::BuildWriteCommBlock(blocks_.comm));
      break;
    default:
      break;
  }
}

void TFMain::CheckFirmware() {
  // Written so that a version that is not a number fails too.
  if (state_.FwVersion >= 1.7f) return;
  msgbox::Show(this, msgbox::Kind::Warning, tr("Wersja firmware"),
               tr("Urządzenie posiada starszę wersję oprogramowania (firmware).\nKonieczna jest aktualizacja "
                  "oprogramowania urządzenia by poprawnie współpracowało z tą wersją programu PC."));
  close();
}

void TFMain::ShowReplyBox(std::span<const std::uint8_t> reply) {
  const auto inform = [this](const QString& text, const QString& caption) {
    msgbox::Show(this, msgbox::Kind::Information, caption, text);
  };
  switch (static_cast<Cmd>(reply[0])) {
    case Cmd::ReadActivation:
      if (ConfigPageActive()) inform(tr("Ustawienia odczytane ze sterownika.", "IDS_200"), tr("Odczyt ustawień", "IDS_201"));
      break;
    case Cmd::WriteCommBlock:
      inform(tr("Ustawienia zapisane w sterowniku.", "IDS_191"), tr("Zapis ustawień", "IDS_192"));
      break;
    case Cmd::WriteActivation:
      if (ConfigPageActive())
        inform(tr("Zapisano ustawienia uruchamiania programu.", "IDS_197"), tr("Zapis ustawień", "IDS_192"));
      break;
    case Cmd::RestoreFactory:
      inform(tr("Przywrócono ustawienia fabryczne.", "IDS_194"), tr("Zapis ustawień", "IDS_192"));
      break;
    default:
      break;
  }
}

bool TFMain::ConfigPageActive() const { return PageControl1->currentWidget() == TabConfig; }

void TFMain::SetStatus(const QString& text, bool error) {
  Label_Status->setText(text);
  statusIsError_ = error;
  QPalette p = Label_Status->palette();
  p.setColor(QPalette::WindowText, error ? QColor(200, 0, 0) : palette().color(QPalette::WindowText));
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
  const QString name = CommandName(code);
  SetStatus(repeatable ? tr("Sterownik nie odpowiedział na polecenie: %1. Sprawdź połączenie i spróbuj ponownie.").arg(name)
                       : tr("Brak potwierdzenia polecenia: %1. Mogło zostać wykonane: sprawdź położenie osi, zanim je powtórzysz.")
                             .arg(name),
            true);
}

void TFMain::CommandRefused(std::uint8_t code) {
  if (link_ && link_->StopPending() && code != devlink::Byte(Cmd::Stop))
    SetStatus(tr("Polecenie nie zostało wysłane: sterownik nie potwierdził jeszcze polecenia STOP."), true);
  else
    SetStatus(tr("Brak połączenia ze sterownikiem: polecenie nie zostało wysłane. Połącz się i spróbuj ponownie."), true);
}

void TFMain::StopPendingChanged(bool pending) {
  stopPending_ = pending;
  if (pending) SetStatus(tr("UWAGA: sterownik nie potwierdził polecenia STOP!"), true);
  else if (statusIsError_) SetStatus(tr("Napęd zatrzymany", "IDS_174"));
  ShowConnectionPanel();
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
