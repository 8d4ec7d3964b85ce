// The tester's window against the virtual controller's Modbus slave, as a
// newcomer would use it: enable M1, read its status, move it to 100 and
// watch the cyclic read follow it, then read the position in pulses.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "AppPaths.h"
#include "CFtdi.h"
#include "PortSettings.h"
#include "TesterWindow.h"
#include "NumberFormat.h"
#include "SimProcess.h"
#include "TestSupport.h"

using testsupport::Find;

class TesterSimTest : public QObject {
  Q_OBJECT
 private slots:
  // Walks M1 through an enable, a REAL move to 100 and a DINT read of the same position, all
  // through the window's controls.
  void moveM1InRealAndDint() {
    // With "." the position box shows "100.000", as compared below.
    numfmt::SetDecimalSeparator('.');
    QTemporaryDir dir;
    apppaths::SetConfigDirOverride(dir.path());
    // The simulator serves Modbus only; an empty path means it printed none and nothing below can
    // connect.
    simtest::SimProcess sim({"--modbus-pty"}, /*ownPty=*/false);
    QVERIFY2(!sim.Path().empty(), "qtr316sim printed no Modbus path");
    CFtdi ftdi;
    TFComSettings settings;
    tester::TFMain window(ftdi, settings);
    testsupport::BoxRecorder boxes;
    window.show();
    // The port and baud rate are chosen before ConnectClick, which connects with what the settings
    // hold.
    QVERIFY(settings.Choose(QString::fromStdString(sim.Path()), 115200));
    window.ConnectClick();
    QTRY_VERIFY(ftdi.Connected());
    auto edit = [&](const char* name) { return Find<QLineEdit>(&window, name); };
    auto click = [&](const char* name) { Find<QPushButton>(&window, name)->click(); };

    // Enable only takes effect for the axes whose checkbox is set; here M1 alone.
    Find<QCheckBox>(&window, "CBox_AxisEnDisStop_M1")->setChecked(true);
    click("Btn_W_EnDisStop");
    QTRY_COMPARE(edit("EditErrorCode")->text(), QString("OK"));
    click("Btn_R_MX_STATUS");
    QTRY_COMPARE(edit("Edit_Val_MX_Status")->text(), QString("1"));

    edit("Edit_Val_MX_PABS")->setText("100");
    click("Btn_W_MX_PABS");
    QTRY_COMPARE(edit("EditErrorCode")->text(), QString("OK"));
    // With the cyclic read on, one click on the read button keeps asking until it is switched off,
    // so the box follows the axis as it moves.
    Find<QCheckBox>(&window, "CB_AutoRead")->setChecked(true);
    click("Btn_R_MX_POS_ACT");
    // A value other than "0" shows the axis on its way; the next wait allows the whole move 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(edit("Edit_Val_MX_PosAct")->text() != "0", 5000);  // on its way
    QTRY_COMPARE_WITH_TIMEOUT(edit("Edit_Val_MX_PosAct")->text(), QString("100.000"), 20000);
    click("Btn_R_MX_STATUS");
    QTRY_COMPARE(edit("Edit_Val_MX_Status")->text(), QString("4"));  // position reached

    // The cyclic read is stopped before the DATA_TYPE write, so later reads are the single ones
    // clicked.
    Find<QCheckBox>(&window, "CB_AutoRead")->setChecked(false);
    // Index 1 is DINT, so positions come back in pulses.
    Find<QComboBox>(&window, "Cb_Val_DATA_TYPE")->setCurrentIndex(1);
    click("Btn_W_DATA_TYPE");
    QTRY_COMPARE(edit("EditErrorCode")->text(), QString("OK"));
    click("Btn_R_MX_POS_ACT");
    QTRY_COMPARE(edit("Edit_Val_MX_PosAct")->text(), QString("40000"));  // 400 pulses per mm
    // No malformed or late frames over the whole exchange.
    QCOMPARE(window.Master().counters().badFrames, 0u);
    QCOMPARE(window.Master().counters().late, 0u);
    QCOMPARE(boxes.Count(), 0);
    apppaths::SetConfigDirOverride({});
  }
};

QTEST_MAIN(TesterSimTest)
#include "TesterSimTest.moc"
