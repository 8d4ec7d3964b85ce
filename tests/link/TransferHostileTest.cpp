// The transfer dialog over a serial line against controllers that lie, hang
// or flood: each scenario is a script of the controller's answers and the
// line the user must read at the end. None of them may end in success, and
// none may hold the dialog.

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "AppPaths.h"
#include "controller/BytePack.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "PtyPeer.h"
#include "TestLinkClient.h"
#include "TestSupport.h"
#include "TransferSession.h"
#include "TransferDialog.h"

using testsupport::Find;
using Bytes = PtyPeer::Bytes;

namespace {

constexpr std::uint16_t kCount = 18;

Bytes Word(std::uint8_t code, std::uint16_t v) {
  return {code, static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

bool IsHeader(const Bytes& r) { return r.size() >= 2 && r[0] == 0xBC && r[1] == 0; }
bool IsItem(const Bytes& r) { return r.size() >= 4 && r[0] == 0xBC && r[1] == 1; }
std::uint16_t ItemIndex(const Bytes& r) { return controller::GetU16(&r[2]); }

// How the controller answers the item the studio sent (or the header):
// the word of its reply, or none.
using Answer = std::function<std::optional<std::uint16_t>(const Bytes& request)>;

struct Rig {
  devlink::InProcessHidController hid;
  LinkManager link{hid};
  TestLinkClient client{link};
  PtyPeer peer;
  TFormUpload upload{nullptr, &link};
  kvl::ProgramImage image;

  Rig() {
    client.readSettingsOnIdentify = false;
    QObject::connect(&link, &LinkManager::replyReceived, &link,
                     [this](const std::uint8_t* p, std::size_t n) { upload.OnReply(p, n); });
    upload.SetFirmwareSource([] { return 1.8f; });
    image.count = kCount;
    for (int i = 0; i < kCount; ++i) image.Slot(i).fill(static_cast<std::uint8_t>(i + 1));
    image.crc = image.ComputeCrc();
    link.ChooseSerial(peer.Path(), 38400);
    link.Connect();
  }

  void Script(Answer answer) {
    peer.script = [this, answer](const Bytes& r) {
      if (r.empty() || (r[0] != 0xBC && r[0] != 0xBD)) return false;
      if (const auto word = answer(r)) peer.Send(Word(r[0], *word));
      return true;
    };
  }

  void Send() {
    upload.OpenFor([this] {
      TransferSource s;
      s.compiled = true;
      s.image = &image;
      s.programBank = 1;
      return s;
    });
    Find<QCheckBox>(&upload, "Cb_SendProgram")->setChecked(true);
    Find<QCheckBox>(&upload, "Cb_SendPos")->setChecked(false);
    Find<QPushButton>(&upload, "Btn_Upload")->click();
  }

  QString Log() const { return Find<QTextEdit>(&upload, "RichEdit_Info")->toPlainText(); }
  QString LastLine() const { return Log().split('\n').last(); }

  int ItemsSent(std::uint16_t index) const {
    int n = 0;
    for (const auto& r : peer.received()) n += IsItem(r.payload) && ItemIndex(r.payload) == index;
    return n;
  }
  int ItemsSentFrom(std::uint16_t first) const {
    int n = 0;
    for (const auto& r : peer.received()) n += IsItem(r.payload) && ItemIndex(r.payload) >= first;
    return n;
  }
};

// Answers each item with the next index, the last with `end`.
Answer InTurn(std::uint16_t end) {
  return [end](const Bytes& r) -> std::optional<std::uint16_t> {
    if (IsHeader(r)) return 0;
    const int next = ItemIndex(r) + 1;
    return next < kCount ? static_cast<std::uint16_t>(next) : end;
  };
}

}  // namespace

Q_DECLARE_METATYPE(Answer)

class TransferHostileTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder boxes_;

 private slots:
  void init() { apppaths::SetConfigDirOverride(dir_.path()); }

  void scenario_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("lastLine");
    // Items sent with an index of at least 3 (-1: not checked).
    QTest::addColumn<int>("itemsFrom3");

    QTest::newRow("done after items 0-2 of 18")
        << Answer([](const Bytes& r) -> std::optional<std::uint16_t> {
             if (IsHeader(r)) return 0;
             return ItemIndex(r) < 2 ? ItemIndex(r) + 1 : 0xFFFF;
           })
        << "Błąd programowania: sterownik zgłosił koniec po 3 z 18 elementów. Bank jest niekompletny, wyślij "
           "ponownie."
        << 0;
    QTest::newRow("item 3999 of 18") << Answer([](const Bytes& r) -> std::optional<std::uint16_t> {
      if (IsHeader(r)) return 0;
      return ItemIndex(r) < 2 ? ItemIndex(r) + 1 : 3999;
    }) << "Błąd programowania: sterownik zażądał elementu 4000, a wysyłanych jest 18. Przesyłanie przerwane, "
          "wyślij ponownie."
       << 0;
    QTest::newRow("item 4 asked for forever") << Answer([](const Bytes& r) -> std::optional<std::uint16_t> {
      if (IsHeader(r)) return 0;
      return std::min<std::uint16_t>(ItemIndex(r) + 1, 4);
    }) << "Błąd programowania: sterownik wciąż żąda elementu 5/18. Przesyłanie przerwane, sprawdź połączenie i "
          "wyślij ponownie."
       << -1;
    QTest::newRow("memory write error") << InTurn(0xFFFD) << "Błąd zapisu pamięci. Spróbuj ponownie" << -1;
    QTest::newRow("checksum error") << InTurn(0xFFFE) << "Błąd sumy kontrolnej. Spróbuj ponownie" << -1;
    QTest::newRow("words that mean nothing") << Answer([](const Bytes& r) -> std::optional<std::uint16_t> {
      if (IsHeader(r)) return 0;
      return 0xFFF0;
    }) << "Błąd programowania (komunikacja przerwana)." << 0;
    QTest::newRow("silent after the header") << Answer([](const Bytes& r) -> std::optional<std::uint16_t> {
      if (IsHeader(r)) return 0;
      return std::nullopt;
    }) << "Błąd programowania (komunikacja przerwana)." << 0;
  }

  void scenario() {
    QFETCH(Answer, answer);
    QFETCH(QString, lastLine);
    QFETCH(int, itemsFrom3);
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 5000);
    rig.Script(answer);
    rig.Send();
    QVERIFY(rig.upload.Busy());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.upload.Busy(), 10000);
    QCOMPARE(rig.LastLine(), lastLine);
    QVERIFY(!rig.Log().contains("Programowanie zakonczone"));
    QVERIFY(Find<QPushButton>(&rig.upload, "Btn_Close")->isEnabled());
    if (itemsFrom3 >= 0) QCOMPARE(rig.ItemsSentFrom(3), itemsFrom3);
    // A stuck controller gets each ask answered once, no flood.
    QVERIFY(rig.ItemsSent(4) <= 2 * devlink::TransferSession::kMaxAsksPerItem);
  }

  // A controller that answers the first transfer only late: the first is
  // reported as interrupted, and its late done, arriving as the second
  // transfer starts, is not taken for the second one's answer, which is a
  // memory write error. Both fail, and say why.
  void lateDoneOfAnInterruptedTransfer_data() {
    QTest::addColumn<bool>("beforeHeader");
    QTest::newRow("late done before the next header") << true;
    QTest::newRow("late done answering the next header") << false;
  }
  void lateDoneOfAnInterruptedTransfer() {
    QFETCH(bool, beforeHeader);
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 5000);
    rig.Script([](const Bytes& r) -> std::optional<std::uint16_t> {
      if (IsHeader(r)) return 0;
      return std::nullopt;  // hangs on the first item
    });
    rig.Send();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.upload.Busy(), 10000);
    QCOMPARE(rig.LastLine(), QString("Błąd programowania (komunikacja przerwana)."));

    int headers = 0;
    rig.peer.script = [&](const Bytes& r) {
      if (!IsHeader(r)) return r.size() > 0 && r[0] == 0xBC;
      ++headers;
      // The done of the first transfer comes out now, then the answer to
      // this header.
      if (!beforeHeader) rig.peer.Send(Word(0xBC, 0xFFFF));
      rig.peer.Send(Word(0xBC, 0xFFFD));
      return true;
    };
    if (beforeHeader) {
      const int replies = rig.client.Replies(0xBC);
      rig.peer.Send(Word(0xBC, 0xFFFF));
      QTRY_COMPARE_WITH_TIMEOUT(rig.client.Replies(0xBC), replies + 1, 2000);
    }
    rig.Send();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.upload.Busy(), 10000);
    QVERIFY(headers >= 1);  // the link may repeat it on a busy machine
    QVERIFY2(!rig.Log().contains("Programowanie zakonczone"), qPrintable(rig.Log()));
    QCOMPARE(rig.LastLine(), beforeHeader ? QString("Błąd zapisu pamięci. Spróbuj ponownie")
                                          : QString("Błąd programowania: sterownik zgłosił koniec po 0 z 18 "
                                                    "elementów. Bank jest niekompletny, wyślij ponownie."));
  }

  // A STOP during a transfer on a slow line goes out ahead of the items: no
  // item follows it on the line.
  void stopGoesAheadOfTheTransfer() {
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 5000);
    // Item 5 goes unanswered, so the transfer is still running when the STOP
    // is sent, however slowly this machine runs the test.
    rig.Script([](const Bytes& r) -> std::optional<std::uint16_t> {
      if (IsHeader(r)) return 0;
      if (ItemIndex(r) >= 5) return std::nullopt;
      return static_cast<std::uint16_t>(ItemIndex(r) + 1);
    });
    rig.Send();
    QTRY_VERIFY_WITH_TIMEOUT(rig.ItemsSent(5) > 0, 5000);
    QVERIFY2(rig.upload.Busy(), qPrintable(rig.Log()));
    QVERIFY(rig.link.SendStop(15));
    QTRY_VERIFY_WITH_TIMEOUT(rig.peer.Count(0x96) > 0, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.link.StopPending(), 1000);
    bool afterStop = false;
    for (const auto& r : rig.peer.received()) {
      if (r.payload[0] == 0x96) afterStop = true;
      else QVERIFY2(!(afterStop && r.payload[0] == 0xBC), "a transfer frame went out after the stop");
    }
    QVERIFY(!rig.upload.Busy());
    QVERIFY2(rig.LastLine().startsWith("Przesyłanie przerwane przez STOP."), qPrintable(rig.Log()));
  }
};

QTEST_MAIN(TransferHostileTest)
#include "TransferHostileTest.moc"
