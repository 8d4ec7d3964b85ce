// TFormCom with timers the test ticks by hand: the status display, the USB
// link's connect / loss / recovery, the serial retries, the search, and the
// settings in config.ini. Every tick is one call, so the counting rules are
// checked exactly; the real-time behaviour is in the end-to-end tests.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <map>

#include "AppPaths.h"
#include "Communication.h"
#include "FormView.h"
#include "HandClock.h"
#include "InProcessHid.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "PlayedController.h"
#include "PtyPeer.h"
#include "TestLinkClient.h"
#include "ValueEntry.h"

using played::Bytes;

namespace {

struct Rig : FormView {
  TestLinkClient client;
  devlink::InProcessHidController hid;
  HandClock clock;
  TFormCom form;
  played::UsbController device{hid};

  Rig() : FormView(form), form(nullptr, hid, client, clock.Factory()) { client.form = &form; }
  ~Rig() {
    if (hid.IsPlugged(device)) hid.Unplug(device);
  }

};

}  // namespace

class FormComTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void startsDisconnectedWithTheTimersOfTheDesign();
  void showComInfoStates_data();
  void showComInfoStates();
  void usbPlugConnectsAndLossIsCountedInPollTicks();
  void usbCommandPausesPollingForOneTimeout();
  void usbUnplugDisconnectsAtTheNextCheck();
  void usbAfterDisconnectACommandStillGoesOut();
  void usbDeviceInUseElsewhereIsNotUsed();
  void serialAnswerStopsRetriesEvenWhilePolling();
  void serialUnansweredCommandResumesPolling();
  void serialDisconnectForgetsTheWaitingCommand();
  void searchTriesEveryPortAndBaudRate();
  void settingsFromConfigIni_data();
  void settingsFromConfigIni();
  void settingsWrittenBack();
  void commandLineChoices();

 private:
  void ConnectUsb(Rig& rig);
  void ConnectSerial(Rig& rig, PtyPeer& peer);

  QTemporaryDir configDir_;
};

void FormComTest::init() {
  QVERIFY(configDir_.isValid());
  QFile::remove(configDir_.filePath("config.ini"));
  apppaths::SetConfigDirOverride(configDir_.path());
  numfmt::SetDecimalSeparator(',');
}

void FormComTest::ConnectUsb(Rig& rig) {
  rig.hid.Plug(rig.device);
  QTRY_VERIFY(rig.form.UsbAttached());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QTRY_COMPARE(rig.client.Replies(0x00), 1);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(rig.form.LinkActive());
  QCOMPARE(rig.Status(), QString("Połączony"));
}

// Connect, the wait before identifying, and the first identify frame, which
// the peer answers.
void FormComTest::ConnectSerial(Rig& rig, PtyPeer& peer) {
  rig.Click("comSerial");
  rig.W<QComboBox>("ComboBox_ComName")->setEditText(peer.Path());
  rig.Click("Btn_ComConnect");
  QCOMPARE(rig.Status(), QString("Port otwarty"));
  QCOMPARE(rig.form.SearchState(), int(TFormCom::kSearchConnect));
  QVERIFY(rig.clock.Fire("TimerCom"));
  QCOMPARE(rig.clock["TimerCom"].interval, 200);
  QVERIFY(rig.clock.Fire("TimerCom"));
  QCOMPARE(rig.clock["TimerCom"].interval, 50);
  QVERIFY(rig.clock.Fire("TimerCom"));
  QTRY_COMPARE(rig.client.Replies(0x00), 1);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Połączony"));
  QVERIFY(rig.form.IsPolling());
  // The settings read is over.
  QTRY_COMPARE(rig.client.Replies(0x36), 1);
  QCOMPARE(rig.form.GetAckState(), devlink::AckState::Idle);
}

void FormComTest::startsDisconnectedWithTheTimersOfTheDesign() {
  Rig rig;
  QCOMPARE(rig.Status(), QString("Rozłączony"));
  QCOMPARE(Background(rig.W<QLineEdit>("Edit_ConnectStatus")), ToQColor(colors::kError));
  QVERIFY(rig.W<QRadioButton>("comUSBHID")->isChecked());
  QCOMPARE(rig.form.TransportType(), int(TFormCom::kUsb));
  QVERIFY(!rig.W<QComboBox>("ComboBox_ComName")->isEnabled());
  QCOMPARE(rig.W<QComboBox>("ComboBox_Baudrate")->currentText(), QString("38400"));
  QCOMPARE(rig.W<QProgressBar>("ProgressBar_ComSearch")->maximum(), 64);
  QCOMPARE(rig.W<QLabel>("Label_FirmwareInfo")->text(), QString("---"));
  struct Expect { const char* name; bool active; int interval; };
  for (const Expect& e : {Expect{"TimerCom", true, 20}, Expect{"TimeCheckConnection", true, 200},
                          Expect{"TimerReadData", false, 0}, Expect{"TimerTimeout", false, 0}}) {
    QCOMPARE(rig.clock[e.name].active, e.active);
    if (e.active) QCOMPARE(rig.clock[e.name].interval, e.interval);
  }
}

void FormComTest::showComInfoStates_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("serial");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QColor>("colour");
  QTest::addColumn<bool>("controlsEnabled");
  QTest::addColumn<bool>("searchEnabled");
  QTest::addColumn<QString>("firmware");
  QTest::addColumn<int>("notConnectedCalls");
  const QColor red = ToQColor(colors::kError);
  QTest::newRow("0 port closed") << 0 << true << "Port zamknięty" << red << true << true << "---" << 1;
  QTest::newRow("1 port open") << 1 << true << "Port otwarty" << ToQColor(colors::kClamped) << false << false << "1,70" << 0;
  QTest::newRow("2 disconnected") << 2 << true << "Rozłączony" << red << true << true << "---" << 1;
  QTest::newRow("2 disconnected, USB") << 2 << false << "Rozłączony" << red << true << false << "---" << 1;
  QTest::newRow("3 connected") << 3 << true << "Połączony" << ToQColor(colors::kReceived) << false << false << "1,70" << 0;
  QTest::newRow("4 not found") << 4 << true << "Nie znaleziono urządzenia" << red << true << true << "1,70" << 0;
}

// Each state after "Połączony" with firmware 1.70: text, colour, which
// controls are usable, whether the versions stay, and what the console hears.
void FormComTest::showComInfoStates() {
  QFETCH(int, state);
  QFETCH(bool, serial);
  QFETCH(QString, text);
  QFETCH(QColor, colour);
  QFETCH(bool, controlsEnabled);
  QFETCH(bool, searchEnabled);
  QFETCH(QString, firmware);
  QFETCH(int, notConnectedCalls);

  Rig rig;
  if (serial) rig.Click("comSerial");
  rig.client.firmware = 1.70f;
  rig.client.hardware = 2.0f;
  rig.form.ShowComInfo(TFormCom::kConnected);
  QCOMPARE(rig.W<QLabel>("Label_HardwareInfo")->text(), QString("2,00"));
  const int connectedBefore = rig.client.connectedShown;
  const int notConnectedBefore = rig.client.notConnectedShown;

  rig.form.ShowComInfo(state);
  QCOMPARE(rig.Status(), text);
  QCOMPARE(Background(rig.W<QLineEdit>("Edit_ConnectStatus")), colour);
  QCOMPARE(rig.W<QPushButton>("Btn_ComConnect")->isEnabled(), controlsEnabled);
  QCOMPARE(rig.W<QRadioButton>("comSerial")->isEnabled(), controlsEnabled);
  QCOMPARE(rig.W<QPushButton>("Btn_Disconnect")->isEnabled(), !controlsEnabled);
  QCOMPARE(rig.W<QPushButton>("Btn_ComSearch")->isEnabled(), searchEnabled);
  QCOMPARE(rig.W<QComboBox>("ComboBox_Baudrate")->isEnabled(), searchEnabled);
  QCOMPARE(rig.W<QLabel>("Label_FirmwareInfo")->text(), firmware);
  QCOMPARE(rig.client.notConnectedShown - notConnectedBefore, notConnectedCalls);
  QCOMPARE(rig.client.connectedShown - connectedBefore, state == TFormCom::kConnected ? 1 : 0);
}

void FormComTest::usbPlugConnectsAndLossIsCountedInPollTicks() {
  Rig rig;
  rig.hid.Plug(rig.device);
  QTRY_VERIFY(rig.form.UsbAttached());
  // The attach is seen at the next check: the identify command goes out.
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(static_cast<int>(rig.device.reports.size()), 1);
  Bytes identify(64, 0);
  identify[0] = 0x01;
  QCOMPARE(rig.device.reports[0], identify);

  QTRY_COMPARE(rig.client.Replies(0x00), 1);
  QCOMPARE(rig.form.ConnState(), int(TFormCom::kConnected));
  QVERIFY(!rig.form.LinkActive());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(rig.form.LinkActive());
  QVERIFY(rig.form.IsPolling());
  QCOMPARE(rig.clock["TimerReadData"].interval, 50);
  QCOMPARE(rig.Status(), QString("Połączony"));
  QCOMPARE(rig.W<QLabel>("Label_FirmwareInfo")->text(), QString("1,70"));
  QCOMPARE(rig.W<QLabel>("Label_HardwareInfo")->text(), QString("2,00"));
  QCOMPARE(rig.client.connectedShown, 1);

  // Thirty poll ticks without a reply are tolerated; the thirty-first marks
  // the link lost, which the next check shows.
  QTRY_COMPARE(rig.client.Replies(0x36), 1);
  rig.device.silent = true;
  QVERIFY(rig.clock.Fire("TimerReadData", 30));
  QCOMPARE(rig.form.ConnState(), int(TFormCom::kConnected));
  QVERIFY(rig.clock.Fire("TimerReadData"));
  QCOMPARE(rig.form.ConnState(), int(TFormCom::kDisconnected));
  QCOMPARE(rig.client.polls, 31);
  QCOMPARE(rig.Status(), QString("Połączony"));
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Rozłączony"));
  QVERIFY(rig.form.IsPolling());  // polling goes on, so the link can come back

  // The controller answers again: connected without a click.
  rig.device.silent = false;
  QVERIFY(rig.clock.Fire("TimerReadData"));
  QTRY_COMPARE(rig.form.ConnState(), int(TFormCom::kConnected));
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Połączony"));
  QVERIFY(rig.form.LinkActive());
}

void FormComTest::usbCommandPausesPollingForOneTimeout() {
  Rig rig;
  ConnectUsb(rig);
  rig.device.silent = true;
  rig.form.SendCode2(0x94, 0x01);
  QVERIFY(!rig.form.IsPolling());
  QVERIFY(rig.clock["TimerTimeout"].active);
  QCOMPARE(rig.clock["TimerTimeout"].interval, 100);
  QCOMPARE(rig.device.reports.back()[1], std::uint8_t{0x94});
  QCOMPARE(rig.device.reports.back()[2], std::uint8_t{0x01});
  // Nothing is repeated over USB: the time-out resumes polling.
  const auto sent = rig.device.reports.size();
  QVERIFY(rig.clock.Fire("TimerTimeout"));
  QVERIFY(!rig.clock["TimerTimeout"].active);
  QVERIFY(rig.form.IsPolling());
  QCOMPARE(rig.device.reports.size(), sent);

  // An acknowledging reply resumes polling before the time-out.
  rig.device.silent = false;
  rig.form.SendCodeWord(0x8C, 0x0105);
  Bytes word(64, 0);
  word[0] = 0x01;
  word[1] = 0x8C;
  word[2] = 0x05;  // the value, low byte first, then two zeros
  word[3] = 0x01;
  QCOMPARE(rig.device.reports.back(), word);
  QVERIFY(!rig.form.IsPolling());
  QTRY_VERIFY(rig.form.IsPolling());
}

void FormComTest::usbUnplugDisconnectsAtTheNextCheck() {
  Rig rig;
  ConnectUsb(rig);
  rig.hid.Unplug(rig.device);
  QTRY_VERIFY(!rig.form.UsbAttached());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Rozłączony"));
  QVERIFY(!rig.form.IsPolling());
  QVERIFY(!rig.form.LinkActive());
  QCOMPARE(rig.W<QLabel>("Label_FirmwareInfo")->text(), QString("---"));
}

void FormComTest::usbAfterDisconnectACommandStillGoesOut() {
  Rig rig;
  ConnectUsb(rig);
  rig.Click("Btn_Disconnect");
  QCOMPARE(rig.Status(), QString("Rozłączony"));
  QVERIFY(!rig.form.IsPolling());
  rig.device.silent = true;
  rig.form.SendCode(0xBF);
  QCOMPARE(rig.device.reports.back()[1], std::uint8_t{0xBF});
  QVERIFY(rig.clock.Fire("TimerTimeout"));
  QVERIFY(rig.form.IsPolling());
}

void FormComTest::usbDeviceInUseElsewhereIsNotUsed() {
  Rig rig;
  rig.hid.Plug(rig.device);
  rig.hid.SetInUseElsewhere(rig.device, true);
  QTRY_COMPARE(rig.hid.OpenHandles(rig.device), 0);
  QCoreApplication::processEvents();
  QVERIFY(!rig.form.UsbAttached());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(rig.device.reports.empty());
  QCOMPARE(rig.Status(), QString("Rozłączony"));

  // Once free, "Połącz" finds it and identifies it.
  rig.hid.SetInUseElsewhere(rig.device, false);
  rig.Click("Btn_ComConnect");
  QVERIFY(rig.form.UsbAttached());
  QVERIFY(rig.device.Count(0x00) >= 1);
  QCOMPARE(rig.Status(), QString("Port otwarty"));
}

// The identify reply starts the settings read, which goes out although the
// link turns active only at the next check. That check starts polling while
// the read's last request waits: polls go out, the retries repeat the
// request, and its answer ends them although the console's acknowledgement
// has no effect while polling runs.
void FormComTest::serialAnswerStopsRetriesEvenWhilePolling() {
  Rig rig;
  PtyPeer peer;
  peer.ignore = {0x36};
  rig.Click("comSerial");
  rig.W<QComboBox>("ComboBox_ComName")->setEditText(peer.Path());
  rig.Click("Btn_ComConnect");
  QVERIFY(rig.clock.Fire("TimerCom", 3));
  QTRY_COMPARE(peer.Count(0x36), 1);
  QCOMPARE(peer.Count(0x32), 1);
  QVERIFY(!rig.form.LinkActive());
  QVERIFY(!rig.form.IsPolling());
  QCOMPARE(rig.form.GetAckState(), devlink::AckState::Waiting);

  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(rig.form.IsPolling());
  QVERIFY(rig.clock.Fire("TimerReadData"));
  QTRY_COMPARE(peer.Count(0x0A), 1);
  QVERIFY(rig.clock.Fire("TimerTimeout"));
  QTRY_COMPARE(peer.Count(0x36), 2);
  QCOMPARE(peer.received().back().payload, Bytes{0x36});

  peer.Send({0x36, 0x00, 0x00, 0x00});
  QTRY_COMPARE(rig.client.Replies(0x36), 1);
  QCOMPARE(rig.form.GetAckState(), devlink::AckState::Idle);
  QVERIFY(!rig.clock["TimerTimeout"].active);
  QVERIFY(rig.form.IsPolling());
}

void FormComTest::serialUnansweredCommandResumesPolling() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  peer.ignore = {0x96};
  rig.form.SendCode2(0x96, 0x0F);
  QVERIFY(!rig.form.IsPolling());
  QCOMPARE(rig.clock["TimerTimeout"].interval, 100);
  // One copy per tick; each waits for the one before to be written, as the
  // 100 ms between real ticks do.
  for (int copies = 2; copies <= 5; ++copies) {
    QTRY_COMPARE(peer.Count(0x96), copies - 1);
    QVERIFY(rig.clock.Fire("TimerTimeout"));
  }
  QTRY_COMPARE(peer.Count(0x96), 5);
  QCOMPARE(rig.form.GetAckState(), devlink::AckState::Waiting);
  for (const auto& r : peer.received())
    if (r.payload[0] == 0x96) QCOMPARE(r.payload, (Bytes{0x96, 0x0F}));
  // Retries used up: the command is given up and polling resumes, so that a
  // controller that is gone is noticed.
  QVERIFY(rig.clock.Fire("TimerTimeout"));
  QCOMPARE(rig.form.GetAckState(), devlink::AckState::Failed);
  QVERIFY(!rig.clock["TimerTimeout"].active);
  QVERIFY(rig.form.IsPolling());
  QCOMPARE(peer.Count(0x96), 5);
}

void FormComTest::serialDisconnectForgetsTheWaitingCommand() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  peer.ignore = {0x99};
  const Bytes move = {0x99, 0x01, 0x00, 0x00, 0x20, 0x41};
  rig.form.SendBlock(move.data(), move.size());
  QCOMPARE(rig.form.GetAckState(), devlink::AckState::Waiting);
  rig.Click("Btn_Disconnect");
  QVERIFY(!rig.form.SerialOpen());
  QCOMPARE(rig.form.GetAckState(), devlink::AckState::Idle);
  QVERIFY(!rig.clock["TimerTimeout"].active);
  QCOMPARE(rig.Status(), QString("Rozłączony"));
}

void FormComTest::searchTriesEveryPortAndBaudRate() {
  Rig rig;
  PtyPeer first, second;
  first.silent = second.silent = true;
  rig.Click("comSerial");
  auto* ports = rig.W<QComboBox>("ComboBox_ComName");
  ports->clear();
  ports->addItems({first.Path(), second.Path()});
  rig.Click("Btn_ComSearch");
  QCOMPARE(rig.form.SearchState(), int(TFormCom::kSearchStart));
  QVERIFY(rig.clock.Fire("TimerCom"));
  QCOMPARE(rig.Status(), QString("Wyszukiwanie portu"));
  QVERIFY(!rig.W<QPushButton>("Btn_ComConnect")->isEnabled());
  QCOMPARE(rig.W<QProgressBar>("ProgressBar_ComSearch")->maximum(), 3);

  auto identifies = [&] { return first.Count(0x00) + second.Count(0x00); };
  int ticks = 0;
  while (rig.form.SearchState() != TFormCom::kSearchIdle && ticks < 1000) {
    const int state = rig.form.SearchState();
    const int sent = identifies();
    // Real ticks come 20 to 50 ms apart, long after a short frame has gone
    // out; a tick while the last write is still going out would see the new
    // frame dropped, which is the transport's rule, not the search's.
    QTRY_VERIFY(!rig.form.SerialWriteBusy());
    rig.clock.Fire("TimerCom");
    ++ticks;
    // A tick that stays in the identify step sent a frame; it arrives before
    // the next tick, as it would in the 50 ms between real ticks.
    if (state == TFormCom::kSearchIdentify && rig.form.SearchState() == TFormCom::kSearchIdentify)
      QTRY_COMPARE(identifies(), sent + 1);
  }
  QCOMPARE(rig.form.SearchState(), int(TFormCom::kSearchIdle));
  QCOMPARE(rig.Status(), QString("Nie znaleziono urządzenia"));
  QVERIFY(!rig.form.SerialOpen());
  QVERIFY(rig.W<QPushButton>("Btn_ComConnect")->isEnabled());
  // Each port: at the baud rate selected when it is reached, then at each of
  // the five; four identify frames per trial.
  QTRY_COMPARE(first.Count(0x00), 24);
  QTRY_COMPARE(second.Count(0x00), 24);
  QCOMPARE(first.garbage() + second.garbage(), std::size_t{0});
}

void FormComTest::settingsFromConfigIni_data() {
  QTest::addColumn<QString>("ini");
  QTest::addColumn<bool>("serial");
  QTest::addColumn<QString>("port");
  QTest::addColumn<QString>("baud");
  QTest::newRow("no file") << QString() << false << QString() << "38400";
  QTest::newRow("serial by name") << "[Communication]\nSerialEnable=1\nSerialComName=3\nSerialPortName=/dev/pts/99\n"
                                     "SerialBaudrate=4\n"
                                  << true << "/dev/pts/99" << "115200";
  QTest::newRow("baud index outside the list") << "[Communication]\nSerialEnable=0\nSerialBaudrate=9\n" << false
                                               << QString() << "38400";
}

void FormComTest::settingsFromConfigIni() {
  QFETCH(QString, ini);
  QFETCH(bool, serial);
  QFETCH(QString, port);
  QFETCH(QString, baud);
  if (!ini.isEmpty()) {
    std::ofstream(configDir_.filePath("config.ini").toStdString()) << ini.toStdString();
  }
  Rig rig;
  QCOMPARE(rig.W<QRadioButton>("comSerial")->isChecked(), serial);
  QCOMPARE(rig.form.TransportType(), serial ? int(TFormCom::kSerial) : int(TFormCom::kUsb));
  if (!port.isEmpty()) QCOMPARE(rig.W<QComboBox>("ComboBox_ComName")->currentText(), port);
  QCOMPARE(rig.W<QComboBox>("ComboBox_Baudrate")->currentText(), baud);
}

void FormComTest::settingsWrittenBack() {
  {
    Rig rig;
    QVERIFY(rig.form.ChooseSerial("/dev/ttyQ7", 9600));
    rig.form.WriteSettings();
  }
  IniFile ini(configDir_.filePath("config.ini").toStdString());
  QVERIFY(ini.Loaded());
  QCOMPARE(ini.ReadBool("Communication", "SerialEnable", false), true);
  QCOMPARE(ini.ReadInteger("Communication", "SerialBaudrate", -1), 0L);
  QCOMPARE(ini.ReadString("Communication", "SerialPortName", ""), std::string("/dev/ttyQ7"));
  QVERIFY(ini.HasKey("Communication", "SerialComName"));
  // And read again at the next start.
  Rig again;
  QCOMPARE(again.W<QComboBox>("ComboBox_ComName")->currentText(), QString("/dev/ttyQ7"));
  QCOMPARE(again.W<QComboBox>("ComboBox_Baudrate")->currentText(), QString("9600"));
}

void FormComTest::commandLineChoices() {
  Rig rig;
  QVERIFY(!rig.form.ChooseSerial("/dev/ttyS0", 1200));
  QVERIFY(rig.W<QRadioButton>("comUSBHID")->isChecked());
  QVERIFY(rig.form.ChooseSerial("/dev/ttyS0", 57600));
  QVERIFY(rig.W<QRadioButton>("comSerial")->isChecked());
  QCOMPARE(rig.form.TransportType(), int(TFormCom::kSerial));
  QCOMPARE(rig.W<QComboBox>("ComboBox_Baudrate")->currentText(), QString("57600"));
  QVERIFY(rig.W<QPushButton>("Btn_ComSearch")->isEnabled());
  rig.form.ChooseUsb();
  QCOMPARE(rig.form.TransportType(), int(TFormCom::kUsb));
  QVERIFY(!rig.W<QPushButton>("Btn_ComSearch")->isEnabled());
}

QTEST_MAIN(FormComTest)
#include "FormComTest.moc"
