// The reply dispatcher: acknowledgement, status texts, the request chains,
// the firmware check, the information boxes and short replies. The console
// talks to a silent controller on the in-process USB link, so every request
// it sends is seen, and the test plays the replies.

#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "AppPaths.h"
#include "BytePack.h"
#include "LinkManager.h"
#include "HandClock.h"
#include "InProcessHid.h"
#include "Jog.h"
#include "Main.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "PlayedController.h"
#include "ReplyRules.h"
#include "Replies.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

struct Rig {
  devlink::InProcessHidController hid;
  HandClock clock;
  TFMain console;
  LinkManager link{hid, clock.Factory()};
  played::UsbController device{hid};
  QList<msgbox::Request> boxes;

  Rig() {
    console.Attach(&link, nullptr, nullptr);
    msgbox::SetHook([this](const msgbox::Request& r) {
      boxes << r;
      return true;
    });
    device.silent = true;
    hid.Plug(device);
    QTRY_VERIFY(link.UsbAttached());
    clock.Fire("TimeCheckConnection");  // the device arrived: identify goes out
  }
  ~Rig() {
    msgbox::SetHook({});
    if (hid.IsPlugged(device)) hid.Unplug(device);
  }

  void Reply(const Bytes& payload) { console.DispatchReply(payload.data(), payload.size()); }
  QString Status() const { return console.findChild<QLabel*>("Label_Status")->text(); }
  // The requests the console sent, report ID dropped, cut to `n` bytes.
  std::vector<Bytes> Sent(std::size_t n = 2) const {
    std::vector<Bytes> out;
    for (const auto& r : device.reports) out.emplace_back(r.begin() + 1, r.begin() + 1 + std::min(n, r.size() - 1));
    return out;
  }
  Bytes LastSent(std::size_t n = 2) const { return Sent(n).back(); }
  // Connects: the controller's identify reply comes over the link, then the
  // connection check that follows it reports the connection.
  void Connect(float firmware = 1.8f) {
    const Bytes id = played::IdentifyReply(firmware, 1.0f);
    hid.SendInputReport(device, id.data(), id.size());
    QTRY_COMPARE(link.State(), ConnState::Connected);
    clock.Fire("TimeCheckConnection");
  }
};

Bytes Identify(float firmware) { return played::IdentifyReply(firmware, 1.0f); }

}  // namespace

class DispatchTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
  }

  void acknowledgementRule() {
    for (int code : {0x0A, 0x0B, 0x32, 0x33, 0x34, 0x35, 0xB2, 0xB3, 0xB4, 0xE4})
      QVERIFY2(!ReplyAcknowledges(code), qPrintable(QString::number(code, 16)));
    for (int code : {0x00, 0x0E, 0x0F, 0x36, 0x8E, 0x90, 0x94, 0x98, 0xB5, 0xB6, 0xBC, 0xBE, 0xC1, 0x77})
      QVERIFY2(ReplyAcknowledges(code), qPrintable(QString::number(code, 16)));
  }

  void statusTexts_data() {
    QTest::addColumn<Bytes>("reply");
    QTest::addColumn<QString>("text");  // empty: the status line is left alone
    QTest::newRow("enable") << Bytes{0x94} << "Wyjście EN aktywowane";
    QTest::newRow("zero") << Bytes{0x97} << "Pozycja zresetowana";
    QTest::newRow("ramp ok") << Bytes{0x98, 0} << "Parametry ruchu ustawione";
    QTest::newRow("ramp over max") << Bytes{0x98, 0x0A} << "UWAGA: Przekroczona prędkość maksymalna w osiach:  2 4";
    QTest::newRow("speed cut 1 and 3") << Bytes{0x9B, 5} << "UWAGA: Ograniczono prędkość do maksymalnej w osiach: 1 3";
    QTest::newRow("relative speed") << Bytes{0x9C, 0} << "Prędkość względna zadana";
    QTest::newRow("homing") << Bytes{0x9D, 0} << "Bazowanie zadane";
    QTest::newRow("register written") << Bytes{0x8E, 0} << "Rejestr użytkownika zapisany";
    QTest::newRow("register out of range") << Bytes{0x8E, 1} << "Adres rejestru poza zakresem pamieci";
    QTest::newRow("retentive throttled") << Bytes{0x90, 254} << "Błąd. Zapis nie może odbywac się częściej niż co 1 sek.";
    QTest::newRow("retentive saved") << Bytes{0x90, 1} << "Rejestry 1000...2000 zapisane do pamięci nieulotnej.";
    QTest::newRow("retentive unknown") << Bytes{0x90, 3} << "";
    QTest::newRow("short ramp reply") << Bytes{0x98} << "";
    QTest::newRow("poll") << Bytes{0x0B, 1} << "";
    QTest::newRow("factory") << Bytes{0xE4} << "Przywrócono ustawienia fabryczne";
  }

  void statusTexts() {
    QFETCH(Bytes, reply);
    QFETCH(QString, text);
    QCOMPARE(ReplyStatusText(reply).value_or(QString()), text);
  }

  void pollOrder_data() {
    QTest::addColumn<bool>("registers");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QList<int>>("steps");
    QTest::newRow("status only") << false << false << QList<int>{0, 1, 0, 1};
    QTest::newRow("registers page") << true << false << QList<int>{0, 1, 2, 0};
    QTest::newRow("editor") << false << true << QList<int>{0, 1, 3, 0};
    QTest::newRow("both") << true << true << QList<int>{0, 1, 2, 3, 0};
  }

  void pollOrder() {
    QFETCH(bool, registers);
    QFETCH(bool, editor);
    QFETCH(QList<int>, steps);
    int step = 0;
    for (int expected : steps) {
      QCOMPARE(step, expected);
      step = NextPollStep(step, registers, editor);
    }
    QCOMPARE(NextPollStep(7, registers, editor), 0);
  }

  void pollCycleCarriesTheJogSpeeds() {
    Rig rig;
    TFJog jog;
    rig.console.Attach(&rig.link, &jog, nullptr);
    rig.Connect();
    rig.Reply({0x36, 0, 0, 0});  // ends the settings read
    jog.SetSpeed(2, 750);
    const std::size_t before = rig.device.reports.size();
    for (int i = 0; i < 4; ++i) rig.console.PollCycle();
    const auto sent = rig.Sent(10);
    QCOMPARE(sent.size(), before + 4);
    for (int i = 0; i < 4; ++i) {
      const Bytes& r = sent[before + i];
      QCOMPARE(r[0], std::uint8_t(i % 2 ? 0x0B : 0x0A));
      QCOMPARE(devlink::GetI16(r.data() + 2), std::int16_t(0));
      QCOMPARE(devlink::GetI16(r.data() + 6), std::int16_t(750));
    }
  }

  void firmwareCheck_data() {
    QTest::addColumn<float>("firmware");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1.69") << 1.69f << false;
    QTest::newRow("1.70") << 1.70f << true;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << false;
  }

  void firmwareCheck() {
    QFETCH(float, firmware);
    QFETCH(bool, accepted);
    Rig rig;
    rig.console.show();
    QSignalSpy closed(&rig.console, &TFMain::Closed);
    rig.Connect(firmware);
    QCOMPARE(rig.LastSent(), (Bytes{0x32, 0}));  // the settings read starts either way
    QCOMPARE(closed.count(), accepted ? 0 : 1);
    QCOMPARE(rig.boxes.size(), accepted ? 0 : 1);
    if (!accepted) {
      QCOMPARE(rig.boxes[0].caption, QString("Wersja firmware"));
      QVERIFY(rig.boxes[0].text.startsWith("Urządzenie posiada starszę wersję oprogramowania (firmware).\n"));
      QVERIFY(!rig.console.isVisible());
    }
  }

  void settingsReadChain() {
    for (bool configPage : {false, true}) {
      Rig rig;
      rig.console.Pages()->setCurrentIndex(configPage ? 1 : 0);
      rig.Connect();
      devlink::AxisBlock block{};
      block.unit = 3;
      std::vector<Bytes> expected = {{0x32, 0}};
      for (std::uint8_t n = 0; n < 4; ++n) {
        block.gear = 100.0f * (n + 1);
        rig.Reply(devlink::EncodeAxisBlockReply(n, block).ToVector());
        expected.push_back(n < 3 ? Bytes{0x32, std::uint8_t(n + 1)} : Bytes{0x33, 0});
      }
      rig.Reply(devlink::EncodeInputBlockReply({}).ToVector());
      expected.push_back({0x34, 0});
      rig.Reply(devlink::EncodeAnalogBlockReply({}).ToVector());
      expected.push_back({0x35, 0});
      rig.Reply(devlink::EncodeCommBlockReply({}).ToVector());
      expected.push_back({0x36, 0});
      rig.Reply(devlink::EncodeActivationReply({2, 1, 5}).ToVector());

      const auto sent = rig.Sent();
      QVERIFY(sent.size() >= expected.size());
      QCOMPARE(std::vector<Bytes>(sent.end() - expected.size(), sent.end()), expected);
      QCOMPARE(rig.console.Blocks().axes[3].gear, 400.0f);
      QCOMPARE(rig.console.Blocks().activation.positionBank, std::uint8_t(5));
      QCOMPARE(rig.Status(), QString("Ustawienia odczytane ze sterownika"));
      QCOMPARE(rig.boxes.size(), configPage ? 1 : 0);
      if (configPage) QCOMPARE(rig.boxes[0].text, QString("Ustawienia odczytane ze sterownika."));
    }
  }

  void settingsWriteChain() {
    Rig rig;
    rig.Connect();
    rig.Reply({0xB2, 2});
    QCOMPARE(rig.LastSent(), (Bytes{0xB2, 2}));
    QCOMPARE(rig.device.reports.back().size(), 64u);  // a 63-byte block payload
    rig.Reply({0xB2, 4});
    QCOMPARE(rig.LastSent(1), (Bytes{0xB3}));
    rig.Reply({0xB3});
    QCOMPARE(rig.LastSent(1), (Bytes{0xB4}));
    rig.Reply({0xB4});
    QCOMPARE(rig.LastSent(1), (Bytes{0xB5}));
    const std::size_t sent = rig.device.reports.size();
    rig.Reply({0xB2, 9});  // no such block: the chain ends
    QCOMPARE(rig.device.reports.size(), sent);
    rig.Reply({0xB5});
    QCOMPARE(rig.Status(), QString("Ustawienia zapisane w sterowniku"));
    QCOMPARE(rig.boxes.size(), 1);
    QCOMPARE(rig.boxes[0].caption, QString("Zapis ustawień"));
  }

  void factoryRestoreReadsTheSettingsAgain() {
    Rig rig;
    rig.Connect();
    rig.Reply({0xE4});
    QCOMPARE(rig.device.reports.back()[1], std::uint8_t(0x32));
    QCOMPARE(rig.Status(), QString("Przywrócono ustawienia fabryczne"));
    QCOMPARE(rig.boxes.size(), 1);
    QCOMPARE(rig.boxes[0].text, QString("Przywrócono ustawienia fabryczne."));
  }

  void acknowledgingRepliesResumePolling() {
    Rig rig;
    rig.Connect();
    rig.Reply({0x36, 0, 0, 0});  // ends the settings read
    QVERIFY(rig.link.IsPolling());
    rig.link.SendCode2(0x96, 15);
    QVERIFY(!rig.link.IsPolling());
    rig.Reply(devlink::EncodeAxisStatusReply({}).ToVector());
    QVERIFY(!rig.link.IsPolling());
    rig.Reply({0x96});
    QVERIFY(rig.link.IsPolling());
    QCOMPARE(rig.Status(), QString("Napęd zatrzymany"));
  }

  void shortRepliesKeepWhatIsMissing() {
    Rig rig;
    devlink::AxisStatus status{};
    for (auto& r : status) r = {4, 2.5f, 10.0f};
    rig.Reply(devlink::EncodeAxisStatusReply(status).ToVector());
    Bytes cut = devlink::EncodeAxisStatusReply({{{1, 7.0f, 99.0f}}}).ToVector();
    cut.resize(6);  // M1's state and speed only
    rig.Reply(cut);
    const auto& axes = rig.console.State().AxisStatus;
    QCOMPARE(axes[0].state, std::uint8_t(1));
    QCOMPARE(axes[0].speed, 7.0f);
    QCOMPARE(axes[0].position, 10.0f);
    QCOMPARE(axes[1].state, std::uint8_t(4));
    const std::size_t sent = rig.device.reports.size();
    rig.Reply({0x32});  // a block reply without its number: the chain stops
    QCOMPARE(rig.device.reports.size(), sent);
  }

  void statusLineClearsAfterThreeSeconds() {
    Rig rig;
    rig.Reply({0x94});
    QCOMPARE(rig.Status(), QString("Wyjście EN aktywowane"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("..."), 4000);
  }

  void connectionPanelShowsTheIdentity() {
    Rig rig;
    auto* panel = rig.console.findChild<QLabel*>("ConnectionStatus");
    rig.Connect(1.8f);
    QCOMPARE(panel->text(), QString("Połączono z QTR316 ver.: 1,80  (played)"));
    rig.hid.Unplug(rig.device);
    QTRY_VERIFY(!rig.link.UsbAttached());
    rig.clock.Fire("TimeCheckConnection");
    QCOMPARE(panel->text(), QString("Brak połączenia"));
  }
};

QTEST_MAIN(DispatchTest)
#include "DispatchTest.moc"
