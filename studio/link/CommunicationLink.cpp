// The link side of TFormCom: connecting, the send family, the receive path,
// and the four timers (search and connect steps, connection check, polling,
// command time-out and retries).

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include "BytePack.h"
#include "Communication.h"
#include "Frame.h"

void TFormCom::Connect() {
  bool ready;
  if (comSerial->isChecked()) {
    CloseSerial();
    transportType_ = kSerial;
    ready = OpenSelectedPort();
    if (ready) {
      timerCom_->Start(timerCom_->Interval());
      connectWaited_ = false;
      searchState_ = kSearchConnect;
    }
  } else {
    transportType_ = kUsb;
    hid_.Rescan();
    ready = hid_.IsAttached();
    if (ready) SendCode(kIdentify);
  }
  connState_ = ready ? kPortOpen : kPortClosed;
  TimeCheckConnectionTimer();
}

void TFormCom::Disconnect() {
  timerReadData_->Stop();
  if (serial_.IsOpen()) CloseSerial();
  searchState_ = kSearchIdle;
  linkActive_ = false;
  ShowComInfo(kDisconnected);
}

bool TFormCom::OpenSelectedPort() {
  const int baud = ComboBox_Baudrate->currentText().toInt();
  if (!serial_.Open(ComboBox_ComName->currentText(), baud)) return false;
  frames_.SetBaudRate(baud);
  return true;
}

// A command still waiting for its answer is forgotten with the port: its
// retries must not reach whatever is opened next.
void TFormCom::CloseSerial() {
  serial_.Close();
  frames_.Reset();
}

// ---- Send family -----------------------------------------------------------

void TFormCom::SendPoll(const std::uint8_t* payload, std::size_t n) {
  if (transportType_ == kUsb) hid_.Send(payload, n);
  else Serial_SendFrame(payload, n, false);
}

void TFormCom::SendPausingPolls(const std::uint8_t* payload, std::size_t n, bool expectReply) {
  timerReadData_->Stop();
  if (transportType_ == kUsb) {
    hid_.Send(payload, n);
    // Nothing is repeated over USB: polling resumes on the reply or after
    // this pause, whichever comes first.
    timerTimeout_->Start(kUsbPausePeriodMs);
  } else {
    Serial_SendFrame(payload, n, expectReply);
  }
}

void TFormCom::SendBlock(const std::uint8_t* payload, std::size_t n) { SendPausingPolls(payload, n, true); }

void TFormCom::SendCode(std::uint8_t code) { SendPausingPolls(&code, 1, true); }

void TFormCom::SendCodeNoAck(std::uint8_t code) { SendPausingPolls(&code, 1, false); }

void TFormCom::SendCode2(std::uint8_t code, std::uint8_t argument) {
  const std::uint8_t payload[] = {code, argument};
  SendPausingPolls(payload, sizeof payload, true);
}

void TFormCom::SendCodeWord(std::uint8_t code, std::uint16_t value) {
  std::uint8_t payload[5] = {code, 0, 0, 0, 0};
  devlink::PutU16(value, payload + 1);
  SendPausingPolls(payload, sizeof payload, true);
}

void TFormCom::Serial_SendFrame(const std::uint8_t* payload, std::size_t n, bool expectReply) {
  // Frames go out once the controller has answered. A valid reply is that
  // answer even before the next connection check turns the link active, so
  // the requests the identify reply starts are not lost.
  if (!linkActive_ && connState_ != kConnected) return;
  if (!frames_.Send(payload, n, expectReply)) return;
  if (expectReply) searchState_ = kSearchWaitAck;
}

void TFormCom::Serial_SendSearchFrame(const std::uint8_t* payload, std::size_t n) {
  std::uint8_t frame[devlink::kMaxFrame];
  const std::size_t length = devlink::BuildFrame(payload, n, frame);
  if (length) serial_.Send(frame, length);
}

void TFormCom::AcknowledgeCommand() {
  if (timerReadData_->IsActive()) return;
  Serial_DevAcked();
  timerReadData_->Start(kPollPeriodMs);
}

void TFormCom::Serial_DevAcked() { frames_.DevAcked(); }

void TFormCom::Serial_SetRxSize(int n) { serial_.SetRxSize(n); }

// ---- Receive path ------------------------------------------------------------

void TFormCom::SerialReceived(const std::uint8_t* bytes, std::size_t count) {
  if (transportType_ != kSerial) return;
  if (!devlink::CheckRxFrame(bytes, count)) return;
  searchState_ = kSearchReplied;
  const std::size_t n = bytes[1];
  // A reply starts with the code of the request it answers. The waiting
  // command's answer ends its retries here, before the console sees it: the
  // console's acknowledgement counts only while polling is paused, and polls
  // may already run again (the link turning active while the identify reply's
  // requests wait); a command repeated after its answer would run twice.
  if (n > 0 && frames_.GetAckState() == devlink::AckState::Waiting &&
      frames_.TxFrameLen() > devlink::kFrameOverhead && frames_.TxFrame()[2] == bytes[2])
    frames_.DevAcked();
  AcceptReply(bytes + 2, n);
}

void TFormCom::UsbReceived(const std::uint8_t* data, std::size_t count) {
  if (transportType_ != kUsb) return;
  AcceptReply(data, count);
}

void TFormCom::AcceptReply(const std::uint8_t* payload, std::size_t n) {
  lossCounter_ = 0;
  connState_ = kConnected;
  client_.DispatchReply(payload, n);
}

// ---- Timers ----------------------------------------------------------------

void TFormCom::TimerReadDataTimer() {
  client_.PollCycle();
  if (++lossCounter_ > kLossTicks) {
    lossCounter_ = 0;
    connState_ = kDisconnected;
  }
}

void TFormCom::TimerTimeoutTimer() {
  if (transportType_ == kSerial) {
    frames_.RetryStep();
    // Retries used up: the command is given up and polling resumes, as it
    // does over USB after the pause. Otherwise one lost command would stop
    // polling for good, and with it the display and the link-loss watch.
    if (!timerTimeout_->IsActive() && frames_.GetAckState() == devlink::AckState::Failed && linkActive_ &&
        !timerReadData_->IsActive())
      timerReadData_->Start(kPollPeriodMs);
  } else {
    timerTimeout_->Stop();
    timerReadData_->Start(kPollPeriodMs);
  }
}

void TFormCom::TimeCheckConnectionTimer() {
  const bool open = transportType_ == kUsb ? hid_.IsAttached() : serial_.IsOpen();
  if (open && !prevOpen_) {
    // A controller plugged in identifies itself; a serial port waits for
    // Connect or a search.
    if (transportType_ == kUsb) SendCode(kIdentify);
  } else if (!open && prevOpen_) {
    connState_ = kDisconnected;
    linkActive_ = false;
    timerReadData_->Stop();
  } else if (connState_ == kConnected && prevConnState_ != kConnected) {
    linkActive_ = true;
    timerReadData_->Start(kPollPeriodMs);
  }
  prevOpen_ = open;
  if (connState_ != prevConnState_) {
    prevConnState_ = connState_;
    ShowComInfo(connState_);
  }
}

void TFormCom::TimerComTimer() {
  switch (searchState_) {
    case kSearchStart: SearchStartStep(); break;
    case kSearchNextPort: SearchNextPortStep(); break;
    case kSearchIdentify: SearchIdentifyStep(); break;
    case kSearchConnect: SearchConnectStep(); break;
    case kSearchNextBaud: SearchNextBaudStep(); break;
    case kSearchReplied: ProgressBar_ComSearch->setValue(0); break;
    case kSearchNotFound:
      ShowComInfo(kNotFound);
      CloseSerial();
      searchState_ = kSearchIdle;
      break;
    default: break;  // idle, or waiting for an acknowledged frame
  }
}

void TFormCom::SearchStartStep() {
  searching_ = true;
  Edit_ConnectStatus->setText(tr("Wyszukiwanie portu", "IDS_9"));
  ControlsDisable();
  ProgressBar_ComSearch->setValue(0);
  portCount_ = ComboBox_ComName->count();
  ComboBox_ComName->setCurrentIndex(0);
  ProgressBar_ComSearch->setMaximum(portCount_ + 1);
  timerCom_->SetInterval(kSearchStepMs);
  portIndex_ = 0;
  ComboBox_Baudrate->setCurrentIndex(0);
  baudIndex_ = 0;
  searchState_ = kSearchNextPort;
}

// Tries the next port at the baud rate selected when it is reached; a port
// that does not open is passed over on the next tick.
void TFormCom::SearchNextPortStep() {
  searchKind_ = kPortScan;
  baudIndex_ = 0;
  if (portIndex_ >= portCount_) {
    searchState_ = kSearchNotFound;
    return;
  }
  ComboBox_ComName->setCurrentIndex(portIndex_);
  ++portIndex_;
  ProgressBar_ComSearch->setValue(portIndex_);
  searchAttempts_ = 4;
  CloseSerial();
  if (OpenSelectedPort()) {
    timerCom_->SetInterval(kIdentifyStepMs);
    searchState_ = kSearchIdentify;
  }
}

// Four identify frames, one per tick, then one tick more for the answer.
void TFormCom::SearchIdentifyStep() {
  if (searchAttempts_-- != 0) {
    const std::uint8_t identify = kIdentify;
    Serial_SendSearchFrame(&identify, 1);
    return;
  }
  if (searchKind_ == kSingleConnect) {
    searchState_ = kSearchNotFound;
  } else {
    timerCom_->SetInterval(kSearchStepMs);
    searchState_ = kSearchNextBaud;
  }
}

// Connect gives the port a moment before the identify frames; the wait is a
// longer tick, never a pause of the user-interface thread.
void TFormCom::SearchConnectStep() {
  if (!connectWaited_) {
    connectWaited_ = true;
    timerCom_->SetInterval(kConnectWaitMs);
    return;
  }
  connectWaited_ = false;
  searchAttempts_ = 4;
  timerCom_->SetInterval(kIdentifyStepMs);
  searchKind_ = kSingleConnect;
  searchState_ = kSearchIdentify;
}

void TFormCom::SearchNextBaudStep() {
  searchKind_ = kBaudScan;
  if (baudIndex_ >= ComboBox_Baudrate->count()) {
    searchState_ = kSearchNextPort;
    return;
  }
  ComboBox_Baudrate->setCurrentIndex(baudIndex_);
  ++baudIndex_;
  searchAttempts_ = 4;
  CloseSerial();
  if (OpenSelectedPort()) {
    timerCom_->SetInterval(kIdentifyStepMs);
    searchState_ = kSearchIdentify;
  }
}
