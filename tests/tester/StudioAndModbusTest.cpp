// One controller, two links: qtr316sim serves the studio's link and its
// Modbus port at once. What the tester's master does over Modbus shows in
// the studio's console, and what the studio does shows over Modbus.
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "ConnectionDialog.h"
#include "ConsoleWindow.h"
#include "ModbusPeer.h"
#include "NumberFormat.h"
#include "TestSupport.h"

// Drives one simulator process through two links at once: the studio's console over the serial
// link and a test Modbus master over the second pseudo-terminal, checking that each side sees what
// the other does.
class StudioAndModbusTest : public QObject {
  Q_OBJECT

  static QString Text(QWidget* w, const char* name) {
    // A line edit of that name is read first and a label is the fallback, so one helper serves
    // both the console's value boxes and its status labels; the name must belong to one or the
    // other.
    if (auto* e = w->findChild<QLineEdit*>(name)) return e->text();
    return w->findChild<QLabel*>(name)->text();
  }

 private slots:
  void modbusMovesTheAxisTheStudioShows() {
    QTemporaryDir dir;
    // Settings go to a temporary directory for this test only; the override is cleared again at
    // the end so later tests start from the default.
    apppaths::SetConfigDirOverride(dir.path());
    // The console shows reals with ",", and ParseReal below reads them back with the same
    // separator.
    numfmt::SetDecimalSeparator(',');
    testsupport::BoxRecorder boxes;
    QProcess sim;
    // The simulator prints the studio link's path first and the Modbus path second, so the two
    // readLine calls must stay in this order.
    sim.start(QT316_SIM, {"--pty", "--modbus-pty"});
    QVERIFY2(sim.waitForStarted(3000), "qtr316sim did not start");
    QTRY_VERIFY_WITH_TIMEOUT(sim.canReadLine(), 5000);
    const QString linkPath = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QTRY_VERIFY_WITH_TIMEOUT(sim.canReadLine(), 5000);
    const QString modbusPath = QString::fromLocal8Bit(sim.readLine()).trimmed();

    StartOptions options;
    options.link = StartOptions::Link::Serial;
    options.serialPort = linkPath.toStdString();
    options.baud = 38400;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    console->show();
    // Modbus is only touched once the studio is connected and has read the controller's settings,
    // so the console's later changes come from Modbus and not from its own start-up reads.
    QTRY_COMPARE_WITH_TIMEOUT(Text(studio.Communication(), "Edit_ConnectStatus"), QString("Połączony"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(Text(console, "Label_Status"), QString("Ustawienia odczytane ze sterownika"), 5000);

    modbustest::MasterLine modbus(modbusPath.toStdString());
    QVERIFY(modbus.Open());
    // The value is a per-axis bit; 1 selects M1, and the window tests send 2 to the same register
    // for M2.
    QCOMPARE(modbus.Write16(10014, 1)->outcome, modbus::Outcome::Answer);  // M_ENABLE M1
    QTRY_COMPARE_WITH_TIMEOUT(Text(console, "Edit_Status_M1"), QString("Włączony"), 2000);
    // The target position 30 goes out as REAL bits in two words.
    QCOMPARE(modbus.Write32(10084, modbus::RealBits(30.0f))->outcome, modbus::Outcome::Answer);  // M1_POS_ABS
    // The lambda runs on every poll, so between remembers whether any intermediate position was
    // ever shown before the axis reached exactly 30.
    bool between = false;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          double x = 0;
          if (!numfmt::ParseReal(Text(console, "Edit_XAct_M1").toStdString(), x)) return false;
          between = between || (x > 0 && x < 30);
          return x == 30.0;
        }(),
        15000);
    QVERIFY2(between, "the console never showed M1 on its way");

    // The studio's disable reaches the axis Modbus reads.
    QTest::mouseClick(console->findChild<QPushButton*>("Btn_Dis_M1"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Text(console, "Edit_Status_M1"), QString("Wyłączony"), 2000);
    // Reads one word at 10010, M1's status, which is 0 once the studio's disable has reached the
    // axis.
    const auto status = modbus.Read(10010, 1);
    QCOMPARE(status->outcome, modbus::Outcome::Answer);
    QCOMPARE(modbus::Value16(status->data), std::uint16_t(0));
    // No message box appeared on either path.
    QCOMPARE(boxes.Count(), 0);

    sim.terminate();
    sim.waitForFinished(3000);
    apppaths::SetConfigDirOverride({});
  }
};

QTEST_MAIN(StudioAndModbusTest)
#include "StudioAndModbusTest.moc"
