// The page "Rejestry użytkownika" through its controls, offscreen: what each
// row and retentive button sends byte for byte, what it refuses, its
// config.ini keys, and, inside the console on the in-process USB link with
// timers the test ticks, the 0x0E polls it joins and the values it shows.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "AppPaths.h"
#include "controller/BytePack.h"
#include "ConsoleRig.h"
#include "HandClock.h"
#include "InProcessHid.h"
#include "IniFile.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "PlayedController.h"
#include "PageRig.h"
#include "TestLinkClient.h"
#include "TestSupport.h"
#include "UserRegisters.h"
#include "ValueEntry.h"

using played::Bytes;

namespace {

constexpr std::size_t kPayloadSize = 63;

Bytes Payload(const QByteArray& head) {
  Bytes p(kPayloadSize, 0);
  std::copy(head.begin(), head.end(), p.begin());
  return p;
}

QString Row(const char* control, int row) { return QString("%1%2").arg(control).arg(row); }

struct RegistersRig : PageRig<UserRegisterPage> {
  void SetRow(int row, const QString& type, const QString& address, const QString& value) {
    W<QComboBox>(Row("Cb_Type_UserReg", row))->setCurrentText(type);
    W<QLineEdit>(Row("Edit_AddrUserReg", row))->setText(address);
    W<QLineEdit>(Row("Edit_NewValUserReg", row))->setText(value);
  }
};

// The whole console on the link, its timers ticked by the test.
struct RegistersConsoleRig : ConsoleRig {
  void ShowPage(const char* name) {
    console.Pages()->setCurrentWidget(testsupport::Find(&console, name));
  }
  // The 0x0E requests sent during `ticks` poll ticks.
  std::vector<Bytes> PollsOver(int ticks) {
    device.reports.clear();
    for (int i = 0; i < ticks; ++i) {
      clock.Fire("TimerReadData");
      QTest::qWait(0);
    }
    std::vector<Bytes> polls;
    for (const Bytes& r : device.reports)
      if (r.size() > 1 && r[1] == 0x0E) polls.emplace_back(r.begin() + 1, r.end());
    return polls;
  }
  QLineEdit* Actual(int row) { return testsupport::Find<QLineEdit>(&console, Row("Edit_ActValUserReg", row)); }
  void Reply(const Bytes& b) { console.DispatchReply(b.data(), b.size()); }
};

// A 0x0E reply whose row values are the given four-byte groups, zero after.
Bytes ValuesReply(std::initializer_list<std::array<std::uint8_t, 4>> rows) {
  Bytes reply(1 + 4 * 15, 0);
  reply[0] = 0x0E;
  std::size_t at = 1;
  for (const auto& r : rows) {
    std::copy(r.begin(), r.end(), reply.begin() + at);
    at += 4;
  }
  return reply;
}

}  // namespace

class UserRegistersTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
    QFile::remove(QString::fromStdString(apppaths::ConfigIniPath()));  // each test starts from the defaults
  }

  void rowWrites_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("sent");  // empty: refused, nothing sent
    QTest::addColumn<bool>("valueRed");    // the new-value box turned light red
    QTest::newRow("INT -5 at 1002") << 3 << "INT" << "1002" << "-5" << QByteArray::fromHex("8e01ea03fbff") << false;
    QTest::newRow("WORD 65535 at 0") << 1 << "WORD" << "0" << "65535" << QByteArray::fromHex("8e000000ffff") << false;
    QTest::newRow("WORD hex at 1999") << 9 << "WORD" << "1999" << "$FF" << QByteArray::fromHex("8e00cf07ff00") << false;
    QTest::newRow("DINT -2 at 1998") << 15 << "DINT" << "1998" << "-2" << QByteArray::fromHex("8e02ce07feffffff")
                                     << false;
    QTest::newRow("REAL 3,5") << 7 << "REAL" << "1000" << "3,5" << QByteArray::fromHex("8e03e80300006040") << false;
    QTest::newRow("REAL with a point") << 7 << "REAL" << "1000" << "2.5" << QByteArray::fromHex("8e03e80300002040")
                                       << false;
    QTest::newRow("INT above its range") << 2 << "INT" << "10" << "40000" << QByteArray() << true;
    QTest::newRow("WORD below 0") << 2 << "WORD" << "10" << "-1" << QByteArray() << true;
    QTest::newRow("REAL not a number") << 2 << "REAL" << "10" << "1,2,3" << QByteArray() << true;
    QTest::newRow("empty value") << 2 << "DINT" << "10" << "" << QByteArray() << true;
    QTest::newRow("DINT at 1999") << 4 << "DINT" << "1999" << "1" << QByteArray() << false;
    QTest::newRow("address 2000") << 4 << "WORD" << "2000" << "1" << QByteArray() << false;
    // its low 16 bits would be address 4: another register
    QTest::newRow("address 65540") << 4 << "WORD" << "65540" << "1" << QByteArray() << false;
    QTest::newRow("no address") << 4 << "WORD" << "" << "1" << QByteArray() << false;
  }

  void rowWrites() {
    QFETCH(int, row);
    QFETCH(QString, type);
    QFETCH(QString, address);
    QFETCH(QString, value);
    QFETCH(QByteArray, sent);
    QFETCH(bool, valueRed);
    RegistersRig rig;
    QVERIFY(rig.LinkReady());
    rig.SetRow(row, type, address, value);
    rig.Click(QString("Btn_SetValUserReg%1").arg(row, 2, 10, QChar('0')));
    auto* box = rig.W<QLineEdit>(Row("Edit_NewValUserReg", row));
    QCOMPARE(Background(box) == ToQColor(colors::kError), valueRed);
    if (sent.isEmpty()) {
      QVERIFY(rig.device.reports.empty());  // the in-process link writes at once
      QCOMPARE(rig.boxes.Count(), 1);
      QVERIFY(rig.boxes.Boxes()[0].text.startsWith(QString("Wiersz %1: „%2”").arg(row).arg(valueRed ? value : address)));
      QVERIFY(rig.boxes.Boxes()[0].text.contains("Nic nie zostało wysłane"));
      return;
    }
    QTRY_COMPARE(rig.Sent().size(), std::size_t(1));
    QCOMPARE(rig.Sent()[0], Payload(sent));
    QCOMPARE(rig.boxes.Count(), 0);
  }

  // A corrected value takes the normal background again when it is sent.
  void correctedValueClearsTheMark() {
    RegistersRig rig;
    QVERIFY(rig.LinkReady());
    rig.SetRow(5, "INT", "20", "x");
    rig.Click("Btn_SetValUserReg05");
    auto* box = rig.W<QLineEdit>("Edit_NewValUserReg5");
    QCOMPARE(Background(box), ToQColor(colors::kError));
    box->setText("7");
    rig.Click("Btn_SetValUserReg05");
    QTRY_COMPARE(rig.Sent().size(), std::size_t(1));
    QVERIFY(Background(box) != ToQColor(colors::kError));
  }

  void retentiveButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("confirm");  // the answer to the question, when one is asked
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("read") << "Btn_UserRegRetentRead" << true << QByteArray::fromHex("900510");
    QTest::newRow("save") << "Btn_UserRegRetentSave" << true << QByteArray::fromHex("900610");
    QTest::newRow("reset") << "Btn_UserRegRetentReset" << true << QByteArray::fromHex("900710");
    QTest::newRow("reset cancelled") << "Btn_UserRegRetentReset" << false << QByteArray();
  }

  void retentiveButtons() {
    QFETCH(QString, button);
    QFETCH(bool, confirm);
    QFETCH(QByteArray, sent);
    RegistersRig rig;
    QVERIFY(rig.LinkReady());
    const testsupport::BoxRecorder asked({confirm});
    rig.Click(button);
    QCOMPARE(asked.Count(), button.endsWith("Reset") ? 1 : 0);
    if (sent.isEmpty()) {
      QVERIFY(rig.device.reports.empty());
      return;
    }
    QTRY_COMPARE(rig.Sent().size(), std::size_t(1));
    QCOMPARE(rig.Sent()[0], Payload(sent));
  }

  void rowsInConfigIni() {
    const std::string path = apppaths::ConfigIniPath();
    {
      RegistersRig rig;
      QCOMPARE(rig.W<QLineEdit>("Edit1")->text(), QString("Rejestr A"));
      QCOMPARE(rig.W<QLineEdit>("Edit15")->text(), QString("Rejestr O"));
      QCOMPARE(rig.W<QLineEdit>("Edit_AddrUserReg15")->text(), QString("28"));
      rig.W<QLineEdit>("Edit2")->setText("Licznik");
      rig.SetRow(2, "REAL", "1500", "0");
      IniFile ini(path);
      rig.page.SaveSettings(ini);
      QVERIFY(ini.Save());
    }
    IniFile written(path);
    QCOMPARE(written.ReadString("UserRegister", "Edit2_name", ""), std::string("Licznik"));
    QCOMPARE(written.ReadString("UserRegister", "Edit2_addr", ""), std::string("1500"));
    QCOMPARE(written.ReadInteger("UserRegister", "Edit2_type", -1), 3L);
    written.WriteInteger("UserRegister", "Edit3_type", 9);  // no such type: WORD
    written.WriteInteger("UserRegister", "Edit1_type", 1);
    QVERIFY(written.Save());
    UserRegisterPage page;
    page.LoadSettings(IniFile(path));
    QCOMPARE(testsupport::Find<QLineEdit>(&page, "Edit2")->text(), QString("Licznik"));
    QCOMPARE(testsupport::Find<QLineEdit>(&page, "Edit_AddrUserReg2")->text(), QString("1500"));
    QCOMPARE(testsupport::Find<QComboBox>(&page, "Cb_Type_UserReg2")->currentText(), QString("REAL"));
    QCOMPARE(testsupport::Find<QComboBox>(&page, "Cb_Type_UserReg3")->currentText(), QString("WORD"));
    QCOMPARE(testsupport::Find<QComboBox>(&page, "Cb_Type_UserReg1")->currentText(), QString("INT"));
  }

  // The console keeps the rows when it closes and brings them back.
  void consoleKeepsTheRows() {
    {
      console::TFMain console;
      console.show();
      testsupport::Find<QLineEdit>(&console, "Edit3")->setText("Temperatura");
      testsupport::Find<QLineEdit>(&console, "Edit_AddrUserReg3")->setText("1200");
      testsupport::Find<QComboBox>(&console, "Cb_Type_UserReg3")->setCurrentText("REAL");
      console.close();
    }
    console::TFMain console;
    QCOMPARE(testsupport::Find<QLineEdit>(&console, "Edit3")->text(), QString("Temperatura"));
    QCOMPARE(testsupport::Find<QLineEdit>(&console, "Edit_AddrUserReg3")->text(), QString("1200"));
    QCOMPARE(testsupport::Find<QComboBox>(&console, "Cb_Type_UserReg3")->currentText(), QString("REAL"));
  }

  // The console asks for the 15 addresses only while the page is open.
  void pollsWhileThePageIsOpen() {
    RegistersConsoleRig rig;
    rig.Connect();
    QVERIFY(rig.PollsOver(6).empty());
    rig.ShowPage("TabUserRegisters");
    testsupport::Find<QLineEdit>(&rig.console, "Edit_AddrUserReg2")->setText("1998");
    const auto polls = rig.PollsOver(6);
    QCOMPARE(polls.size(), std::size_t(2));  // every third tick
    QCOMPARE(polls[0].size(), kPayloadSize);
    QCOMPARE(controller::GetU16(&polls[0][1]), std::uint16_t(0));
    QCOMPARE(controller::GetU16(&polls[0][3]), std::uint16_t(1998));
    QCOMPARE(controller::GetU16(&polls[0][29]), std::uint16_t(28));
    rig.ShowPage("TabManual");
    QVERIFY(rig.PollsOver(6).empty());
  }

  // A tool window's registers are asked for while the page is closed; their
  // values go to it, never into the page's rows. With the page open, the
  // page's request goes and the window hears which addresses it asked.
  void toolWindowRegistersWhileThePageIsClosed() {
    RegistersConsoleRig rig;
    rig.Connect();
    bool wanted = true;
    devlink::RegisterAddresses mine{};
    mine.fill(1002);
    std::vector<std::pair<devlink::RegisterAddresses, Bytes>> heard;
    rig.console.SetRegisterPoll(
        [&]() -> std::optional<devlink::RegisterAddresses> {
          if (wanted) return mine;
          return std::nullopt;
        },
        [&](const devlink::RegisterAddresses& asked, std::span<const std::uint8_t> reply) {
          heard.emplace_back(asked, Bytes(reply.begin(), reply.end()));
        });
    const auto polls = rig.PollsOver(6);
    QCOMPARE(polls.size(), std::size_t(2));  // every third tick, as the page's
    for (std::size_t slot = 0; slot < 15; ++slot) QCOMPARE(controller::GetU16(&polls[0][1 + 2 * slot]), std::uint16_t(1002));
    const QString before = rig.Actual(1)->text();
    heard.clear();
    rig.Reply(ValuesReply({{0xFB, 0xFF, 0, 0}}));
    QCOMPARE(heard.size(), std::size_t(1));
    QCOMPARE(heard[0].first, mine);
    QCOMPARE(heard[0].second[1], std::uint8_t(0xFB));
    QCOMPARE(rig.Actual(1)->text(), before);

    rig.ShowPage("TabUserRegisters");
    const auto pagePolls = rig.PollsOver(3);
    QCOMPARE(pagePolls.size(), std::size_t(1));
    QCOMPARE(controller::GetU16(&pagePolls[0][3]), std::uint16_t(2));  // the page's row 2
    heard.clear();
    rig.Reply(ValuesReply({{0xFB, 0xFF, 0, 0}}));
    QCOMPARE(rig.Actual(1)->text(), QString("65531"));  // row 1 reads WORD
    QCOMPARE(heard.size(), std::size_t(1));
    QCOMPARE(heard[0].first[1], std::uint16_t(2));

    // Nothing wanted and the page closed: no 0x0E at all.
    rig.ShowPage("TabManual");
    wanted = false;
    QVERIFY(rig.PollsOver(6).empty());
  }

  // Values come with every poll cycle: a row whose value and colour stay
  // is not repainted.
  void unchangedRowsRepaintNothing() {
    RegistersConsoleRig rig;
    rig.Connect();
    rig.ShowPage("TabUserRegisters");
    rig.console.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.console));
    QCOMPARE(rig.PollsOver(3).size(), std::size_t(1));
    testsupport::PaintCounter counter;
    for (int row = 1; row <= 15; ++row) counter.Watch(rig.Actual(row));
    rig.Reply(ValuesReply({{5, 0, 0, 0}, {6, 0, 0, 0}}));
    QTRY_VERIFY(counter.paints.value("Edit_ActValUserReg2") > 0);
    counter.paints.clear();
    rig.Reply(ValuesReply({{5, 0, 0, 0}, {9, 0, 0, 0}}));
    QTRY_VERIFY(counter.paints.value("Edit_ActValUserReg2") > 0);
    QCOMPARE(rig.Actual(2)->text(), QString("9"));
    QCOMPARE(rig.Actual(1)->text(), QString("5"));
    for (int row = 1; row <= 15; ++row)
      if (row != 2) QVERIFY2(!counter.paints.contains(Row("Edit_ActValUserReg", row)), qPrintable(QString::number(row)));
  }

  void valuesShown() {
    numfmt::SetDecimalSeparator(',');
    RegistersConsoleRig rig;
    rig.console.SetDecimalPlaces(2);
    rig.Connect();
    rig.ShowPage("TabUserRegisters");
    auto type = [&](int row, const char* t) {
      testsupport::Find<QComboBox>(&rig.console, Row("Cb_Type_UserReg", row))->setCurrentText(t);
    };
    type(2, "INT");
    type(3, "REAL");
    type(4, "DINT");
    testsupport::Find<QLineEdit>(&rig.console, "Edit_AddrUserReg5")->setText("abc");
    QCOMPARE(rig.PollsOver(3).size(), std::size_t(1));
    std::array<std::uint8_t, 4> pi{};
    controller::PutF32(3.14159f, pi.data());
    rig.Reply(ValuesReply({{0xFF, 0xFF, 0, 0}, {0xFF, 0xFF, 0, 0}, pi, {0xFE, 0xFF, 0xFF, 0xFF}, {1, 0, 0, 0}}));
    const QColor green = ToQColor(colors::kReceived);
    QCOMPARE(rig.Actual(1)->text(), QString("65535"));
    QCOMPARE(rig.Actual(2)->text(), QString("-1"));
    QCOMPARE(rig.Actual(3)->text(), QString("3,14"));
    QCOMPARE(rig.Actual(4)->text(), QString("-2"));
    for (int row : {1, 2, 3, 4}) QCOMPARE(Background(rig.Actual(row)), green);
    // no register address: no value, in red
    QCOMPARE(rig.Actual(5)->text(), QString("----"));
    QCOMPARE(Background(rig.Actual(5)), ToQColor(colors::kError));

    // A REAL that is no number is marked, its text left.
    std::array<std::uint8_t, 4> nan{0, 0, 0xC0, 0x7F};
    rig.Reply(ValuesReply({{0xFF, 0xFF, 0, 0}, {0xFF, 0xFF, 0, 0}, nan}));
    QCOMPARE(rig.Actual(3)->text(), QString("3,14"));
    QCOMPARE(Background(rig.Actual(3)), ToQColor(colors::kError));

    // An address changed after the poll: its value belongs to the old one.
    testsupport::Find<QLineEdit>(&rig.console, "Edit_AddrUserReg1")->setText("100");
    rig.Reply(ValuesReply({{7, 0, 0, 0}, {7, 0, 0, 0}}));
    QCOMPARE(rig.Actual(1)->text(), QString("65535"));
    QCOMPARE(rig.Actual(2)->text(), QString("7"));

    // Leaving the page keeps the last texts and colours.
    rig.ShowPage("TabManual");
    rig.console.DisplayDataTimer();
    QCOMPARE(rig.Actual(2)->text(), QString("7"));
    QCOMPARE(Background(rig.Actual(2)), green);

    // The link lost by silence: no value is shown as current.
    rig.device.silent = true;
    QVERIFY(rig.clock.Fire("TimerReadData", 31));
    QCOMPARE(rig.link.State(), ConnState::Disconnected);
    rig.console.DisplayDataTimer();
    QCOMPARE(rig.Actual(2)->text(), QString("----"));
    QCOMPARE(Background(rig.Actual(2)), ToQColor(colors::kIdle));
  }
};

QTEST_MAIN(UserRegistersTest)
#include "UserRegistersTest.moc"
