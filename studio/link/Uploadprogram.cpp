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
#include "IniFile.h"
#include "LinkManager.h"
#include "MessageBox.h"
#include "Requests.h"

namespace {

const char kOptions[] = "Options";
const QColor kOk(54, 182, 12);
const QColor kFailed(253, 124, 102);
constexpr std::uint8_t kProgramCode = 0xBC;
constexpr std::uint8_t kPositionCode = 0xBD;
constexpr float kMinFirmware = 1.7f;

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
  Btn_Close = new QPushButton(tr("Zamknij"), this);
  Btn_Close->setObjectName("Btn_Close");
  row->addWidget(Btn_Upload);
  row->addWidget(Btn_Close);
  v->addLayout(row);
  connect(Btn_Upload, &QPushButton::clicked, this, &TFormUpload::Btn_UploadClick);
  connect(Btn_Close, &QPushButton::clicked, this, &QDialog::close);

  TimerTimeout = new QTimer(this);
  TimerTimeout->setObjectName("TimerTimeout");
  TimerTimeout->setInterval(kReplyTimeoutMs);
  TimerTimeout->setSingleShot(true);
  connect(TimerTimeout, &QTimer::timeout, this, &TFormUpload::TimerTimeoutTimer);
  TimerStartPosUpload = new QTimer(this);
  TimerStartPosUpload->setObjectName("TimerStartPosUpload");
  TimerStartPosUpload->setInterval(50);
  TimerStartPosUpload->setSingleShot(true);
  connect(TimerStartPosUpload, &QTimer::timeout, this, &TFormUpload::SendPositionHeader);
  TimerAutoClose = new QTimer(this);
  TimerAutoClose->setObjectName("TimerAutoClose");
  TimerAutoClose->setInterval(500);
  TimerAutoClose->setSingleShot(true);
  connect(TimerAutoClose, &QTimer::timeout, this, &QDialog::close);
  TimerDisplay = new QTimer(this);
  TimerDisplay->setObjectName("TimerDisplay");
  TimerDisplay->setInterval(50);
  connect(TimerDisplay, &QTimer::timeout, this, [this] { Progress_Upload->setValue(progress_); });
  TimerDisplay->start();
  resize(420, 300);
}

void TFormUpload::OpenFor(SourceProvider source) {
  source_ = std::move(source);
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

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
  if (!ini.Save())
    msgbox::Show(this, msgbox::Kind::Warning, windowTitle(),
                 tr("Nie zapisano ustawień w %1. Sprawdź, czy folder jest zapisywalny.")
                     .arg(QString::fromStdString(ini.Path())));
}

// While the controller is being written the dialog stays: its buttons are
// off, and closing it would leave the controller waiting half-way.
void TFormUpload::closeEvent(QCloseEvent* event) {
  if (!Btn_Close->isEnabled()) {
    event->ignore();
    return;
  }
  TimerAutoClose->stop();
  WriteSettings();
  QDialog::closeEvent(event);
}

void TFormUpload::reject() {
  if (Btn_Close->isEnabled()) QDialog::reject();
}

void TFormUpload::AddLogLine(const QString& text) {
  QTextCursor c(RichEdit_Info->document());
  c.movePosition(QTextCursor::End);
  if (!RichEdit_Info->document()->isEmpty()) c.insertBlock();
  QTextCharFormat f;
  f.setForeground(textColour_);
  c.insertText(text, f);
}

void TFormUpload::ReplaceLastLogLine(const QString& text) {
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
  c.insertText(text, f);
}

void TFormUpload::SetControlsEnabled(bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(Btn_Upload), static_cast<QWidget*>(Btn_Close),
                     static_cast<QWidget*>(Cb_SendProgram), static_cast<QWidget*>(Cb_SendPos)})
    w->setEnabled(enabled);
}

void TFormUpload::Btn_UploadClick() {
  RichEdit_Info->clear();
  textColour_ = Qt::black;
  if (!link_ || !link_->LinkActive()) {
    msgbox::Show(this, msgbox::Kind::Information, tr("Połączenie"), tr("Brak połączenia ze sterownikiem."));
    return;
  }
  if (firmware_ && firmware_() < kMinFirmware) {
    msgbox::Show(this, msgbox::Kind::Warning, tr("Warning"),
                 tr("Wrong firmware version. Please update QTR316 firmware."));
    close();
    return;
  }
  const TransferSource s = source_ ? source_() : TransferSource{};
  if (Cb_SendProgram->isChecked()) {
    if (!s.compiled || !s.image) {
      AddLogLine(tr("Program nieskompilowany"));
      return;
    }
    image_ = *s.image;
    if (s.positions) positions_ = *s.positions;
    programBank_ = s.programBank;
    positionBank_ = s.positionBank;
    positionCount_ = s.positionCountAtCompile;
    const QTime now = QTime::currentTime();
    AddLogLine(QString("%1:%2:%3").arg(now.hour()).arg(now.minute()).arg(now.second()));
    AddLogLine(tr(" >> Wysyłanie programu:"));
    AddLogLine(" ");
    SendProgramHeader();
  } else if (Cb_SendPos->isChecked()) {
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

void TFormUpload::StartPositions() {
  AddLogLine(tr(">> Wysyłanie pozycji:"));
  AddLogLine(" ");
  SendPositionHeader();
}

bool TFormUpload::Send(const std::uint8_t* payload, std::size_t n) {
  TimerTimeout->start();
  if (link_ && link_->SendBlock(payload, n)) return true;
  // Refused: the link is down. Nothing more can go out.
  TimerTimeout->stop();
  Finish(kFailed, tr("Brak połączenia ze sterownikiem. Połącz się ponownie i wyślij jeszcze raz."));
  return false;
}

void TFormUpload::SendProgramHeader() {
  phase_ = kProgramHeader;
  busy_ = true;
  const devlink::Payload p = devlink::BuildTransferHeader(
      devlink::Cmd::ProgramTransfer, {image_.count, image_.crc, programBank_});
  Send(p.data(), p.size());
}

void TFormUpload::SendPositionHeader() {
  phase_ = kPositionHeader;
  busy_ = true;
  const devlink::Payload p = devlink::BuildTransferHeader(
      devlink::Cmd::PositionTransfer, {positions_.Count(), positions_.Crc(), positionBank_});
  Send(p.data(), p.size());
}

void TFormUpload::SendItem(Phase phase, std::uint16_t index) {
  phase_ = phase;
  busy_ = true;
  devlink::Payload p;
  if (phase == kProgramItem) {
    p = devlink::BuildProgramItem(index, std::span<const std::uint8_t, 16>(image_.Slot(index)));
  } else {
    p = devlink::BuildPositionItem(
        index, std::span<const std::uint8_t, 18>(positions_.bytes.data() + index * kvl::kPositionEntryBytes, 18));
  }
  if (link_) link_->Serial_SetRxSize(kItemReplyRxSize);
  Send(p.data(), p.size());
}
std::uint16_t TFormUpload::ItemCount() const {
  return phase_ == kProgramHeader || phase_ == kProgramItem ? image_.count : positions_.Count();
}

void TFormUpload::OnReply(const std::uint8_t* payload, std::size_t n) {
  if (n < 3 || (payload[0] != kProgramCode && payload[0] != kPositionCode)) return;
  // A reply counts only for the transfer that waits for it: a late one
  // after a time-out, or one of the other kind, starts nothing.
  const bool program = payload[0] == kProgramCode;
  if (!busy_ || program != (phase_ == kProgramHeader || phase_ == kProgramItem)) return;
  const std::uint16_t v = static_cast<std::uint16_t>(payload[1] | (payload[2] << 8));
  retries_ = 0;
  TimerTimeout->stop();
  index_ = v;
  const int itemSlots = program ? kvl::kMaxInstructions : kvl::kMaxPositions;
  if (v < itemSlots) {
    const int count = ItemCount();
    ReplaceLastLogLine(QString("%1/%2").arg(v + 1).arg(count));
    // An empty table or program announces 0 items; a request for one then
    // shows as complete rather than dividing by zero.
    progress_ = count > 0 ? std::min(100, (v + 1) * 100 / count) : 100;
    if (program) SetControlsEnabled(false);
    SendItem(program ? kProgramItem : kPositionItem, v);
    return;
  }
  if (v == 0xFFFF) {
    if (link_) link_->Serial_SetRxSize(kNormalRxSize);
    textColour_ = kOk;
    AppendToLastLogLine(tr("...OK"));
    if (program && Cb_SendPos->isChecked()) {
      textColour_ = Qt::black;
      AddLogLine(tr(">> Wysyłanie pozycji:"));
      AddLogLine(" ");
      phase_ = kPositionHeader;  // replies of the program no longer count
      TimerStartPosUpload->start();
      return;
    }
    busy_ = false;
    AddLogLine(tr("====== Programowanie zakonczone ======"));
    SetControlsEnabled(true);
    raise();
    TimerAutoClose->start();
    return;
  }
  if (v == 0xFFFE) {
    Finish(kFailed, tr("Błąd sumy kontrolnej. Spróbuj ponownie"));
  } else if (v == 0xFFFD) {
    Finish(kFailed, program ? tr("Błąd zapisu pamięci. Spróbuj ponownie")
                            : tr("Błąd zapisu pozycji w pamięci sterownika (kod 0xFFFD). Spróbuj ponownie"));
  } else {
    // Not a word of the transfer: wait on for the real answer.
    TimerTimeout->start();
  }
}

void TFormUpload::Finish(const QColor& colour, const QString& line) {
  busy_ = false;
  TimerTimeout->stop();
  TimerStartPosUpload->stop();
  if (link_) link_->Serial_SetRxSize(kNormalRxSize);
  textColour_ = colour;
  AddLogLine(line);
  SetControlsEnabled(true);
  raise();
}

void TFormUpload::TimerTimeoutTimer() {
  if (!busy_) return;
  if (++retries_ > kMaxTimeouts) {
    retries_ = 0;
    Finish(kFailed, tr("Błąd programowania (komunikacja przerwana)."));
    return;
  }
  // The link repeats an unanswered frame by itself for a while; a second
  // copy queued behind it would only arrive late. Once the link has given
  // the frame up, it is sent again from here.
  const std::uint8_t code = phase_ == kProgramHeader || phase_ == kProgramItem ? kProgramCode : kPositionCode;
  if (link_ && link_->GetAckState() == devlink::AckState::Waiting && link_->WaitingCode() == code) {
    TimerTimeout->start();
    return;
  }
  switch (phase_) {
    case kProgramHeader: SendProgramHeader(); break;
    case kPositionHeader: SendPositionHeader(); break;
    case kProgramItem:
    case kPositionItem: SendItem(phase_, index_); break;
  }
}
