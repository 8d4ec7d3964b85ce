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
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "Communication.h"
#include "Main.h"
#include "MessageBox.h"
#include "NumberFormat.h"

class SerialStudioTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QProcess line_;
  QProcess controller_;

  QString StudioEnd() const { return dir_.filePath("studio"); }
  QString ControllerEnd() const { return dir_.filePath("controller"); }

  void StartController() {
    controller_.start(QT316_SIM, {"--tty", ControllerEnd(), "--baud", "38400"});
    QVERIFY2(controller_.waitForStarted(3000), "qtr316sim did not start");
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
    msgbox::SetHook([](const msgbox::Request&) { return true; });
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
    TFMain* console = studio.Console();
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
    controller_.terminate();
    QVERIFY(controller_.waitForFinished(3000));
    QTRY_COMPARE_WITH_TIMEOUT(Text(link, "Edit_ConnectStatus"), QString("Rozłączony"), 4000);
    StartController();
    QTRY_COMPARE_WITH_TIMEOUT(Text(link, "Edit_ConnectStatus"), QString("Połączony"), 4000);
  }
};

QTEST_MAIN(SerialStudioTest)
#include "SerialStudioTest.moc"
