#include "SerialEvent.h"

#include <QSerialPort>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <mutex>

// State the owner and the worker share. The worker keeps its own reference,
// so a worker that outlives its owner (it did not end within the close wait)
// still has valid memory and, with the callback cleared, reports to nobody.
struct Tserial_event::Shared {
  std::atomic<bool> running{false};
  std::atomic<bool> writeBusy{false};
  std::atomic<int> rxSize{1};
  std::atomic<int> readInterval{kDefaultReadIntervalMs};

  std::array<std::uint8_t, kRxBufferSize> rx{};
  int rxCount = 0;  // worker thread only
  std::array<std::uint8_t, kTxBufferSize> tx{};
  int txCount = 0;  // written by the sender while writeBusy is newly set

  // A send that waits for the write in progress. The worker ends a write and
  // the sender queues one under this lock, so a queued send is never left
  // behind by a write that ended meanwhile.
  std::mutex queueMutex;
  std::array<std::uint8_t, kTxBufferSize> queued{};
  int queuedCount = -1;  // -1: none

  std::mutex callbackMutex;
  Callback callback;
  Tserial_event* owner = nullptr;

  void Report(int code) {
    std::lock_guard<std::mutex> lock(callbackMutex);
    if (callback) callback(owner, code);
  }
};

class Tserial_event::Worker : public QObject {
 public:
  explicit Worker(std::shared_ptr<Shared> shared) : s_(std::move(shared)) {}

  int Open(const QString& name, int baud, int parity, int dataBits, bool watchModemLines);
  QSerialPort::SerialPortError OpenError() const { return openError_; }
  const QString& OpenErrorText() const { return openErrorText_; }
  void StartRead();
  void StartWrite();
  void Stop() { EndThread(); }

 private:
  int Fail(int result);
  void OnReadyRead();
  void CompleteRead();
  void OnBytesWritten(qint64 n);
  void OnError(QSerialPort::SerialPortError error);
  void PollModemLines();
  void EndThread();

  std::shared_ptr<Shared> s_;
  QSerialPort* port_ = nullptr;
  QTimer* silence_ = nullptr;
  QTimer* modemPoll_ = nullptr;
  bool readPending_ = false;
  int have_ = 0;
  qint64 writeLeft_ = 0;
  QSerialPort::PinoutSignals lines_;
  QSerialPort::SerialPortError openError_ = QSerialPort::NoError;
  QString openErrorText_;
};

namespace {

bool ToQtParity(int parity, QSerialPort::Parity& out) {
  switch (parity) {
    case Tserial_event::kNoParity: out = QSerialPort::NoParity; return true;
    case Tserial_event::kOddParity: out = QSerialPort::OddParity; return true;
    case Tserial_event::kEvenParity: out = QSerialPort::EvenParity; return true;
    default: return false;
  }
}

}  // namespace

int Tserial_event::Worker::Fail(int result) {
  if (port_) {
    port_->close();
    delete port_;
    port_ = nullptr;
  }
  return result;
}

int Tserial_event::Worker::Open(const QString& name, int baud, int parity, int dataBits,
                                bool watchModemLines) {
  port_ = new QSerialPort(this);
  port_->setPortName(name);
  // QSerialPort takes the port exclusively (a lock file and TIOCEXCL on
  // Unix, a non-shared handle on Windows): a port another program holds
  // fails here.
  if (!port_->open(QIODevice::ReadWrite)) {
    openError_ = port_->error();
    openErrorText_ = port_->errorString();
    return Fail(kOpenFailed);
  }

  QSerialPort::Parity qtParity;
  const bool settingsOk = ToQtParity(parity, qtParity) && dataBits >= 5 && dataBits <= 8 &&
                          port_->setBaudRate(baud) &&
                          port_->setDataBits(static_cast<QSerialPort::DataBits>(dataBits)) &&
                          port_->setParity(qtParity) && port_->setStopBits(QSerialPort::OneStop) &&
                          port_->setFlowControl(QSerialPort::NoFlowControl);
  if (!settingsOk) return Fail(kSettingsRefused);

  // DTR and RTS are held on for converters powered from them; they carry no
  // handshake. A port without modem lines (a pseudo-terminal) refuses them,
  // which changes nothing for the link.
  port_->setDataTerminalReady(true);
  port_->setRequestToSend(true);
  port_->clearError();

  if (watchModemLines) {
    lines_ = port_->pinoutSignals();
    if (port_->error() != QSerialPort::NoError) return Fail(kModemWatchRefused);
    modemPoll_ = new QTimer(this);
    connect(modemPoll_, &QTimer::timeout, this, &Worker::PollModemLines);
    modemPoll_->start(s_->readInterval.load());
  }

  silence_ = new QTimer(this);
  silence_->setSingleShot(true);
  connect(silence_, &QTimer::timeout, this, &Worker::CompleteRead);
  connect(port_, &QSerialPort::readyRead, this, &Worker::OnReadyRead);
  connect(port_, &QSerialPort::bytesWritten, this, &Worker::OnBytesWritten);
  connect(port_, &QSerialPort::errorOccurred, this, &Worker::OnError);

  s_->running = true;
  s_->writeBusy = false;
  readPending_ = false;
  s_->Report(kConnected);
  StartRead();
  return kOpened;
}

void Tserial_event::Worker::StartRead() {
  if (!port_ || readPending_) return;
  readPending_ = true;
  have_ = 0;
  // Bytes that came while no read was pending are taken at once.
  if (port_->bytesAvailable() > 0) OnReadyRead();
}

void Tserial_event::Worker::OnReadyRead() {
  if (!port_ || !readPending_) return;
  const int size = std::clamp(s_->rxSize.load(), 1, kRxBufferSize);
  if (have_ < size) {
    const qint64 n = port_->read(reinterpret_cast<char*>(s_->rx.data()) + have_, size - have_);
    if (n > 0) have_ += static_cast<int>(n);
  }
  if (have_ >= size) CompleteRead();
  else if (have_ > 0) silence_->start(s_->readInterval.load());
}

void Tserial_event::Worker::CompleteRead() {
  if (!readPending_) return;
  silence_->stop();
  readPending_ = false;
  s_->rxCount = have_;
  if (have_ > 0) s_->Report(kDataArrived);
}

void Tserial_event::Worker::StartWrite() {
  if (!port_) {
    s_->writeBusy = false;
    return;
  }
  writeLeft_ = s_->txCount;
  if (writeLeft_ == 0) {
    s_->writeBusy = false;
    s_->Report(kDataSent);
    return;
  }
  // A failed write raises errorOccurred, which ends the worker.
  port_->write(reinterpret_cast<const char*>(s_->tx.data()), s_->txCount);
}

void Tserial_event::Worker::OnBytesWritten(qint64 n) {
  writeLeft_ -= n;
  if (writeLeft_ > 0) return;
  bool more = false;
  {
    std::lock_guard<std::mutex> lock(s_->queueMutex);
    if (s_->queuedCount >= 0) {
      std::memcpy(s_->tx.data(), s_->queued.data(), static_cast<std::size_t>(s_->queuedCount));
      s_->txCount = s_->queuedCount;
      s_->queuedCount = -1;
      more = true;
    } else {
      s_->writeBusy = false;
    }
  }
  s_->Report(kDataSent);
  if (more) StartWrite();
}

void Tserial_event::Worker::OnError(QSerialPort::SerialPortError error) {
  // A port that fails to read or write is gone (a USB adapter pulled, the
  // far end of a pseudo-terminal closed): the worker ends and the owner
  // learns it from kDisconnected.
  if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
      error == QSerialPort::WriteError)
    EndThread();
}

void Tserial_event::Worker::PollModemLines() {
  if (!port_) return;
  const QSerialPort::PinoutSignals now = port_->pinoutSignals();
  const QSerialPort::PinoutSignals changed = now ^ lines_;
  lines_ = now;
  if ((changed & QSerialPort::RingIndicatorSignal) && (now & QSerialPort::RingIndicatorSignal))
    s_->Report(kRing);
  if (changed & QSerialPort::DataCarrierDetectSignal)
    s_->Report((now & QSerialPort::DataCarrierDetectSignal) ? kCarrierOn : kCarrierOff);
}

void Tserial_event::Worker::EndThread() {
  if (!port_) return;
  if (silence_) silence_->stop();
  if (modemPoll_) modemPoll_->stop();
  port_->close();
  // This may run inside one of the port's own signals.
  port_->deleteLater();
  port_ = nullptr;
  readPending_ = false;
  {
    std::lock_guard<std::mutex> lock(s_->queueMutex);
    s_->queuedCount = -1;
  }
  s_->running = false;
  s_->Report(kDisconnected);
  thread()->quit();
}

Tserial_event::Tserial_event() : shared_(std::make_shared<Shared>()) { shared_->owner = this; }

Tserial_event::~Tserial_event() { ClosePort(); }

int Tserial_event::OpenPort(const QString& name, int baud, int parity, int dataBits,
                            bool watchModemLines) {
  ClosePort();
  lastOpenError_ = QSerialPort::NoError;
  lastOpenErrorText_.clear();
  if (name.isEmpty()) return kNoName;

  thread_ = std::make_unique<QThread>();
  thread_->setObjectName("serial port");
  worker_ = new Worker(shared_);
  worker_->moveToThread(thread_.get());
  thread_->start();
  if (!thread_->isRunning()) {
    delete worker_;
    worker_ = nullptr;
    thread_.reset();
    return kNoWorker;
  }
  int result = kNoWorker;
  Worker* worker = worker_;
  QMetaObject::invokeMethod(
      worker_,
      [&] {
        result = worker->Open(name, baud, parity, dataBits, watchModemLines);
        lastOpenError_ = worker->OpenError();
        lastOpenErrorText_ = worker->OpenErrorText();
      },
      Qt::BlockingQueuedConnection);
  if (result != kOpened) {
    thread_->quit();
    thread_->wait();
    delete worker_;
    worker_ = nullptr;
    thread_.reset();
  }
  return result;
}

void Tserial_event::ClosePort() {
  if (!thread_) return;
  shared_->running = false;
  Worker* worker = worker_;
  QMetaObject::invokeMethod(worker_, [worker] { worker->Stop(); }, Qt::QueuedConnection);
  if (!thread_->wait(kCloseWaitMs)) {
    Detach();
    return;
  }
  delete worker_;
  worker_ = nullptr;
  thread_.reset();
}

// The worker did not end in time. It is left to finish on its own with the
// state it holds; this object starts afresh and hears no more from it.
void Tserial_event::Detach() {
  {
    std::lock_guard<std::mutex> lock(shared_->callbackMutex);
    Callback keep = std::move(shared_->callback);
    shared_->callback = nullptr;
    auto fresh = std::make_shared<Shared>();
    fresh->owner = this;
    fresh->callback = std::move(keep);
    fresh->rxSize = shared_->rxSize.load();
    fresh->readInterval = shared_->readInterval.load();
    shared_ = std::move(fresh);
  }
  QThread* thread = thread_.release();
  QObject::connect(thread, &QThread::finished, worker_, &QObject::deleteLater);
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  worker_ = nullptr;
}

bool Tserial_event::SendData(const std::uint8_t* data, int count, bool queueIfBusy) {
  if (!data || count < 0 || count >= kTxBufferSize) return false;
  if (queueIfBusy) {
    std::lock_guard<std::mutex> lock(shared_->queueMutex);
    if (!worker_ || !shared_->running) return false;
    if (shared_->writeBusy) {
      std::memcpy(shared_->queued.data(), data, static_cast<std::size_t>(count));
      shared_->queuedCount = count;
      return true;
    }
    shared_->writeBusy = true;
  } else if (shared_->writeBusy.exchange(true)) {
    return false;
  }
  std::memcpy(shared_->tx.data(), data, static_cast<std::size_t>(count));
  shared_->txCount = count;
  if (!worker_ || !shared_->running) {
    shared_->writeBusy = false;
    return false;
  }
  Worker* worker = worker_;
  QMetaObject::invokeMethod(worker_, [worker] { worker->StartWrite(); }, Qt::QueuedConnection);
  return true;
}

bool Tserial_event::WriteBusy() const { return shared_->writeBusy; }

void Tserial_event::SetRxSize(int n) { shared_->rxSize = std::clamp(n, 1, kRxBufferSize); }

void Tserial_event::SetReadInterval(int ms) { shared_->readInterval = ms <= 0 ? 1 : ms; }

void Tserial_event::SetCallback(Callback callback) {
  std::lock_guard<std::mutex> lock(shared_->callbackMutex);
  shared_->callback = std::move(callback);
}

const std::uint8_t* Tserial_event::RxBuffer() const { return shared_->rx.data(); }

int Tserial_event::RxCount() const { return shared_->rxCount; }

void Tserial_event::NextRead() {
  if (!worker_) return;
  Worker* worker = worker_;
  // Queued even from the worker's own callback, so that a read completing at
  // once does not call back into the callback that asked for it.
  QMetaObject::invokeMethod(worker_, [worker] { worker->StartRead(); }, Qt::QueuedConnection);
}

bool Tserial_event::IsRunning() const { return shared_->running; }

int Tserial_event::RxSize() const { return shared_->rxSize; }

int Tserial_event::ReadInterval() const { return shared_->readInterval; }
