#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <optional>

#include "AppPaths.h"
#include "controller/BytePack.h"
#include "Crc16.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "PlayedController.h"
#include "TestLinkClient.h"
#include "TestSupport.h"
#include "TransferDialog.h"

using played::Bytes;
using testsupport::Find;

namespace {

// A controller on the USB link whose transfer replies a test writes: the
// answer to each 0xBC/0xBD request, or none to stay silent.
class ScriptedController : public devlink::VirtualHidDevice {
 public:
  explicit ScriptedController(devlink::InProcessHidController& hid) : hid_(hid) {}

  std::function<std::optional<Bytes>(const Bytes&)> script;
  std::vector<Bytes> transfers;  // requests 0xBC and 0xBD as received

  std::string ProductString() const override { return "QTR316"; }
  std::uint16_t VendorId() const override { return 0x1209; }
  std::uint16_t ProductId() const override { return 0x0316; }
  void OnOutputReport(const std::uint8_t* report, std::size_t length) override {
    if (length < 2) return;
    const Bytes request(report + 1, report + length);
    std::optional<Bytes> answer;
    if (request[0] == 0xBC || request[0] == 0xBD) {
      transfers.push_back(request);
      if (script) answer = script(request);
    } else {
      answer = played::Answer(request, 1.8f, 2.0f);
    }
    if (answer) hid_.SendInputReport(*this, answer->data(), answer->size());
  }

  int Headers(std::uint8_t code) const {
    int n = 0;
    for (const Bytes& r : transfers) n += r[0] == code && r[1] == 0;
    return n;
  }

 private:
  devlink::InProcessHidController& hid_;
};

Bytes Word(std::uint8_t code, std::uint16_t v) { return {code, static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }

struct Rig {
  devlink::InProcessHidController hid;
  LinkManager link{hid};
  TestLinkClient client{link};
  ScriptedController device{hid};
  TFormUpload upload{nullptr, &link};
  kvl::ProgramImage image;
  kvl::PositionBlock positions;
  bool compiled = true;
  int positionCount = 0;
  std::uint16_t programCount = 0, positionsSent = 0;

  Rig() {
    client.readSettingsOnIdentify = false;
    QObject::connect(&link, &LinkManager::replyReceived, &link,
                     [this](const std::uint8_t* p, std::size_t n) { upload.OnReply(p, n); });
    upload.SetFirmwareSource([] { return 1.8f; });
    link.ChooseUsb();
    hid.Plug(device);
  }
  ~Rig() {
    if (hid.IsPlugged(device)) hid.Unplug(device);
  }

  void SetProgram(int records, int positionRows) {
    image.count = static_cast<std::uint16_t>(records);
    for (int i = 0; i < records; ++i) image.Slot(i).fill(static_cast<std::uint8_t>(i + 1));
    image.crc = image.ComputeCrc();
    for (int i = 0; i < positionRows * 18; ++i) positions.bytes[i] = static_cast<std::uint8_t>(i);
    controller::PutU16(static_cast<std::uint16_t>(positionRows), positions.bytes.data() + 3600);
    controller::PutU16(devlink::Crc16(positions.bytes.data(), positionRows * 18u), positions.bytes.data() + 3602);
    positionCount = positionRows;
  }

  // A controller that takes every item in turn and ends with `programEnd`
  // and `positionEnd` after the last.
  void AnswerInTurn(std::uint16_t programEnd = 0xFFFF, std::uint16_t positionEnd = 0xFFFF) {
    device.script = [=, this](const Bytes& r) -> std::optional<Bytes> {
      const std::uint16_t end = r[0] == 0xBC ? programEnd : positionEnd;
      const std::uint16_t count = r[0] == 0xBC ? image.count : positions.Count();
      if (r[1] == 0) return Word(r[0], count == 0 ? end : 0);
      const std::uint16_t next = controller::GetU16(&r[2]) + 1;
      return Word(r[0], next < count ? next : end);
    };
  }

  void Open(bool program, bool pos) {
    upload.OpenFor([this] {
      TransferSource s;
      s.compiled = compiled;
      s.image = &image;
      s.positions = &positions;
      s.positionCountAtCompile = positionCount;
      s.programBank = 2;
      s.positionBank = 5;
      return s;
    });
    Find<QCheckBox>(&upload, "Cb_SendProgram")->setChecked(program);
    Find<QCheckBox>(&upload, "Cb_SendPos")->setChecked(pos);
  }

  QString Log() const { return Find<QTextEdit>(&upload, "RichEdit_Info")->toPlainText(); }
  QString LastLine() const { return Log().split('\n').last(); }
  void Click() { Find<QPushButton>(&upload, "Btn_Upload")->click(); }
  bool ControlsEnabled() const { return Find<QPushButton>(&upload, "Btn_Close")->isEnabled(); }
};

}  // namespace

class UploadTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder boxes_;

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    boxes_.Clear();
  }

  // Both boxes: the program goes, then the positions, each item as the
  // controller asks for it, and the dialog closes itself.
  void sendsProgramThenPositionsAndCloses() {
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 3000);
    rig.SetProgram(25, 3);
    rig.AnswerInTurn();
    rig.Open(true, true);
    rig.Click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.Log().contains("====== Programowanie zakonczone ======"), 5000);
    QVERIFY(rig.Log().contains("25/25...OK"));
    QVERIFY(rig.Log().contains("3/3...OK"));
    QCOMPARE(rig.upload.Progress(), 100);
    // Headers carry count, checksum and bank; every item went out once, in turn.
    const Bytes& header = rig.device.transfers.front();
    QCOMPARE(Bytes(header.begin(), header.begin() + 7),
             (Bytes{0xBC, 0, 25, 0, static_cast<std::uint8_t>(rig.image.crc), static_cast<std::uint8_t>(rig.image.crc >> 8), 2}));
    int programItems = 0, positionItems = 0;
    for (const Bytes& r : rig.device.transfers) {
      if (r[1] != 1) continue;
      const int index = controller::GetU16(&r[2]);
      if (r[0] == 0xBC) {
        QCOMPARE(index, programItems++);
        QCOMPARE(Bytes(r.begin() + 4, r.begin() + 20), Bytes(rig.image.Slot(index).begin(), rig.image.Slot(index).end()));
      } else {
        QCOMPARE(index, positionItems++);
        QCOMPARE(Bytes(r.begin() + 4, r.begin() + 22),
                 Bytes(rig.positions.bytes.begin() + index * 18, rig.positions.bytes.begin() + index * 18 + 18));
      }
    }
    QCOMPARE(programItems, 25);
    QCOMPARE(positionItems, 3);
    QCOMPARE(rig.device.Headers(0xBD), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.upload.isVisible(), 3000);
  }

  // What the controller answers at the end, and what the user reads.
  void endingsShowTheirMessage_data() {
    QTest::addColumn<bool>("program");
    QTest::addColumn<int>("programEnd");
    QTest::addColumn<int>("positionEnd");
    QTest::addColumn<QString>("message");
    QTest::newRow("checksum") << true << 0xFFFE << 0xFFFF << "Błąd sumy kontrolnej. Spróbuj ponownie";
    QTest::newRow("memory") << true << 0xFFFD << 0xFFFF << "Błąd zapisu pamięci. Spróbuj ponownie";
    QTest::newRow("position checksum") << false << 0xFFFF << 0xFFFE << "Błąd sumy kontrolnej. Spróbuj ponownie";
    QTest::newRow("position write") << false << 0xFFFF << 0xFFFD
                                    << "Błąd zapisu pozycji w pamięci sterownika (kod 0xFFFD). Spróbuj ponownie";
  }
  void endingsShowTheirMessage() {
    QFETCH(bool, program);
    QFETCH(int, programEnd);
    QFETCH(int, positionEnd);
    QFETCH(QString, message);
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 3000);
    rig.SetProgram(4, 2);
    rig.AnswerInTurn(static_cast<std::uint16_t>(programEnd), static_cast<std::uint16_t>(positionEnd));
    rig.Open(program, !program);
    rig.Click();
    QTRY_COMPARE_WITH_TIMEOUT(rig.LastLine(), message, 3000);
    QVERIFY(!rig.Log().contains("komunikacja przerwana"));
    QVERIFY(rig.ControlsEnabled());
    QVERIFY(!rig.upload.Busy());
  }

  // A controller that stops answering: the transfer is repeated, then given
  // up with its message, and the dialog can be used again.
  void silenceEndsInTimeout() {
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 3000);
    rig.SetProgram(25, 0);
    rig.device.script = [&rig](const Bytes& r) -> std::optional<Bytes> {
      if (r[1] == 0) return Word(0xBC, 0);
      return std::nullopt;  // the first item is never answered
    };
    rig.Open(true, false);
    rig.Click();
    QTRY_COMPARE_WITH_TIMEOUT(rig.LastLine(), QString("1/25"), 3000);
    QCOMPARE(rig.upload.Progress(), 4);  // (0 + 1) * 100 / 25
    QVERIFY(!rig.ControlsEnabled());
    QVERIFY2(!rig.upload.close(), "the dialog stays while the controller waits half-way");
    QTRY_COMPARE_WITH_TIMEOUT(rig.LastLine(), QString("Błąd programowania (komunikacja przerwana)."), 5000);
    QVERIFY(rig.ControlsEnabled());
    int itemCopies = 0;
    for (const Bytes& r : rig.device.transfers) itemCopies += r[1] == 1;
    QVERIFY2(itemCopies > 1, "the unanswered item is sent again");
    // A reply that comes after the transfer was given up starts nothing.
    const auto sent = rig.device.transfers.size();
    const Bytes late = Word(0xBC, 1);
    rig.hid.SendInputReport(rig.device, late.data(), late.size());
    QTRY_COMPARE_WITH_TIMEOUT(rig.client.Replies(0xBC), 2, 1000);
    QCOMPARE(rig.device.transfers.size(), sent);
  }

  // An empty table announces 0 items: done at once is the whole transfer,
  // and a request for an item all the same is out of range, not sent.
  void emptyTable_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("done") << 0xFFFF << "====== Programowanie zakonczone ======";
    QTest::newRow("asks for an item") << 0
                                      << "Błąd programowania: sterownik zażądał elementu 1, a wysyłanych jest 0. "
                                         "Przesyłanie przerwane, wyślij ponownie.";
  }
  void emptyTable() {
    QFETCH(int, answer);
    QFETCH(QString, lastLine);
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 3000);
    rig.SetProgram(0, 0);
    rig.positionCount = 1;  // the last compilation had positions; the block has none now
    rig.device.script = [answer](const Bytes& r) -> std::optional<Bytes> {
      return Word(r[0], r[1] == 0 ? static_cast<std::uint16_t>(answer) : 0xFFFF);
    };
    rig.Open(false, true);
    rig.Click();
    QTRY_COMPARE_WITH_TIMEOUT(rig.LastLine(), lastLine, 3000);
    QCOMPARE(rig.device.transfers.size(), std::size_t{1});  // the header alone
  }

  // The transfer leaves the console usable: the dialog is not modal, and
  // while it runs "Przerwij" ends it, with the bank reported incomplete.
  // Closing and Escape wait for the end, so that it is seen.
  void abortEndsTheTransfer() {
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 3000);
    rig.SetProgram(25, 0);
    rig.device.script = [](const Bytes& r) -> std::optional<Bytes> {
      if (r[1] == 0) return Word(0xBC, 0);
      return std::nullopt;  // the first item is never answered
    };
    rig.Open(true, false);
    QCOMPARE(rig.upload.windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    auto* abort = Find<QPushButton>(&rig.upload, "Btn_Abort");
    QVERIFY(!abort->isEnabled());
    rig.Click();
    QTRY_COMPARE_WITH_TIMEOUT(rig.LastLine(), QString("1/25"), 3000);
    QVERIFY(abort->isEnabled());
    QVERIFY(!rig.upload.close());
    QTest::keyClick(&rig.upload, Qt::Key_Escape);
    QVERIFY(rig.upload.isVisible());
    abort->click();
    QCOMPARE(rig.LastLine(), QString("Przesyłanie przerwane. Bank w sterowniku jest niekompletny: wyślij ponownie "
                                     "przed uruchomieniem programu."));
    QVERIFY(!rig.upload.Busy());
    QVERIFY(rig.ControlsEnabled());
    QVERIFY(!abort->isEnabled());
    // Nothing waits to send the item again.
    QVERIFY(!rig.upload.findChild<QTimer*>("TimerTimeout")->isActive());
    QVERIFY(rig.upload.close());
  }

  // A STOP from the console during a transfer goes out at once, ahead of
  // the transfer, and ends the transfer: its items would be held back until
  // the stop is answered, and the bank is not whole.
  void stopEndsTheTransfer() {
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 3000);
    rig.SetProgram(25, 0);
    rig.device.script = [](const Bytes& r) -> std::optional<Bytes> {
      if (r[1] == 0) return Word(0xBC, 0);
      return std::nullopt;
    };
    rig.Open(true, false);
    rig.Click();
    QTRY_COMPARE_WITH_TIMEOUT(rig.LastLine(), QString("1/25"), 3000);
    const auto sent = rig.device.transfers.size();
    QVERIFY(rig.link.SendStop(15));
    QCOMPARE(rig.LastLine(), QString("Przesyłanie przerwane przez STOP. Bank w sterowniku jest niekompletny: "
                                     "wyślij ponownie przed uruchomieniem programu."));
    QVERIFY(!rig.upload.Busy());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.link.StopPending(), 1000);  // the controller answered the stop
    QCOMPARE(rig.device.transfers.size(), sent);
    QVERIFY(!rig.upload.findChild<QTimer*>("TimerTimeout")->isActive());
  }

  // Two transfers in a row: the second waits for a quiet line, so that a
  // late reply of the first is not taken for its answer.
  void secondTransferWaitsForAQuietLine() {
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 3000);
    rig.SetProgram(2, 0);
    rig.AnswerInTurn();
    rig.Open(true, false);
    rig.Click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.Log().contains("2/2...OK"), 3000);
    rig.upload.findChild<QTimer*>("TimerAutoClose")->stop();
    // A done left over arrives, and the user sends again at once.
    const Bytes late = Word(0xBC, 0xFFFF);
    rig.hid.SendInputReport(rig.device, late.data(), late.size());
    QTRY_COMPARE_WITH_TIMEOUT(rig.client.Replies(0xBC), 4, 1000);
    const auto sent = rig.device.transfers.size();
    rig.Click();
    QVERIFY(rig.upload.Busy());
    QCOMPARE(rig.device.transfers.size(), sent);  // not yet: the line was not quiet
    QTRY_VERIFY_WITH_TIMEOUT(rig.Log().contains("2/2...OK"), 3000);
    QCOMPARE(rig.device.Headers(0xBC), 2);
  }

  // A compiled-program file from the console goes out as it was read, into
  // the console's banks.
  void sendsACompiledFile() {
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 3000);
    rig.SetProgram(3, 2);
    rig.upload.OpenForCompiledFile(rig.image, rig.positions, 1, 4);
    Find<QCheckBox>(&rig.upload, "Cb_SendProgram")->setChecked(true);
    Find<QCheckBox>(&rig.upload, "Cb_SendPos")->setChecked(true);
    rig.image.Clear();  // the dialog keeps its own copy
    rig.device.script = [](const Bytes& r) -> std::optional<Bytes> {
      const std::uint16_t count = r[0] == 0xBC ? 3 : 2;
      if (r[1] == 0) return Word(r[0], 0);
      const std::uint16_t next = controller::GetU16(&r[2]) + 1;
      return Word(r[0], next < count ? next : 0xFFFF);
    };
    rig.Click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.Log().contains("====== Programowanie zakonczone ======"), 3000);
    QCOMPARE(rig.device.transfers.front()[2], std::uint8_t(3));  // the file's count, not the cleared image's
    QCOMPARE(rig.device.transfers.front()[6], std::uint8_t(1));
    QVERIFY(rig.Log().contains("3/3...OK"));
    QVERIFY(rig.Log().contains("2/2...OK"));
    for (const Bytes& r : rig.device.transfers)
      if (r[0] == 0xBD && r[1] == 0) QCOMPARE(r[6], std::uint8_t(4));
  }

  // Refusals before anything is sent.
  void refusesWhatCannotGo() {
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.link.LinkActive(), 3000);
    rig.SetProgram(3, 2);
    rig.compiled = false;
    rig.Open(true, true);
    rig.Click();
    QCOMPARE(rig.Log(), QString("Program nieskompilowany"));
    rig.positionCount = 0;  // never compiled: the table's rows do not count
    rig.Open(false, true);
    rig.Click();
    QCOMPARE(rig.Log(), QString("Brak pozycji do wysłania"));
    QVERIFY(rig.device.transfers.empty());

    // Firmware older than 1.7: warned, and the dialog closes.
    rig.upload.SetFirmwareSource([] { return 1.6f; });
    rig.compiled = true;
    rig.Open(true, false);
    rig.Click();
    QCOMPARE(boxes_.Count(), 1);
    QCOMPARE(boxes_.Boxes()[0].text, QString("Wrong firmware version. Please update QTR316 firmware."));
    QVERIFY(!rig.upload.isVisible());
    QVERIFY(rig.device.transfers.empty());
    boxes_.Clear();
    rig.upload.SetFirmwareSource([] { return 1.7f; });

    rig.link.Disconnect();
    rig.Open(true, false);
    rig.Click();
    QCOMPARE(boxes_.Count(), 1);
    QCOMPARE(boxes_.Boxes()[0].text, QString("Brak połączenia ze sterownikiem."));
    QVERIFY(rig.device.transfers.empty());
  }
};

QTEST_MAIN(UploadTest)
#include "UploadTest.moc"
