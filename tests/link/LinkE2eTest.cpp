// The link end to end, in real time: the link manager with its own timers and
// its dialog against a controller played on a pseudo-terminal and against a
// virtual USB device;
// the studio's menu and command line driving the same link. Waits are
// bounded waits on what the user would see, never fixed sleeps.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "AppPaths.h"
#include "Application.h"
#include "ConnectionDialog.h"
#include "FormView.h"
#include "InProcessHid.h"
#include "IniFile.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "PlayedController.h"
#include "PtyPeer.h"
#include "TestLinkClient.h"
#include "ValueEntry.h"

using played::Bytes;

namespace {

struct Rig : FormView {
  devlink::InProcessHidController hid;
  LinkManager link{hid};
  TestLinkClient client{link};
  TFormCom form{nullptr, link};
  played::UsbController device{hid};

  Rig() : FormView(form) {}
  ~Rig() {
    if (hid.IsPlugged(device)) hid.Unplug(device);
  }

  bool RetryTimerRuns() { return link.findChild<QTimer*>("TimerTimeout")->isActive(); }
  void ChooseSerialPorts(const QStringList& paths) {
    Click("comSerial");
    auto* ports = W<QComboBox>("ComboBox_ComName");
    ports->clear();
    ports->addItems(paths);
  }
};

// Polls of both kinds reached the peer.
bool Polled(const PtyPeer& peer) { return peer.Count(0x0A) > 0 && peer.Count(0x0B) > 0; }

}  // namespace

class LinkE2eTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void connectIdentifiesAndStartsPolling();
  void unansweredCommandGoesOutFiveTimes();
  void answerStopsTheRetries();
  void searchWithoutControllerEndsNotFound();
  void searchFindsTheAnsweringPortAndBaudRate();
  void silenceLosesTheLinkAndAnswersBringItBack();
  void serialAdapterPluggedBackIsReopened();
  void usbPlugConnectsAndUnplugDisconnects();
  void consoleMenuDrivesTheLink();
  void commandLineConnectsAtStartUp();

 private:
  void ConnectSerial(Rig& rig, PtyPeer& peer);

  QTemporaryDir configDir_;
};

void LinkE2eTest::initTestCase() {
  QVERIFY(configDir_.isValid());
  apppaths::SetConfigDirOverride(configDir_.path());
}

void LinkE2eTest::ConnectSerial(Rig& rig, PtyPeer& peer) {
  rig.ChooseSerialPorts({peer.Path()});
  rig.Click("Btn_ComConnect");
  QCOMPARE(rig.Status(), QString("Port otwarty"));
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Połączony"), 3000);
  // The settings read that the identify reply starts is over: answered,
  // its retries ended although polls may run meanwhile.
  QTRY_VERIFY_WITH_TIMEOUT(rig.client.Replies(0x36) > 0, 3000);
  QTRY_COMPARE(rig.link.GetAckState(), devlink::AckState::Idle);
}

void LinkE2eTest::connectIdentifiesAndStartsPolling() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  QCOMPARE(peer.received().front().payload, Bytes{0x00});
  QCOMPARE(Background(rig.W<QLineEdit>("Edit_ConnectStatus")), ToQColor(colors::kReceived));
  QCOMPARE(rig.client.connectedShown, 1);
  QVERIFY(rig.link.LinkActive());
  QTRY_VERIFY_WITH_TIMEOUT(Polled(peer), 1000);
  for (const auto& r : peer.received())
    if (r.payload[0] == 0x0A || r.payload[0] == 0x0B) QCOMPARE(r.payload.size(), std::size_t{63});
  // The settings read started by the identify reply went out before the
  // link turned active.
  QVERIFY(peer.Count(0x32) > 0);
  QVERIFY(peer.Count(0x36) > 0);
  QCOMPARE(peer.garbage(), std::size_t{0});
}

void LinkE2eTest::unansweredCommandGoesOutFiveTimes() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  peer.ignore = {0x94};
  const qint64 sent = peer.Now();
  QVERIFY(rig.link.SendCode2(0x94, 0x0F));
  QVERIFY(!rig.link.IsPolling());
  QTRY_COMPARE_WITH_TIMEOUT(rig.client.failed.size(), std::size_t{1}, 2000);
  const std::vector<qint64> times = peer.Times(0x94);
  QCOMPARE(times.size(), std::size_t{5});
  // Four retry periods of 100 ms between the first and the last copy. (The
  // peer notes a copy when it reads it, which a busy moment may delay, so
  // the bound is taken from the send.)
  QVERIFY2(times.back() - sent >= 4 * 95, qPrintable(QString("last copy after %1 ms").arg(times.back() - sent)));
  for (const auto& r : peer.received())
    if (r.payload[0] == 0x94) QCOMPARE(r.payload, (Bytes{0x94, 0x0F}));
  // Given up: the poll timer runs again.
  QTRY_VERIFY(rig.link.IsPolling());
  QCOMPARE(peer.Count(0x94), 5);
}

void LinkE2eTest::answerStopsTheRetries() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  peer.delayedCode = 0x96;
  peer.answerOnCopy = 2;
  QVERIFY(rig.link.SendStop(0x0F));
  QTRY_COMPARE_WITH_TIMEOUT(rig.client.Replies(0x96), 1, 2000);
  QCOMPARE(rig.link.GetAckState(), devlink::AckState::Idle);
  QVERIFY(!rig.link.StopPending());
  QVERIFY(!rig.RetryTimerRuns());
  QVERIFY(rig.link.IsPolling());
  QCOMPARE(peer.Count(0x96), 2);
}

void LinkE2eTest::searchWithoutControllerEndsNotFound() {
  Rig rig;
  PtyPeer first, second;
  first.silent = second.silent = true;
  rig.ChooseSerialPorts({first.Path(), second.Path()});
  rig.Click("Btn_ComSearch");
  QTRY_COMPARE(rig.Status(), QString("Wyszukiwanie portu"));
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Nie znaleziono urządzenia"), 15000);
  QVERIFY(!rig.link.SerialOpen());
  // Both ports were asked at every rate. The exact count per port is checked
  // with hand-ticked timers; in real time a busy moment can make the
  // transport drop a frame while the previous write is still going out.
  QVERIFY2(first.Count(0x00) >= 20 && first.Count(0x00) <= 24, qPrintable(QString::number(first.Count(0x00))));
  QVERIFY2(second.Count(0x00) >= 20 && second.Count(0x00) <= 24, qPrintable(QString::number(second.Count(0x00))));
  QVERIFY(rig.W<QPushButton>("Btn_ComSearch")->isEnabled());
}

void LinkE2eTest::searchFindsTheAnsweringPortAndBaudRate() {
  Rig rig;
  PtyPeer silent, controller;
  silent.silent = true;
  rig.ChooseSerialPorts({silent.Path(), controller.Path()});
  rig.Click("Btn_ComSearch");
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Połączony"), 15000);
  // Every rate was tried on the silent port (the exact count per port is the
  // hand-ticked test's; in real time a busy moment can drop a frame).
  QVERIFY2(silent.Count(0x00) >= 20 && silent.Count(0x00) <= 24, qPrintable(QString::number(silent.Count(0x00))));
  QCOMPARE(rig.W<QComboBox>("ComboBox_ComName")->currentText(), controller.Path());
  // A port is first tried at the rate selected when it is reached: the last
  // one the port before it was tried at.
  QCOMPARE(rig.W<QComboBox>("ComboBox_Baudrate")->currentText(), QString("115200"));
  QCOMPARE(controller.LineBaudRate(), 115200);
  QTRY_VERIFY_WITH_TIMEOUT(Polled(controller), 1000);
}

void LinkE2eTest::silenceLosesTheLinkAndAnswersBringItBack() {
  Rig rig;
  PtyPeer peer;
  ConnectSerial(rig, peer);
  QTRY_VERIFY(Polled(peer));

  peer.silent = true;
  QElapsedTimer silence;
  silence.start();
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Rozłączony"), 4000);
  // 31 poll ticks of 50 ms after the last reply, shown at the next check.
  QVERIFY2(silence.elapsed() >= 1400, qPrintable(QString("after %1 ms").arg(silence.elapsed())));
  QCOMPARE(rig.client.notConnectedShown, 1);
  QVERIFY(rig.W<QPushButton>("Btn_ComSearch")->isEnabled());

  peer.silent = false;
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Połączony"), 2000);

  // The far end closes the line: disconnected, polling stops.
  peer.Hangup();
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Rozłączony"), 2000);
  QVERIFY(!rig.link.SerialOpen());
  QVERIFY(!rig.link.LinkActive());
  QVERIFY(!rig.link.IsPolling());
}

// A USB serial adapter pulled out and plugged back comes back under the same
// device path (here a link to a pseudo-terminal): the link reopens it and
// identifies the controller without a click.
void LinkE2eTest::serialAdapterPluggedBackIsReopened() {
  QTemporaryDir dir;
  const QString device = dir.filePath("ttyADAPTER");
  Rig rig;
  auto first = std::make_unique<PtyPeer>();
  QVERIFY(QFile::link(first->Path(), device));
  rig.ChooseSerialPorts({device});
  rig.Click("Btn_ComConnect");
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Połączony"), 3000);

  first->Hangup();
  QVERIFY(QFile::remove(device));
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Rozłączony"), 2000);
  QVERIFY(!rig.link.SerialOpen());

  PtyPeer second;
  QVERIFY(QFile::link(second.Path(), device));
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Połączony"), 3000);
  QTRY_VERIFY_WITH_TIMEOUT(Polled(second), 2000);
  QCOMPARE(rig.W<QComboBox>("ComboBox_ComName")->currentText(), device);
}

void LinkE2eTest::usbPlugConnectsAndUnplugDisconnects() {
  Rig rig;
  QVERIFY(rig.W<QRadioButton>("comUSBHID")->isChecked());
  rig.hid.Plug(rig.device);
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Połączony"), 2000);
  Bytes identify(64, 0);
  identify[0] = 0x01;
  QCOMPARE(rig.device.reports.front(), identify);
  QTRY_VERIFY_WITH_TIMEOUT(rig.device.Count(0x0A) > 0 && rig.device.Count(0x0B) > 0, 1000);

  rig.hid.Unplug(rig.device);
  // Seen at the next connection check, every 200 ms; the bound leaves room
  // for a loaded machine.
  QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("Rozłączony"), 400);
  QVERIFY(!rig.link.IsPolling());
  QVERIFY(!rig.link.LinkActive());
}

void LinkE2eTest::consoleMenuDrivesTheLink() {
  PtyPeer peer;
  Studio studio(StartOptions{}, std::make_unique<devlink::InProcessHidController>());
  console::TFMain* console = studio.Console();
  TFormCom* form = studio.Communication();
  for (const char* name : {"CommConnect", "CommDisconnect", "CommSetting"})
    QVERIFY2(console->Action(name)->isEnabled(), name);
  auto* panel = console->findChild<QLabel*>("ConnectionStatus");
  QCOMPARE(panel->text(), QString("Brak połączenia"));

  QVERIFY(studio.Link()->ChooseSerial(peer.Path(), 19200));
  console->Action("CommConnect")->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 3000);
  QCOMPARE(peer.LineBaudRate(), 19200);
  QTRY_COMPARE(Background(panel), ToQColor(colors::kConnectedPanel));
  QVERIFY(panel->text().startsWith("Połączono z "));

  console->Action("CommDisconnect")->trigger();
  QVERIFY(!studio.Link()->SerialOpen());
  QCOMPARE(panel->text(), QString("Brak połączenia"));
  QCOMPARE(Background(panel), ToQColor(colors::kIdle));

  bool shown = false;
  QTimer::singleShot(0, form, [&] {
    shown = form->isVisible();
    form->reject();
  });
  console->Action("CommSetting")->trigger();
  QVERIFY(shown);

  // Closing the console keeps the link's choice for the next start.
  console->close();
  IniFile ini(apppaths::ConfigFile("config.ini").toStdString());
  QCOMPARE(ini.ReadString("Communication", "SerialPortName", ""), peer.Path().toStdString());
  QCOMPARE(ini.ReadBool("Communication", "SerialEnable", false), true);
  QCOMPARE(ini.ReadInteger("Communication", "SerialBaudrate", -1), 1L);
}

void LinkE2eTest::commandLineConnectsAtStartUp() {
  PtyPeer peer;
  QProcess studio;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  studio.setProcessEnvironment(env);
  studio.start(QT316_BINARY, {"--serial", peer.Path(), "--baud", "57600"});
  QVERIFY(studio.waitForStarted(5000));
  QTRY_VERIFY_WITH_TIMEOUT(peer.Count(0x00) > 0, 15000);
  QCOMPARE(peer.received().front().payload, Bytes{0x00});
  QCOMPARE(peer.LineBaudRate(), 57600);
  studio.kill();
  studio.waitForFinished(5000);
}

QTEST_MAIN(LinkE2eTest)
#include "LinkE2eTest.moc"
