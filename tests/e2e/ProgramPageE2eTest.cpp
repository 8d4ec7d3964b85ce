// The page "Program ruchu" against the virtual controller (--simulator):
// the activation settings written and read back, and a program in bank 1
// started, paused, resumed and stopped with its run state shown.

// Before any Qt header: the compiler's image has a field named like Qt's
// "slots" keyword.
#include "Compiler.h"
#include "StateFile.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "SimulatedUsbDevice.h"
#include "TestSupport.h"

using testsupport::Find;

namespace {

// The virtual controller's memory as it leaves the factory, with a program
// that never ends by itself in program bank 1.
bool StoreLoopingProgram(const std::string& statePath, std::string& error) {
  kvl::Compiler compiler;
  const auto outcome = compiler.CompileProgram(
      {kvl::SplitLines("PETLA:\nDELAY 0.1\nJUMP PETLA"), kvl::SplitLines("")}, kvl::PositionTable());
  if (!outcome.ok) {
    error = "the test program does not compile";
    return false;
  }
  std::vector<std::uint8_t> image(controller::kProgramImageSize);
  compiler.Image().Encode(image.data());
  qtrsim::NonVolatileMemory memory = qtrsim::FactoryMemory();
  qtrsim::Bank& bank = memory.programs[0];
  bank.count = compiler.Image().count;
  bank.checksum = compiler.Image().crc;
  std::copy_n(image.begin(), bank.records.size(), bank.records.begin());
  return qtrsim::SaveStateFile(statePath, memory, error);
}

}  // namespace

class ProgramPageE2eTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder recorder_;

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
  }

  void activationAndRunControl() {
    std::string error;
    QVERIFY2(StoreLoopingProgram(apppaths::ConfigFile("qtr316sim.state").toStdString(), error), error.c_str());
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    console->show();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 3000);
    auto* status = Find<QLabel>(console, "Label_Status");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Ustawienia odczytane ze sterownika"), 3000);
    console->Pages()->setCurrentWidget(Find(console, "TabProgram"));
    const qtrsim::Device& device = studio.Simulator()->Controller();
    auto* shown = Find<QLabel>(console, "Disp_ProgramStatus");
    auto click = [&](const char* name) { QTest::mouseClick(Find<QPushButton>(console, name), Qt::LeftButton); };
    auto* positions = Find<QComboBox>(console, "ComboBox_RunPosBank");
    QTRY_COMPARE_WITH_TIMEOUT(shown->text(), QString("Program wyłączony"), 2000);

    // Activation at power-on from position bank 3, written and read back.
    Find<QRadioButton>(console, "Rb_RunProgramMode_1")->setChecked(true);
    positions->setCurrentIndex(2);
    click("Btn_SaveProgSettings");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Zapisano ustawienia uruchamiania programu"), 2000);
    QCOMPARE(device.Memory().activation, (devlink::Activation{1, 0, 2}));
    Find<QRadioButton>(console, "Rb_RunProgramMode_0")->setChecked(true);
    positions->setCurrentIndex(0);
    click("BitBtn1");
    QTRY_VERIFY_WITH_TIMEOUT(Find<QRadioButton>(console, "Rb_RunProgramMode_1")->isChecked(), 3000);
    QCOMPARE(positions->currentIndex(), 2);

    click("Btn_Prog_Start");
    QTRY_COMPARE_WITH_TIMEOUT(shown->text(), QString("Program uruchomiony"), 2000);
    QCOMPARE(device.Program().positionBank, std::uint8_t(2));
    QCOMPARE(console->ControllerChecksum(), device.Memory().programs[0].checksum);
    click("Btn_Prog_Pause");
    QTRY_COMPARE_WITH_TIMEOUT(shown->text(), QString("Program wstrzymany"), 2000);
    click("Btn_Prog_Start");
    QTRY_COMPARE_WITH_TIMEOUT(shown->text(), QString("Program uruchomiony"), 2000);
    click("Btn_Prog_Stop");
    QTRY_COMPARE_WITH_TIMEOUT(shown->text(), QString("Program wyłączony"), 2000);
    // The editor holds its empty template, not the program in the
    // controller: each start says so, and nothing else opens a box.
    QVERIFY(recorder_.Count() > 0);
    for (const msgbox::Request& box : recorder_.Boxes())
      QCOMPARE(box.text, QString("Program w pamięci sterownika różni się od aktualnego."));
  }
};

QTEST_MAIN(ProgramPageE2eTest)
#include "ProgramPageE2eTest.moc"
