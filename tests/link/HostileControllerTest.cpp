// The console and its link against a controller that misbehaves on purpose:
// played on a pseudo-terminal, it cuts replies short, answers with the wrong
// reply or not at all, repeats itself, says things nobody asked, goes silent
// and comes back as another controller. Each row plays one such scenario in
// real time and states what the user must see and what the controller must
// (not) get.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "AppPaths.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "PlayedController.h"
#include "PtyPeer.h"
#include "Replies.h"
#include "TestSupport.h"
#include "ValueEntry.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

enum class Scenario {
  AxisStatusCutShort,
  AxisStatusAnsweredWithAnotherReply,
  AxisStatusNotAnswered,
  IdentifyAnsweredTwice,
  UnaskedFactoryRestore,
  UnaskedActivationWritten,
  UnaskedOldFirmwareIdentify,
  ZeroPositionReplyLost,
  LateMotionThenReconnect,
  LateMotionThenAnotherController,
  LateMotionButAxisAtRest,
};

// What the user must see and what the controller must have got at the end.
struct Outcome {
  int boxes = 0;             // message boxes opened
  int stops = 0;             // stop commands received by the controller
  bool axesStale = false;    // the axis values are marked as an old reading
  int zeroCommands = -1;     // 0x97 received; -1: not looked at
  int settingsReads = -1;    // settings reads started (0x32 block 0); -1: not looked at
  QString status;            // part of the status line; empty: not looked at
  QString panel;             // part of the connection panel; empty: not looked at
};

// Answers the settings read with whole (zeroed) blocks, so that a read can
// run to its end.
Bytes WholeAnswer(const Bytes& request, float firmware) {
  switch (request[0]) {
    case 0x32: return devlink::EncodeAxisBlockReply(request.size() > 1 ? request[1] : 0, {}).ToVector();
    case 0x33: return devlink::EncodeInputBlockReply({}).ToVector();
    case 0x34: return devlink::EncodeAnalogBlockReply({}).ToVector();
    case 0x35: return devlink::EncodeCommBlockReply({}).ToVector();
    case 0x36: return devlink::EncodeActivationReply({0, 0, 0}).ToVector();
    default: return played::Answer(request, firmware, 2.0f);
  }
}

struct Rig {
  devlink::InProcessHidController hid;
  console::TFMain console;
  LinkManager link{hid};
  PtyPeer peer;
  testsupport::BoxRecorder boxes;
  // The controller's own behaviour, before the scenario's.
  std::function<bool(const Bytes&)> twist;

  Rig() {
    console.Attach(&link, nullptr, nullptr);
    peer.script = [this](const Bytes& request) {
      if (twist && twist(request)) return true;
      peer.Send(WholeAnswer(request, peer.firmwareVersion));
      return true;
    };
  }

  void Connect() {
    link.ChooseSerial(peer.Path(), 38400);
    link.Connect();
    QTRY_COMPARE_WITH_TIMEOUT(link.State(), ConnState::Connected, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(console.SettingsRead() && console.LiveValuesFresh() && link.IsPolling(), 10000);
  }
  int Reads() const {
    int n = 0;
    for (const auto& r : peer.received()) n += r.payload.size() > 1 && r.payload[0] == 0x32 && r.payload[1] == 0;
    return n;
  }
  QString Status() const { return console.findChild<QLabel*>("Label_Status")->text(); }
  QString Panel() const { return console.findChild<QLabel*>("ConnectionStatus")->text(); }
  QString StaleNote() const { return console.findChild<QLabel*>("Label_StaleValues")->text(); }
  void Click(const char* name) { QTest::mouseClick(console.findChild<QPushButton*>(name), Qt::LeftButton); }
  // Lets `ms` of the scenario's time pass, counted from now.
  void Pass(int ms) {
    const qint64 until = peer.Now() + ms;
    QTRY_VERIFY_WITH_TIMEOUT(peer.Now() >= until, ms + 2000);
  }
  // An absolute move of M1 that the controller takes and then hangs,
  // answering nothing: the link gives the move up, and it may still run
  // whenever the controller wakes.
  void UnansweredMove() {
    auto hung = std::make_shared<bool>(false);
    twist = [hung](const Bytes& r) {
      if (r[0] == 0x9A) *hung = true;
      return *hung;
    };
    Click("Btn_Set_XAbs1");
    QTRY_VERIFY_WITH_TIMEOUT(link.GetAckState() != devlink::AckState::Waiting, 3000);
    QCOMPARE(peer.Count(0x9A) >= 1, true);
    QCOMPARE(link.UnconfirmedAxes(), std::uint8_t(1));
  }
  // Each scenario from a connected console, up to what the user sees at
  // once; Settle lets the time pass in which anything more would happen.
  void Play(Scenario s);
  void Settle();
};

void Rig::Play(Scenario s) {
  switch (s) {
    case Scenario::AxisStatusCutShort:
      twist = [this](const Bytes& r) {
        if (r[0] != 0x0B) return false;
        peer.Send({0x0B});
        return true;
      };
      break;
    case Scenario::AxisStatusAnsweredWithAnotherReply:
      twist = [this](const Bytes& r) {
        if (r[0] != 0x0B) return false;
        peer.Send(played::Answer({0x0A}, 1.7f, 2.0f));
        return true;
      };
      break;
    case Scenario::AxisStatusNotAnswered:
      twist = [](const Bytes& r) { return r[0] == 0x0B; };
      break;
    case Scenario::IdentifyAnsweredTwice:
      // Every identify is answered twice, 120 ms late: the copy must not
      // start a second settings read over the first.
      twist = [this](const Bytes& r) {
        if (r[0] != 0x00) return false;
        const Bytes answer = WholeAnswer(r, peer.firmwareVersion);
        for (int delay : {120, 180}) QTimer::singleShot(delay, &console, [this, answer] { peer.Send(answer); });
        return true;
      };
      link.Disconnect();  // "Rozłącz", "Połącz"
      Connect();
      break;
    case Scenario::UnaskedFactoryRestore: peer.Send({0xE4}); break;
    case Scenario::UnaskedActivationWritten:
      console.Pages()->setCurrentIndex(1);  // the page where its box would open
      peer.Send({0xB6});
      break;
    case Scenario::UnaskedOldFirmwareIdentify: peer.Send(played::IdentifyReply(1.5f, 2.0f)); break;
    case Scenario::ZeroPositionReplyLost:
      twist = [](const Bytes& r) { return r[0] == 0x97; };
      Click("Btn_XZero_M1");
      QTRY_VERIFY_WITH_TIMEOUT(link.GetAckState() != devlink::AckState::Waiting, 3000);
      break;
    case Scenario::LateMotionThenReconnect:
      UnansweredMove();
      Pass(800);
      link.Disconnect();
      twist = {};
      Connect();
      break;
    case Scenario::LateMotionThenAnotherController:
      // Silent past the loss, then another controller answers: its status
      // replies come cut short (they tell nothing), its identity differs.
      UnansweredMove();
      Pass(2200);
      QCOMPARE(link.State(), ConnState::Disconnected);
      peer.firmwareVersion = 1.9f;
      twist = [this, identified = std::make_shared<bool>(false)](const Bytes& r) {
        if (r[0] == 0x00) *identified = true;
        if (r[0] != 0x0A && r[0] != 0x0B) return false;
        if (*identified) peer.Send(WholeAnswer(r, peer.firmwareVersion));
        else peer.Send({r[0]});
        return true;
      };
      QTRY_COMPARE_WITH_TIMEOUT(link.State(), ConnState::Connected, 5000);
      QTRY_VERIFY_WITH_TIMEOUT(console.SettingsRead() && console.LiveValuesFresh(), 5000);
      break;
    case Scenario::LateMotionButAxisAtRest:
      // Silent for a while, then whole status replies show M1 at rest:
      // nothing is left to run, so nothing is stopped.
      UnansweredMove();
      Pass(800);
      twist = {};
      QTRY_VERIFY_WITH_TIMEOUT(link.UnconfirmedAxes() == 0, 3000);
      break;
  }
}

// Long enough for a stale mark to show and a stop to go out if either were
// coming: the time the console gives a status reply, and more.
void Rig::Settle() {
  Pass(console::TFMain::kStaleAfterMs + 600);
  console.DisplayDataTimer();
}

}  // namespace

Q_DECLARE_METATYPE(Scenario)
Q_DECLARE_METATYPE(Outcome)

class HostileControllerTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void initTestCase() {
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
  }

  // GCC 12 counts a member left to its default by a designated initializer
  // as missing; each row names only what it looks at, on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
  void scenarios_data() {
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<Outcome>("outcome");
    const QString skipped = "Pominięto odpowiedź sterownika";
    QTest::newRow("axis status cut short while I/O status flows")
        << Scenario::AxisStatusCutShort << Outcome{.axesStale = true, .panel = "Połączono z QTR316"};
    QTest::newRow("axis status answered with the I/O status")
        << Scenario::AxisStatusAnsweredWithAnotherReply << Outcome{.axesStale = true, .panel = "Połączono z QTR316"};
    QTest::newRow("axis status not answered while I/O status flows")
        << Scenario::AxisStatusNotAnswered << Outcome{.axesStale = true, .panel = "Połączono z QTR316"};
    QTest::newRow("identify answered twice, slowly")
        << Scenario::IdentifyAnsweredTwice << Outcome{.settingsReads = 2, .status = "Ustawienia odczytane ze sterownika"};
    QTest::newRow("factory restore nobody asked for")
        << Scenario::UnaskedFactoryRestore << Outcome{.settingsReads = 1, .status = skipped};
    QTest::newRow("activation written nobody asked for")
        << Scenario::UnaskedActivationWritten << Outcome{.status = skipped};
    QTest::newRow("identify with firmware 1.5 nobody asked for")
        << Scenario::UnaskedOldFirmwareIdentify
        << Outcome{.settingsReads = 1, .status = skipped, .panel = "Połączono z QTR316 ver.: 1,70"};
    QTest::newRow("zero position answer lost")
        << Scenario::ZeroPositionReplyLost
        << Outcome{.zeroCommands = 1, .status = "Brak potwierdzenia polecenia: zerowanie pozycji."};
    QTest::newRow("unanswered move, silence, Rozłącz and Połącz")
        << Scenario::LateMotionThenReconnect << Outcome{.settingsReads = 2};
    QTest::newRow("unanswered move, silence, another controller answers")
        << Scenario::LateMotionThenAnotherController
        << Outcome{.settingsReads = 2, .panel = "Połączono z QTR316 ver.: 1,90"};
    QTest::newRow("unanswered move, silence, status shows the axis at rest")
        << Scenario::LateMotionButAxisAtRest << Outcome{};
  }
#pragma GCC diagnostic pop

  void scenarios() {
    QFETCH(Scenario, scenario);
    QFETCH(Outcome, outcome);
    Rig rig;
    QSignalSpy closed(&rig.console, &console::TFMain::Closed);
    rig.Connect();
    rig.Play(scenario);
    // Ordinary status texts go after a few seconds: looked at as they come.
    if (!outcome.status.isEmpty())
      QTRY_VERIFY2_WITH_TIMEOUT(rig.Status().contains(outcome.status), qPrintable(rig.Status()), 3000);
    rig.Settle();

    QCOMPARE(rig.boxes.Count(), outcome.boxes);
    QCOMPARE(closed.count(), 0);
    QCOMPARE(rig.peer.Count(0x96), outcome.stops);
    QCOMPARE(rig.link.State(), ConnState::Connected);
    QCOMPARE(!rig.StaleNote().isEmpty(), outcome.axesStale);
    auto* position = rig.console.findChild<QLabel*>("Edit_XAct_M1");
    QCOMPARE(Background(position) == ToQColor(colors::kIdle), outcome.axesStale);
    QVERIFY(position->text() != "----");  // the last reading stays in sight
    if (outcome.zeroCommands >= 0) QCOMPARE(rig.peer.Count(0x97), outcome.zeroCommands);
    if (outcome.settingsReads >= 0) QCOMPARE(rig.Reads(), outcome.settingsReads);
    if (!outcome.panel.isEmpty()) QVERIFY2(rig.Panel().contains(outcome.panel), qPrintable(rig.Panel()));
  }
};

QTEST_MAIN(HostileControllerTest)
#include "HostileControllerTest.moc"
