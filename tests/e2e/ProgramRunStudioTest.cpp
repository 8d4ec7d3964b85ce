// The studio's console against qtr316sim on a pseudo-terminal: a program in
// the controller's bank, started with 0xBE, shows as running with its
// current instruction, and a watch request brings its variable's value.
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "Requests.h"
#include "ProgramStateFile.h"
#include "TestSupport.h"

class ProgramRunStudioTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder recorder_;
  QProcess controller_;
  QString port_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
    // A controller whose bank 0 holds a program that counts to 5 and then
    // waits at instruction 4 for ever.
    std::string error;
    const std::string state = dir_.filePath("controller.state").toStdString();
    QVERIFY2(WriteProgramState(state, "SET N = 0\nWHILE N < 5\nSET N = N + 1\nENDWHILE\nWAIT N = 0\n", error),
             error.c_str());

    controller_.start(QT316_SIM, {"--pty", "--state", QString::fromStdString(state)});
    QVERIFY2(controller_.waitForStarted(3000), "qtr316sim did not start");
    QTRY_VERIFY_WITH_TIMEOUT(controller_.canReadLine(), 5000);
    port_ = QString::fromLocal8Bit(controller_.readLine()).trimmed();
    QVERIFY(!port_.isEmpty());
  }

  void cleanupTestCase() {
    controller_.terminate();
    controller_.waitForFinished(3000);
  }

  void startedProgramShowsRunningItsInstructionAndWatchValues() {
    StartOptions options;
    options.link = StartOptions::Link::Serial;
    options.serialPort = port_.toStdString();
    options.baud = 38400;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    console->show();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 8000);
    QTRY_VERIFY_WITH_TIMEOUT(console->Blocks().axes[0].unit == 3 && console->LiveValuesFresh(), 8000);
    console->Pages()->setCurrentWidget(console->findChild<QWidget*>("TabProgram"));
    auto* status = console->findChild<QLabel*>("Disp_ProgramStatus");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Program wyłączony"), 2000);

    // 0xBE, bank 0, positions 0.
    QVERIFY(studio.Link()->SendCodeWord(0xBE, 0x0000));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Program uruchomiony"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(console->State().IoStatus.instruction, std::uint16_t(4), 3000);
    QCOMPARE(console->State().IoStatus.runState, std::uint8_t(1));

    // The watch request the editor sends: the program's variable N (index 0).
    devlink::WatchList watch{};
    watch[0] = {controller::operand::kVariable, 0};
    const devlink::Payload poll = devlink::BuildPollWatch(watch);
    QTRY_VERIFY_WITH_TIMEOUT(
        (studio.Link()->SendPoll(poll.data(), poll.size()), console->State().WatchValues[0] == 5.0f), 3000);

    // Stop: the console shows the program off again.
    QVERIFY(studio.Link()->SendCode(0xBF));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Program wyłączony"), 3000);
  }
};

QTEST_MAIN(ProgramRunStudioTest)
#include "ProgramRunStudioTest.moc"
