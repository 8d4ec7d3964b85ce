/*
 * Opens the serial port through Tserial_event with 8 data bits and no parity. It sorts a failed
 * open into a cause the user can act on and gives a translated text for that cause. Completed
 * reads, which arrive on the port's worker thread, are handed to the data callback on this
 * object's thread. open_ is set and cleared only by the port's connect and disconnect events.
 * session_ tags each open, so reads queued from an earlier open are dropped. AvailablePorts lists
 * the system's ports in natural order.
 */
#include "ComSerial.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

#include "Frame.h"
#include "OutgoingFrames.h"

namespace {

// Whether this user could read and write the port's device, had nobody
// else taken it.
bool DeviceAccessible(const QString& name) {
#ifdef Q_OS_WIN
  // COM ports carry no per-user rights: a refused open means another
  // program has the port.
  Q_UNUSED(name);
  return true;
#else
  // A bare name such as ttyUSB0 is looked up under /dev. A name that starts with a slash is taken
  // as a full path.
  const QFileInfo device(name.startsWith('/') ? name : "/dev/" + name);
  return device.isReadable() && device.isWritable();
#endif
}

}  // namespace

SerialOpenError ClassifySerialOpenError(int openResult, QSerialPort::SerialPortError error, bool deviceAccessible) {
  // Only kOpenFailed goes on to the library's error. Every other open result maps straight to a
  // cause.
  switch (openResult) {
    case Tserial_event::kOpened: return SerialOpenError::None;
    case Tserial_event::kNoName: return SerialOpenError::NoPortName;
    case Tserial_event::kSettingsRefused: return SerialOpenError::SettingsRefused;
    case Tserial_event::kOpenFailed: break;
    default: return SerialOpenError::Other;
  }
  switch (error) {
    case QSerialPort::DeviceNotFoundError: return SerialOpenError::NotFound;
    case QSerialPort::PermissionError:
      // The library reports PermissionError both for missing rights and for a port another program
      // holds. A device this user can read and write therefore counts as busy.
      return deviceAccessible ? SerialOpenError::Busy : SerialOpenError::NoPermission;
    default: return SerialOpenError::Other;
  }
}

// The texts are spelled out in each call, where the translation tools find
// them.
QString SerialOpenErrorText(SerialOpenError error, const QString& port, const QString& detail) {
  switch (error) {
    case SerialOpenError::None:
      return {};
    case SerialOpenError::NoPortName:
      return QCoreApplication::translate("CComSerial",
                                         "Nie wybrano portu. Wybierz port z listy lub wpisz jego nazwę.");
    case SerialOpenError::NotFound:
      return QCoreApplication::translate("CComSerial",
                                         "Nie znaleziono portu %1. Sprawdź, czy urządzenie jest podłączone.")
          .arg(port);
    case SerialOpenError::NoPermission:
#ifdef Q_OS_LINUX
      return QCoreApplication::translate("CComSerial",
                                         "Brak dostępu do portu %1. Dodaj użytkownika do grupy dialout (sudo "
                                         "usermod -aG dialout $USER) i zaloguj się ponownie.")
          .arg(port);
#else
      return QCoreApplication::translate("CComSerial",
                                         "Brak dostępu do portu %1. Nadaj użytkownikowi prawo odczytu i zapisu "
                                         "urządzenia i spróbuj ponownie.")
          .arg(port);
#endif
    case SerialOpenError::Busy:
      return QCoreApplication::translate("CComSerial",
                                         "Port %1 jest zajęty przez inny program. Zamknij go i spróbuj ponownie.")
          .arg(port);
    case SerialOpenError::SettingsRefused:
      return QCoreApplication::translate("CComSerial",
                                         "Port %1 nie przyjął ustawień transmisji. Wybierz inną prędkość lub inny "
                                         "port.")
          .arg(port);
    case SerialOpenError::Other:
      return QCoreApplication::translate("CComSerial",
                                         "Nie można otworzyć portu %1 (%2). Sprawdź, czy to właściwy port, i "
                                         "spróbuj ponownie.")
          .arg(port, detail.isEmpty() ? QCoreApplication::translate("CComSerial", "nieznany błąd") : detail);
  }
  // Reached only for a value outside the enum's named ones.
  return {};
}

CComSerial::CComSerial(int baud, QObject* parent) : QObject(parent), baud_(baud) {}

CComSerial::~CComSerial() {
  // The port's callback refers to this object: end the worker first.
  port_.ClosePort();
}

bool CComSerial::Open(const QString& name, int baud) {
  // An Open while already open returns false and leaves the current name, baud rate and port as
  // they are.
  if (open_) return false;
  name_ = name;
  baud_ = baud;
  // The receive size is one poll frame, so one completed read carries one reply.
  port_.SetRxSize(static_cast<int>(devlink::kPollFrame));
  port_.SetReadInterval(devlink::kReadIntervalMs);
  // The new session number is bound into the callback. Events from the earlier open still carry
  // the older number.
  const unsigned session = ++session_;
  port_.SetCallback([this, session](Tserial_event* port, int code) { OnPortEvent(port, code, session); });
  lastOpenResult_ = port_.OpenPort(name, baud, Tserial_event::kNoParity, 8, false);
  // DeviceAccessible matters only for a failed open with PermissionError, so the device is checked
  // only in that case.
  lastOpenError_ = ClassifySerialOpenError(
      lastOpenResult_, port_.LastOpenError(),
      lastOpenResult_ == Tserial_event::kOpenFailed && port_.LastOpenError() == QSerialPort::PermissionError &&
          DeviceAccessible(name));
  return lastOpenResult_ == Tserial_event::kOpened;
}

QString CComSerial::LastOpenErrorText() const {
  // The port library's own error text is used only for the Other cause.
  return SerialOpenErrorText(lastOpenError_, name_, port_.LastOpenErrorText());
}

void CComSerial::Close() {
  // The disconnect event that closing raises clears open_.
  if (open_) port_.ClosePort();
}

void CComSerial::Send(const std::uint8_t* data, std::size_t count, bool queueIfBusy) {
  if (!open_) return;
  // Payloads of kTxBufferSize bytes or more are dropped whole, never split.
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
      // The receive buffer is copied here, before NextRead lets the port reuse it. The queued call
      // works on its own copy.
      QByteArray bytes(reinterpret_cast<const char*>(port->RxBuffer()), port->RxCount());
      QMetaObject::invokeMethod(
          this,
          [this, bytes, session] {
            // These are checked again on this object's thread. The port may have closed, or been
            // opened again under a new session, since the read completed.
            if (!open_ || session != session_ || !onData_) return;
            onData_(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                    static_cast<std::size_t>(bytes.size()));
          },
          Qt::QueuedConnection);
      // The next read is started only after the copy is made.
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
    // A name splits into its text and the number its trailing digits form. "COM10" becomes ("COM",
    // 10) and "COM2" becomes ("COM", 2), so COM2 sorts first. A name with no trailing digits gets
    // 0.
    const auto split = [](const QString& s) {
      int i = s.size();
      while (i > 0 && s[i - 1].isDigit()) --i;
      return std::pair<QString, qulonglong>(s.left(i), s.mid(i).toULongLong());
    };
    return split(a) < split(b);
  });
  return names;
}

bool CComSerial::CameBack(const std::string& port) const {
  // An empty port is never back. Otherwise the port counts as back when its path exists.
  return !port.empty() && QFileInfo::exists(QString::fromStdString(port));
}
