#pragma once
// Tserial_event: a serial port served by a worker thread of its own.
//
// The worker owns the QSerialPort and does all the port's I/O. A read asks for
// up to the read size and completes when that many bytes are in, or when the
// line has been quiet for the read interval after a byte (QSerialPort has no
// inter-character time-out, so the worker measures the silence itself). Once a
// read has completed the next one starts only when NextRead() is called, so
// the owner decides the pace; bytes arriving meanwhile wait in the port.
//
// Everything that happens is reported through one callback, called on the
// worker thread with one of the codes below.

#include <QSerialPort>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QThread;

class Tserial_event {
 public:
  enum Code {
    kConnected = 0,     // the worker has started with the port open
    kDisconnected = 1,  // the worker has ended and the port is closed
    kDataSent = 2,      // a write completed
    kDataArrived = 3,   // a read completed with at least one byte
    kRing = 4,          // ring indicator came on
    kCarrierOn = 5,
    kCarrierOff = 6,
  };

  // Results of OpenPort; 0 is success.
  enum OpenResult {
    kOpened = 0,
    kModemWatchRefused = 1,  // the port cannot report its modem lines
    kTimeoutsRefused = 2,
    kSettingsRefused = 4,    // baud rate, data bits or parity not accepted
    kOpenFailed = 8,         // no such port, no access, or held by another program
    kNoName = 16,
    kNoWorker = 32,          // the worker thread could not be started
  };

  enum Parity { kNoParity = 0, kOddParity = 1, kEvenParity = 2 };

  static constexpr int kRxBufferSize = 4096;
  static constexpr int kTxBufferSize = 256;
  static constexpr int kDefaultReadIntervalMs = 20;
  static constexpr int kCloseWaitMs = 2000;

  using Callback = std::function<void(Tserial_event* port, int code)>;

  Tserial_event();
  ~Tserial_event();
  Tserial_event(const Tserial_event&) = delete;
  Tserial_event& operator=(const Tserial_event&) = delete;

  // Closes a port left open, then opens `name` (a system device name or a
  // path) and starts the worker. On any failure nothing stays open. Waits for
  // the worker to report the outcome, so kConnected has been reported when
  // this returns 0.
  int OpenPort(const QString& name, int baud, int parity, int dataBits, bool watchModemLines);
  // Why the last OpenPort failed to open the device (kOpenFailed), as the
  // serial library reported it, with the system's own words.
  QSerialPort::SerialPortError LastOpenError() const { return lastOpenError_; }
  const QString& LastOpenErrorText() const { return lastOpenErrorText_; }

  // Ends the worker and closes the port; waits at most kCloseWaitMs.
  void ClosePort();

  // Hands `count` bytes to the worker. Dropped without notice while an
  // earlier write is still in progress, when count is 256 or more, or when
  // data is null: the sender repeats what must arrive. With `queueIfBusy` a
  // send during a write waits and goes out right after it (one waits at a
  // time; a newer one takes its place). True when the bytes were taken.
  bool SendData(const std::uint8_t* data, int count, bool queueIfBusy = false);

  // Bytes asked for by each read, 1..4096.
  void SetRxSize(int n);
  // Silence that ends a read, at least 1 ms.
  void SetReadInterval(int ms);
  // Set before OpenPort; called on the worker thread.
  void SetCallback(Callback callback);

  // The bytes of the last completed read; valid inside the kDataArrived
  // callback, on the worker thread.
  const std::uint8_t* RxBuffer() const;
  int RxCount() const;
  // Starts the next read.
  void NextRead();

  bool IsRunning() const;
  // True from a send until the worker has written all of it.
  bool WriteBusy() const;
  int RxSize() const;
  int ReadInterval() const;

  struct Shared;
  class Worker;

 private:
  void Detach();

  std::shared_ptr<Shared> shared_;
  QSerialPort::SerialPortError lastOpenError_ = QSerialPort::NoError;
  QString lastOpenErrorText_;
  std::unique_ptr<QThread> thread_;
  Worker* worker_ = nullptr;  // lives on thread_
};
