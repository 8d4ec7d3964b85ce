// The reply dispatcher: acknowledgement, status texts, the request chains,
// the firmware check, the information boxes and short replies. The console
// talks to a silent controller on the in-process USB link, so every request
// it sends is seen, and the test plays the replies.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "AppPaths.h"
#include "controller/BytePack.h"
#include "LinkManager.h"
#include "HandClock.h"
#include "InProcessHid.h"
#include "Jog.h"
#include "ConsoleWindow.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "PlayedController.h"
#include "ReplyRules.h"
#include "Replies.h"
#include "Requests.h"
#include "controller/Memory.h"
#include "TestSupport.h"

using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(QList<Bytes>)

namespace {

struct Rig {
  devlink::InProcessHidController hid;
  HandClock clock;
  console::TFMain console;
  LinkManager link{hid, clock.Factory()};
  played::UsbController device{hid};
  testsupport::BoxRecorder recorder;

  Rig() {
    console.Attach(&link, nullptr, nullptr);
    device.silent = true;
    hid.Plug(device);
    QTRY_VERIFY(link.UsbAttached());
    clock.Fire("TimeCheckConnection");  // the device arrived: identify goes out
  }
  ~Rig() {
    if (hid.IsPlugged(device)) hid.Unplug(device);
  }

  // Identify replies come through the link, which knows whether one was
  // asked for; the others go straight to the dispatcher.
  void Reply(const Bytes& payload) {
    if (!payload.empty() && payload[0] == 0x00) {
      hid.SendInputReport(device, payload.data(), payload.size());
      Settle();
      return;
    }
    console.DispatchReply(payload.data(), payload.size());
  }
  QString Status() const { return console.findChild<QLabel*>("Label_Status")->text(); }
  // The requests the console sent, report ID dropped, cut to `n` bytes.
  std::vector<Bytes> Sent(std::size_t n = 2) const {
    std::vector<Bytes> out;
    for (const auto& r : device.reports) out.emplace_back(r.begin() + 1, r.begin() + 1 + std::min(n, r.size() - 1));
    return out;
  }
  Bytes LastSent(std::size_t n = 2) const { return Sent(n).back(); }
  // Lets what the console left for after the reply (its message boxes) run.
  void Settle() {
    bool reached = false;
    QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(reached);
  }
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

Bytes Cut(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

// The blocks of one read: axis block n has the gear `gear` * (n + 1).
struct ReadBlocks {
  std::array<devlink::AxisBlock, 4> axes{};
  devlink::InputBlock inputs{};
  devlink::AnalogBlock analog{};
  devlink::CommBlock comm{};
  explicit ReadBlocks(float gear) {
    for (int n = 0; n < 4; ++n) {
      axes[n].unit = 3;
      axes[n].gear = gear * float(n + 1);
    }
    inputs.inputs[0].filter = 2;
    analog.inputs[1].atTenVolts = gear;
    comm.com0Baud = 57600;
  }
  // The read's replies in order, the activation last.
  std::vector<Bytes> Replies() const {
    std::vector<Bytes> r;
    for (std::uint8_t n = 0; n < 4; ++n) r.push_back(devlink::EncodeAxisBlockReply(n, axes[n]).ToVector());
    r.push_back(devlink::EncodeInputBlockReply(inputs).ToVector());
    r.push_back(devlink::EncodeAnalogBlockReply(analog).ToVector());
    r.push_back(devlink::EncodeCommBlockReply(comm).ToVector());
    r.push_back(devlink::EncodeActivationReply({2, 1, 5}).ToVector());
    return r;
  }
};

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
    for (int code : {0x0A, 0x0B, 0x32, 0x33, 0x34, 0x35, 0x36, 0xB2, 0xB3, 0xB4, 0xB5})
      QVERIFY2(!ReplyAcknowledges(code), qPrintable(QString::number(code, 16)));
    for (int code : {0x00, 0x0E, 0x0F, 0x8E, 0x90, 0x94, 0x98, 0xB6, 0xBC, 0xBE, 0xC1, 0xE4, 0x77})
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
    QTest::newRow("retentive saved") << Bytes{0x90, 1} << "Rejestry 1000...1999 zapisane do pamięci nieulotnej.";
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
      QCOMPARE(controller::GetI16(r.data() + 2), std::int16_t(0));
      QCOMPARE(controller::GetI16(r.data() + 6), std::int16_t(750));
    }
  }

  void firmwareCheck_data() {
    QTest::addColumn<float>("firmware");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1.69") << 1.69f << false;
    QTest::newRow("1.70") << 1.70f << true;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << false;
  }

  // Firmware too old: the controller is disconnected with the warning, and
  // the studio stays open with whatever the user has in it.
  void firmwareCheck() {
    QFETCH(float, firmware);
    QFETCH(bool, accepted);
    Rig rig;
    rig.console.show();
    QSignalSpy closed(&rig.console, &console::TFMain::Closed);
    const std::size_t before = rig.device.reports.size();
    rig.Reply(Identify(firmware));
    if (accepted) QCOMPARE(rig.LastSent(), (Bytes{0x32, 0}));
    else QCOMPARE(rig.device.reports.size(), before);  // no settings read
    QVERIFY(rig.recorder.Boxes().isEmpty());  // not inside the reply
    rig.Settle();
    QCOMPARE(closed.count(), 0);
    QVERIFY(rig.console.isVisible());
    QCOMPARE(rig.recorder.Count(), accepted ? 0 : 1);
    if (!accepted) {
      QCOMPARE(rig.recorder.Boxes()[0].caption, QString("Wersja firmware"));
      QVERIFY(rig.recorder.Boxes()[0].text.startsWith("Urządzenie posiada starszę wersję oprogramowania (firmware).\n"));
      QCOMPARE(rig.link.State(), ConnState::Disconnected);
      // Nothing goes out until the user connects again.
      QVERIFY(!rig.link.SendCode2(0x94, 1));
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
      QVERIFY(rig.console.SettingsRead());
      rig.Settle();
      QCOMPARE(rig.recorder.Count(), configPage ? 1 : 0);
      if (configPage) QCOMPARE(rig.recorder.Boxes()[0].text, QString("Ustawienia odczytane ze sterownika."));
    }
  }

  void settingsWriteChain() {
    Rig rig;
    rig.Connect();
    const ReadBlocks read(100.0f);
    for (const Bytes& r : read.Replies()) rig.Reply(r);
    QVERIFY(rig.console.SettingsRead());

    QVERIFY(rig.console.StartSettingsWrite());
    QCOMPARE(rig.LastSent(63), devlink::BuildWriteAxisBlock(0, read.axes[0]).ToVector());
    QVERIFY(!rig.console.StartSettingsWrite());  // one write at a time
    QCOMPARE(rig.LastSent(63), devlink::BuildWriteAxisBlock(0, read.axes[0]).ToVector());
    for (std::uint8_t n = 1; n < 4; ++n) {
      rig.Reply({0xB2, n});
      QCOMPARE(rig.LastSent(63), devlink::BuildWriteAxisBlock(n, read.axes[n]).ToVector());
      QCOMPARE(rig.device.reports.back().size(), 64u);  // a 63-byte block payload
    }
    rig.Reply({0xB2, 4});
    QCOMPARE(rig.LastSent(63), devlink::BuildWriteInputBlock(read.inputs).ToVector());
    rig.Reply({0xB3});
    QCOMPARE(rig.LastSent(63), devlink::BuildWriteAnalogBlock(read.analog).ToVector());
    rig.Reply({0xB4});
    QCOMPARE(rig.LastSent(63), devlink::BuildWriteCommBlock(read.comm).ToVector());
    QVERIFY(rig.console.SettingsWriteRunning());
    rig.Reply({0xB5});
    QVERIFY(!rig.console.SettingsWriteRunning());
    QCOMPARE(rig.Status(), QString("Ustawienia zapisane w sterowniku"));
    rig.Settle();
    QCOMPARE(rig.recorder.Count(), 1);
    QCOMPARE(rig.recorder.Boxes()[0].caption, QString("Zapis ustawień"));
    // The chain is over: a late "next block" reply writes nothing.
    const std::size_t sent = rig.device.reports.size();
    rig.Reply({0xB2, 2});
    QCOMPARE(rig.device.reports.size(), sent);
  }

  // A ramp the controller confirmed is what the next write sends; a ramp it
  // may not have taken (unanswered, or a speed it reports over the limit)
  // stops the write until the settings are read again.
  void rampCommandAndTheSettingsWrite_data() {
    QTest::addColumn<int>("answer");  // the reply's byte 1, or -1 for none
    QTest::addColumn<bool>("writes");
    QTest::newRow("taken") << 0 << true;
    QTest::newRow("M2 over the limit") << 2 << false;
    QTest::newRow("no answer") << -1 << false;
  }
  void rampCommandAndTheSettingsWrite() {
    QFETCH(int, answer);
    QFETCH(bool, writes);
    Rig rig;
    rig.Connect();
    const ReadBlocks read(100.0f);
    for (const Bytes& r : read.Replies()) rig.Reply(r);
    rig.console.findChild<QLineEdit*>("Edit_Vramp_M1")->setText("77");
    rig.console.findChild<QLineEdit*>("Edit_AccDec_M1")->setText("555");
    QTest::mouseClick(rig.console.findChild<QPushButton*>("Btn_SetRamp"), Qt::LeftButton);
    QCOMPARE(rig.LastSent(1), (Bytes{0x98}));
    if (answer >= 0) rig.Reply({0x98, std::uint8_t(answer)});
    else QVERIFY(rig.clock.Fire("TimerTimeout", 5));

    QCOMPARE(rig.console.StartSettingsWrite(), writes);
    if (writes) {
      devlink::AxisBlock m1 = read.axes[0];
      m1.speed = 77;
      m1.acceleration = m1.deceleration = 555;
      QCOMPARE(rig.LastSent(63), devlink::BuildWriteAxisBlock(0, m1).ToVector());
      return;
    }
    QVERIFY(rig.Status().startsWith("Sterownik mógł nie przyjąć ostatnich parametrów rampy"));
    QCOMPARE(rig.LastSent(1), (Bytes{0x98}));
    // Read again, the blocks hold the controller's ramps and may be written.
    rig.console.StartSettingsRead();
    for (const Bytes& r : read.Replies()) rig.Reply(r);
    QVERIFY(rig.console.StartSettingsWrite());
    QCOMPARE(rig.LastSent(63), devlink::BuildWriteAxisBlock(0, read.axes[0]).ToVector());
  }

  // What the page's "Zapisz" hands over goes out only onto blocks read
  // whole from this controller, or when it is a whole settings file; never
  // while a read runs, and never without a link.
  void pageWriteNeedsBlocksReadOrAFile() {
    ParameterBlocks page;
    page.axes[0].unit = 3;
    page.axes[0].gear = 123.5f;
    struct Case {
      const char* what;
      bool connect;
      int readReplies;  // -1: no read asked for; the one at connecting runs
      bool cut;          // the next reply of the read comes cut short
      bool fromFile;
      bool goes;
    };
    const Case cases[] = {
        {"nothing read", true, -1, false, false, false},
        {"a read that failed", true, 3, true, false, false},
        {"read whole", true, 8, false, false, true},
        {"a whole file", true, 8, false, true, true},
        {"a file after a read that failed", true, 3, true, true, true},
        {"a file while a read runs", true, 3, false, true, false},
        {"a file without a link", false, -1, false, true, false},
    };
    for (const Case& c : cases) {
      Rig rig;
      if (c.connect) rig.Connect();
      if (c.readReplies >= 0) {
        rig.console.StartSettingsRead();
        const std::vector<Bytes> read = ReadBlocks(5.0f).Replies();
        for (int i = 0; i < c.readReplies; ++i) rig.Reply(read[static_cast<std::size_t>(i)]);
        if (c.cut) {
          rig.Reply(Cut(read[static_cast<std::size_t>(c.readReplies)], 10));
          QVERIFY2(rig.console.SettingsReadFailed(), c.what);
        }
      }
      const std::size_t sentBefore = rig.device.reports.size();
      QVERIFY2(rig.console.WriteSettings(page, c.fromFile) == c.goes, c.what);
      if (c.goes) {
        QVERIFY2(rig.console.SettingsWriteRunning(), c.what);
      } else {
        QVERIFY2(rig.device.reports.size() == sentBefore, c.what);
        QVERIFY2(!rig.console.SettingsWriteRunning(), c.what);
        QVERIFY2(!rig.Status().isEmpty(), c.what);
      }
    }
  }

  // Replies never start a write: "next block" replies that no write of the
  // user asked for send nothing, whether the blocks were read or not; and
  // the user's write waits for a complete read.
  void unaskedWriteRepliesSendNothing() {
    Rig rig;
    rig.Connect();
    const std::vector<Bytes> unasked = {{0xB2, 1}, {0xB2, 3}, {0xB2, 4}, {0xB3}, {0xB4}};
    const auto playUnasked = [&] {
      const std::size_t sent = rig.device.reports.size();
      for (const Bytes& r : unasked) rig.Reply(r);
      QCOMPARE(rig.device.reports.size(), sent);
    };
    playUnasked();  // the read has not even started to come in
    QVERIFY(!rig.console.StartSettingsWrite());
    QCOMPARE(rig.Status(), QString("Ustawienia nie zostały odczytane ze sterownika. Odczytaj je najpierw, potem "
                                   "zapisz."));
    // A read that stops half-way does not make the blocks writable.
    const std::vector<Bytes> read = ReadBlocks(5.0f).Replies();
    for (std::size_t i = 0; i < 5; ++i) rig.Reply(read[i]);
    playUnasked();  // no part of the read either
    rig.Reply(Cut(read[5], 10));
    QVERIFY(rig.console.SettingsReadFailed());
    QVERIFY(!rig.console.StartSettingsWrite());
    // After a complete read the blocks may be written, but only when asked.
    rig.console.StartSettingsRead();
    for (const Bytes& r : read) rig.Reply(r);
    QVERIFY(rig.console.SettingsRead());
    playUnasked();
    QVERIFY(rig.console.StartSettingsWrite());
    QCOMPARE(rig.LastSent(2), (Bytes{0xB2, 0}));
  }

  // "Saved" is said once the user's write has sent its last block and the
  // controller answered it; a 0xB5 with no write running (a late answer to
  // a write already reported unfinished) must not say it.
  void settingsAreSavedOnlyAtTheEndOfTheUsersWrite() {
    Rig rig;
    rig.Connect();
    for (const Bytes& r : ReadBlocks(1.0f).Replies()) rig.Reply(r);
    for (int i = 0; i < 5; ++i) rig.Reply({0xB5});
    rig.Settle();
    QCOMPARE(rig.recorder.Count(), 0);
    QVERIFY(rig.Status() != QString("Ustawienia zapisane w sterowniku"));
    QVERIFY(rig.console.StartSettingsWrite());
    rig.Reply({0xB2, 9});  // the write ends unfinished
    const QString unfinished = rig.Status();
    QVERIFY(unfinished.startsWith("Zapis ustawień przerwany"));
    rig.Reply({0xB5});
    rig.Settle();
    QCOMPARE(rig.recorder.Count(), 0);
    QCOMPARE(rig.Status(), unfinished);
  }

  void writeChainEndsOnAReplyThatDoesNotFit_data() {
    QTest::addColumn<Bytes>("reply");  // after axis block 0 went out
    QTest::newRow("a block skipped") << Bytes{0xB2, 2};
    QTest::newRow("no such block") << Bytes{0xB2, 9};
    QTest::newRow("block number missing") << Bytes{0xB2};
    QTest::newRow("input block reply too early") << Bytes{0xB3};
    QTest::newRow("saved too early") << Bytes{0xB5};
  }

  void writeChainEndsOnAReplyThatDoesNotFit() {
    QFETCH(Bytes, reply);
    Rig rig;
    rig.Connect();
    for (const Bytes& r : ReadBlocks(1.0f).Replies()) rig.Reply(r);
    QVERIFY(rig.console.StartSettingsWrite());
    QVERIFY(!rig.link.IsPolling());
    const std::size_t sent = rig.device.reports.size();
    rig.Reply(reply);
    QCOMPARE(rig.device.reports.size(), sent);
    QVERIFY(!rig.console.SettingsWriteRunning());
    QVERIFY(rig.link.IsPolling());  // the link waits no more
    QVERIFY(rig.Status().startsWith("Zapis ustawień przerwany"));
    rig.Settle();
    QVERIFY(rig.recorder.Boxes().isEmpty());  // no "saved" for a write that broke off
    rig.Reply({0xB2, 1});           // the chain stays ended
    QCOMPARE(rig.device.reports.size(), sent);
  }

  // A late answer to a repeated request is passed over: the chain waits on
  // for its own answer, whose request stays in the link and is repeated.
  void lateDuplicateLeavesTheChainWaiting() {
    Rig rig;
    rig.Connect();
    const std::vector<Bytes> read = ReadBlocks(3.0f).Replies();
    rig.Reply(read[0]);
    rig.Reply(read[1]);
    QCOMPARE(rig.LastSent(), (Bytes{0x32, 2}));
    rig.Reply(read[1]);  // block 1 again
    QVERIFY(rig.console.SettingsReadRunning());
    QCOMPARE(rig.link.WaitingCode(), std::uint8_t{0x32});
    const int copies = rig.device.Count(0x32);
    QVERIFY(rig.clock.Fire("TimerTimeout"));
    QCOMPARE(rig.device.Count(0x32), copies + 1);
    QCOMPARE(rig.LastSent(), (Bytes{0x32, 2}));
    for (std::size_t i = 2; i < read.size(); ++i) rig.Reply(read[i]);
    QVERIFY(rig.console.SettingsRead());
    QCOMPARE(rig.Status(), QString("Ustawienia odczytane ze sterownika"));
  }

  // A step nobody answers is sent once more from where the chain stopped;
  // answered then, the read goes on. Unanswered again, the read ends and the
  // user is told, and polling goes on.
  void unansweredStepIsSentOnceMoreThenTheReadSaysItFailed() {
    for (bool answerTheSecond : {true, false}) {
      Rig rig;
      rig.Connect();
      const std::vector<Bytes> read = ReadBlocks(2.0f).Replies();
      for (int i = 0; i < 5; ++i) rig.Reply(read[i]);
      QCOMPARE(rig.LastSent(1), (Bytes{0x34}));
      QVERIFY(rig.clock.Fire("TimerTimeout", 5));  // five copies, no answer
      QCOMPARE(rig.device.Count(0x34), 6);          // and the step once more
      QVERIFY(rig.console.SettingsReadRunning());
      QVERIFY(!rig.link.IsPolling());
      if (answerTheSecond) {
        for (std::size_t i = 5; i < read.size(); ++i) rig.Reply(read[i]);
        QVERIFY(rig.console.SettingsRead());
        QCOMPARE(rig.Status(), QString("Ustawienia odczytane ze sterownika"));
        continue;
      }
      QVERIFY(rig.clock.Fire("TimerTimeout", 5));
      QCOMPARE(rig.device.Count(0x34), 10);
      QVERIFY(!rig.console.SettingsReadRunning());
      QVERIFY(!rig.console.SettingsRead());
      QVERIFY(rig.Status().startsWith("Nie odczytano ustawień ze sterownika"));
      QVERIFY(rig.link.IsPolling());
    }
  }

  // A chain whose request the link refuses (a stop waits for its answer)
  // ends at once and says why; it does not block the next one.
  void refusedChainRequestEndsTheChain() {
    Rig rig;
    rig.Connect();
    for (const Bytes& r : ReadBlocks(1.0f).Replies()) rig.Reply(r);
    QVERIFY(rig.console.SettingsRead());
    QVERIFY(rig.link.SendStop(1));
    QVERIFY(!rig.console.StartSettingsWrite());
    QVERIFY(!rig.console.SettingsWriteRunning());
    QVERIFY(rig.Status().startsWith("Polecenie nie zostało wysłane"));
    rig.console.StartSettingsRead();
    QVERIFY(!rig.console.SettingsReadRunning());
  }

  void lostLinkEndsTheChains() {
    for (bool writing : {false, true}) {
      Rig rig;
      rig.Connect();
      const std::vector<Bytes> read = ReadBlocks(1.0f).Replies();
      if (writing) {
        for (const Bytes& r : read) rig.Reply(r);
        QVERIFY(rig.console.StartSettingsWrite());
      } else {
        rig.Reply(read[0]);
      }
      rig.console.LinkLost();
      QVERIFY(rig.Status().startsWith("Połączenie utracone w trakcie"));
      QCOMPARE(rig.console.SettingsReadFailed(), !writing);
      const std::size_t sent = rig.device.reports.size();
      rig.Reply(writing ? Bytes{0xB2, 1} : read[1]);
      QCOMPARE(rig.device.reports.size(), sent);
      // The controller found after the loss may be another one: its
      // settings are not known. A whole configuration held from before the
      // loss can still be written again; a read that never completed leaves
      // none.
      QVERIFY(!rig.console.SettingsRead());
      QCOMPARE(rig.console.StartSettingsWrite(), writing);
    }
  }

  void readChainEndsOnAReplyThatDoesNotFit_data() {
    const std::vector<Bytes> r = ReadBlocks(7.0f).Replies();
    QTest::addColumn<int>("taken");  // replies of the read taken before
    QTest::addColumn<Bytes>("reply");
    QTest::newRow("axis block 4") << 1 << devlink::EncodeAxisBlockReply(4, {}).ToVector();
    QTest::newRow("axis block out of turn") << 1 << r[2];
    QTest::newRow("axis block cut short") << 1 << Cut(r[1], 30);
    QTest::newRow("axis block without its number") << 1 << Bytes{0x32};
    QTest::newRow("input block cut short") << 4 << Cut(r[4], 40);
    QTest::newRow("analog block too early") << 4 << r[5];
    QTest::newRow("comm block cut short") << 6 << Cut(r[6], 25);
    QTest::newRow("activation cut short") << 7 << Cut(r[7], 3);
  }

  // A reply that does not fit ends the read, lets polling go on, and leaves
  // the blocks as the last complete read brought them.
  void readChainEndsOnAReplyThatDoesNotFit() {
    QFETCH(int, taken);
    QFETCH(Bytes, reply);
    Rig rig;
    rig.Connect();
    for (const Bytes& r : ReadBlocks(1.0f).Replies()) rig.Reply(r);
    const ParameterBlocks before = rig.console.Blocks();
    rig.console.RestoreFactorySettings();
    rig.Reply({0xE4});  // the settings are read again
    const std::vector<Bytes> again = ReadBlocks(7.0f).Replies();
    for (int i = 0; i < taken; ++i) rig.Reply(again[i]);
    QVERIFY(!rig.link.IsPolling());
    const std::size_t sent = rig.device.reports.size();
    rig.Reply(reply);
    QCOMPARE(rig.device.reports.size(), sent);
    QVERIFY(rig.link.IsPolling());
    QVERIFY(rig.console.SettingsReadFailed());
    QVERIFY(rig.Status().startsWith("Odczyt ustawień przerwany"));
    const ParameterBlocks& after = rig.console.Blocks();
    if (taken < 7) {
      QVERIFY(after.axes == before.axes);
      QVERIFY(after.inputs == before.inputs);
      QVERIFY(after.comm == before.comm);
      QVERIFY(!rig.console.SettingsRead());
    } else {
      // The blocks had all come whole; only the activation was cut.
      QCOMPARE(after.axes[3].gear, 28.0f);
      QVERIFY(after.activation == before.activation);
    }
    // The rest of the read, now nobody's, asks for nothing.
    for (std::size_t i = std::size_t(taken); i < again.size(); ++i) rig.Reply(again[i]);
    QCOMPARE(rig.device.reports.size(), sent);
  }

  void factoryRestoreReadsTheSettingsAgain() {
    Rig rig;
    rig.Connect();
    rig.Reply({0x36, 0, 0, 0});  // ends the settings read
    rig.console.RestoreFactorySettings();
    QCOMPARE(rig.LastSent(1), Bytes{0xE4});
    rig.Reply({0xE4});
    QCOMPARE(rig.device.reports.back()[1], std::uint8_t(0x32));
    QCOMPARE(rig.Status(), QString("Przywrócono ustawienia fabryczne"));
    rig.Settle();
    QCOMPARE(rig.recorder.Count(), 1);
    QCOMPARE(rig.recorder.Boxes()[0].text, QString("Przywrócono ustawienia fabryczne."));
  }

  void acknowledgingRepliesResumePolling() {
    Rig rig;
    rig.Connect();
    rig.Reply({0x36, 0, 0, 0});  // out of turn: ends the settings read
    QVERIFY(rig.link.IsPolling());
    rig.link.SendCode2(0x96, 15);
    QVERIFY(!rig.link.IsPolling());
    rig.Reply(devlink::EncodeAxisStatusReply({}).ToVector());
    QVERIFY(!rig.link.IsPolling());
    rig.Reply({0x96});
    QVERIFY(rig.link.IsPolling());
    QCOMPARE(rig.Status(), QString("Napęd zatrzymany"));
  }

  // A status reply cut short is no status: the last whole one stays, and
  // the short one does not count as fresh.
  void shortStatusRepliesAreNotTaken() {
    Rig rig;
    rig.Connect();
    devlink::AxisStatus status{};
    for (auto& r : status) r = {4, 2.5f, 10.0f};
    rig.Reply(devlink::EncodeAxisStatusReply(status).ToVector());
    Bytes cut = devlink::EncodeAxisStatusReply({{{1, 7.0f, 99.0f}}}).ToVector();
    cut.resize(6);  // M1's state and speed only
    rig.Reply(cut);
    const auto& axes = rig.console.State().AxisStatus;
    QCOMPARE(axes[0].state, std::uint8_t(4));
    QCOMPARE(axes[0].speed, 2.5f);
    QCOMPARE(axes[0].position, 10.0f);
    Bytes io = devlink::EncodeIoStatusReply({}).ToVector();
    io.resize(40);
    rig.Reply(io);
    QVERIFY(!rig.console.LiveValuesFresh());  // no whole I/O status came
    const std::size_t sent = rig.device.reports.size();
    rig.Reply({0x32});  // a block reply without its number: the chain stops
    QCOMPARE(rig.device.reports.size(), sent);
  }

  // A retentive save whose answer was lost goes out again; the controller
  // refuses the copy as too soon after the save it just made: saved. The
  // same refusal to a save sent once is a refusal.
  void repeatedRetentiveSaveRefusedAsTooSoonIsASave() {
    Rig rig;
    rig.Connect();
    rig.Reply({0x36, 0, 0, 0});  // ends the settings read
    const devlink::Payload save = devlink::BuildRetentiveMemory(controller::MEM_SAVE);
    QVERIFY(rig.link.SendBlock(save.data(), save.size()));
    QVERIFY(rig.clock.Fire("TimerTimeout"));  // the answer is late: a second copy
    QCOMPARE(rig.device.Count(0x90), 2);
    rig.Reply({0x90, 254});
    QCOMPARE(rig.Status(), QString("Rejestry 1000...1999 zapisane do pamięci nieulotnej."));
    QVERIFY(rig.link.SendBlock(save.data(), save.size()));
    rig.Reply({0x90, 254});
    QCOMPARE(rig.Status(), QString("Błąd. Zapis nie może odbywac się częściej niż co 1 sek."));
  }

  // While a stop waits for its answer, the answer of the command it took the
  // place of leaves the warning in the status line.
  void stopWarningOutlastsOtherAnswers() {
    Rig rig;
    rig.Connect();
    rig.Reply({0x36, 0, 0, 0});
    QVERIFY(rig.link.SendCode2(0x97, 1));
    rig.console.findChild<QPushButton*>("Btn_EmergencySTOP")->click();
    const QString warning = "UWAGA: sterownik nie potwierdził polecenia STOP!";
    QCOMPARE(rig.Status(), warning);
    rig.Reply({0x97});
    QCOMPARE(rig.Status(), warning);
    rig.Reply({0x96});
    QCOMPARE(rig.Status(), QString("Napęd zatrzymany"));
  }

  void statusLineClearsAfterThreeSeconds() {
    Rig rig;
    rig.Reply({0x94});
    QCOMPARE(rig.Status(), QString("Wyjście EN aktywowane"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("..."), 4000);
  }

  void identifyTextsAreConvertedOnce_data() {
    // Windows-1250 bytes: ˙ ţ € in the name, Ł ó ź in the note, ą.
    const auto reply = [](float firmware, const char* name, const char* note, std::size_t size) {
      return Cut(devlink::EncodeIdentityReply({firmware, name, note, 2.0f}).ToVector(), size);
    };
    const Bytes first = reply(1.8f, "EVIL\xFF\xFE\x80name", "\xA3\xF3\x9F", 57);
    QTest::addColumn<QList<Bytes>>("replies");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::addColumn<float>("firmware");
    QTest::newRow("full") << QList<Bytes>{first} << "EVIL˙ţ€name" << "Łóź" << 1.8f;
    QTest::newRow("firmware only after a full one")
        << QList<Bytes>{first, reply(1.9f, "X", "Y", 5)} << "EVIL˙ţ€name" << "Łóź" << 1.9f;
    QTest::newRow("name without note after a full one")
        << QList<Bytes>{first, reply(1.9f, "NEW\xB9", "Y", 30)} << "NEWą" << "Łóź" << 1.9f;
    QTest::newRow("short ones in a row")
        << QList<Bytes>{first, reply(1.9f, "X", "Y", 5), reply(2.0f, "X", "Y", 21)} << "X" << "Łóź" << 2.0f;
    QTest::newRow("short first") << QList<Bytes>{reply(1.8f, "X", "Y", 5)} << "" << "" << 1.8f;
  }

  void identifyTextsAreConvertedOnce() {
    QFETCH(QList<Bytes>, replies);
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(float, firmware);
    Rig rig;
    for (const Bytes& r : replies) {
      rig.Reply(r);
      rig.link.Connect();  // asks again: only an answer counts
    }
    QCOMPARE(QString::fromStdString(rig.console.State().DevName), name);
    QCOMPARE(QString::fromStdString(rig.console.State().DevNote), note);
    QCOMPARE(rig.console.State().FwVersion, firmware);
  }

  void aFloodOfRepliesOpensOneBoxOfAKind_data() {
    QTest::addColumn<Bytes>("reply");
    QTest::addColumn<QString>("caption");
    QTest::newRow("factory settings") << Bytes{0xE4} << "Zapis ustawień";
    QTest::newRow("old firmware") << Identify(1.5f) << "Wersja firmware";
  }

  // The first reply answers the user's request and opens its box; the flood
  // behind it answers nothing and opens none.
  void aFloodOfRepliesOpensOneBoxOfAKind() {
    QFETCH(Bytes, reply);
    QFETCH(QString, caption);
    Rig rig;
    rig.Connect();
    QSignalSpy closed(&rig.console, &console::TFMain::Closed);
    for (int round = 1; round <= 2; ++round) {
      if (reply[0] == 0xE4) {
        rig.Reply({0x36, 0, 0, 0});  // a read in progress ends
        rig.console.RestoreFactorySettings();
      } else {
        rig.link.Connect();  // identifies again
      }
      for (int i = 0; i < 50; ++i) rig.Reply(reply);
      rig.Settle();
      QCOMPARE(rig.recorder.Count(), round);
      QCOMPARE(rig.recorder.Boxes().back().caption, caption);
    }
    QCOMPARE(closed.count(), 0);
  }

  // With a real (modal) box open, replies go on being handled inside its
  // event loop, and the same replies open no second box on top.
  void repliesAreHandledWhileABoxIsOpen() {
    Rig rig;
    rig.Connect();
    rig.Reply({0x36, 0, 0, 0});  // ends the settings read
    msgbox::SetHook({});  // the rig's recorder set aside: real boxes from here on
    const auto visibleBoxes = [] {
      QList<QMessageBox*> boxes;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxes << box;
      return boxes;
    };
    int sentWhileOpen = 0;
    int mostOpen = 0;
    int boxesSeen = 0;
    // One timer plays replies while a box is open; another watches the boxes
    // and closes them once the replies are in, or at once when a second box
    // appears (a box opened inside a reply would hold up the first timer).
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
      if (visibleBoxes().isEmpty() || sentWhileOpen >= 10) return;
      ++sentWhileOpen;
      devlink::AxisStatus status{};
      status[0].position = float(sentWhileOpen);
      rig.Reply(devlink::EncodeAxisStatusReply(status).ToVector());
      rig.Reply({0xE4});
    });
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      const QList<QMessageBox*> boxes = visibleBoxes();
      mostOpen = std::max(mostOpen, int(boxes.size()));
      for (QMessageBox* box : boxes) {
        if (!box->property("seen").toBool()) {
          box->setProperty("seen", true);
          ++boxesSeen;
        }
      }
      if (sentWhileOpen >= 10 || boxes.size() > 1)
        for (QMessageBox* box : boxes) box->accept();
    });
    player.start(5);
    watcher.start(5);
    rig.console.RestoreFactorySettings();
    rig.Reply({0xE4});
    QTRY_COMPARE_WITH_TIMEOUT(sentWhileOpen, 10, 10000);
    QTRY_VERIFY(visibleBoxes().isEmpty());
    rig.Settle();  // a box left pending would open here; the watcher closes it
    QTRY_VERIFY(visibleBoxes().isEmpty());
    player.stop();
    watcher.stop();
    QCOMPARE(mostOpen, 1);
    QCOMPARE(boxesSeen, 1);
    QCOMPARE(rig.console.State().AxisStatus[0].position, 10.0f);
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
