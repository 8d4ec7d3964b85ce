// The link manager and its dialog TFormCom, with timers the test ticks by
// hand and a clock it sets: the status display, the USB link's connect /
// loss / recovery, what goes out once, repeated or not at all, the stop,
// the search, and the settings in config.ini. Every tick is one call, so the
// counting rules are checked exactly; the real-time behaviour is in the
// end-to-end tests.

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
#include "ComSerial.h"
#include "ConnectionDialog.h"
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
  devlink::InProcessHidController hid;
  HandClock clock;
  std::int64_t nowMs = 0;
  LinkManager link{hid, clock.Factory(), [this] { return nowMs; }};
  TestLinkClient client{link};
  TFormCom form{nullptr, link};
  played::UsbController device{hid};

  // The link's settings come from config.ini as at the studio's start-up,
  // after the dialog exists: it follows them.
  Rig() : FormView(form) {
    link.SetSettings(ReadLinkSettings(apppaths::ConfigIniPath(), &CComSerial::AvailablePorts));
    form.SetVersionSource([this] { return std::pair(client.firmware, client.hardware); });
  }
  ~Rig() {
    if (hid.IsPlugged(device)) hid.Unplug(device);
  }
};

using LM = LinkManager;

}  // namespace

class FormComTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void startsDisconnectedWithTheTimersOfTheDesign();
  void showComInfoStates_data();
  void showComInfoStates();
  void usbPlugConnectsAndLossIsCountedInPollTicks();
  void usbCommandIsRepeatedUntilAnsweredOrGivenUp();
  void usbUnplugDisconnectsAtTheNextCheck();
  void nothingGoesOutAfterDisconnect();
  void singleConnectToASilentPortEndsNotFound();
  void commandsAreRefusedWhileTheLinkIsDown();
  void usbDeviceInUseElsewhereIsNotUsed();
  void pollsWaitForTheSettingsReadToEnd();
  void serialUnansweredCommandIsReportedAndPollingResumes();
  void addingCommandIsSentOnceAndReportedFailed();
  void unconfirmedMotionAnsweredAfterASilenceIsStopped_data();
  void unconfirmedMotionAnsweredAfterASilenceIsStopped();
  void stopIsRepeatedUntilAnsweredAndHoldsBackOtherCommands();
  void stopGoesOutOverUsbToo();
  void commandsQueueBehindTheWaitingOneAndAStopEmptiesTheQueue();
  void unansweredRequestsLoseTheLinkWithoutPolls();
  void everyFrameOfAReadReachesTheConsole();
  void retryPeriodFollowsTheMeasuredRoundTrip();
  void serialDisconnectForgetsTheWaitingCommand();
  void searchTriesEveryPortAndBaudRate();
  void searchAfterALossAndItsEnd();
  void settingsFromConfigIni_data();
  void settingsFromConfigIni();
  void settingsWrittenBack();
  void portsAreListedWhenTheDialogOpensOrSerialIsChosen();
  void portByPositionInTheList_data();
  void portByPositionInTheList();
  void commandLineChoices();
  void choiceInTheDialogIsTheLinksSetting();
  void openFailureSaysWhyAndTheTypedPathStays();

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
  QTRY_VERIFY(rig.link.UsbAttached());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QTRY_COMPARE(rig.client.Replies(0x00), 1);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(rig.link.LinkActive());
  QCOMPARE(rig.Status(), QString("Połączony"));
  QTRY_COMPARE(rig.client.Replies(0x36), 1);
  QVERIFY(rig.link.IsPolling());
}

// Connect, the wait before identifying, and the first identify frame, which
// the peer answers.
void FormComTest::ConnectSerial(Rig& rig, PtyPeer& peer) {
  rig.Click("comSerial");
  rig.W<QComboBox>("ComboBox_ComName")->setEditText(peer.Path());
  rig.Click("Btn_ComConnect");
  QCOMPARE(rig.Status(), QString("Port otwarty"));
  QCOMPARE(rig.link.SearchState(), int(LM::kSearchConnect));
  QVERIFY(rig.clock.Fire("TimerCom"));
  QCOMPARE(rig.clock["TimerCom"].interval, 200);
  QVERIFY(rig.clock.Fire("TimerCom"));
  QCOMPARE(rig.clock["TimerCom"].interval, 50);
  QVERIFY(rig.clock.Fire("TimerCom"));
  QTRY_COMPARE(rig.client.Replies(0x00), 1);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Połączony"));
  // The settings read is over, then polling starts.
  QTRY_COMPARE(rig.client.Replies(0x36), 1);
  QCOMPARE(rig.link.GetAckState(), devlink::AckState::Idle);
  QVERIFY(rig.link.IsPolling());
}

// Four identify frames, each given its time to be answered, and then the
// port is closed: a connect to a port where nothing answers ends.
void FormComTest::singleConnectToASilentPortEndsNotFound() {
  Rig rig;
  PtyPeer peer;
  peer.silent = true;
  rig.Click("comSerial");
  rig.W<QComboBox>("ComboBox_ComName")->setEditText(peer.Path());
  rig.Click("Btn_ComConnect");
  for (int tick = 0; tick < 200 && rig.Status() != QString("Nie znaleziono urządzenia"); ++tick) {
    rig.nowMs += 50;
    QTRY_VERIFY(!rig.link.SerialWriteBusy());
    QVERIFY(rig.clock.Fire("TimerCom"));
  }
  QCOMPARE(rig.Status(), QString("Nie znaleziono urządzenia"));
  QVERIFY(!rig.link.SerialOpen());
  QTRY_COMPARE(peer.Count(0x00), 4);
}

void FormComTest::startsDisconnectedWithTheTimersOfTheDesign() {
  Rig rig;
  QCOMPARE(rig.Status(), QString("Rozłączony"));
  QCOMPARE(Background(rig.W<QLineEdit>("Edit_ConnectStatus")), ToQColor(colors::kError));
  QVERIFY(rig.W<QRadioButton>("comUSBHID")->isChecked());
  QCOMPARE(rig.link.Chosen(), LM::Transport::Usb);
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
  const QColor red = ToQColor(colors::kError);
  QTest::newRow("0 port closed") << 0 << true << "Port zamknięty" << red << true << true << "---";
  QTest::newRow("1 port open") << 1 << true << "Port otwarty" << ToQColor(colors::kClamped) << false << false << "1,70";
  QTest::newRow("2 disconnected") << 2 << true << "Rozłączony" << red << true << true << "---";
  QTest::newRow("2 disconnected, USB") << 2 << false << "Rozłączony" << red << true << false << "---";
  QTest::newRow("3 connected") << 3 << true << "Połączony" << ToQColor(colors::kReceived) << false << false << "1,70";
  QTest::newRow("4 not found") << 4 << true << "Nie znaleziono urządzenia" << red << true << true << "1,70";
}

// Each state after "Połączony" with firmware 1.70: text, colour, which
// controls are usable and whether the versions stay.
void FormComTest::showComInfoStates() {
  QFETCH(int, state);
  QFETCH(bool, serial);
  QFETCH(QString, text);
  QFETCH(QColor, colour);
  QFETCH(bool, controlsEnabled);
  QFETCH(bool, searchEnabled);
  QFETCH(QString, firmware);

  Rig rig;
  if (serial) rig.Click("comSerial");
  rig.client.firmware = 1.70f;
  rig.client.hardware = 2.0f;
  rig.form.ShowComInfo(ConnState::Connected);
  QCOMPARE(rig.W<QLabel>("Label_HardwareInfo")->text(), QString("2,00"));

  rig.form.ShowComInfo(static_cast<ConnState>(state));
  QCOMPARE(rig.Status(), text);
  QCOMPARE(Background(rig.W<QLineEdit>("Edit_ConnectStatus")), colour);
  QCOMPARE(rig.W<QPushButton>("Btn_ComConnect")->isEnabled(), controlsEnabled);
  QCOMPARE(rig.W<QRadioButton>("comSerial")->isEnabled(), controlsEnabled);
  QCOMPARE(rig.W<QPushButton>("Btn_Disconnect")->isEnabled(), !controlsEnabled);
  QCOMPARE(rig.W<QPushButton>("Btn_ComSearch")->isEnabled(), searchEnabled);
  QCOMPARE(rig.W<QComboBox>("ComboBox_Baudrate")->isEnabled(), searchEnabled);
  QCOMPARE(rig.W<QLabel>("Label_FirmwareInfo")->text(), firmware);
}

void FormComTest::usbPlugConnectsAndLossIsCountedInPollTicks() {
  Rig rig;
  rig.hid.Plug(rig.device);
  QTRY_VERIFY(rig.link.UsbAttached());
  // The attach is seen at the next check: the identify command goes out.
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(static_cast<int>(rig.device.reports.size()), 1);
  Bytes identify(64, 0);
  identify[0] = 0x01;
  QCOMPARE(rig.device.reports[0], identify);

  QTRY_COMPARE(rig.client.Replies(0x00), 1);
  QCOMPARE(rig.link.State(), ConnState::Connected);
  QVERIFY(!rig.link.LinkActive());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(rig.link.LinkActive());
  QCOMPARE(rig.Status(), QString("Połączony"));
  QCOMPARE(rig.W<QLabel>("Label_FirmwareInfo")->text(), QString("1,70"));
  QCOMPARE(rig.W<QLabel>("Label_HardwareInfo")->text(), QString("2,00"));
  QCOMPARE(rig.client.connectedShown, 1);
  QTRY_COMPARE(rig.client.Replies(0x36), 1);
  QVERIFY(rig.link.IsPolling());
  QCOMPARE(rig.clock["TimerReadData"].interval, 50);

  // Thirty poll ticks without a reply are tolerated; the thirty-first marks
  // the link lost, which the next check shows.
  rig.device.silent = true;
  const int pollsBefore = rig.client.polls;
  QVERIFY(rig.clock.Fire("TimerReadData", 30));
  QCOMPARE(rig.link.State(), ConnState::Connected);
  QVERIFY(rig.clock.Fire("TimerReadData"));
  QCOMPARE(rig.link.State(), ConnState::Disconnected);
  QCOMPARE(rig.client.lost, 1);
  QCOMPARE(rig.client.polls - pollsBefore, 31);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Rozłączony"));
  QVERIFY(rig.link.IsPolling());  // polling goes on, so the link can come back

  // The controller answers again: connected without a click.
  rig.device.silent = false;
  QVERIFY(rig.clock.Fire("TimerReadData"));
  QTRY_COMPARE(rig.link.State(), ConnState::Connected);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Połączony"));
  QVERIFY(rig.link.LinkActive());
}

// Over USB a command is repeated until answered, as over the serial link;
// polling waits for the answer, or resumes when the command is given up.
void FormComTest::usbCommandIsRepeatedUntilAnsweredOrGivenUp() {
  Rig rig;
  ConnectUsb(rig);
  rig.device.silent = true;
  QVERIFY(rig.link.SendCode2(0x94, 0x01));
  QVERIFY(!rig.link.IsPolling());
  QVERIFY(rig.clock["TimerTimeout"].active);
  QCOMPARE(rig.clock["TimerTimeout"].interval, 100);
  QCOMPARE(rig.device.reports.back()[1], std::uint8_t{0x94});
  QCOMPARE(rig.device.reports.back()[2], std::uint8_t{0x01});
  const int before = rig.device.Count(0x94);
  QVERIFY(rig.clock.Fire("TimerTimeout", 5));
  QCOMPARE(rig.device.Count(0x94), before + 4);
  QVERIFY(!rig.clock["TimerTimeout"].active);
  QCOMPARE(rig.client.failed, (std::vector<std::uint8_t>{0x94}));
  QVERIFY(rig.link.IsPolling());

  // An answer resumes polling at once.
  rig.device.silent = false;
  QVERIFY(rig.link.SendCodeWord(0x8C, 0x0105));
  Bytes word(64, 0);
  word[0] = 0x01;
  word[1] = 0x8C;
  word[2] = 0x05;  // the value, low byte first, then two zeros
  word[3] = 0x01;
  QCOMPARE(rig.device.reports.back(), word);
  QVERIFY(!rig.link.IsPolling());
  QTRY_VERIFY(rig.link.IsPolling());
  QVERIFY(!rig.clock["TimerTimeout"].active);
}

void FormComTest::usbUnplugDisconnectsAtTheNextCheck() {
  Rig rig;
  ConnectUsb(rig);
  rig.hid.Unplug(rig.device);
  QTRY_VERIFY(!rig.link.UsbAttached());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Rozłączony"));
  QVERIFY(!rig.link.IsPolling());
  QVERIFY(!rig.link.LinkActive());
  QCOMPARE(rig.W<QLabel>("Label_FirmwareInfo")->text(), QString("---"));
}

// After "Rozłącz" nothing leaves on either link until the user connects: no
// command, no poll, and no identify when the USB controller is plugged anew.
void FormComTest::nothingGoesOutAfterDisconnect() {
  Rig rig;
  ConnectUsb(rig);
  rig.Click("Btn_Disconnect");
  QCOMPARE(rig.Status(), QString("Rozłączony"));
  QVERIFY(!rig.link.IsPolling());
  const auto sent = rig.device.reports.size();
  QVERIFY(!rig.link.SendCode(0xBF));
  QVERIFY(!rig.link.SendStop(0x0F));
  QCOMPARE(rig.client.refused, (std::vector<std::uint8_t>{0xBF, 0x96}));
  rig.hid.Unplug(rig.device);
  QTRY_VERIFY(!rig.link.UsbAttached());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  rig.hid.Plug(rig.device);
  QTRY_VERIFY(rig.link.UsbAttached());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.device.reports.size(), sent);
  QVERIFY(!rig.link.IsPolling());

  // "Połącz" brings it back.
  rig.Click("Btn_ComConnect");
  QTRY_COMPARE(rig.client.Replies(0x00), 2);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Połączony"));
}

// Commands pressed while the link is down are refused, not queued: nothing
// runs when the controller comes back.
void FormComTest::commandsAreRefusedWhileTheLinkIsDown() {
  Rig rig;
  rig.device.silent = true;
  rig.hid.Plug(rig.device);
  QTRY_VERIFY(rig.link.UsbAttached());
  const Bytes move = {0x99, 0x01, 0x00, 0x00, 0x20, 0x41};
  QVERIFY(!rig.link.SendBlock(move.data(), move.size()));
  QVERIFY(!rig.link.SendCode2(0x94, 0x01));
  QCOMPARE(rig.client.refused, (std::vector<std::uint8_t>{0x99, 0x94}));
  QVERIFY(rig.device.reports.empty());

  // Connected, then lost by silence: refused again, and nothing waits.
  rig.device.silent = false;
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QTRY_COMPARE(rig.client.Replies(0x00), 1);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QTRY_COMPARE(rig.client.Replies(0x36), 1);
  rig.device.silent = true;
  QVERIFY(rig.clock.Fire("TimerReadData", 31));
  QCOMPARE(rig.link.State(), ConnState::Disconnected);
  QVERIFY(!rig.link.SendBlock(move.data(), move.size()));
  rig.device.silent = false;
  QVERIFY(rig.clock.Fire("TimerReadData"));
  QTRY_COMPARE(rig.link.State(), ConnState::Connected);
  QCOMPARE(rig.device.Count(0x99), 0);
}

void FormComTest::usbDeviceInUseElsewhereIsNotUsed() {
  Rig rig;
  rig.hid.Plug(rig.device);
  rig.hid.SetInUseElsewhere(rig.device, true);
  QTRY_COMPARE(rig.hid.OpenHandles(rig.device), 0);
  QCoreApplication::processEvents();
  QVERIFY(!rig.link.UsbAttached());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(rig.device.reports.empty());
  QCOMPARE(rig.Status(), QString("Rozłączony"));

  // Once free, "Połącz" finds it and identifies it.
  rig.hid.SetInUseElsewhere(rig.device, false);
  rig.Click("Btn_ComConnect");
  QVERIFY(rig.link.UsbAttached());
  QVERIFY(rig.device.Count(0x00) >= 1);
  QCOMPARE(rig.Status(), QString("Port otwarty"));
}

// The identify reply starts the settings read. The link turns active at the
// next check, but polls wait until the read's last request is answered:
// they never come between the steps of a chain.
void FormComTest::pollsWaitForTheSettingsReadToEnd() {
  Rig rig;
  PtyPeer peer;
  peer.ignore = {0x36};
  rig.Click("comSerial");
  rig.W<QComboBox>("ComboBox_ComName")->setEditText(peer.Path());
  rig.Click("Btn_ComConnect");
  QVERIFY(rig.clock.Fire("TimerCom", 3));
  QTRY_COMPARE(peer.Count(0x36), 1);
  QCOMPARE(peer.Count(0x32), 1);
  QCOMPARE(rig.link.GetAckState(), devlink::AckState::Waiting);

  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(rig.link.LinkActive());
  QVERIFY(!rig.link.IsPolling());
  QVERIFY(rig.clock.Fire("TimerTimeout"));
  QTRY_COMPARE(peer.Count(0x36), 2);
  QCOMPARE(peer.Count(0x0A), 0);

  peer.Send({0x36, 0x00, 0x00, 0x00});
  QTRY_COMPARE(rig.client.Replies(0x36), 1);
  QCOMPARE(rig.link.GetAckState(), devlink::AckState::Idle);
  QVERIFY(!rig.clock["TimerTimeout"].active);
  QVERIFY(rig.link.IsPolling());
}

void FormComTest::serialUnansweredCommandIsReportedAndPollingResumes() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  peer.ignore = {0x94};
  QVERIFY(rig.link.SendCode2(0x94, 0x0F));
  QVERIFY(!rig.link.IsPolling());
  QCOMPARE(rig.clock["TimerTimeout"].interval, 100);
  // One copy per tick; each waits for the one before to be written, as the
  // 100 ms between real ticks do.
  for (int copies = 2; copies <= 5; ++copies) {
    QTRY_COMPARE(peer.Count(0x94), copies - 1);
    QVERIFY(rig.clock.Fire("TimerTimeout"));
  }
  QTRY_COMPARE(peer.Count(0x94), 5);
  QCOMPARE(rig.link.GetAckState(), devlink::AckState::Waiting);
  for (const auto& r : peer.received())
    if (r.payload[0] == 0x94) QCOMPARE(r.payload, (Bytes{0x94, 0x0F}));
  // Retries used up: the command is reported as given up and polling
  // resumes, so that a controller that is gone is noticed.
  QVERIFY(rig.clock.Fire("TimerTimeout"));
  QCOMPARE(rig.client.failed, (std::vector<std::uint8_t>{0x94}));
  QCOMPARE(rig.client.failedRepeatable, (std::vector<bool>{true}));
  QVERIFY(!rig.clock["TimerTimeout"].active);
  QVERIFY(rig.link.IsPolling());
  QCOMPARE(peer.Count(0x94), 5);
}

// A relative move whose answer is lost must not run again: it leaves once,
// and the user hears that it may or may not have run.
void FormComTest::addingCommandIsSentOnceAndReportedFailed() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  peer.ignore = {0x99, 0x9C};
  const Bytes move = {0x99, 0x01, 0x00, 0x00, 0x20, 0x41};
  QVERIFY(rig.link.SendBlock(move.data(), move.size()));
  QTRY_COMPARE(peer.Count(0x99), 1);
  QVERIFY(rig.clock.Fire("TimerTimeout", 5));
  QVERIFY(!rig.clock["TimerTimeout"].active);
  QCOMPARE(rig.client.failed, (std::vector<std::uint8_t>{0x99}));
  QCOMPARE(rig.client.failedRepeatable, (std::vector<bool>{false}));
  QVERIFY(rig.link.IsPolling());
  const Bytes speed = {0x9C, 0x01, 0x00, 0x00, 0x20, 0x41};
  QVERIFY(rig.link.SendBlock(speed.data(), speed.size()));
  QVERIFY(rig.clock.Fire("TimerTimeout", 5));
  // Whatever came meanwhile, each left exactly once.
  QTRY_COMPARE(peer.Count(0x9C), 1);
  QCOMPARE(peer.Count(0x99), 1);
}

// A stalled controller keeps the requests it has not read and carries them
// out when it wakes, long after the studio gave them up. An answer that
// comes soon after the give-up means the command ran (or was lost) in time;
// one after a silence means it may have started only now: its axes are
// stopped, and a program that may have started is stopped after them.
void FormComTest::unconfirmedMotionAnsweredAfterASilenceIsStopped_data() {
  QTest::addColumn<Bytes>("command");
  QTest::addColumn<int>("silenceMs");  // from the give-up to the next answer
  QTest::addColumn<int>("stopMask");   // 0: no stop
  QTest::addColumn<bool>("program");
  const Bytes move = {0x99, 0x02, 0x00, 0x00, 0x20, 0x41};
  const Bytes speed = {0x9B, 0x05, 0x00, 0x00, 0x20, 0x41};
  QTest::newRow("relative move, prompt answer") << move << 100 << 0 << false;
  QTest::newRow("relative move, after a silence") << move << 3000 << 0x02 << false;
  QTest::newRow("absolute speed, after a silence") << speed << 3000 << 0x05 << false;
  QTest::newRow("program start, after a silence") << Bytes{0xBE, 0x00, 0x00} << 3000 << 0x0F << true;
  QTest::newRow("enable is no motion") << Bytes{0x94, 0x01} << 3000 << 0 << false;
}

void FormComTest::unconfirmedMotionAnsweredAfterASilenceIsStopped() {
  QFETCH(Bytes, command);
  QFETCH(int, silenceMs);
  QFETCH(int, stopMask);
  QFETCH(bool, program);
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  peer.silent = true;
  rig.nowMs = 1000;
  QVERIFY(rig.link.SendBlock(command.data(), command.size()));
  QTRY_COMPARE(peer.Count(command[0]), 1);
  for (int tick = 0; tick < 8 && rig.client.failed.empty(); ++tick) {
    QTRY_VERIFY(!rig.link.SerialWriteBusy());
    QVERIFY(rig.clock.Fire("TimerTimeout"));
  }
  QCOMPARE(rig.client.failed, (std::vector<std::uint8_t>{command[0]}));
  // The controller wakes and answers what it read.
  rig.nowMs += silenceMs;
  peer.silent = false;
  peer.Send({command[0]});
  // (A repeated command's last copy may still reach the peer after it wakes
  // and be answered too.)
  QTRY_VERIFY(rig.client.Replies(command[0]) >= 1);
  if (stopMask == 0) {
    QVERIFY(rig.client.lateMotion.empty());
    QVERIFY(!rig.link.StopPending());
    QCOMPARE(peer.Count(0x96), 0);
    return;
  }
  QCOMPARE(rig.client.lateMotion.size(), std::size_t(1));
  QCOMPARE(rig.client.lateMotion[0].second, program);
  QTRY_COMPARE(peer.Count(0x96), 1);
  QCOMPARE(peer.received().back().payload, (Bytes{0x96, std::uint8_t(stopMask)}));
  QTRY_VERIFY(!rig.link.StopPending());  // the peer answers the stop
  if (!program) return;
  QTRY_COMPARE(peer.Count(0xBF), 1);
  QVERIFY(peer.Times(0x96).front() <= peer.Times(0xBF).front());
  QCOMPARE(peer.received().back().payload[0], std::uint8_t(0xBF));
}

// A stop takes the place of a waiting command, is repeated until answered
// (past the retries of other commands), and holds other commands back; the
// warning stays until the answer.
void FormComTest::stopIsRepeatedUntilAnsweredAndHoldsBackOtherCommands() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  peer.ignore = {0x94, 0x96};
  QVERIFY(rig.link.SendCode2(0x94, 0x01));
  QVERIFY(rig.link.SendStop(0x01));
  QVERIFY(rig.link.SendStop(0x02));  // the stop of M1 is kept in the new one
  QCOMPARE(rig.client.stopPending, (std::vector<bool>{true}));
  QVERIFY(!rig.link.SendCode2(0x95, 0x01));
  QCOMPARE(rig.client.refused, (std::vector<std::uint8_t>{0x95}));
  for (int tick = 0; tick < 8; ++tick) {
    QTRY_VERIFY(!rig.link.SerialWriteBusy());
    QVERIFY(rig.clock.Fire("TimerTimeout"));
  }
  QTRY_VERIFY(peer.Count(0x96) >= 9);
  QCOMPARE(peer.received().back().payload, (Bytes{0x96, 0x03}));
  QVERIFY(rig.link.StopPending());
  QVERIFY(!rig.link.IsPolling());

  peer.Send({0x96});
  QTRY_VERIFY(!rig.link.StopPending());
  QCOMPARE(rig.client.stopPending, (std::vector<bool>{true, false}));
  QVERIFY(!rig.clock["TimerTimeout"].active);
  QVERIFY(rig.link.IsPolling());
  QVERIFY(rig.link.SendCode2(0x95, 0x01));
}

void FormComTest::stopGoesOutOverUsbToo() {
  Rig rig;
  ConnectUsb(rig);
  rig.device.silent = true;
  QVERIFY(rig.link.SendStop(0x0F));
  QVERIFY(rig.clock.Fire("TimerTimeout", 7));
  QCOMPARE(rig.device.Count(0x96), 8);
  QVERIFY(rig.link.StopPending());
  rig.device.silent = false;
  QVERIFY(rig.clock.Fire("TimerTimeout"));
  QTRY_VERIFY(!rig.link.StopPending());

  // Unplugged while a stop waits, the warning stays; plugged in again, the
  // controller is a new connection, and commands go out again.
  rig.device.silent = true;
  QVERIFY(rig.link.SendStop(0x01));
  rig.hid.Unplug(rig.device);
  QTRY_VERIFY(!rig.link.UsbAttached());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(rig.link.StopPending());
  QVERIFY(!rig.clock["TimerTimeout"].active);
  rig.device.silent = false;
  rig.hid.Plug(rig.device);
  QTRY_VERIFY(rig.link.UsbAttached());
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QVERIFY(!rig.link.StopPending());
  QTRY_COMPARE(rig.link.State(), ConnState::Connected);
}

// A command pressed while another waits for its answer goes after it, never
// instead of it; polls wait for both. A stop cancels what is still queued.
void FormComTest::commandsQueueBehindTheWaitingOneAndAStopEmptiesTheQueue() {
  Rig rig;
  ConnectUsb(rig);
  rig.device.silent = true;
  QVERIFY(rig.link.SendCode2(0x94, 0x01));
  QVERIFY(rig.link.SendCode2(0x94, 0x02));
  QVERIFY(rig.link.SendCode2(0x95, 0x04));
  QCOMPARE(rig.device.Count(0x94), 1);
  QCOMPARE(rig.device.Count(0x95), 0);
  const Bytes answer = {0x94};
  rig.hid.SendInputReport(rig.device, answer.data(), answer.size());
  QTRY_COMPARE(rig.device.Count(0x94), 2);
  QCOMPARE(rig.device.reports.back()[2], std::uint8_t{0x02});
  QVERIFY(!rig.link.IsPolling());
  // Given up, the second lets the third go.
  QVERIFY(rig.clock.Fire("TimerTimeout", 5));
  QCOMPARE(rig.client.failed, (std::vector<std::uint8_t>{0x94}));
  QCOMPARE(rig.device.Count(0x95), 1);
  QVERIFY(!rig.link.IsPolling());

  QVERIFY(rig.link.SendCode2(0x9A, 0x01));  // queued behind 0x95
  QVERIFY(rig.link.SendStop(0x0F));
  QCOMPARE(rig.client.refused, (std::vector<std::uint8_t>{0x9A}));
  QCOMPARE(rig.link.WaitingCode(), std::uint8_t{0x96});
  rig.device.silent = false;
  QVERIFY(rig.clock.Fire("TimerTimeout"));
  QTRY_VERIFY(!rig.link.StopPending());
  QVERIFY(rig.link.IsPolling());
  QCOMPARE(rig.device.Count(0x9A), 0);
}

// With polls paused by a command that is never answered, the unanswered
// copies alone declare the link lost.
void FormComTest::unansweredRequestsLoseTheLinkWithoutPolls() {
  Rig rig;
  ConnectUsb(rig);
  rig.device.silent = true;
  QVERIFY(rig.link.SendStop(0x0F));
  QVERIFY(rig.clock.Fire("TimerTimeout", 30));
  QCOMPARE(rig.link.State(), ConnState::Connected);
  QVERIFY(rig.clock.Fire("TimerTimeout"));
  QCOMPARE(rig.link.State(), ConnState::Disconnected);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Rozłączony"));
  QVERIFY(rig.link.StopPending());  // still said, and still repeated
  QVERIFY(rig.clock.Fire("TimerTimeout"));
}

// One read holding two frames, and a frame split over two reads: every whole
// frame reaches the console, in order.
void FormComTest::everyFrameOfAReadReachesTheConsole() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  const auto before = rig.client.replies.size();
  auto frame = [](const Bytes& payload) {
    Bytes f(payload.size() + devlink::kFrameOverhead);
    f.resize(devlink::BuildFrame(payload.data(), payload.size(), f.data()));
    return f;
  };
  Bytes both = frame({0x94});
  const Bytes second = frame({0x95});
  both.insert(both.end(), second.begin(), second.end());
  const Bytes third = frame({0x97});
  both.insert(both.end(), third.begin(), third.begin() + 3);
  peer.Write(both);
  QTRY_COMPARE(rig.client.replies.size(), before + 2);
  peer.Write(Bytes(third.begin() + 3, third.end()));
  QTRY_COMPARE(rig.client.replies.size(), before + 3);
  QCOMPARE(rig.client.replies[before], Bytes{0x94});
  QCOMPARE(rig.client.replies[before + 1], Bytes{0x95});
  QCOMPARE(rig.client.replies[before + 2], Bytes{0x97});
}

// The poll replies tell how long an answer takes; a command's retry period
// grows to cover it, so a slow controller is not sent copies it is still
// answering.
void FormComTest::retryPeriodFollowsTheMeasuredRoundTrip() {
  Rig rig;
  ConnectUsb(rig);
  QCOMPARE(rig.link.RetryPeriodMs(), 100);
  rig.device.silent = true;
  for (int i = 0; i < 12; ++i) {
    const int polls = rig.device.Count(0x0A) + rig.device.Count(0x0B);
    QVERIFY(rig.clock.Fire("TimerReadData"));
    QCOMPARE(rig.device.Count(0x0A) + rig.device.Count(0x0B), polls + 1);
    rig.nowMs += 200;  // the answer comes 200 ms later
    const Bytes& request = rig.device.reports.back();
    const Bytes answer = played::Answer(Bytes(request.begin() + 1, request.end()), 1.7f, 2.0f);
    rig.hid.SendInputReport(rig.device, answer.data(), answer.size());
    const auto replies = rig.client.replies.size();
    QTRY_COMPARE(rig.client.replies.size(), replies + 1);
  }
  QVERIFY(rig.link.MeasuredRoundTripMs() > 150);
  QVERIFY(rig.link.RetryPeriodMs() >= 250);
  QVERIFY(rig.link.SendCode2(0x94, 0x01));
  QCOMPARE(rig.clock["TimerTimeout"].interval, rig.link.RetryPeriodMs());
}

void FormComTest::serialDisconnectForgetsTheWaitingCommand() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  peer.ignore = {0x9A};
  const Bytes move = {0x9A, 0x01, 0x00, 0x00, 0x20, 0x41};
  QVERIFY(rig.link.SendBlock(move.data(), move.size()));
  QCOMPARE(rig.link.GetAckState(), devlink::AckState::Waiting);
  rig.Click("Btn_Disconnect");
  QVERIFY(!rig.link.SerialOpen());
  QCOMPARE(rig.link.GetAckState(), devlink::AckState::Idle);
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
  ports->setEditText("/dev/ttyTYPED");
  rig.Click("Btn_ComSearch");
  QCOMPARE(rig.link.SearchState(), int(LM::kSearchStart));
  QCOMPARE(rig.Status(), QString("Wyszukiwanie portu"));
  QVERIFY(!rig.W<QPushButton>("Btn_ComConnect")->isEnabled());
  QCOMPARE(rig.W<QProgressBar>("ProgressBar_ComSearch")->maximum(), 3);

  auto identifies = [&] { return first.Count(0x00) + second.Count(0x00); };
  int ticks = 0;
  while (rig.link.SearchState() != LM::kSearchIdle && ticks < 1000) {
    const int state = rig.link.SearchState();
    const int sent = identifies();
    // Real ticks come 20 to 50 ms apart, long after a short frame has gone
    // out; a tick while the last write is still going out would see the new
    // frame dropped, which is the transport's rule, not the search's.
    QTRY_VERIFY(!rig.link.SerialWriteBusy());
    rig.clock.Fire("TimerCom");
    // The connection check runs meanwhile and must not show the ports the
    // search opens and closes.
    if (ticks % 5 == 0) rig.clock.Fire("TimeCheckConnection");
    if (rig.link.SearchState() != LM::kSearchIdle) QCOMPARE(rig.Status(), QString("Wyszukiwanie portu"));
    ++ticks;
    // A tick that stays in the identify step sent a frame; it arrives before
    // the next tick, as it would in the 50 ms between real ticks.
    if (state == LM::kSearchIdentify && rig.link.SearchState() == LM::kSearchIdentify)
      QTRY_COMPARE(identifies(), sent + 1);
  }
  QCOMPARE(rig.link.SearchState(), int(LM::kSearchIdle));
  QCOMPARE(rig.Status(), QString("Nie znaleziono urządzenia"));
  QVERIFY(!rig.link.SerialOpen());
  QVERIFY(rig.W<QPushButton>("Btn_ComConnect")->isEnabled());
  // Each port: at the baud rate in use when it is reached, then at each of
  // the five; four identify frames per trial.
  QTRY_COMPARE(first.Count(0x00), 24);
  QTRY_COMPARE(second.Count(0x00), 24);
  QCOMPARE(first.garbage() + second.garbage(), std::size_t{0});
  // The user's own choice comes back, and the bar is empty again.
  QCOMPARE(ports->currentText(), QString("/dev/ttyTYPED"));
  QCOMPARE(rig.W<QComboBox>("ComboBox_Baudrate")->currentText(), QString("38400"));
  QCOMPARE(rig.W<QProgressBar>("ProgressBar_ComSearch")->value(), 0);
}

// A link lost by silence leaves the port open and the link active; a search
// must start all the same, and find the controller where it answers.
void FormComTest::searchAfterALossAndItsEnd() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  peer.silent = true;
  QVERIFY(rig.clock.Fire("TimerReadData", 31));
  QCOMPARE(rig.link.State(), ConnState::Disconnected);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Rozłączony"));

  peer.silent = false;
  auto* ports = rig.W<QComboBox>("ComboBox_ComName");
  ports->clear();
  ports->addItems({peer.Path()});
  rig.Click("Btn_ComSearch");
  QCOMPARE(rig.link.SearchState(), int(LM::kSearchStart));
  // Ticks up to the first identify frame, which the peer answers.
  for (int ticks = 0; rig.link.SearchState() != LM::kSearchIdentify && ticks < 20; ++ticks) rig.clock.Fire("TimerCom");
  QVERIFY(rig.clock.Fire("TimerCom"));
  QTRY_COMPARE(rig.link.SearchState(), int(LM::kSearchReplied));
  QCOMPARE(rig.link.State(), ConnState::Connected);
  QVERIFY(rig.clock.Fire("TimerCom"));  // the search sees the answer and ends
  QVERIFY(!rig.link.Searching());
  QCOMPARE(rig.W<QProgressBar>("ProgressBar_ComSearch")->value(), 0);
  QVERIFY(rig.clock.Fire("TimeCheckConnection"));
  QCOMPARE(rig.Status(), QString("Połączony"));
  QCOMPARE(ports->currentText(), peer.Path());
  // The port the search left open was opened after the last check: the link
  // comes up all the same, and polls run once the settings read is over.
  QVERIFY(rig.link.LinkActive());
  QTRY_VERIFY(rig.link.IsPolling());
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
  QCOMPARE(rig.link.Chosen(), serial ? LM::Transport::Serial : LM::Transport::Usb);
  if (!port.isEmpty()) QCOMPARE(rig.W<QComboBox>("ComboBox_ComName")->currentText(), port);
  QCOMPARE(rig.W<QComboBox>("ComboBox_Baudrate")->currentText(), baud);
}

void FormComTest::settingsWrittenBack() {
  {
    Rig rig;
    QVERIFY(rig.link.ChooseSerial("/dev/ttyQ7", 9600));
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

// With the USB link the system's ports are not listed at start; the saved
// serial port shows by its name, and the list fills when the dialog opens,
// the serial link is chosen, or the settings are written (the index counts
// in the system's list).
void FormComTest::portsAreListedWhenTheDialogOpensOrSerialIsChosen() {
  const std::string saved = "[Communication]\nSerialEnable=0\nSerialComName=3\nSerialPortName=/dev/pts/99\n";
  for (const char* opening : {"dialog", "serial", "none"}) {
    std::ofstream(configDir_.filePath("config.ini").toStdString()) << saved;
    Rig rig;
    auto* ports = rig.W<QComboBox>("ComboBox_ComName");
    // Before the listing, the saved port is the list's only entry.
    QCOMPARE(ports->currentText(), QString("/dev/pts/99"));
    QCOMPARE(ports->count(), 1);
    if (opening == std::string("dialog")) {
      rig.form.show();
    } else if (opening == std::string("serial")) {
      rig.Click("comSerial");
      QCOMPARE(rig.link.Chosen(), LM::Transport::Serial);
    }
    const bool listed = opening != std::string("none");
    const int system = static_cast<int>(CComSerial::AvailablePorts().size());
    QCOMPARE(ports->count(), listed ? system + 1 : 1);
    QCOMPARE(ports->currentText(), QString("/dev/pts/99"));
    rig.form.hide();
    rig.form.WriteSettings();
    IniFile ini(configDir_.filePath("config.ini").toStdString());
    QCOMPARE(ini.ReadString("Communication", "SerialPortName", ""), std::string("/dev/pts/99"));
    // Listed, the index is the port's place in the list it was chosen from.
    QCOMPARE(ini.ReadInteger("Communication", "SerialComName", -1), static_cast<long>(ports->findText("/dev/pts/99")));
  }
}

// SerialComName counts in the port list: a file without a name key picks
// its port by that position, and the position written is the one the list
// shows.
void FormComTest::portByPositionInTheList_data() {
  QTest::addColumn<QString>("ini");
  QTest::addColumn<QString>("port");
  QTest::newRow("second port") << "[Communication]\nSerialComName=1\n" << "/dev/ttyB";
  QTest::newRow("outside the list: the first") << "[Communication]\nSerialComName=5\n" << "/dev/ttyA";
  QTest::newRow("the name wins") << "[Communication]\nSerialComName=0\nSerialPortName=/dev/ttyB\n" << "/dev/ttyB";
}

void FormComTest::portByPositionInTheList() {
  QFETCH(QString, ini);
  QFETCH(QString, port);
  const QString path = configDir_.filePath("config.ini");
  std::ofstream(path.toStdString()) << ini.toStdString();
  const QStringList ports = {"/dev/ttyA", "/dev/ttyB"};
  LinkSettings read = ReadLinkSettings(path.toStdString(), [&] { return ports; });
  QCOMPARE(read.portName, port);
  QVERIFY(WriteLinkSettings(path.toStdString(), read, ports));
  QCOMPARE(IniFile(path.toStdString()).ReadInteger("Communication", "SerialComName", -1), long(ports.indexOf(port)));
}

// The choice start-up makes goes to the link manager; the dialog shows it.
void FormComTest::commandLineChoices() {
  Rig rig;
  QVERIFY(!rig.link.ChooseSerial("/dev/ttyS0", 1200));
  QCOMPARE(rig.link.Chosen(), LM::Transport::Usb);
  QVERIFY(rig.W<QRadioButton>("comUSBHID")->isChecked());
  QVERIFY(rig.link.ChooseSerial("/dev/ttyS0", 57600));
  QVERIFY(rig.W<QRadioButton>("comSerial")->isChecked());
  QCOMPARE(rig.link.Chosen(), LM::Transport::Serial);
  QCOMPARE(rig.W<QComboBox>("ComboBox_ComName")->currentText(), QString("/dev/ttyS0"));
  QCOMPARE(rig.W<QComboBox>("ComboBox_Baudrate")->currentText(), QString("57600"));
  QVERIFY(rig.W<QPushButton>("Btn_ComSearch")->isEnabled());
  rig.link.ChooseUsb();
  QVERIFY(rig.W<QRadioButton>("comUSBHID")->isChecked());
  QVERIFY(!rig.W<QPushButton>("Btn_ComSearch")->isEnabled());
  // The serial port stays chosen for when the serial link is taken again.
  QCOMPARE(rig.link.SerialPortName(), QString("/dev/ttyS0"));
}

// What the user picks or types is the link's setting as it is made, without
// "Połącz" or "Ok": the menu's connect, or the settings stored at the close,
// use it.
void FormComTest::choiceInTheDialogIsTheLinksSetting() {
  Rig rig;
  rig.Click("comSerial");
  QCOMPARE(rig.link.Chosen(), LM::Transport::Serial);
  rig.W<QComboBox>("ComboBox_ComName")->setEditText("/dev/ttyTYPED3");
  rig.W<QComboBox>("ComboBox_Baudrate")->setCurrentIndex(4);
  QCOMPARE(rig.link.SerialPortName(), QString("/dev/ttyTYPED3"));
  QCOMPARE(rig.link.BaudRate(), 115200);
  rig.Click("comUSBHID");
  QCOMPARE(rig.link.Chosen(), LM::Transport::Usb);
  rig.form.WriteSettings();
  IniFile ini(configDir_.filePath("config.ini").toStdString());
  QCOMPARE(ini.ReadBool("Communication", "SerialEnable", true), false);
  QCOMPARE(ini.ReadString("Communication", "SerialPortName", ""), std::string("/dev/ttyTYPED3"));
  QCOMPARE(ini.ReadInteger("Communication", "SerialBaudrate", -1), 4L);
}

// A port that does not open says so and why, after a USB link as much as
// before; the path typed stays in the list for the next time.
void FormComTest::openFailureSaysWhyAndTheTypedPathStays() {
  Rig rig;
  ConnectUsb(rig);
  rig.Click("Btn_Disconnect");
  rig.Click("comSerial");
  QVERIFY(rig.W<QComboBox>("ComboBox_Baudrate")->isEnabled());
  auto* ports = rig.W<QComboBox>("ComboBox_ComName");
  ports->setEditText("/dev/ttyNOSUCH7");
  rig.Click("Btn_ComConnect");
  QCOMPARE(rig.Status(), QString("Port zamknięty"));
  auto* why = rig.W<QLabel>("Label_LinkError");
  QVERIFY(!why->isHidden());
  QVERIFY2(why->text().contains("/dev/ttyNOSUCH7"), qPrintable(why->text()));
  QVERIFY(ports->findText("/dev/ttyNOSUCH7") >= 0);
  ports->setEditText("/dev/ttyOTHER");
  rig.W<QComboBox>("ComboBox_ComName")->showPopup();  // the list is taken again as it opens
  rig.W<QComboBox>("ComboBox_ComName")->hidePopup();
  QVERIFY(ports->findText("/dev/ttyNOSUCH7") >= 0);

  // The in-process controller is named as what it is.
  QCOMPARE(rig.W<QRadioButton>("comUSBHID")->text(), QString("USB"));
  rig.form.NameVirtualController();
  QCOMPARE(rig.W<QRadioButton>("comUSBHID")->text(), QString("Sterownik wirtualny (w programie)"));
}

QTEST_MAIN(FormComTest)
#include "FormComTest.moc"
