/*
 * Sends the compiled program and/or the position table into the controller's banks and shows each
 * transfer in a log and a progress bar. Btn_UploadClick takes a snapshot from the source provider,
 * StartSession builds a TransferSession, and Apply carries out each action the session returns: it
 * sends the header or an item over the link and restarts the single-shot reply timer. Replies
 * reach OnReply from outside and time-outs reach TimerTimeoutTimer; both feed the session, and its
 * answer goes back into Apply until the session reports Finished. A program transfer that ends
 * Done leads into the positions transfer after a short pause, while a STOP, a lost link or
 * "Przerwij" ends the running transfer through EndFromOutside. The checkbox choices and the close
 * option are read from the config file on show and written back on close.
 */
#include "Uploadprogram.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "AppPaths.h"
#include "BytePack.h"
#include "IniFile.h"
#include "LinkManager.h"
#include "MessageBox.h"
#include "Requests.h"

namespace {

// The config file section that holds the dialog's three options.
const char kOptions[] = "Options";
const QColor kOk(54, 182, 12);
const QColor kFailed(253, 124, 102);
// The first byte of a reply payload tells a program transfer from a position transfer; OnReply
// drops any reply with another first byte.
constexpr std::uint8_t kProgramCode = 0xBC;
constexpr std::uint8_t kPositionCode = 0xBD;
// Btn_UploadClick compares firmware_() against this value, but only when a firmware callback is
// set.
constexpr float kMinFirmware = 1.7f;

std::string ConfigPath() { return apppaths::ConfigFile("kvc_config.ini").toStdString(); }

}  // namespace

// clock_ starts here and is never restarted, so Now(), the reply times in lastReplyMs_ and every
// session share one time base for the dialog's lifetime.
TFormUpload::TFormUpload(QWidget* parent, LinkManager* link) : QDialog(parent), link_(link) {
  setObjectName("TFormUpload");
  setWindowTitle(tr("Programowanie sterownika"));
  auto* v = new QVBoxLayout(this);
  RichEdit_Info = new QTextEdit(this);
  RichEdit_Info->setObjectName("RichEdit_Info");
  RichEdit_Info->setReadOnly(true);
  v->addWidget(RichEdit_Info, 1);
  Progress_Upload = new QProgressBar(this);
  Progress_Upload->setObjectName("Progress_Upload");
  Progress_Upload->setRange(0, 100);
  QPalette bar = Progress_Upload->palette();
  bar.setColor(QPalette::Highlight, QColor(0, 102, 153));
  Progress_Upload->setPalette(bar);
  v->addWidget(Progress_Upload);

  auto* row = new QHBoxLayout;
  auto* group = new QGroupBox(tr("Wyślij"), this);
  auto* g = new QHBoxLayout(group);
  Cb_SendProgram = new QCheckBox(tr("PROGRAM"), group);
  Cb_SendProgram->setObjectName("Cb_SendProgram");
  Cb_SendProgram->setToolTip(tr("Przesłanie programu do sterownika."));
  Cb_SendPos = new QCheckBox(tr("POZYCJE"), group);
  Cb_SendPos->setObjectName("Cb_SendPos");
  Cb_SendPos->setToolTip(tr("Przesłanie tablicy pozycji do sterownika."));
  g->addWidget(Cb_SendProgram);
  g->addWidget(Cb_SendPos);
  row->addWidget(group);
  row->addStretch(1);
  Btn_Upload = new QPushButton(tr("Wyślij"), this);
  Btn_Upload->setObjectName("Btn_Upload");
  Btn_Abort = new QPushButton(tr("Przerwij"), this);
  Btn_Abort->setObjectName("Btn_Abort");
  Btn_Abort->setToolTip(tr("Przerywa przesyłanie; bank w sterowniku zostaje niekompletny."));
  Btn_Abort->setEnabled(false);
  Btn_Close = new QPushButton(tr("Zamknij"), this);
  Btn_Close->setObjectName("Btn_Close");
  row->addWidget(Btn_Upload);
  row->addWidget(Btn_Abort);
  row->addWidget(Btn_Close);
  v->addLayout(row);
  connect(Btn_Upload, &QPushButton::clicked, this, &TFormUpload::Btn_UploadClick);
  connect(Btn_Abort, &QPushButton::clicked, this, &TFormUpload::Btn_AbortClick);
  connect(Btn_Close, &QPushButton::clicked, this, &QDialog::close);

  TimerTimeout = new QTimer(this);
  TimerTimeout->setObjectName("TimerTimeout");
  // Apply restarts this timer with the session's WaitMs() after every step, so the interval set
  // here is only a default.
  TimerTimeout->setInterval(devlink::TransferSession::kReplyTimeoutMs);
  TimerTimeout->setSingleShot(true);
  connect(TimerTimeout, &QTimer::timeout, this, &TFormUpload::TimerTimeoutTimer);
  TimerStartPosUpload = new QTimer(this);
  TimerStartPosUpload->setObjectName("TimerStartPosUpload");
  // The pause between a program transfer that ended Done and the positions transfer. While it
  // runs, Busy() is true, so the dialog can neither close nor start another upload.
  TimerStartPosUpload->setInterval(50);
  TimerStartPosUpload->setSingleShot(true);
  connect(TimerStartPosUpload, &QTimer::timeout, this, [this] { StartSession(Kind::Positions); });
  TimerAutoClose = new QTimer(this);
  TimerAutoClose->setObjectName("TimerAutoClose");
  TimerAutoClose->setInterval(500);
  TimerAutoClose->setSingleShot(true);
  connect(TimerAutoClose, &QTimer::timeout, this, &QDialog::close);
  TimerDisplay = new QTimer(this);
  TimerDisplay->setObjectName("TimerDisplay");
  TimerDisplay->setInterval(50);
  // Transfer code only writes progress_; the bar copies it every 50 ms.
  connect(TimerDisplay, &QTimer::timeout, this, [this] { Progress_Upload->setValue(progress_); });
  TimerDisplay->start();
  clock_.start();
  if (link_) {
    // A STOP from anywhere ends the transfer: its items are held back until
    // the stop is answered, and the user must see that the bank is not whole.
    connect(link_, &LinkManager::stopPendingChanged, this, [this](bool pending) {
      if (pending) EndFromOutside(devlink::TransferOutcome::Stopped);
    });
    connect(link_, &LinkManager::linkLost, this, [this] { EndFromOutside(devlink::TransferOutcome::LinkLost); });
  }
  resize(460, 300);
}

// The provider is called only when "Wyślij" is pressed, so the upload uses whatever the source
// holds at that moment. The dialog is non-modal, so the main window stays usable.
void TFormUpload::OpenFor(SourceProvider source) {
  source_ = std::move(source);
  setWindowModality(Qt::NonModal);
  show();
  raise();
  activateWindow();
}

// The image and positions are copied into the dialog, so the pointers the provider hands out stay
// valid for as long as the dialog lives. The banks are captured by value.
void TFormUpload::OpenForCompiledFile(const kvl::ProgramImage& image, const kvl::PositionBlock& positions,
                                      std::uint8_t programBank, std::uint8_t positionBank) {
  fileImage_ = image;
  filePositions_ = positions;
  OpenFor([this, programBank, positionBank] {
    TransferSource s;
    s.compiled = true;
    s.image = &fileImage_;
    s.positions = &filePositions_;
    s.positionCountAtCompile = filePositions_.Count();
    s.programBank = programBank;
    s.positionBank = positionBank;
    return s;
  });
}

// Every showing resets the progress and reloads the options. Both checkboxes default to checked
// and auto-close defaults to off.
void TFormUpload::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  progress_ = 0;
  const IniFile ini(ConfigPath());
  Cb_SendProgram->setChecked(ini.ReadBool(kOptions, "SendProg", true));
  Cb_SendPos->setChecked(ini.ReadBool(kOptions, "SendPos", true));
  closeAfterProg_ = ini.ReadBool(kOptions, "CloseAfterProg", false);
}

void TFormUpload::WriteSettings() {
  IniFile ini(ConfigPath());
  ini.WriteBool(kOptions, "SendProg", Cb_SendProgram->isChecked());
  ini.WriteBool(kOptions, "SendPos", Cb_SendPos->isChecked());
  ini.WriteBool(kOptions, "CloseAfterProg", closeAfterProg_);
  // A failed save only shows a warning; the dialog still closes.
  if (!ini.Save())
    msgbox::Show(this, msgbox::Kind::Warning, windowTitle(),
                 tr("Nie zapisano ustawień w %1. Sprawdź, czy folder jest zapisywalny.")
                     .arg(QString::fromStdString(ini.Path())));
}

// While the controller is being written the dialog stays, so that what
// happens to the transfer is seen; "Przerwij" ends it.
void TFormUpload::closeEvent(QCloseEvent* event) {
  if (Busy()) {
    event->ignore();
    return;
  }
  // A manual close stops any pending auto-close, so it cannot fire later on a hidden dialog.
  TimerAutoClose->stop();
  WriteSettings();
  QDialog::closeEvent(event);
}

// Escape arrives through reject rather than closeEvent, so it needs its own Busy check.
void TFormUpload::reject() {
  if (!Busy()) QDialog::reject();
}

void TFormUpload::AddLogLine(const QString& text) {
  QTextCursor c(RichEdit_Info->document());
  c.movePosition(QTextCursor::End);
  // A new block is started only when the log already has text, so the log never begins with an
  // empty line.
  if (!RichEdit_Info->document()->isEmpty()) c.insertBlock();
  QTextCharFormat f;
  f.setForeground(textColour_);
  c.insertText(text, f);
}

// Overwrites the text of the last block in place. The " " line added before each transfer is the
// placeholder that becomes the "n/count" counter.
void TFormUpload::ReplaceLastLogLine(const QString& text) {
  QTextCursor c(RichEdit_Info->document()->lastBlock());
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setForeground(textColour_);
  c.insertText(text, f);
}

// Appends to the last block without starting a new one, so "...OK" lands right after the counter.
void TFormUpload::AppendToLastLogLine(const QString& text) {
  QTextCursor c(RichEdit_Info->document());
  c.movePosition(QTextCursor::End);
  QTextCharFormat f;
  f.setForeground(textColour_);
  c.insertText(text, f);
}

// While a transfer runs only "Przerwij" can be pressed.
void TFormUpload::SetControlsEnabled(bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(Btn_Upload), static_cast<QWidget*>(Btn_Close),
                     static_cast<QWidget*>(Cb_SendProgram), static_cast<QWidget*>(Cb_SendPos)})
    w->setEnabled(enabled);
  Btn_Abort->setEnabled(!enabled);
}

void TFormUpload::Btn_UploadClick() {
  if (Busy()) return;
  // Each upload starts a fresh log in black.
  RichEdit_Info->clear();
  textColour_ = Qt::black;
  if (!link_ || !link_->LinkActive()) {
    msgbox::Show(this, msgbox::Kind::Information, tr("Połączenie"), tr("Brak połączenia ze sterownikiem."));
    return;
  }
  // If the firmware check fails, the dialog closes without sending anything.
  if (firmware_ && firmware_() < kMinFirmware) {
    msgbox::Show(this, msgbox::Kind::Warning, tr("Warning"),
                 tr("Wrong firmware version. Please update QTR316 firmware."));
    close();
    return;
  }
  // Without a provider an empty source is used, so the checks below fail and nothing is sent.
  const TransferSource s = source_ ? source_() : TransferSource{};
  // When the program box is checked, the program goes first. If the positions box is also checked,
  // Finished sends the positions afterwards from the data copied here.
  if (Cb_SendProgram->isChecked()) {
    if (!s.compiled || !s.image) {
      AddLogLine(tr("Program nieskompilowany"));
      return;
    }
    image_ = *s.image;
    // The positions are copied only when the source has them; otherwise positions_ keeps its
    // earlier content.
    if (s.positions) positions_ = *s.positions;
    programBank_ = s.programBank;
    positionBank_ = s.positionBank;
    positionCount_ = s.positionCountAtCompile;
    const QTime now = QTime::currentTime();
    AddLogLine(QString("%1:%2:%3").arg(now.hour()).arg(now.minute()).arg(now.second()));
    AddLogLine(tr(" >> Wysyłanie programu:"));
    AddLogLine(" ");
    StartSession(Kind::Program);
  } else if (Cb_SendPos->isChecked()) {
    // Sending positions alone needs a positive count recorded at compile time and a table to copy.
    if (s.positionCountAtCompile <= 0 || !s.positions) {
      AddLogLine(tr("Brak pozycji do wysłania"));
      return;
    }
    positions_ = *s.positions;
    positionBank_ = s.positionBank;
    positionCount_ = s.positionCountAtCompile;
    StartPositions();
  }
}

bool TFormUpload::Busy() const {
  // The pause before the positions transfer also counts as busy, even though no session is running
  // during it.
  return (session_ && session_->Running()) || TimerStartPosUpload->isActive();
}

void TFormUpload::StartPositions() {
  AddLogLine(tr(">> Wysyłanie pozycji:"));
  AddLogLine(" ");
  StartSession(Kind::Positions);
}

// Replaces any earlier session. The baud rate is passed only for a serial link; 0 (USB) leaves the
// wire time out of the budget. Begin gets the last reply time of the same code, so replies seen
// before the session still count toward the quiet wait. For example, a reply 200 ms ago gives a
// first wait of 300 ms.
void TFormUpload::StartSession(Kind kind) {
  const std::uint16_t count = kind == Kind::Program ? image_.count : positions_.Count();
  const int baud = link_ && link_->TransportType() == LinkManager::Transport::Serial ? link_->BaudRate() : 0;
  session_.emplace(kind, count, baud);
  SetControlsEnabled(false);
  // fromTimer is true, so the timer starts even when Begin returns None while the line is not yet
  // quiet.
  Apply(session_->Begin(Now(), lastReplyMs_[kind == Kind::Program ? 0 : 1]), true);
}

void TFormUpload::Apply(const devlink::TransferAction& action, bool fromTimer) {
  using Action = devlink::TransferAction::Kind;
  if (action.kind == Action::Finished) {
    Finished();
    return;
  }
  // A time-out while the link still repeats the same frame by itself: a
  // second copy queued behind it would only arrive late.
  const bool linkRepeats = fromTimer && link_ && link_->GetAckState() == devlink::AckState::Waiting &&
                           link_->WaitingCode() == Code();
  bool sent = true;
  if (action.kind == Action::SendHeader) {
    if (!linkRepeats) sent = SendHeader();
  } else if (action.kind == Action::SendItem) {
    if (!fromTimer) {
      // The counter and progress change only when a reply asks for an item, not when a time-out
      // repeats it. The index is shown 1-based: index 4 of 20 shows "5/20".
      ReplaceLastLogLine(QString("%1/%2").arg(action.index + 1).arg(session_->Count()));
      progress_ = session_->Progress();
    }
    if (!linkRepeats) sent = SendItem(action.index);
  }
  // A refused send ends the transfer only when the link is down or a STOP is pending; otherwise
  // the next time-out sends again.
  if (!sent && (!link_ || !link_->LinkActive() || link_->StopPending())) {
    EndFromOutside(link_ && link_->StopPending() ? devlink::TransferOutcome::Stopped
                                                 : devlink::TransferOutcome::LinkLost);
    return;
  }
  // Sent, or refused by a full queue: the next time-out tries again.
  if (fromTimer || action.kind != Action::None) TimerTimeout->start(session_->WaitMs(Now()));
}

std::uint8_t TFormUpload::Code() const { return session_->Kind() == Kind::Program ? kProgramCode : kPositionCode; }

bool TFormUpload::Send(const std::uint8_t* payload, std::size_t n) { return link_ && link_->SendBlock(payload, n); }

bool TFormUpload::SendHeader() {
  const devlink::Payload p =
      session_->Kind() == Kind::Program
          ? devlink::BuildTransferHeader(devlink::Cmd::ProgramTransfer, {image_.count, image_.crc, programBank_})
          : devlink::BuildTransferHeader(devlink::Cmd::PositionTransfer,
                                         {positions_.Count(), positions_.Crc(), positionBank_});
  return Send(p.data(), p.size());
}

// Program items carry the 16 bytes of the image's slot; position items carry the 18 bytes starting
// at index times kPositionEntryBytes. The receive size is set to the short item reply before each
// send, and Finished restores it.
bool TFormUpload::SendItem(std::uint16_t index) {
  devlink::Payload p;
  if (session_->Kind() == Kind::Program) {
    p = devlink::BuildProgramItem(index, std::span<const std::uint8_t, 16>(image_.Slot(index)));
  } else {
    p = devlink::BuildPositionItem(
        index, std::span<const std::uint8_t, 18>(positions_.bytes.data() + index * kvl::kPositionEntryBytes, 18));
  }
  if (link_) link_->Serial_SetRxSize(kItemReplyRxSize);
  return Send(p.data(), p.size());
}

void TFormUpload::OnReply(const std::uint8_t* payload, std::size_t n) {
  // Replies shorter than 3 bytes (code plus a u16 word) or with another code are ignored.
  if (n < 3 || (payload[0] != kProgramCode && payload[0] != kPositionCode)) return;
  const bool program = payload[0] == kProgramCode;
  // The time is recorded for both kinds even when no session runs, so the next session's quiet
  // wait sees these replies.
  lastReplyMs_[program ? 0 : 1] = Now();
  // Only the session of the same kind listens; a late reply of a transfer
  // that has ended starts nothing.
  if (!session_ || !session_->Running() || program != (session_->Kind() == Kind::Program)) return;
  const std::uint16_t word = devlink::GetU16(payload + 1);
  Apply(session_->OnReply(word, Now()), false);
}

void TFormUpload::TimerTimeoutTimer() {
  if (!session_ || !session_->Running()) return;
  // The frame still waits in the link's queue behind other commands: no
  // time-out yet, as nothing has gone out to be answered.
  if (link_ && link_->QueuedToSend(Code())) {
    // While the frame is still queued, only the time budget is checked and the timer is rearmed;
    // the time-out counter is not advanced.
    if (session_->CheckTime(Now()).kind == devlink::TransferAction::Kind::Finished) Finished();
    else TimerTimeout->start(session_->WaitMs(Now()));
    return;
  }
  Apply(session_->OnTimeout(Now()), true);
}

void TFormUpload::Btn_AbortClick() { EndFromOutside(devlink::TransferOutcome::Aborted); }

// Used by "Przerwij", STOP and a lost link. Without a running transfer it does nothing.
void TFormUpload::EndFromOutside(devlink::TransferOutcome why) {
  if (TimerStartPosUpload->isActive()) {
    // The program is in; the positions have not started.
    TimerStartPosUpload->stop();
    // A fresh Positions session is created so the end is reported as the positions transfer
    // failing. The new session counts as Running, so the checks below go on to End and Finished.
    session_.emplace(Kind::Positions, positions_.Count(), 0);
  }
  if (!session_ || !session_->Running()) return;
  session_->End(why);
  Finished();
}

// Every end path comes here: the timer stops and the normal receive size is restored. Any outcome
// but Done goes to Fail, which re-enables the controls.
void TFormUpload::Finished() {
  using devlink::TransferOutcome;
  TimerTimeout->stop();
  if (link_) link_->Serial_SetRxSize(kNormalRxSize);
  if (session_->Outcome() != TransferOutcome::Done) {
    Fail(FailureText());
    return;
  }
  progress_ = session_->Progress();
  textColour_ = kOk;
  AppendToLastLogLine(tr("...OK"));
  // Only a program transfer that ended Done reports its bank, count and CRC.
  if (session_->Kind() == Kind::Program) emit programStored(programBank_, image_.count, image_.crc);
  if (session_->Kind() == Kind::Program && Cb_SendPos->isChecked()) {
    textColour_ = Qt::black;
    AddLogLine(tr(">> Wysyłanie pozycji:"));
    AddLogLine(" ");
    // The positions transfer starts from the timer after its pause; the controls stay disabled in
    // the meantime.
    TimerStartPosUpload->start();
    return;
  }
  AddLogLine(tr("====== Programowanie zakonczone ======"));
  SetControlsEnabled(true);
  raise();
  TimerAutoClose->start();
}

QString TFormUpload::FailureText() const {
  using devlink::TransferOutcome;
  const bool program = session_->Kind() == Kind::Program;
  // LastWord is a 0-based index; the message shows it 1-based.
  const int asked = session_->LastWord() + 1;
  const int count = session_->Count();
  switch (session_->Outcome()) {
    case TransferOutcome::ChecksumError: return tr("Błąd sumy kontrolnej. Spróbuj ponownie");
    case TransferOutcome::WriteError:
      return program ? tr("Błąd zapisu pamięci. Spróbuj ponownie")
                     : tr("Błąd zapisu pozycji w pamięci sterownika (kod 0xFFFD). Spróbuj ponownie");
    case TransferOutcome::NoAnswer: return tr("Błąd programowania (komunikacja przerwana).");
    case TransferOutcome::EarlyResult:
      return tr("Błąd programowania: sterownik zgłosił koniec po %1 z %2 elementów. Bank jest niekompletny, "
                "wyślij ponownie.")
          .arg(session_->ItemsAsked())
          .arg(count);
    case TransferOutcome::IndexOutOfRange:
      return tr("Błąd programowania: sterownik zażądał elementu %1, a wysyłanych jest %2. Przesyłanie przerwane, "
                "wyślij ponownie.")
          .arg(asked)
          .arg(count);
    case TransferOutcome::ItemAskedTooOften:
      return tr("Błąd programowania: sterownik wciąż żąda elementu %1/%2. Przesyłanie przerwane, sprawdź "
                "połączenie i wyślij ponownie.")
          .arg(asked)
          .arg(count);
    case TransferOutcome::TooLong:
      return tr("Błąd programowania: przesyłanie trwa dłużej, niż pozwala łącze (ponad %1 s). Przerwano, sprawdź "
                "połączenie i wyślij ponownie.")
          .arg(session_->BudgetMs() / 1000);
    case TransferOutcome::Aborted:
      return tr("Przesyłanie przerwane. Bank w sterowniku jest niekompletny: wyślij ponownie przed uruchomieniem "
                "programu.");
    case TransferOutcome::Stopped:
      return tr("Przesyłanie przerwane przez STOP. Bank w sterowniku jest niekompletny: wyślij ponownie przed "
                "uruchomieniem programu.");
    case TransferOutcome::LinkLost:
      return tr("Brak połączenia ze sterownikiem. Połącz się ponownie i wyślij jeszcze raz.");
    case TransferOutcome::Running:
    case TransferOutcome::Done: break;
  }
  // Running and Done produce no failure text.
  return {};
}

// Shows the failure line in the failure colour and gives the controls back, so the user can send
// again or close.
void TFormUpload::Fail(const QString& line) {
  textColour_ = kFailed;
  AddLogLine(line);
  SetControlsEnabled(true);
  raise();
}
