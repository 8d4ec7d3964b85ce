#include "ComSerial.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSerialPortInfo>
#include <algorithm>

#include "Frame.h"
#include "OutgoingFrames.h"

CComSerial::CComSerial(int baud, QObject* parent) : QObject(parent), baud_(baud) {}

CComSerial::~CComSerial() {
  // The port's callback refers to this object: end the worker first.
  port_.ClosePort();
}

bool CComSerial::Open(const QString& name, int baud) {
  if (open_) return false;
  name_ = name;
  baud_ = baud;
  port_.SetRxSize(static_cast<int>(devlink::kPollFrame));
  port_.SetReadInterval(devlink::kReadIntervalMs);
  const unsigned session = ++session_;
  port_.SetCallback([this, session](Tserial_event* port, int code) { OnPortEvent(port, code, session); });
  lastOpenResult_ = port_.OpenPort(name, baud, Tserial_event::kNoParity, 8, false);
  return lastOpenResult_ == Tserial_event::kOpened;
}

QString CComSerial::OpenFailureText() const {
  return QCoreApplication::translate("CComSerial", "Nie można otworzyć portu %1. Sprawdź nazwę portu i czy urządzenie jest podłączone.")
      .arg(name_);
}

void CComSerial::Close() {
  if (open_) port_.ClosePort();
}

void CComSerial::Send(const std::uint8_t* data, std::size_t count, bool queueIfBusy) {
  if (!open_) return;
  if (count >= Tserial_event::kTxBufferSize) return;
  port_.SendData(data, static_cast<int>(count), queueIfBusy);
}

void CComSerial::SetRxSize(int n) { port_.SetRxSize(n); }

// Runs on the port's worker thread.
void CComSerial::OnPortEvent(Tserial_event* port, int code, unsigned session) {
  switch (code) {
    case Tserial_event::kConnected:
      open_ = true;
      break;
    case Tserial_event::kDisconnected:
      open_ = false;
      break;
    case Tserial_event::kDataArrived: {
      if (!open_) return;
      QByteArray bytes(reinterpret_cast<const char*>(port->RxBuffer()), port->RxCount());
      QMetaObject::invokeMethod(
          this,
          [this, bytes, session] {
            if (!open_ || session != session_ || !onData_) return;
            onData_(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                    static_cast<std::size_t>(bytes.size()));
          },
          Qt::QueuedConnection);
      port->NextRead();
      break;
    }
    default:
      break;
  }
}

QStringList CComSerial::AvailablePorts() {
  QStringList names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
    names << info.portName();
#else
    names << info.systemLocation();
#endif
  }
  // Natural order, so that COM2 comes before COM10 and ttyUSB2 before ttyUSB10.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const auto split = [](const QString& s) {
      int i = s.size();
      while (i > 0 && s[i - 1].isDigit()) --i;
      return std::pair<QString, qulonglong>(s.left(i), s.mid(i).toULongLong());
    };
    return split(a) < split(b);
  });
  return names;
}
