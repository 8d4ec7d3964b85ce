// qt316ctl as a script runs it: a process with no terminal, against the
// virtual controller on a pseudo-terminal (on a clean line and on one that
// loses frames) and against scripted controllers that answer wrongly or
// not at all.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "PtyPeer.h"
#include "Replies.h"
#include "Requests.h"

namespace {

struct Run {
  int code = -1;
  QString out;
  QString err;
  qint64 ms = 0;
};

// Runs qt316ctl to its end while the test's event loop serves any peer.
Run Ctl(const QStringList& args, int timeoutMs = 60000) {
  QProcess p;
  QElapsedTimer clock;
  clock.start();
  p.start(QT316CTL, args);
  p.closeWriteChannel();  // standard input is no terminal
  if (!p.waitForStarted(5000)) return {};
  (void)QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, timeoutMs);
  Run r;
  r.ms = clock.elapsed();
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished(3000);
    r.err = "qt316ctl did not end within the time allowed";
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

QString Describe(const Run& r) { return QString("exit %1\nout: %2\nerr: %3").arg(r.code).arg(r.out, r.err); }

// The virtual controller behind a pseudo-terminal, for one test.
class Sim {
 public:
  explicit Sim(const QStringList& faults) {
    process_.start(QT316_SIM, QStringList{"--pty"} + faults);
    if (!process_.waitForStarted(5000)) return;
    (void)QTest::qWaitFor([&] { return process_.canReadLine(); }, 5000);  // an empty port fails the test
    port_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
  }
  ~Sim() {
    process_.terminate();
    process_.waitForFinished(3000);
  }
  const QString& Port() const { return port_; }
  // No frame is lost or damaged from now on.
  void EndFaults() { ::kill(static_cast<pid_t>(process_.processId()), SIGUSR1); }

 private:
  QProcess process_;
  QString port_;
};

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// `text` with the first "key=..." line after "[section]" given `value`.
QByteArray WithValue(QByteArray text, const QByteArray& section, const QByteArray& key, const QByteArray& value) {
  const qsizetype at = text.indexOf("[" + section + "]");
  const qsizetype line = text.indexOf("\n" + key + "=", at);
  if (at < 0 || line < 0) return {};
  const qsizetype start = line + 1 + key.size() + 1;
  const qsizetype end = text.indexOf('\n', start);
  qsizetype stop = end;
  while (stop > start && (text[stop - 1] == '\r')) --stop;
  return text.replace(start, stop - start, value);
}

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const devlink::Payload& p) { return Bytes(p.data(), p.data() + p.size()); }

}  // namespace

class CtlE2eTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString Path(const QString& name) const { return dir_.filePath(name); }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void backupCompareRestoreRoundTrip_data();
  void backupCompareRestoreRoundTrip();
  void uploadIntoBank2AndStartRunsTheProgram_data();
  void uploadIntoBank2AndStartRunsTheProgram();
  void programWithErrorsSendsNothing();
  void registersTakeExactValuesWithEitherSign();
  void silentControllerEndsWithExit3NamingThePort();
  void startRefusedWhileAnAxisReportsAnError();
  void oldFirmwareIsRefusedNamingTheMinimum();
  void stopStopsTheAxesEvenWhenTheProgramStopIsLost();
  void writeThatEndsEarlyIsAFailure();
};

void CtlE2eTest::backupCompareRestoreRoundTrip_data() {
  QTest::addColumn<QStringList>("faults");
  QTest::newRow("clean line") << QStringList{};
  QTest::newRow("line losing 5 % of frames") << QStringList{"--drop", "0.05", "--seed", "7"};
}

void CtlE2eTest::backupCompareRestoreRoundTrip() {
  QFETCH(QStringList, faults);
  Sim sim(faults);
  QVERIFY(!sim.Port().isEmpty());
  const QStringList link{"--serial", sim.Port()};
  const QString first = Path("first.cfg"), changed = Path("changed.cfg"), second = Path("second.cfg");
  QFile::remove(first);
  QFile::remove(second);

  Run r = Ctl(link + QStringList{"backup", first});
  QVERIFY2(r.code == 0, qPrintable(Describe(r)));
  const QByteArray original = Read(first);
  QVERIFY(original.contains("[Axis1]"));
  // No terminal: no progress bar on standard error.
  QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

  const QByteArray edited = WithValue(original, "Axis1", "Gear", "123.25");
  QVERIFY(!edited.isEmpty() && edited != original);
  QVERIFY(Write(changed, edited));

  r = Ctl(link + QStringList{"compare", changed});
  QCOMPARE(r.code, 1);
  QVERIFY2(r.out.contains("M2 Gear: file 123.25, controller 400"), qPrintable(Describe(r)));
  r = Ctl(link + QStringList{"compare", changed, "--json"});
  QCOMPARE(r.code, 1);
  QVERIFY2(r.out.contains(R"({"group":"M2","key":"Gear","file":"123.25","controller":"400"})"),
           qPrintable(Describe(r)));

  // Without --yes and without a terminal nothing is written, and it says how
  // to confirm.
  r = Ctl(link + QStringList{"restore", changed});
  QVERIFY2(r.code == 2 && r.err.contains("--yes"), qPrintable(Describe(r)));
  QCOMPARE(Ctl(link + QStringList{"compare", changed}).code, 1);

  r = Ctl(link + QStringList{"restore", changed, "--yes"});
  QVERIFY2(r.code == 0 && r.out.contains("written and verified"), qPrintable(Describe(r)));
  r = Ctl(link + QStringList{"backup", second});
  QVERIFY2(r.code == 0, qPrintable(Describe(r)));
  QCOMPARE(Read(second), edited);

  // A file written with the other decimal sign holds the same values.
  QVERIFY(Write(changed, WithValue(edited, "Axis1", "Gear", "123,25")));
  r = Ctl(link + QStringList{"compare", changed});
  QVERIFY2(r.code == 0, qPrintable(Describe(r)));
}

void CtlE2eTest::uploadIntoBank2AndStartRunsTheProgram_data() {
  QTest::addColumn<QStringList>("faults");
  QTest::newRow("clean line") << QStringList{};
  QTest::newRow("line losing 5 % of frames") << QStringList{"--drop", "0.05", "--seed", "11"};
}

void CtlE2eTest::uploadIntoBank2AndStartRunsTheProgram() {
  QFETCH(QStringList, faults);
  Sim sim(faults);
  QVERIFY(!sim.Port().isEmpty());
  const QStringList link{"--serial", sim.Port()};
  const QString program = Path("count.prg");
  QVERIFY(Write(program, "SET $D100 = 123456\r\nSET $R104 = 2.5\r\nEND\r\n"));
  QVERIFY(Write(Path("count.csv"), "P1;0;0;x;x\r\n"));

  Run r = Ctl(link + QStringList{"read-register", "100", "--type", "dint"});
  QVERIFY2(r.code == 0 && r.out.trimmed() == "0", qPrintable(Describe(r)));

  r = Ctl(link + QStringList{"upload", program, "--program-bank", "2", "--position-bank", "3"});
  QVERIFY2(r.code == 0, qPrintable(Describe(r)));
  QVERIFY2(r.out.contains("sent into program bank 2") && r.out.contains("sent into position bank 3"),
           qPrintable(Describe(r)));
  // Compiled as kvlc does: its compiled-program file lies beside it.
  QVERIFY(QFile::exists(Path("count.kvc")));

  // A start is never repeated by the link (a copy would start the program
  // again), so on a lossy line its answer may be lost and the start is
  // reported as not confirmed; the program is started on a clean line.
  sim.EndFaults();
  r = Ctl(link + QStringList{"start", "--program-bank", "2", "--position-bank", "3"});
  QVERIFY2(r.code == 0, qPrintable(Describe(r)));
  QElapsedTimer clock;
  clock.start();
  do {
    r = Ctl(link + QStringList{"read-register", "100", "--type", "dint"});
  } while (r.out.trimmed() != "123456" && clock.elapsed() < 20000);
  QVERIFY2(r.code == 0 && r.out.trimmed() == "123456", qPrintable(Describe(r)));
  do {
    r = Ctl(link + QStringList{"read-register", "104", "--type", "real"});
  } while (r.out.trimmed() != "2.5" && clock.elapsed() < 20000);
  QVERIFY2(r.out.trimmed() == "2.5", qPrintable(Describe(r)));

  // The compiled file sends the same program.
  r = Ctl(link + QStringList{"upload", Path("count.kvc"), "--program-bank", "4", "--quiet"});
  QVERIFY2(r.code == 0 && r.out.isEmpty(), qPrintable(Describe(r)));
}

// Compile errors are printed and nothing is sent: the port named does not
// even exist, which would end in exit 3 had it been opened.
void CtlE2eTest::programWithErrorsSendsNothing() {
  const QString program = Path("broken.prg");
  QVERIFY(Write(program, "SET $D100 = \r\nJUMP NOWHERE\r\n"));
  const Run r = Ctl({"--serial", "/dev/qt316ctl-no-such-port", "upload", program});
  QVERIFY2(r.code == 4, qPrintable(Describe(r)));
  QVERIFY2(r.err.contains("Linia 2") && r.err.contains("nothing was sent"), qPrintable(Describe(r)));

  const Run missing = Ctl({"--serial", "/dev/qt316ctl-no-such-port", "compare", Path("absent.cfg")});
  QVERIFY2(missing.code == 4 && missing.err.contains("absent.cfg"), qPrintable(Describe(missing)));
}

void CtlE2eTest::registersTakeExactValuesWithEitherSign() {
  Sim sim({});
  const QStringList link{"--serial", sim.Port()};
  struct Case {
    const char* type;
    const char* typed;
    const char* readBack;
  } cases[] = {{"real", "-1,5E3", "-1500"}, {"real", "0.1", "0.1"}, {"int", "-5", "-5"},
               {"word", "65535", "65535"},  {"dint", "-2147483648", "-2147483648"}};
  for (const Case& c : cases) {
    Run r = Ctl(link + QStringList{"write-register", "200", c.typed, "--type", c.type});
    QVERIFY2(r.code == 0, qPrintable(Describe(r)));
    r = Ctl(link + QStringList{"read-register", "200", "--type", c.type});
    QVERIFY2(r.code == 0 && r.out.trimmed() == c.readBack, qPrintable(Describe(r)));
  }
  // The same bits read as another type.
  const Run asWord = Ctl(link + QStringList{"read-register", "200", "--type", "int"});
  QVERIFY2(asWord.out.trimmed() == "0", qPrintable(Describe(asWord)));
}

void CtlE2eTest::silentControllerEndsWithExit3NamingThePort() {
  PtyPeer peer;
  peer.silent = true;
  const Run r = Ctl({"--serial", peer.Path(), "status"});
  QVERIFY2(r.code == 3, qPrintable(Describe(r)));
  QVERIFY2(r.err.contains(peer.Path()) && r.err.contains("no controller answers"), qPrintable(Describe(r)));
  QVERIFY2(r.ms < 5000, qPrintable(QString("took %1 ms").arg(r.ms)));
  QVERIFY(peer.Count(0x00) >= 1);
}

void CtlE2eTest::startRefusedWhileAnAxisReportsAnError() {
  PtyPeer peer;
  peer.firmwareVersion = 1.80f;
  peer.script = [&peer](const Bytes& request) {
    if (request[0] != 0x0B) return false;
    devlink::AxisStatus axes{};
    axes[2].state = static_cast<std::uint8_t>(devlink::AxisState::PositionError);
    peer.Send(ToBytes(devlink::EncodeAxisStatusReply(axes)));
    return true;
  };
  Run r = Ctl({"--serial", peer.Path(), "start"});
  QVERIFY2(r.code == 1 && r.err.contains("M3 reports position error") && r.err.contains("--force"),
           qPrintable(Describe(r)));
  QCOMPARE(peer.Count(0xBE), 0);

  r = Ctl({"--serial", peer.Path(), "start", "--program-bank", "3", "--position-bank", "5", "--force"});
  QVERIFY2(r.code == 0, qPrintable(Describe(r)));
  QCOMPARE(peer.Count(0xBE), 1);
  for (const auto& rx : peer.received())
    if (rx.payload[0] == 0xBE) QCOMPARE(rx.payload, (Bytes{0xBE, 2, 4, 0, 0}));
}

// A controller older than the oldest firmware the link supports is refused
// before anything is sent, and the message names both versions.
void CtlE2eTest::oldFirmwareIsRefusedNamingTheMinimum() {
  PtyPeer peer;
  peer.firmwareVersion = 1.60f;
  const Run r = Ctl({"--serial", peer.Path(), "stop"});
  QVERIFY2(r.code == 3 && r.err.contains("firmware 1.60, older than 1.7"), qPrintable(Describe(r)));
  QCOMPARE(peer.Count(0xBF), 0);
  QCOMPARE(peer.Count(0x96), 0);
}

// The program stop goes first, so the program starts no new motion, then
// the axis stop; losing the first does not hold back the second.
void CtlE2eTest::stopStopsTheAxesEvenWhenTheProgramStopIsLost() {
  PtyPeer peer;
  peer.firmwareVersion = 1.80f;
  Run r = Ctl({"--serial", peer.Path(), "stop"});
  QVERIFY2(r.code == 0, qPrintable(Describe(r)));
  std::vector<Bytes> order;
  for (const auto& rx : peer.received())
    if (rx.payload[0] == 0xBF || rx.payload[0] == 0x96) order.push_back(rx.payload);
  QCOMPARE(order, (std::vector<Bytes>{{0xBF}, {0x96, 0x0F}}));

  peer.Clear();
  peer.ignore = {0xBF};
  r = Ctl({"--serial", peer.Path(), "stop"});
  QVERIFY2(r.code == 3 && r.err.contains("the axes were stopped"), qPrintable(Describe(r)));
  QVERIFY(peer.Count(0xBF) >= 1);
  QCOMPARE(peer.Count(0x96), 1);
}

// A controller that stops answering halfway through a settings write: the
// restore fails with exit 3 and says the settings may be incomplete.
void CtlE2eTest::writeThatEndsEarlyIsAFailure() {
  PtyPeer peer;
  peer.firmwareVersion = 1.80f;
  devlink::AxisBlock axis{};
  axis.gear = 400;
  axis.motorResolution = 1600;
  peer.script = [&peer, axis](const Bytes& request) {
    switch (request[0]) {
      case 0x32: peer.Send(ToBytes(devlink::EncodeAxisBlockReply(request.size() > 1 ? request[1] : 0, axis))); return true;
      case 0x33: peer.Send(ToBytes(devlink::EncodeInputBlockReply({}))); return true;
      case 0x34: peer.Send(ToBytes(devlink::EncodeAnalogBlockReply({}))); return true;
      case 0x35: {
        devlink::CommBlock comm{};
        comm.com0Baud = comm.com1Baud = comm.com2Baud = 38400;
        comm.slaveAddress = 1;
        peer.Send(ToBytes(devlink::EncodeCommBlockReply(comm)));
        return true;
      }
      case 0x36: peer.Send(ToBytes(devlink::EncodeActivationReply({}))); return true;
      case 0xB2:
        peer.Send(ToBytes(devlink::EncodeByteReply(devlink::Cmd::WriteAxisBlock, static_cast<std::uint8_t>(request[1] + 1))));
        return true;
      case 0xB3: return true;  // the input block is never answered
      default: return false;
    }
  };
  const QString file = Path("peer.cfg");
  QFile::remove(file);
  Run r = Ctl({"--serial", peer.Path(), "backup", file});
  QVERIFY2(r.code == 0, qPrintable(Describe(r)));
  QVERIFY(Write(file, WithValue(Read(file), "Axis0", "Gear", "500")));
  r = Ctl({"--serial", peer.Path(), "restore", file, "--yes"}, 30000);
  QVERIFY2(r.code == 3 && r.err.contains("may now be incomplete"), qPrintable(Describe(r)));
  QVERIFY(!r.out.contains("verified"));
  QVERIFY(peer.Count(0xB3) >= 1);
}

QTEST_GUILESS_MAIN(CtlE2eTest)
#include "CtlE2eTest.moc"
