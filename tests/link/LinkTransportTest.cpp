// The link manager over a transport the test holds in its hand: frames go
// out into a list, answers come in when the test says, and the port can be
// pulled at the very moment a reply is being handled, which a real port
// does only by chance.

#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "Frame.h"
#include "HandClock.h"
#include "LinkManager.h"
#include "LinkTransport.h"
#include "TestLinkClient.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A serial port as the manager sees it, played by hand.
struct HandPort : devlink::LinkTransport {
  bool open = false;
  // The next answer finds the port gone while the manager handles it.
  bool pullDuringNextAnswer = false;
  std::vector<Bytes> sent;  // the payloads of the frames that went out
  Receiver receiver;

  bool Open(const std::string&, int) override { return open = true; }
  void Close() override { open = false; }
  void SendFrame(const std::uint8_t* frame, std::size_t count, bool) override {
    if (open && count >= devlink::kFrameOverhead) sent.emplace_back(frame + 2, frame + count - 2);
  }
  void SetReceiver(Receiver r) override { receiver = std::move(r); }
  bool IsOpen() const override { return open; }
  bool WriteBusy() const override { return false; }
  int WireBaud() const override { return open ? 38400 : 0; }
  std::string OpenFailure() const override { return {}; }
  bool ArrivesByItself() const override { return false; }
  bool CameBack(const std::string&) const override { return false; }

  void Answer(const Bytes& payload) {
    std::uint8_t frame[devlink::kMaxFrame];
    const std::size_t n = devlink::BuildFrame(payload.data(), payload.size(), frame);
    if (pullDuringNextAnswer) {
      pullDuringNextAnswer = false;
      open = false;
    }
    receiver(frame, n);
  }
  int Count(std::uint8_t code) const {
    int n = 0;
    for (const Bytes& b : sent) n += !b.empty() && b[0] == code;
    return n;
  }
};

struct Rig {
  HandClock clock;
  std::int64_t nowMs = 0;
  HandPort* port;
  std::unique_ptr<LinkManager> link;
  std::unique_ptr<TestLinkClient> client;

  Rig() {
    auto serial = std::make_unique<HandPort>();
    port = serial.get();
    link = std::make_unique<LinkManager>(std::move(serial), std::make_unique<HandPort>(), clock.Factory(),
                                         [this] { return nowMs; });
    client = std::make_unique<TestLinkClient>(*link);
    client->readSettingsOnIdentify = false;
  }

  // Connect, the wait before identifying, the first identify, its answer,
  // and the check that brings the link up.
  bool Connect() {
    if (!link->ChooseSerial("/dev/hand0", 38400)) return false;
    link->Connect();
    for (int tick = 0; tick < 3; ++tick)
      if (!clock.Fire("TimerCom")) return false;
    if (port->sent.empty() || port->sent.back() != Bytes{0x00}) return false;
    port->Answer({0x00});
    return clock.Fire("TimeCheckConnection") && link->LinkActive();
  }
};

}  // namespace

class LinkTransportTest : public QObject {
  Q_OBJECT

 private slots:
  void lateMotionStopThatCannotGoOutKeepsItsNote();
};

// A relative move of M2 goes unanswered and is given up; the controller
// answers it only after a silence, so it may be moving only now. The port is
// pulled as that answer is handled: the stop cannot go out. It must not be
// forgotten: at the next answer, with the port back, the stop goes.
void LinkTransportTest::lateMotionStopThatCannotGoOutKeepsItsNote() {
  Rig rig;
  QVERIFY(rig.Connect());
  rig.nowMs = 1000;
  const Bytes move = {0x99, 0x02, 0x00, 0x00, 0x20, 0x41};
  QVERIFY(rig.link->SendBlock(move.data(), move.size()));
  QCOMPARE(rig.port->Count(0x99), 1);
  for (int tick = 0; tick < 8 && rig.client->failed.empty(); ++tick) QVERIFY(rig.clock.Fire("TimerTimeout"));
  QCOMPARE(rig.client->failed, (std::vector<std::uint8_t>{0x99}));
  QCOMPARE(rig.link->UnconfirmedAxes(), std::uint8_t{0x02});

  rig.nowMs += 3000;
  rig.port->pullDuringNextAnswer = true;
  rig.port->Answer({0x99});
  QCOMPARE(rig.port->Count(0x96), 0);
  QCOMPARE(rig.client->refused, (std::vector<std::uint8_t>{0x96}));
  QVERIFY(rig.client->lateMotion.empty());
  QCOMPARE(rig.link->UnconfirmedAxes(), std::uint8_t{0x02});

  // Back before the connection check saw it gone; the controller answers
  // something else.
  rig.port->open = true;
  rig.port->Answer({0x94});
  QCOMPARE(rig.port->Count(0x96), 1);
  QCOMPARE(rig.port->sent.back(), (Bytes{0x96, 0x02}));
  QCOMPARE(rig.client->lateMotion.size(), std::size_t{1});
  QCOMPARE(rig.client->lateMotion[0], (std::pair<std::uint8_t, bool>{0x02, false}));
  QVERIFY(rig.link->StopPending());
  QCOMPARE(rig.link->UnconfirmedAxes(), std::uint8_t{0});
}

QTEST_MAIN(LinkTransportTest)
#include "LinkTransportTest.moc"
