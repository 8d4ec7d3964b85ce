#pragma once
// The tester's transport: the USB-RS485 converter as the operating system's
// serial port (FTDI's virtual COM port driver, or any other converter),
// driven by QSerialPort on a worker thread of its own.
//
// It knows nothing of Modbus: it opens the port at 8N1 without flow control,
// writes frames, and hands every block it reads to the GUI thread with the
// time it arrived, which the master's framing needs. It counts frames sent
// and blocks received; the window adds the frames the master accepted.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>

class QThread;
class FtdiWorker;

class CFtdi : public QObject {
  Q_OBJECT
 public:
  struct Device {
    QString label;  // what the list shows: an FTDI converter by its description
    QString path;   // what is opened
    bool ftdi = false;
  };
  // FTDI converters (USB vendor 0x0403) first, by description, then the
  // other serial ports.
  static QList<Device> ListDevices();
  // The clock blocks are stamped with (microseconds, monotonic).
  static std::uint64_t NowUs();

  explicit CFtdi(QObject* parent = nullptr);
  ~CFtdi() override;

  bool Connected() const { return connected_; }
  bool Connecting() const { return connecting_; }
  // Opens `path` (a device path, or a label ListDevices gave); the outcome
  // comes as connected(), noDevice() or disconnected().
  void Connect(const QString& pathOrLabel, int baud);
  void Disconnect();
  // Queues the frame for the port; false, with disconnected(), when no port
  // is open.
  bool Send(const QByteArray& frame);

  // Statistics of the last interval; TakeCounters() reads and zeroes them.
  struct Counters {
    quint32 sentFrames = 0;
    quint32 receivedBlocks = 0;
    quint32 validFrames = 0;
  };
  Counters TakeCounters();
  void CountValidFrame() { ++validFrames_; }

 signals:
  void connected();
  // `why` says what went wrong and what to do; empty after Disconnect().
  void disconnected(const QString& why);
  void noDevice(const QString& path);
  void blockReceived(const QByteArray& bytes, quint64 atUs);
  void frameSent(const QByteArray& frame);

 private:
  void OnOpened(bool ok, const QString& error, bool missing);
  void OnLost(const QString& why);

  QThread* thread_;
  FtdiWorker* worker_;
  bool connected_ = false;
  bool connecting_ = false;
  QString path_;
  std::atomic<quint32> sentFrames_{0};
  std::atomic<quint32> receivedBlocks_{0};
  std::atomic<quint32> validFrames_{0};
};
