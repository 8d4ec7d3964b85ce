#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "ConnectionDialog.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "SimulatedUsbDevice.h"
#include "TestSupport.h"

// QT316 --simulator: the studio finds the virtual controller on its USB
// link, connects without a click, reads its settings and polls it.
class SimulatorTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder recorder_;

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
    recorder_.Clear();
  }

  void connectsReadsSettingsAndPolls() {
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    console->show();
    auto* panel = console->findChild<QLabel*>("ConnectionStatus");
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(panel->text(), QString("Połączono z QTR316 ver.: 1,80  (qtr316sim virtual controller)"),
                              3000);
    // The settings read that the identify reply starts runs to its end.
    QTRY_COMPARE_WITH_TIMEOUT(console->findChild<QLabel*>("Label_Status")->text(),
                              QString("Ustawienia odczytane ze sterownika"), 3000);
    QCOMPARE(console->Blocks().axes[0].unit, std::uint8_t(3));  // factory unit: mm
    QVERIFY(recorder_.Boxes().isEmpty());  // the page "Konfiguracja" is not open

    // Polling runs: an axis enabled in the controller shows in the state.
    studio.Link()->SendCode2(0x94, 0x01);
    QTRY_COMPARE_WITH_TIMEOUT(console->State().AxisStatus[0].state, std::uint8_t(1), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(console->findChild<QLabel*>("Label_Status")->text(),
                              QString("Wyjście EN aktywowane"), 1000);
  }

  void unplugShowsDisconnected() {
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    studio.Console()->show();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 3000);
    studio.Simulator()->Unplug();

    QTRY_COMPARE_WITH_TIMEOUT(studio.Console()->findChild<QLabel*>("ConnectionStatus")->text(),
                              QString("Brak połączenia"), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(studio.Console()->findChild<QLabel*>("Disp_ProgramStatus")->text(), QString("----"),
                              1000);
    studio.Simulator()->PlugIn();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 3000);
  }
};

QTEST_MAIN(SimulatorTest)
#include "SimulatorTest.moc"
