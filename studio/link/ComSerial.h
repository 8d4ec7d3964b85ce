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

#include "SerialEvent.h"

class CComSerial : public QObject {
 public:
  using DataCallback = std::function<void(const std::uint8_t* data, std::size_t count)>;

  // `baud` is only the starting value: every Open replaces it.
  explicit CComSerial(int baud, QObject* parent = nullptr);
  ~CComSerial() override;

  // False when a port is already open or the port cannot be opened. The open
  // state (IsOpen) is already true when this returns true.
  bool Open(const QString& name, int baud);
  void Close();
  // Dropped while the port is not open. A send during a write is dropped too,
  // unless `queueIfBusy`: then it goes out right after that write.
  void Send(const std::uint8_t* data, std::size_t count, bool queueIfBusy = false);
  void SetRxSize(int n);
  bool IsOpen() const { return open_; }
  bool WriteBusy() const { return port_.WriteBusy(); }
  int BaudRate() const { return baud_; }
  const QString& PortName() const { return name_; }
  // The result of the last Open's port open (Tserial_event::OpenResult).
  int LastOpenResult() const { return lastOpenResult_; }
  // Why the last Open failed and what to do, for the user.
  QString OpenFailureText() const;

  void SetDataCallback(DataCallback callback) { onData_ = std::move(callback); }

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
  DataCallback onData_;
};
