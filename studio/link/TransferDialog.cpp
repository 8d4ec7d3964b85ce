/*
 * Runs the upload dialog, which sends a compiled program, its position table, or both to the
 * controller through a TransferDriver and logs what happens. Each press of "Wyślij" asks the
 * stored SourceProvider for a fresh TransferSource, checks the link and the firmware, and starts
 * either the program or the positions. Driver signals drive the log: itemRequested rewrites a
 * counter line and records progress_, which TimerDisplay copies to the bar, and finished either
 * chains the positions after a program or ends the run. Busy() spans the running driver and the
 * gap before the positions, and while it holds, closing is refused.
 */
#include "TransferDialog.h"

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
#include "controller/Firmware.h"
#include "controller/Records.h"
#include "IniFile.h"
#include "LinkManager.h"
#include "MessageBox.h"

namespace {

// Section of the ini file holding the three options read in showEvent and written in
// WriteSettings.
const char kOptions[] = "Options";
const QColor kOk(54, 182, 12);
const QColor kFailed(253, 124, 102);

// The config is re-read on every show and written on every close.
std::string ConfigPath() { return apppaths::ConfigFile("kvc_config.ini").toStdString(); }

}  // namespace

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

  // The driver is a child of the dialog. Its itemRequested signal updates the counter line, and
  // its finished signal leads to Finished.
  driver_ = new devlink::TransferDriver(link_, this);
  connect(driver_, &devlink::TransferDriver::itemRequested, this, &TFormUpload::ItemRequested);
  connect(driver_, &devlink::TransferDriver::finished, this, &TFormUpload::Finished);
  TimerStartPosUpload = new QTimer(this);
  TimerStartPosUpload->setObjectName("TimerStartPosUpload");
  // A single-shot 50 ms gap between a finished program and the start of its positions. While it is
  // active Busy() is true, so the dialog cannot be closed in between.
  TimerStartPosUpload->setInterval(50);
  TimerStartPosUpload->setSingleShot(true);
  connect(TimerStartPosUpload, &QTimer::timeout, this, [this] {
    SetControlsEnabled(false);
    driver_->StartPositions(positions_, positionBank_);
  });
  TimerAutoClose = new QTimer(this);
  TimerAutoClose->setObjectName("TimerAutoClose");
  // Started only when a run ends with Done and nothing is left to follow. It closes the dialog
  // half a second later.
  TimerAutoClose->setInterval(500);
  TimerAutoClose->setSingleShot(true);
  connect(TimerAutoClose, &QTimer::timeout, this, &QDialog::close);
  TimerDisplay = new QTimer(this);
  TimerDisplay->setObjectName("TimerDisplay");
  // Runs for the dialog's whole life, so ItemRequested only stores a number and the bar catches up
  // within 50 ms.
  TimerDisplay->setInterval(50);
  connect(TimerDisplay, &QTimer::timeout, this, [this] { Progress_Upload->setValue(progress_); });
  TimerDisplay->start();
  if (link_) {
    // The driver ends a running transfer on a STOP or a lost link; the
    // positions still waiting to follow the program end with it.
    connect(link_, &LinkManager::stopPendingChanged, this, [this](bool pending) {
      // Only the edge to pending acts. The dialog listens too because the driver alone does not
      // cover positions that are still waiting on TimerStartPosUpload.
      if (pending) EndFromOutside(devlink::TransferOutcome::Stopped);
    });
    connect(link_, &LinkManager::linkLost, this, [this] { EndFromOutside(devlink::TransferOutcome::LinkLost); });
  }
  resize(460, 300);
}

void TFormUpload::OpenFor(SourceProvider source) {
  // The provider is kept, not called, so each upload press reads the source as it is at that
  // moment.
  source_ = std::move(source);
  setWindowModality(Qt::NonModal);
  show();
  raise();
  activateWindow();
}

void TFormUpload::OpenForCompiledFile(const kvl::ProgramImage& image, const kvl::PositionBlock& positions,
                                      std::uint8_t programBank, std::uint8_t positionBank) {
  // The copies belong to the dialog, so the pointers the lambda hands out stay valid after the
  // caller's objects are gone.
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

void TFormUpload::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing starts the bar at zero. Both checkboxes default to checked when the ini has no
  // value.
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
  // A failed save is reported with the file's path but does not stop the close.
  if (!ini.Save())
    msgbox::Show(this, msgbox::Kind::Warning, windowTitle(),
                 tr("Nie zapisano ustawień w %1. Sprawdź, czy folder jest zapisywalny.")
                     .arg(QString::fromStdString(ini.Path())));
}

// While the controller is being written the dialog stays, so that what
// happens to the transfer is seen; "Przerwij" ends it.
void TFormUpload::closeEvent(QCloseEvent* event) {
  // Also covers the wait between program and positions, so the user sees how the chained transfer
  // ends.
  if (Busy()) {
    event->ignore();
    return;
  }
  // Stops a pending auto-close so it cannot fire again on a dialog that is already closing.
  TimerAutoClose->stop();
  WriteSettings();
  QDialog::closeEvent(event);
}

void TFormUpload::reject() {
  // Escape goes through reject, so it is refused while busy in the same way as close.
  if (!Busy()) QDialog::reject();
}

void TFormUpload::AddLogLine(const QString& text) {
  QTextCursor c(RichEdit_Info->document());
  c.movePosition(QTextCursor::End);
  // A new block is added only after existing text, so the first line has no empty line above it.
  if (!RichEdit_Info->document()->isEmpty()) c.insertBlock();
  QTextCharFormat f;
  f.setForeground(textColour_);
  c.insertText(text, f);
}

void TFormUpload::ReplaceLastLogLine(const QString& text) {
  // Overwrites the whole last block. This relies on the " " placeholder line added before each
  // start, which becomes the "n/m" counter.
  QTextCursor c(RichEdit_Info->document()->lastBlock());
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setForeground(textColour_);
  c.insertText(text, f);
}

void TFormUpload::AppendToLastLogLine(const QString& text) {
  QTextCursor c(RichEdit_Info->document());
  c.movePosition(QTextCursor::End);
  QTextCharFormat f;
  f.setForeground(textColour_);
  // Continues the last line, for example "12/12" becomes "12/12...OK".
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
  // The log is cleared and the colour reset before any check, so a refused start shows only its
  // own message.
  RichEdit_Info->clear();
  textColour_ = Qt::black;
  if (!link_ || !link_->LinkActive()) {
    msgbox::Show(this, msgbox::Kind::Information, tr("Połączenie"), tr("Brak połączenia ze sterownikiem."));
    return;
  }
  // With no firmware source set, the version check is skipped.
  if (firmware_ && firmware_() < controller::kMinimumFirmware) {
    msgbox::Show(this, msgbox::Kind::Warning, tr("Warning"),
                 tr("Wrong firmware version. Please update QTR316 firmware."));
    // An outdated firmware closes the dialog after the warning.
    close();
    return;
  }
  // Without a provider the default source has compiled false, so a program send logs "Program
  // nieskompilowany".
  const TransferSource s = source_ ? source_() : TransferSource{};
  if (Cb_SendProgram->isChecked()) {
    if (!s.compiled || !s.image) {
      AddLogLine(tr("Program nieskompilowany"));
      return;
    }
    // The positions are copied now, at the start, so that a later change in the source does not
    // alter what follows the program.
    if (s.positions) positions_ = *s.positions;
    positionBank_ = s.positionBank;
    positionCount_ = s.positionCountAtCompile;
    const QTime now = QTime::currentTime();
    // Numbers are not zero-padded, so 09:05:03 shows as "9:5:3".
    AddLogLine(QString("%1:%2:%3").arg(now.hour()).arg(now.minute()).arg(now.second()));
    AddLogLine(tr(" >> Wysyłanie programu:"));
    // Placeholder that ItemRequested replaces with the counter.
    AddLogLine(" ");
    SetControlsEnabled(false);
    driver_->StartProgram(*s.image, s.programBank);
  } else if (Cb_SendPos->isChecked()) {
    // Positions are sent only when the last compilation produced some.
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

bool TFormUpload::Busy() const { return driver_->Running() || TimerStartPosUpload->isActive(); }

void TFormUpload::StartPositions() {
  AddLogLine(tr(">> Wysyłanie pozycji:"));
  AddLogLine(" ");
  SetControlsEnabled(false);
  driver_->StartPositions(positions_, positionBank_);
}

void TFormUpload::ItemRequested(std::uint16_t index, std::uint16_t count) {
  // The index is 0-based and is shown 1-based: index 4 of 12 prints "5/12".
  ReplaceLastLogLine(QString("%1/%2").arg(index + 1).arg(count));
  progress_ = driver_->Session()->Progress();
}

void TFormUpload::OnReply(const std::uint8_t* payload, std::size_t n) { driver_->OnReply(payload, n); }

void TFormUpload::Btn_AbortClick() { EndFromOutside(devlink::TransferOutcome::Aborted); }

void TFormUpload::EndFromOutside(devlink::TransferOutcome why) {
  // In the gap after a program, EndBeforeStart gives the driver an ended Positions session, so
  // Finished reports the abort, STOP or lost link as it would for a running transfer.
  if (TimerStartPosUpload->isActive()) {
    // The program is in; the positions have not started.
    TimerStartPosUpload->stop();
    driver_->EndBeforeStart(Kind::Positions, positions_.Count(), why);
    return;
  }
  driver_->End(why);
}

void TFormUpload::Finished() {
  using devlink::TransferOutcome;
  const devlink::TransferSession& session = *driver_->Session();
  // Any outcome other than Done is logged in the failure colour, and the run ends there.
  if (session.Outcome() != TransferOutcome::Done) {
    Fail(FailureText());
    return;
  }
  progress_ = session.Progress();
  textColour_ = kOk;
  AppendToLastLogLine(tr("...OK"));
  if (session.Kind() == Kind::Program)
    emit programStored(driver_->ProgramBank(), driver_->Image().count, driver_->Image().crc);
  // The checkbox is read at this point, but it was disabled for the whole transfer, so it still
  // holds the value it had at the start.
  if (session.Kind() == Kind::Program && Cb_SendPos->isChecked()) {
    textColour_ = Qt::black;
    AddLogLine(tr(">> Wysyłanie pozycji:"));
    AddLogLine(" ");
    // The positions start from the timer slot 50 ms later, reusing the header lines added here.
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
  const devlink::TransferSession& session = *driver_->Session();
  const bool program = session.Kind() == Kind::Program;
  // LastWord is 0-based, so a last request of 12 is reported as element 13.
  const int asked = session.LastWord() + 1;
  const int count = session.Count();
  switch (session.Outcome()) {
    case TransferOutcome::ChecksumError: return tr("Błąd sumy kontrolnej. Spróbuj ponownie");
    case TransferOutcome::WriteError:
      return program ? tr("Błąd zapisu pamięci. Spróbuj ponownie")
                     : tr("Błąd zapisu pozycji w pamięci sterownika (kod 0x%1). Spróbuj ponownie")
                           .arg(QString::number(controller::kTransferWriteError, 16).toUpper());
    case TransferOutcome::NoAnswer: return tr("Błąd programowania (komunikacja przerwana).");
    case TransferOutcome::EarlyResult:
      return tr("Błąd programowania: sterownik zgłosił koniec po %1 z %2 elementów. Bank jest niekompletny, "
                "wyślij ponownie.")
          .arg(session.ItemsAsked())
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
          .arg(session.BudgetMs() / 1000);
    case TransferOutcome::Aborted:
      return tr("Przesyłanie przerwane. Bank w sterowniku jest niekompletny: wyślij ponownie przed uruchomieniem "
                "programu.");
    case TransferOutcome::Stopped:
      return tr("Przesyłanie przerwane przez STOP. Bank w sterowniku jest niekompletny: wyślij ponownie przed "
                "uruchomieniem programu.");
    case TransferOutcome::LinkLost:
      return tr("Brak połączenia ze sterownikiem. Połącz się ponownie i wyślij jeszcze raz.");
    case TransferOutcome::Running:
    // These two outcomes give empty text. Finished calls FailureText only for outcomes other than
    // Done.
    case TransferOutcome::Done: break;
  }
  return {};
}

// Re-enables the controls and raises the dialog but does not start the auto-close, so the failure
// text stays visible.
void TFormUpload::Fail(const QString& line) {
  textColour_ = kFailed;
  AddLogLine(line);
  SetControlsEnabled(true);
  raise();
}
