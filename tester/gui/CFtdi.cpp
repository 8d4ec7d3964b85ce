/*
 * Drives the serial port from a worker object that lives on its own QThread. CFtdi, on the GUI
 * thread, queues Open, Write and Close to the worker with invokeMethod. The worker answers through
 * the opened, lost and block signals, which arrive back as queued calls. connected_ and
 * connecting_ are touched only on the GUI thread, and the atomic counters are shared by both
 * threads. Sending and passing blocks on happen only between OnOpened(true) and a loss or
 * Disconnect.
 */
#include "CFtdi.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>
#include <algorithm>
#include <chrono>

// Lives on the transport's thread and owns the port there.
class FtdiWorker : public QObject {
  Q_OBJECT
 public:
  // The reference is to CFtdi's counter, which outlives the worker because the destructor waits
  // for the thread to end.
  explicit FtdiWorker(std::atomic<quint32>& receivedBlocks) : receivedBlocks_(receivedBlocks) {}

  void Open(const QString& path, int baud) {
    // Closing first means a repeated Open does not leave the previous port behind.
    Close();
    // Parenting the port to the worker keeps it on the worker's thread.
    port_ = new QSerialPort(this);
    port_->setPortName(path);
    if (!port_->open(QIODevice::ReadWrite)) {
      const auto error = port_->error();
      const QString text = port_->errorString();
      delete port_;
      port_ = nullptr;
      // Only a missing device sets the last argument, which OnOpened turns into noDevice().
      emit opened(false, OpenErrorText(error, path, text), error == QSerialPort::DeviceNotFoundError);
      return;
    }
    // The && chain stops at the first setting the port refuses.
    const bool set = port_->setBaudRate(baud) && port_->setDataBits(QSerialPort::Data8) &&
                     port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop) &&
                     port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
      Close();
      emit opened(false,
                  tr("Port %1 nie przyjął ustawień transmisji (%2 bit/s, 8N1). Wybierz inną prędkość lub inny port.")
                      .arg(path)
                      .arg(baud),
                  false);
      return;
    }
    // Bytes from before the connection answer nothing the tester asked.
    port_->clear();
    // The signals are connected only after the port is open and configured, so no data or error
    // arrives from a half-set port.
    connect(port_, &QSerialPort::readyRead, this, &FtdiWorker::Read);
    connect(port_, &QSerialPort::errorOccurred, this, &FtdiWorker::OnError);
    emit opened(true, {}, false);
  }

  void Close() {
    if (!port_) return;
    // Disconnecting first means signals the port emits while closing no longer reach Read or
    // OnError.
    port_->disconnect(this);
    port_->close();
    delete port_;
    port_ = nullptr;
  }

  void Write(const QByteArray& frame) {
    if (!port_) return;
    // A short or failed write is treated as a lost connection.
    if (port_->write(frame) != frame.size()) Lose(tr("Zapis do portu %1 nie powiódł się. Sprawdź konwerter i połącz się ponownie.").arg(port_->portName()));
  }

 signals:
  void opened(bool ok, const QString& error, bool missing);
  void lost(const QString& why);
  void block(const QByteArray& bytes, quint64 atUs);

 private:
  static QString OpenErrorText(QSerialPort::SerialPortError error, const QString& path, const QString& detail) {
    switch (error) {
      case QSerialPort::DeviceNotFoundError:
        return tr("Nie znaleziono portu %1. Sprawdź, czy konwerter jest podłączony.").arg(path);
      case QSerialPort::PermissionError:
        return tr("Brak dostępu do portu %1 albo port jest zajęty. Dodaj użytkownika do grupy dialout "
                  "(sudo usermod -aG dialout $USER), zaloguj się ponownie i zamknij inne programy używające portu.")
            .arg(path);
      default:
        return tr("Nie można otworzyć portu %1 (%2). Sprawdź konwerter i spróbuj ponownie.").arg(path, detail);
    }
  }

  void Read() {
    if (!port_) return;
    const QByteArray bytes = port_->readAll();
    // An empty read is neither counted nor passed on.
    if (bytes.isEmpty()) return;
    ++receivedBlocks_;
    // The time is taken on the worker thread when the bytes are read, before the queued hop to the
    // GUI thread delays them.
    emit block(bytes, CFtdi::NowUs());
  }

  void OnError(QSerialPort::SerialPortError error) {
    // An unplugged converter shows as a resource error; a read time-out or
    // a single failed read is no reason to give up the port.
    if (error == QSerialPort::ResourceError || error == QSerialPort::WriteError)
      Lose(tr("Połączenie z portem %1 zostało przerwane (%2). Sprawdź konwerter i połącz się ponownie.")
               .arg(port_ ? port_->portName() : QString(), port_ ? port_->errorString() : QString()));
  }

  // Closing before emitting means any further Write or Read finds port_ null and returns.
  void Lose(const QString& why) {
    Close();
    emit lost(why);
  }

  QSerialPort* port_ = nullptr;
  std::atomic<quint32>& receivedBlocks_;
};

// steady_clock does not jump when the wall clock is changed.
std::uint64_t CFtdi::NowUs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

QList<CFtdi::Device> CFtdi::ListDevices() {
  QList<Device> ftdi;
  QList<Device> other;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const QString path = info.systemLocation();
    if (info.hasVendorIdentifier() && info.vendorIdentifier() == 0x0403) {
      const QString description = info.description().isEmpty() ? info.portName() : info.description();
      // The label is "description (port name)", with the port name standing in for an empty
      // description. Other ports are labelled by their full path.
      ftdi.push_back({description + " (" + info.portName() + ")", path, true});
    } else {
      other.push_back({path, path, false});
    }
  }
  std::sort(ftdi.begin(), ftdi.end(), [](const Device& a, const Device& b) { return a.label < b.label; });
  std::sort(other.begin(), other.end(), [](const Device& a, const Device& b) { return a.label < b.label; });
  // The concatenation keeps the FTDI group ahead of the other ports whatever the sorting gives.
  return ftdi + other;
}

// The worker has no parent so it can move to the thread. It is deleted by deleteLater once the
// thread finishes.
CFtdi::CFtdi(QObject* parent) : QObject(parent), thread_(new QThread(this)), worker_(new FtdiWorker(receivedBlocks_)) {
  worker_->moveToThread(thread_);
  connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
  connect(worker_, &FtdiWorker::opened, this, &CFtdi::OnOpened);
  connect(worker_, &FtdiWorker::lost, this, &CFtdi::OnLost);
  // Blocks that arrive after Disconnect(), or before the open is confirmed, are dropped here.
  connect(worker_, &FtdiWorker::block, this, [this](const QByteArray& b, quint64 at) {
    if (connected_) emit blockReceived(b, at);
  });
  thread_->start();
}

CFtdi::~CFtdi() {
  // The close runs on the worker's thread, and the blocking call waits for it before the thread is
  // stopped and joined.
  QMetaObject::invokeMethod(worker_, [w = worker_] { w->Close(); }, Qt::BlockingQueuedConnection);
  thread_->quit();
  thread_->wait();
}

void CFtdi::Connect(const QString& pathOrLabel, int baud) {
  // A second Connect while a port is open or opening is ignored without any signal.
  if (connected_ || connecting_) return;
  QString path = pathOrLabel.trimmed();
  // A label that matches exactly is replaced by its path; any other text is taken as a path as
  // typed.
  for (const Device& d : ListDevices())
    if (d.label == path) path = d.path;
  // Names starting with "COM" skip the file-existence check.
  if (path.isEmpty() || (!QFileInfo::exists(path) && !path.startsWith("COM"))) {
    emit noDevice(path);
    return;
  }
  connecting_ = true;
  path_ = path;
  // The result returns asynchronously through opened and OnOpened. path_ keeps the path for
  // noDevice().
  QMetaObject::invokeMethod(worker_, [w = worker_, path, baud] { w->Open(path, baud); });
}

void CFtdi::OnOpened(bool ok, const QString& error, bool missing) {
  // connecting_ is cleared whatever the outcome, so a new Connect is allowed.
  connecting_ = false;
  if (ok) {
    connected_ = true;
    emit connected();
  } else if (missing) {
    emit noDevice(path_);
  } else {
    emit disconnected(error);
  }
}

void CFtdi::OnLost(const QString& why) {
  // A loss reported after Disconnect() has already cleared connected_ is ignored, so
  // disconnected() is not emitted twice.
  if (!connected_) return;
  connected_ = false;
  emit disconnected(why);
}

void CFtdi::Disconnect() {
  if (!connected_) return;
  connected_ = false;
  // connected_ is cleared at once, so blocks still queued from the worker are dropped. The port
  // closes later on the worker thread.
  QMetaObject::invokeMethod(worker_, [w = worker_] { w->Close(); });
  emit disconnected({});
}

bool CFtdi::Send(const QByteArray& frame) {
  // frameSent() is emitted even when nothing goes out.
  emit frameSent(frame);
  if (!connected_) {
    emit disconnected(tr("Brak połączenia: ramka nie została wysłana. Połącz się z konwerterem (Połączenie → Połącz)."));
    return false;
  }
  // The counter counts frames handed to the worker, not bytes confirmed written.
  ++sentFrames_;
  QMetaObject::invokeMethod(worker_, [w = worker_, frame] { w->Write(frame); });
  return true;
}

CFtdi::Counters CFtdi::TakeCounters() {
  // Each counter is read and zeroed atomically on its own, so the three values are not one joint
  // snapshot.
  return {sentFrames_.exchange(0), receivedBlocks_.exchange(0), validFrames_.exchange(0)};
}

#include "CFtdi.moc"
