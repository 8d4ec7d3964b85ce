// The page "Rejestry użytkownika" against the virtual controller
// (--simulator): a written register comes back through the polls, and the
// retentive buttons save, refuse a second save within a second, read back
// and reset.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

class UserRegistersE2eTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder recorder_;  // the reset's question is answered OK

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
  }

  void watchWriteAndRetentiveMemory() {
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    console->show();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(Find<QLabel>(console, "Label_Status")->text(),
                              QString("Ustawienia odczytane ze sterownika"), 3000);
    console->Pages()->setCurrentWidget(Find(console, "TabUserRegisters"));
    const qtrsim::Device& device = studio.Simulator()->Controller();
    auto* status = Find<QLabel>(console, "Label_Status");
    auto* actual = Find<QLineEdit>(console, "Edit_ActValUserReg1");
    auto click = [&](const char* name) { QTest::mouseClick(Find<QPushButton>(console, name), Qt::LeftButton); };
    auto write = [&](const QString& value) {
      Find<QLineEdit>(console, "Edit_NewValUserReg1")->setText(value);
      click("Btn_SetValUserReg01");
      QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Rejestr użytkownika zapisany"), 2000);
      QTRY_COMPARE_WITH_TIMEOUT(actual->text(), value, 2000);  // through the polls
    };

    // Row 1 watches a DINT at the end of the retentive area.
    Find<QComboBox>(console, "Cb_Type_UserReg1")->setCurrentText("DINT");
    Find<QLineEdit>(console, "Edit_AddrUserReg1")->setText("1998");
    write("-123456");
    QCOMPARE(device.Registers().Word(1998), std::uint16_t(0x1DC0));
    QCOMPARE(device.Registers().Word(1999), std::uint16_t(0xFFFE));

    // Two saves one right after the other: the first is kept, the second
    // refused by the controller (a save at most once a second).
    click("Btn_UserRegRetentSave");
    click("Btn_UserRegRetentSave");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Błąd. Zapis nie może odbywac się częściej niż co 1 sek."),
                              2000);
    QCOMPARE(device.Memory().retentive[998], std::uint16_t(0x1DC0));
    QCOMPARE(device.Memory().retentive[999], std::uint16_t(0xFFFE));
    write("5");

    // Reading the retentive memory brings the saved value back.
    click("Btn_UserRegRetentRead");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Rejestry 1000...1999 odczytane z pamięci nieulotnej."), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(actual->text(), QString("-123456"), 2000);

    click("Btn_UserRegRetentReset");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Rejestry 1000...1999 zresetowane do wartości 0."), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(actual->text(), QString("0"), 2000);
    QCOMPARE(device.Memory().retentive[999], std::uint16_t(0));
    QCOMPARE(recorder_.Count(), 1);  // the reset's question
  }
};

QTEST_MAIN(UserRegistersE2eTest)
#include "UserRegistersE2eTest.moc"
