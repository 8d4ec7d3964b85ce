// The studio on a serial line against qtr316sim, as a user with a USB serial
// adapter has it: socat holds the line (two pseudo-terminals joined), the
// studio opens one end and the virtual controller serves the other, so the
// controller can be stopped and started again while the studio's port stays
// open.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <csignal>

#include "AppPaths.h"
#include "Application.h"
#include "ConnectionDialog.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "TestSupport.h"

class SerialStudioTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QProcess line_;
  testsupport::BoxRecorder recorder_;  // boxes answered, not shown: a modal one would stop the run
  QProcess controller_;

  QString StudioEnd() const { return dir_.filePath("studio"); }
  QString ControllerEnd() const { return dir_.filePath("controller"); }

  // --verbose: every request the controller takes is logged, so the test can
  // count what it carried out.
  void StartController(const QStringList& faults = {}) {
    controller_.start(QT316_SIM, QStringList{"--tty", ControllerEnd(), "--baud", "38400", "--verbose"} + faults);
    QVERIFY2(controller_.waitForStarted(3000), "qtr316sim did not start");
  }
  void StopController() {
    controller_.terminate();
    QVERIFY(controller_.waitForFinished(3000));
    log_ += QString::fromLocal8Bit(controller_.readAllStandardError());
  }
  // Requests with `code` that the controller received intact and carried out.
  int Executed(const char* code) {
    log_ += QString::fromLocal8Bit(controller_.readAllStandardError());
    int n = 0;
    for (const QString& line : log_.split('\n'))
      if (line.contains(QString(" rx ") + code + " ") && !line.contains("(")) ++n;
    return n;
  }
  QString log_;

  // The studio connected over the line, its settings read, M1 enabled.
  void Connect(Studio& studio) {
    console::TFMain* console = studio.Console();
    console->show();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 8000);
    QTRY_VERIFY_WITH_TIMEOUT(console->Blocks().axes[0].unit == 3 && console->LiveValuesFresh(), 8000);
    // Enable M1, again while its answer is lost on a lossy line.
    auto enabled = [&] { return console->State().AxisStatus[0].state != 0; };
    for (int attempt = 0; attempt < 10 && !enabled(); ++attempt) {
      QTest::mouseClick(console->findChild<QPushButton*>("Btn_En_M1"), Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(studio.Link()->GetAckState() != devlink::AckState::Waiting, 3000);
      if (QTest::qWaitFor(enabled, 1000)) break;
    }
    QVERIFY(enabled());
  }

  static StartOptions SerialOptions(const QString& port) {
    StartOptions options;
    options.link = StartOptions::Link::Serial;
    options.serialPort = port.toStdString();
    options.baud = 38400;
    return options;
  }

  static QString Text(QWidget* w, const char* name) {
    if (auto* e = w->findChild<QLineEdit*>(name)) return e->text();
    return w->findChild<QLabel*>(name)->text();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
    // ignoreeof keeps the line up while no controller holds its end.
    line_.start("socat", {"pty,raw,echo=0,link=" + StudioEnd(), "pty,raw,echo=0,ignoreeof,link=" + ControllerEnd()});
    QVERIFY2(line_.waitForStarted(3000), "socat did not start");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StudioEnd()) && QFile::exists(ControllerEnd()), 5000);
    StartController();
  }

  void cleanupTestCase() {
    controller_.kill();
    controller_.waitForFinished(3000);
    line_.kill();
    line_.waitForFinished(3000);
  }

  void enableMoveStopAndRestart() {
    StartOptions options;
    options.link = StartOptions::Link::Serial;
    options.serialPort = StudioEnd().toStdString();
    options.baud = 38400;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    TFormCom* link = studio.Communication();
    console->show();
    QTRY_COMPARE_WITH_TIMEOUT(Text(link, "Edit_ConnectStatus"), QString("Połączony"), 5000);
    // Let the settings read that the connection starts run to its end.
    QTRY_COMPARE_WITH_TIMEOUT(Text(console, "Label_Status"), QString("Ustawienia odczytane ze sterownika"), 3000);

    QTest::mouseClick(console->findChild<QPushButton*>("Btn_En_M1"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Text(console, "Edit_Status_M1"), QString("Włączony"), 500);

    // Absolute move of M1 to 50: the position climbs to it, then the axis
    // reports the position reached.
    auto* target = console->findChild<QLineEdit*>("Edit_XAbs2");
    target->setText("50");
    QTest::mouseClick(console->findChild<QPushButton*>("Btn_Set_XAbs2"), Qt::LeftButton);
    double last = -1;
    bool rose = false;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          double x = 0;
          if (!numfmt::ParseReal(Text(console, "Edit_XAct_M1").toStdString(), x)) return false;
          if (x < last - 1e-6) qFatal("position went back from %f to %f", last, x);
          rose = rose || (x > 0 && x < 50);
          last = x;
          return x == 50.0 && Text(console, "Edit_Status_M1") == "Pozycja osiągnięta ";
        }(),
        10000);
    QVERIFY2(rose, "the position jumped to its target without passing between");

    // The controller stops: the link is lost about 1.5 s later. Started
    // again, it is found without a click.
    StopController();
    QTRY_COMPARE_WITH_TIMEOUT(Text(link, "Edit_ConnectStatus"), QString("Rozłączony"), 4000);
    StartController();
    QTRY_COMPARE_WITH_TIMEOUT(Text(link, "Edit_ConnectStatus"), QString("Połączony"), 4000);
  }

  // A move pressed while the controller is gone is refused, not kept: when
  // the controller comes back, nothing moves.
  void movePressedWhileTheControllerIsGoneNeverRuns() {
    Studio studio(SerialOptions(StudioEnd()));
    Connect(studio);
    console::TFMain* console = studio.Console();
    StopController();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Disconnected, 4000);
    // The live values are not shown as current any more: the last reading
    // stays, marked as such.
    QTRY_VERIFY_WITH_TIMEOUT(Text(console, "Label_StaleValues").startsWith("Odczyt z"), 1000);
    QVERIFY(Text(console, "Edit_XAct_M1") != "----");

    log_.clear();
    QTest::mouseClick(console->findChild<QPushButton*>("Btn_Set_XRelPlus"), Qt::LeftButton);
    QVERIFY(Text(console, "Label_Status").startsWith("Brak połączenia ze sterownikiem"));
    QTest::mouseClick(console->findChild<QPushButton*>("Btn_En_M1"), Qt::LeftButton);

    StartController();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 4000);
    // Enabled again by hand, M1 could move; it stays where it is.
    QTRY_VERIFY_WITH_TIMEOUT(console->LiveValuesFresh(), 3000);
    Connect(studio);
    const int polls = Executed("0x0B");
    QTRY_VERIFY_WITH_TIMEOUT(Executed("0x0B") >= polls + 10, 3000);
    QCOMPARE(Executed("0x99"), 0);
    QCOMPARE(console->State().AxisStatus[0].position, 0.0f);
  }

  // Over a line that loses 30 % of the frames each way, a relative move of
  // 10 ends 10 further or is reported as not confirmed: it never runs twice.
  void relativeMoveOverALossyLineRunsAtMostOnce() {
    StopController();
    log_.clear();
    StartController({"--drop", "0.3", "--seed", "7"});
    Studio studio(SerialOptions(StudioEnd()));
    Connect(studio);
    console::TFMain* console = studio.Console();
    LinkManager* link = studio.Link();
    int failures = 0;
    constexpr int kMoves = 6;
    for (int move = 0; move < kMoves; ++move) {
      // The last move is over: answered or given up, and M1 stands.
      QTRY_VERIFY_WITH_TIMEOUT(link->State() == ConnState::Connected &&
                                   link->GetAckState() != devlink::AckState::Waiting &&
                                   console->State().AxisStatus[0].state != std::uint8_t(devlink::AxisState::PositionMode),
                               5000);
      const int before = Executed("0x99");
      QSignalSpy failed(link, &LinkManager::commandFailed);
      QTest::mouseClick(console->findChild<QPushButton*>("Btn_Set_XRelPlus"), Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(link->GetAckState() != devlink::AckState::Waiting, 5000);
      if (!failed.isEmpty()) {
        ++failures;
        QVERIFY(Text(console, "Label_Status").startsWith("Brak potwierdzenia polecenia: pozycja względna"));
      } else {
        QCOMPARE(Executed("0x99"), before + 1);
      }
      QVERIFY2(Executed("0x99") <= before + 1, "a relative move was carried out twice");
    }
    // Every move that ran went 10, and none ran twice.
    const int ran = Executed("0x99");
    QVERIFY(ran >= kMoves - failures && ran <= kMoves);
    QTRY_VERIFY_WITH_TIMEOUT(console->State().AxisStatus[0].state == 4 &&
                                 qAbs(console->State().AxisStatus[0].position - 10.0f * ran) < 1e-3f,
                             10000);
    StopController();
    StartController();
  }

  // A controller that hangs (SIGSTOP) keeps the studio's requests unread and
  // carries them out when it wakes. The move the studio gave up meanwhile
  // runs then, seconds late: the studio stops it and says why.
  void moveGivenUpWhileTheControllerHangsIsStoppedWhenItWakes() {
    Studio studio(SerialOptions(StudioEnd()));
    Connect(studio);
    console::TFMain* console = studio.Console();
    recorder_.Clear();
    log_.clear();
    Executed("0x99");
    const int stopsBefore = Executed("0x96");
    ::kill(pid_t(controller_.processId()), SIGSTOP);
    QTest::mouseClick(console->findChild<QPushButton*>("Btn_Set_XRelPlus"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Disconnected, 5000);
    QVERIFY(Text(console, "Label_Status").startsWith("Brak potwierdzenia polecenia: pozycja względna"));
    ::kill(pid_t(controller_.processId()), SIGCONT);
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 5000);
    // The late move ran, and a stop of M1 followed it.
    QTRY_COMPARE_WITH_TIMEOUT(Executed("0x99"), 1, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(Executed("0x96") > stopsBefore, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(recorder_.Count(), qsizetype(1), 3000);
    QCOMPARE(recorder_.Boxes()[0].caption, QString("Ruch zatrzymany"));
    QVERIFY(recorder_.Boxes()[0].text.contains("Osie M1 zatrzymano"));
    QTRY_VERIFY_WITH_TIMEOUT(!studio.Link()->StopPending(), 3000);
  }

  // Over a line that loses and damages frames, every settings read either
  // completes or says that it did not: none stalls unseen.
  void settingsReadOverANoisyLineEndsOneWayOrTheOther() {
    StopController();
    StartController({"--drop", "0.2", "--corrupt", "0.1", "--seed", "11"});
    Studio studio(SerialOptions(StudioEnd()));
    console::TFMain* console = studio.Console();
    console->show();
    // The identify frames of a connect may all be lost: connect again.
    for (int attempt = 0; attempt < 5 && studio.Link()->State() != ConnState::Connected; ++attempt) {
      if (!QTest::qWaitFor([&] { return studio.Link()->State() == ConnState::Connected ||
                                        studio.Link()->State() == ConnState::NotFound; }, 5000))
        break;
      if (studio.Link()->State() == ConnState::NotFound) studio.Communication()->Connect();
    }
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 5000);
    int completed = 0;
    for (int run = 0; run < 20; ++run) {
      QTRY_VERIFY_WITH_TIMEOUT(!console->SettingsReadRunning(), 10000);
      QTRY_VERIFY_WITH_TIMEOUT(studio.Link()->State() == ConnState::Connected, 5000);
      console->StartSettingsRead();
      QTRY_VERIFY_WITH_TIMEOUT(!console->SettingsReadRunning(), 10000);
      const QString status = Text(console, "Label_Status");
      // A completed read's own text may already have been cleared after its
      // few seconds; a failure's stays.
      if (console->SettingsRead()) {
        ++completed;
      } else {
        QVERIFY2(status.startsWith("Nie odczytano ustawień") || status.startsWith("Odczyt ustawień przerwany") ||
                     status.startsWith("Połączenie utracone w trakcie odczytu"),
                 qPrintable(status));
      }
    }
    qInfo("%d of 20 settings reads completed over the noisy line", completed);
    QVERIFY(completed > 0);
    StopController();
    StartController();
  }
};

QTEST_MAIN(SerialStudioTest)
#include "SerialStudioTest.moc"
