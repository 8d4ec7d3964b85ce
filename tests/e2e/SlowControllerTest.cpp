// The studio against a slow controller: qtr316sim answering every request
// 150 ms late, at 9600 baud, its replies paced at that wire speed, behind a
// serial line that socat holds. The settings read that the connection starts
// and a settings write must complete, time after time.

#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "TestSupport.h"

class SlowControllerTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QProcess line_;
  QProcess controller_;
  testsupport::BoxRecorder recorder_;

  QString StudioEnd() const { return dir_.filePath("studio"); }
  QString ControllerEnd() const { return dir_.filePath("controller"); }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
    line_.start("socat", {"pty,raw,echo=0,link=" + StudioEnd(), "pty,raw,echo=0,ignoreeof,link=" + ControllerEnd()});
    QVERIFY2(line_.waitForStarted(3000), "socat did not start");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StudioEnd()) && QFile::exists(ControllerEnd()), 5000);
    controller_.start(QT316_SIM, {"--tty", ControllerEnd(), "--baud", "9600", "--delay", "150", "--baud-pace",
                                  "9600", "--state", dir_.filePath("sim.state")});
    QVERIFY2(controller_.waitForStarted(3000), "qtr316sim did not start");
  }

  void cleanupTestCase() {
    controller_.kill();
    controller_.waitForFinished(3000);
    line_.kill();
    line_.waitForFinished(3000);
  }

  void connectReadsAndWriteSavesEveryTime_data() {
    QTest::addColumn<int>("round");
    for (int round = 1; round <= 3; ++round) QTest::newRow(qPrintable(QString("round %1").arg(round))) << round;
  }

  void connectReadsAndWriteSavesEveryTime() {
    recorder_.Clear();
    StartOptions options;
    options.link = StartOptions::Link::Serial;
    options.serialPort = StudioEnd().toStdString();
    options.baud = 9600;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    LinkManager* link = studio.Link();
    QSignalSpy failed(link, &LinkManager::commandFailed);
    console->show();
    QTRY_COMPARE_WITH_TIMEOUT(link->State(), ConnState::Connected, 8000);
    QTRY_VERIFY_WITH_TIMEOUT(console->SettingsRead() && !console->SettingsReadRunning(), 15000);
    QVERIFY(!console->SettingsReadFailed());
    // The round trip was measured from the requests the replies answer.
    QVERIFY2(link->MeasuredRoundTripMs() >= 150, qPrintable(QString::number(link->MeasuredRoundTripMs())));

    QVERIFY(console->StartSettingsWrite());
    QTRY_VERIFY_WITH_TIMEOUT(!console->SettingsWriteRunning(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder_.Boxes().isEmpty(), 3000);
    QCOMPARE(recorder_.Boxes().back().text, QString("Ustawienia zapisane w sterowniku."));
    QCOMPARE(failed.count(), 0);
    link->Disconnect();
  }
};

QTEST_MAIN(SlowControllerTest)
#include "SlowControllerTest.moc"
