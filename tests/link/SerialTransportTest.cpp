// The serial transport against the far end of a pseudo-terminal: how reads
// complete, what is dropped on sending, the open results, and the end of the
// worker when the line goes away.

#include <QSerialPort>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "ComSerial.h"
#include "PtyPeer.h"
#include "SerialEvent.h"

using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(SerialOpenError)

namespace {

Bytes Pattern(std::size_t n, std::uint8_t seed = 1) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i);
  return b;
}

// Collects the events of a Tserial_event on its worker thread.
struct EventLog {
  std::mutex mutex;
  std::vector<int> codes;
  void Add(int code) {
    std::lock_guard<std::mutex> lock(mutex);
    codes.push_back(code);
  }
  int Count(int code) {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
  }
};

}  // namespace

class SerialTransportTest : public QObject {
  Q_OBJECT

 private slots:
  void readsCompleteAtSizeOrSilence_data();
  void readsCompleteAtSizeOrSilence();
  void readsReachTheUserInterfaceThread();
  void openResults();
  void portHeldByAnotherProgramFailsAndLeavesNothingOpen();
  void openFailuresSayWhy();
  void portWithoutPermissionNamesTheGroup();
  void openFailureClassesAndTexts_data();
  void openFailureClassesAndTexts();
  void sendsWhileBusyOrTooLongAreDropped();
  void queuedSendGoesRightAfterTheWriteInProgress();
  void lineGoneEndsTheWorker();
  void closeEndsTheWorker();
};

void SerialTransportTest::readsCompleteAtSizeOrSilence_data() {
  QTest::addColumn<QList<int>>("chunks");  // byte counts, written at least 60 ms apart
  QTest::addColumn<int>("rxSize");
  QTest::addColumn<QList<int>>("reads");
  QTest::newRow("a poll-sized reply in one burst") << QList<int>{67} << 67 << QList<int>{67};
  QTest::newRow("a short reply ends after the silence") << QList<int>{9} << 67 << QList<int>{9};
  QTest::newRow("a pause longer than the silence splits it") << QList<int>{5, 5} << 67 << QList<int>{5, 5};
  QTest::newRow("more than the read size") << QList<int>{100} << 67 << QList<int>{67, 33};
  QTest::newRow("read size 1") << QList<int>{3} << 1 << QList<int>{1, 1, 1};
}

void SerialTransportTest::readsCompleteAtSizeOrSilence() {
  QFETCH(QList<int>, chunks);
  QFETCH(int, rxSize);
  QFETCH(QList<int>, reads);

  PtyPeer peer;
  CComSerial serial(57600);
  std::vector<Bytes> delivered;
  serial.SetDataCallback([&](const std::uint8_t* d, std::size_t n) { delivered.emplace_back(d, d + n); });
  QVERIFY(serial.Open(peer.Path(), 38400));
  serial.SetRxSize(rxSize);

  Bytes all;
  std::vector<Bytes> pieces;
  std::uint8_t seed = 1;
  for (int n : chunks) {
    pieces.push_back(Pattern(static_cast<std::size_t>(n), seed));
    seed = static_cast<std::uint8_t>(seed + n);
    all.insert(all.end(), pieces.back().begin(), pieces.back().end());
  }
  // Each piece is written 60 ms after the one before was.
  std::function<void(std::size_t)> writeFrom = [&](std::size_t i) {
    peer.Write(pieces[i]);
    if (i + 1 < pieces.size()) QTimer::singleShot(60, &peer, [&writeFrom, i] { writeFrom(i + 1); });
  };
  writeFrom(0);
  QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(delivered.size()), static_cast<int>(reads.size()), 3000);
  Bytes joined;
  for (int i = 0; i < reads.size(); ++i) {
    QCOMPARE(static_cast<int>(delivered[static_cast<std::size_t>(i)].size()), reads[i]);
    joined.insert(joined.end(), delivered[static_cast<std::size_t>(i)].begin(),
                  delivered[static_cast<std::size_t>(i)].end());
  }
  QCOMPARE(joined, all);
}

void SerialTransportTest::readsReachTheUserInterfaceThread() {
  PtyPeer peer;
  CComSerial serial(57600);
  QThread* seenOn = nullptr;
  serial.SetDataCallback([&](const std::uint8_t*, std::size_t) { seenOn = QThread::currentThread(); });
  QVERIFY(serial.Open(peer.Path(), 38400));
  peer.Write({0xEA, 0x00});
  QTRY_VERIFY(seenOn != nullptr);
  QCOMPARE(seenOn, qApp->thread());
}

void SerialTransportTest::openResults() {
  PtyPeer peer;
  Tserial_event port;
  QCOMPARE(port.OpenPort("", 38400, Tserial_event::kNoParity, 8, false), int(Tserial_event::kNoName));
  QCOMPARE(port.OpenPort("/dev/no-such-port", 38400, Tserial_event::kNoParity, 8, false),
           int(Tserial_event::kOpenFailed));
  QCOMPARE(port.OpenPort(peer.Path(), 38400, 7, 8, false), int(Tserial_event::kSettingsRefused));
  QVERIFY(!port.IsRunning());
  QCOMPARE(port.OpenPort(peer.Path(), 38400, Tserial_event::kNoParity, 9, false),
           int(Tserial_event::kSettingsRefused));
  // A pseudo-terminal has no modem lines to watch.
  QCOMPARE(port.OpenPort(peer.Path(), 38400, Tserial_event::kNoParity, 8, true),
           int(Tserial_event::kModemWatchRefused));
  QVERIFY(!port.IsRunning());
  // None of the failures left the port held. (Parity stays off: a
  // pseudo-terminal refuses it.)
  QCOMPARE(port.OpenPort(peer.Path(), 38400, Tserial_event::kNoParity, 8, false), int(Tserial_event::kOpened));
  QVERIFY(port.IsRunning());
}

void SerialTransportTest::portHeldByAnotherProgramFailsAndLeavesNothingOpen() {
  PtyPeer peer;
  QSerialPort other;  // takes the port as any program using the serial library does
  other.setPortName(peer.Path());
  QVERIFY(other.open(QIODevice::ReadWrite));

  CComSerial serial(57600);
  QVERIFY(!serial.Open(peer.Path(), 38400));
  QCOMPARE(serial.LastOpenResult(), int(Tserial_event::kOpenFailed));
  QCOMPARE(serial.LastOpenError(), SerialOpenError::Busy);
  QVERIFY(!serial.IsOpen());

  // Nothing of the failed open holds the port: once the other program lets
  // go, it opens both for us and for that program again.
  other.close();
  QVERIFY(serial.Open(peer.Path(), 38400));
  serial.Close();
  QVERIFY(other.open(QIODevice::ReadWrite));
}

// The causes a user meets, each told apart: a port that is not there, no
// port at all, a port another program (or our own other port object) holds.
void SerialTransportTest::openFailuresSayWhy() {
  CComSerial serial(57600);
  QVERIFY(!serial.Open(QString("/dev/no-such-port"), 38400));
  QCOMPARE(serial.LastOpenError(), SerialOpenError::NotFound);
  QCOMPARE(serial.LastOpenErrorText(),
           QString("Nie znaleziono portu /dev/no-such-port. Sprawdź, czy urządzenie jest podłączone."));
  QVERIFY(!serial.Open(QString(), 38400));
  QCOMPARE(serial.LastOpenError(), SerialOpenError::NoPortName);

  PtyPeer peer;
  CComSerial holder(57600);
  QVERIFY(holder.Open(peer.Path(), 38400));
  QVERIFY(!serial.Open(peer.Path(), 38400));
  QCOMPARE(serial.LastOpenError(), SerialOpenError::Busy);
  QCOMPARE(serial.LastOpenErrorText(),
           "Port " + peer.Path() + " jest zajęty przez inny program. Zamknij go i spróbuj ponownie.");
  holder.Close();
  QVERIFY(serial.Open(peer.Path(), 38400));
  QCOMPARE(serial.LastOpenError(), SerialOpenError::None);
  QVERIFY(serial.LastOpenErrorText().isEmpty());
}

// A device the user has no rights to. The superuser opens any device, so
// this can only be shown when the tests run as an ordinary user.
void SerialTransportTest::portWithoutPermissionNamesTheGroup() {
  if (::geteuid() == 0) QSKIP("running as root, who may open any device; the class is checked in the table below");
  PtyPeer peer;
  const QByteArray path = peer.Path().toLocal8Bit();
  struct stat before {};
  QCOMPARE(::stat(path.constData(), &before), 0);
  QCOMPARE(::chmod(path.constData(), 0), 0);
  CComSerial serial(57600);
  const bool opened = serial.Open(peer.Path(), 38400);
  ::chmod(path.constData(), before.st_mode & 07777);
  QVERIFY(!opened);
  QCOMPARE(serial.LastOpenError(), SerialOpenError::NoPermission);
  QVERIFY(serial.LastOpenErrorText().contains("dialout"));
}

void SerialTransportTest::openFailureClassesAndTexts_data() {
  QTest::addColumn<int>("result");
  QTest::addColumn<QSerialPort::SerialPortError>("error");
  QTest::addColumn<bool>("accessible");
  QTest::addColumn<SerialOpenError>("cause");
  QTest::addColumn<QString>("text");  // for the port /dev/ttyUSB0
  const int failed = Tserial_event::kOpenFailed;
  QTest::newRow("opened") << int(Tserial_event::kOpened) << QSerialPort::NoError << true << SerialOpenError::None
                          << "";
  QTest::newRow("no name") << int(Tserial_event::kNoName) << QSerialPort::NoError << false
                           << SerialOpenError::NoPortName
                           << "Nie wybrano portu. Wybierz port z listy lub wpisz jego nazwę.";
  QTest::newRow("missing") << failed << QSerialPort::DeviceNotFoundError << false << SerialOpenError::NotFound
                           << "Nie znaleziono portu /dev/ttyUSB0. Sprawdź, czy urządzenie jest podłączone.";
  QTest::newRow("no rights") << failed << QSerialPort::PermissionError << false << SerialOpenError::NoPermission
                             << "Brak dostępu do portu /dev/ttyUSB0. Dodaj użytkownika do grupy dialout (sudo "
                                "usermod -aG dialout $USER) i zaloguj się ponownie.";
  QTest::newRow("held elsewhere") << failed << QSerialPort::PermissionError << true << SerialOpenError::Busy
                                  << "Port /dev/ttyUSB0 jest zajęty przez inny program. Zamknij go i spróbuj "
                                     "ponownie.";
  QTest::newRow("settings") << int(Tserial_event::kSettingsRefused) << QSerialPort::NoError << true
                            << SerialOpenError::SettingsRefused
                            << "Port /dev/ttyUSB0 nie przyjął ustawień transmisji. Wybierz inną prędkość lub inny "
                               "port.";
  QTest::newRow("other") << failed << QSerialPort::ResourceError << true << SerialOpenError::Other
                         << "Nie można otworzyć portu /dev/ttyUSB0 (I/O error). Sprawdź, czy to właściwy port, i "
                            "spróbuj ponownie.";
}

void SerialTransportTest::openFailureClassesAndTexts() {
  QFETCH(int, result);
  QFETCH(QSerialPort::SerialPortError, error);
  QFETCH(bool, accessible);
  QFETCH(SerialOpenError, cause);
  QFETCH(QString, text);
  QCOMPARE(ClassifySerialOpenError(result, error, accessible), cause);
  QCOMPARE(SerialOpenErrorText(cause, "/dev/ttyUSB0", "I/O error"), text);
}

void SerialTransportTest::sendsWhileBusyOrTooLongAreDropped() {
  PtyPeer peer;
  EventLog log;  // outlives the port, whose end it hears
  Tserial_event port;
  port.SetCallback([&](Tserial_event*, int code) { log.Add(code); });
  QCOMPARE(port.OpenPort(peer.Path(), 38400, Tserial_event::kNoParity, 8, false), int(Tserial_event::kOpened));
  QCOMPARE(log.Count(Tserial_event::kConnected), 1);

  const Bytes tooLong = Pattern(256);
  port.SendData(tooLong.data(), static_cast<int>(tooLong.size()));
  port.SendData(nullptr, 3);
  const Bytes longest = Pattern(255, 7);
  port.SendData(longest.data(), static_cast<int>(longest.size()));
  QTRY_COMPARE(log.Count(Tserial_event::kDataSent), 1);
  QTRY_COMPARE(peer.raw().size(), longest.size());
  QCOMPARE(peer.raw(), longest);

  // A send that comes before the previous write has completed is lost. The
  // worker may finish a short write before the test's next statement runs,
  // so the pair is tried until the second send meets a busy port; a third
  // send after the first has gone out shows that the second never followed.
  // On a busy machine the worker may win many times in a row.
  const Bytes first = {1, 2, 3}, second = {4, 5, 6}, third = {7, 8, 9};
  bool dropped = false;
  for (int attempt = 0; attempt < 500 && !dropped; ++attempt) {
    peer.Clear();
    const int sentBefore = log.Count(Tserial_event::kDataSent);
    QVERIFY(port.SendData(first.data(), 3));
    dropped = !port.SendData(second.data(), 3);
    QTRY_COMPARE(log.Count(Tserial_event::kDataSent), sentBefore + (dropped ? 1 : 2));
    // "Sent" means written to the line, not yet read by the peer: wait for
    // this attempt's bytes, or the next Clear() leaves them to be counted
    // with the third send's.
    QTRY_COMPARE(peer.raw().size(), std::size_t{dropped ? 3u : 6u});
  }
  QVERIFY2(dropped, "no send ever found the port busy");
  QTRY_VERIFY(!port.WriteBusy());
  QVERIFY(port.SendData(third.data(), 3));
  QTRY_COMPARE(peer.raw().size(), std::size_t{6});
  QCOMPARE(peer.raw(), (Bytes{1, 2, 3, 7, 8, 9}));

  // An empty send completes at once and does not leave the port busy.
  peer.Clear();
  const int sentBefore = log.Count(Tserial_event::kDataSent);
  port.SendData(first.data(), 0);
  QTRY_COMPARE(log.Count(Tserial_event::kDataSent), sentBefore + 1);
  QVERIFY(!port.WriteBusy());
  port.SendData(second.data(), 3);
  QTRY_COMPARE(peer.raw().size(), std::size_t{3});
  QCOMPARE(peer.raw(), second);
}

// A stop must not be lost to a write still going out: sent with
// queueIfBusy it waits for that write and follows it, whole and in order;
// of two such sends during one write, the newer goes.
void SerialTransportTest::queuedSendGoesRightAfterTheWriteInProgress() {
  PtyPeer peer;
  EventLog log;
  Tserial_event port;
  port.SetCallback([&](Tserial_event*, int code) { log.Add(code); });
  QCOMPARE(port.OpenPort(peer.Path(), 9600, Tserial_event::kNoParity, 8, false), int(Tserial_event::kOpened));
  const Bytes poll = Pattern(200, 3), stale = {0x96, 0x01}, stop = {0x96, 0x0F};
  Bytes expected = poll;
  expected.insert(expected.end(), stop.begin(), stop.end());
  Bytes raced = poll;  // the write ended before the first queued send came
  raced.insert(raced.end(), stale.begin(), stale.end());
  raced.insert(raced.end(), stop.begin(), stop.end());
  bool followed = false;
  for (int attempt = 0; attempt < 50 && !followed; ++attempt) {
    peer.Clear();
    QVERIFY(port.SendData(poll.data(), static_cast<int>(poll.size())));
    QVERIFY(port.SendData(stale.data(), 2, true));
    QVERIFY(port.SendData(stop.data(), 2, true));
    // Lost or out of order, neither comes.
    QTRY_VERIFY(peer.raw() == expected || peer.raw() == raced);
    QTRY_VERIFY(!port.WriteBusy());
    followed = peer.raw() == expected;
  }
  QVERIFY2(followed, "no queued send ever met a write in progress");
}

void SerialTransportTest::lineGoneEndsTheWorker() {
  PtyPeer peer;
  CComSerial serial(57600);
  QVERIFY(serial.Open(peer.Path(), 38400));
  QVERIFY(serial.IsOpen());
  peer.Hangup();
  QTRY_VERIFY(!serial.IsOpen());
  // A new open of the vanished line fails cleanly.
  QVERIFY(!serial.Open(peer.Path(), 38400));
}

void SerialTransportTest::closeEndsTheWorker() {
  PtyPeer peer;
  EventLog log;  // outlives the port, whose end it hears
  Tserial_event port;
  port.SetCallback([&](Tserial_event*, int code) { log.Add(code); });
  QCOMPARE(port.OpenPort(peer.Path(), 38400, Tserial_event::kNoParity, 8, false), int(Tserial_event::kOpened));
  port.ClosePort();
  QVERIFY(!port.IsRunning());
  QCOMPARE(log.Count(Tserial_event::kDisconnected), 1);
  // The port is free again.
  QCOMPARE(port.OpenPort(peer.Path(), 38400, Tserial_event::kNoParity, 8, false), int(Tserial_event::kOpened));
}

QTEST_MAIN(SerialTransportTest)
#include "SerialTransportTest.moc"
