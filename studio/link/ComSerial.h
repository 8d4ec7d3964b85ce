#pragma once
// CComSerial: the serial link as the connection manager uses it. It opens the
// port with the link's fixed settings (8 data bits, no parity, one stop bit,
// no flow control), forwards sends, and hands every completed read to the
// owner's data callback on the owner's (user-interface) thread.
//
// Reads complete on the port's worker thread; each is copied and carried over
// by a queued call, so the frame check and everything after it run on the
// user-interface thread, in the order the reads completed.

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "LinkTransport.h"
#include "SerialEvent.h"

// Why a serial port did not open, in the terms the user can act on.
enum class SerialOpenError {
  None,
  NoPortName,       // no port chosen
  NotFound,         // no such device: unplugged, or a wrong name
  NoPermission,     // the device exists but this user may not use it
  Busy,             // another program holds the port
  SettingsRefused,  // the port does not take the link's baud rate or format
  Other,            // anything else; the system's words tell what
};

// Sorts out a failed open. `openResult` is Tserial_event::OpenResult, `error`
// what the serial library reported. The library reports a port held by
// another program (its lock file, or the exclusive flag another program set)
// with the same PermissionError as a port the user has no rights to; a
// device this user could read and write (`deviceAccessible`) is therefore
// held by someone else.
SerialOpenError ClassifySerialOpenError(int openResult, QSerialPort::SerialPortError error, bool deviceAccessible);

// The text the connection manager shows for a failed open of `port`: what
// went wrong and what to do. `detail` is the system's own description, used
// when the cause is none of the known ones. Empty for SerialOpenError::None.
QString SerialOpenErrorText(SerialOpenError error, const QString& port, const QString& detail = {});

class CComSerial : public QObject, public devlink::LinkTransport {
 public:
  using DataCallback = std::function<void(const std::uint8_t* data, std::size_t count)>;

  // `baud` is only the starting value: every Open replaces it.
  explicit CComSerial(int baud, QObject* parent = nullptr);
  ~CComSerial() override;

  // False when a port is already open or the port cannot be opened. The open
  // state (IsOpen) is already true when this returns true.
  bool Open(const QString& name, int baud);
  void Close() override;
  // Dropped while the port is not open. A send during a write is dropped too,
  // unless `queueIfBusy`: then it goes out right after that write.
  void Send(const std::uint8_t* data, std::size_t count, bool queueIfBusy = false);
  void SetRxSize(int n);
  bool IsOpen() const override { return open_; }
  bool WriteBusy() const override { return port_.WriteBusy(); }
  int BaudRate() const { return baud_; }
  const QString& PortName() const { return name_; }
  // The result of the last Open's port open (Tserial_event::OpenResult).
  int LastOpenResult() const { return lastOpenResult_; }
  // Why the last Open failed; None after a successful one.
  SerialOpenError LastOpenError() const { return lastOpenError_; }
  // SerialOpenErrorText for the last Open.
  QString LastOpenErrorText() const;

  void SetDataCallback(DataCallback callback) { onData_ = std::move(callback); }

  // The link manager's view: the frames go out and come in as they are.
  bool Open(const std::string& port, int baud) override { return Open(QString::fromStdString(port), baud); }
  void SendFrame(const std::uint8_t* frame, std::size_t count, bool queueIfBusy) override {
    Send(frame, count, queueIfBusy);
  }
  void SetReceiver(Receiver receiver) override { SetDataCallback(std::move(receiver)); }
  int WireBaud() const override { return open_ ? baud_ : 0; }
  std::string OpenFailure() const override { return LastOpenErrorText().toStdString(); }
  bool ArrivesByItself() const override { return false; }
  // A serial adapter pulled out and plugged back comes back under the same
  // device path.
  bool CameBack(const std::string& port) const override;
  void SetReadSize(int bytes) override { SetRxSize(bytes); }

  // The ports the system reports, by the names Open takes: device paths such
  // as /dev/ttyUSB0 on Unix, COM3 on Windows.
  static QStringList AvailablePorts();

 private:
  void OnPortEvent(Tserial_event* port, int code, unsigned session);

  Tserial_event port_;
  int baud_;
  QString name_;
  std::atomic<bool> open_{false};
  // Counts opens, so that a read still on its way from a port that has since
  // been closed is not taken for one of the new port's.
  unsigned session_ = 0;
  int lastOpenResult_ = Tserial_event::kOpened;
  SerialOpenError lastOpenError_ = SerialOpenError::None;
  DataCallback onData_;
};
