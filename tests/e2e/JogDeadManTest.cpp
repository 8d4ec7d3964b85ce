// The studio with its virtual controller (--simulator): a jog whose release
// goes missing stops the axis itself, not after the controller's one-second
// watchdog, which never fires while the polls go on.

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "ConnectionDialog.h"
#include "Jog.h"
#include "LoseRelease.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "SimulatedUsbDevice.h"
#include "TestSupport.h"

class JogDeadManTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder recorder_;  // boxes answered, not shown: a modal one would stop the jog

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
  }

  void axisStopsWhenTheReleaseIsLost_data() {
    QTest::addColumn<QString>("from");  // the jog window's Right key or M1+ button, or the console's M1 +
    QTest::addColumn<QString>("how");
    for (const char* from : {"jog key", "jog button", "console button"})
      for (const char* how : {"another window activated", "application inactive"})
        QTest::newRow(qPrintable(QString(from) + ", " + how)) << from << how;
  }

  void axisStopsWhenTheReleaseIsLost() {
    QFETCH(QString, from);
    QFETCH(QString, how);
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    console->show();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 3000);
    const qtrsim::Axis& m1 = studio.Simulator()->Controller().AxisAt(0);
    studio.Link()->SendCode2(0x94, 0x01);  // enable M1
    QTRY_VERIFY_WITH_TIMEOUT(m1.Enabled(), 1000);

    QWidget* window = console;
    QAbstractButton* held = nullptr;
    if (from == "console button") {
      held = console->findChild<QAbstractButton*>("Btn_JogPlus_M1");
    } else {
      window = studio.Jog();
      if (from == "jog button") held = studio.Jog()->findChild<QAbstractButton*>("Btn_NUM6");
    }
    ShowWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (held) jogtest::Hold(held);
    else QTest::keyPress(window, Qt::Key_Right);
    QTRY_VERIFY_WITH_TIMEOUT(m1.JogValue() == 500 && m1.Speed(studio.Simulator()->Controller().Memory().axes[0]) > 0,
                             1000);

    const auto taken = jogtest::LoseRelease(how, *window, held);
    QTRY_VERIFY_WITH_TIMEOUT(m1.JogValue() == 0 && !m1.Moving(), 200);
    // and the console shows the axis standing
    QTRY_COMPARE_WITH_TIMEOUT(console->State().AxisStatus[0].speed, 0.0f, 1000);
    jogtest::LetGoElsewhere();
  }
};

QTEST_MAIN(JogDeadManTest)
#include "JogDeadManTest.moc"
