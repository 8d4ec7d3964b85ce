// The page "Program ruchu" through its controls, offscreen: what start,
// pause, stop and the activation settings send, the start refused when the
// program runs by input IN8, the activation read from the controller, and
// what a compiled-program file holds when it is opened.

// Before any Qt header: the image has a field named like Qt's "slots".
#include "ProjectFiles.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "AppPaths.h"
#include "controller/BytePack.h"
#include "ConsoleRig.h"
#include "Crc16.h"
#include "HandClock.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "PlayedController.h"
#include "ProgramPage.h"
#include "Replies.h"
#include "PageRig.h"
#include "TestLinkClient.h"
#include "TestSupport.h"

using played::Bytes;
// Registered so that msgbox::Kind can be a QTest data column in openingFiles_data.
Q_DECLARE_METATYPE(msgbox::Kind)

namespace {

struct ProgramRig : PageRig<ProgramPage> {
  void Open(const QString& path) {
    // The chooser returns the path directly, so no file dialog opens offscreen.
    page.SetFileChooser([path] { return path; });
    Click("Btn_OpenKvcToProg");
  }
};

// A compiled-program file of `count` instructions and `positions` positions,
// laid out byte by byte (the image's record field is named like a Qt keyword).
std::string KvcBytes(std::uint16_t count, std::uint16_t positions) {
  // Zero-filled at the full file size. Anything not set below, including the position records,
  // stays zero.
  std::string bytes(controller::kCompiledFileSize, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  // At most kMaxInstructions records are filled, so a count of 4001 still fits the image while the
  // stored count says 4001.
  const std::size_t records = std::min<std::size_t>(count, kvl::kMaxInstructions);
  for (std::size_t i = 0; i < records; ++i) p[i * 16] = 0x40;
  controller::PutU16(count, p + kvl::kMaxInstructions * 16);
  // The CRC covers only the records filled. With count 3 that is 3 × 16 = 48 bytes.
  controller::PutU16(devlink::Crc16(p, records * 16), p + kvl::kMaxInstructions * 16 + 2);
  // The position count sits after the program image and all kMaxPositions position records.
  controller::PutU16(positions, p + controller::kProgramImageSize + kvl::kMaxPositions * controller::kPositionRecordSize);
  return bytes;
}

}  // namespace

class ProgramPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void init() {
    // Runs before each test function: settings go to the temporary directory, and numbers are
    // shown with a comma.
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
  }

  void commands_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("programBank");  // item index
    QTest::addColumn<int>("positionBank");
    // The save row is padded to 63 bytes. Sent(n) cuts each payload to that length, so the compare
    // covers the padding too.
    QTest::addColumn<QByteArray>("sent");  // the payload, padded to the size it goes out with
    // The bytes after the first repeat the combo item indexes, 02 and 04. The save row likewise
    // carries mode 1, then 02 and 07.
    QTest::newRow("start, banks 3 and 5") << "Btn_Prog_Start" << 0 << 2 << 4 << QByteArray::fromHex("be02040000");
    QTest::newRow("start at power-on mode") << "Btn_Prog_Start" << 1 << 0 << 0 << QByteArray::fromHex("be00000000");
    QTest::newRow("pause") << "Btn_Prog_Pause" << 0 << 0 << 0 << QByteArray::fromHex("c0");
    QTest::newRow("stop") << "Btn_Prog_Stop" << 2 << 0 << 0 << QByteArray::fromHex("bf");
    QByteArray save = QByteArray::fromHex("b6010207");
    save.resize(63, '\0');
    QTest::newRow("save activation") << "Btn_SaveProgSettings" << 1 << 2 << 7 << save;
  }

  void commands() {
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(int, programBank);
    QFETCH(int, positionBank);
    QFETCH(QByteArray, sent);
    ProgramRig rig;
    QVERIFY(rig.LinkReady());
    rig.W<QRadioButton>(QString("Rb_RunProgramMode_%1").arg(mode))->setChecked(true);
    rig.W<QComboBox>("ComboBox_RunProgBank")->setCurrentIndex(programBank);
    rig.W<QComboBox>("ComboBox_RunPosBank")->setCurrentIndex(positionBank);
    rig.Click(button);
    // Exactly one report: LinkReady cleared the ones taken during connection.
    QTRY_COMPARE(rig.device.reports.size(), std::size_t(1));
    QCOMPARE(rig.Sent(sent.size())[0], Bytes(sent.begin(), sent.end()));
    QCOMPARE(rig.boxes.Count(), 0);
  }

  void startRefusedWhenInputStartsTheProgram() {
    ProgramRig rig;
    QVERIFY(rig.LinkReady());
    // The mode started through IN8 (a radio button with index 2) disables the bank choice, and
    // Start is refused with a box rather than sent.
    QVERIFY(!rig.W("ComboBox_RunProgBank")->isEnabled());
    rig.W<QRadioButton>("Rb_RunProgramMode_2")->setChecked(true);
    rig.Click("Btn_Prog_Start");
    QVERIFY(rig.device.reports.empty());  // the in-process link writes at once
    QCOMPARE(rig.boxes.Count(), 1);
    QCOMPARE(rig.boxes.Boxes()[0].kind, msgbox::Kind::Information);
    QCOMPARE(rig.boxes.Boxes()[0].caption, QString("Uruchomienie programu."));
    QCOMPARE(rig.boxes.Boxes()[0].text,
             QString("Program uruchamiany tylko za pomocą wejścia IN8. Zmień ustawienia uruchamiania programu by "
                     "aktywować go z poziomu aplikacji. \n(Zakładka program->Aktywacja programu ruchu.)."));
  }

  // "Odczytaj" reads all settings; the activation at the chain's end sets
  // the controls, and values that name no item leave nothing chosen.
  void activationReadFromTheController() {
    ConsoleRig rig;
    // The device stays silent, so the test plays the controller's replies itself through
    // DispatchReply in the order the read chain takes them.
    rig.device.silent = true;
    QTRY_VERIFY(rig.link.UsbAttached());
    rig.clock.Fire("TimeCheckConnection");
    const Bytes id = played::IdentifyReply(1.8f, 1.0f);
    rig.hid.SendInputReport(rig.device, id.data(), id.size());
    QTRY_COMPARE(rig.link.State(), ConnState::Connected);
    // A full settings chain: four axis blocks, then inputs, analog, communication and finally the
    // activation `a`.
    auto play = [&](const devlink::Activation& a) {
      for (std::uint8_t n = 0; n < 4; ++n) {
        const Bytes r = devlink::EncodeAxisBlockReply(n, {}).ToVector();
        rig.console.DispatchReply(r.data(), r.size());
      }
      for (const Bytes& r : {devlink::EncodeInputBlockReply({}).ToVector(), devlink::EncodeAnalogBlockReply({}).ToVector(),
                             devlink::EncodeCommBlockReply({}).ToVector(), devlink::EncodeActivationReply(a).ToVector()})
        rig.console.DispatchReply(r.data(), r.size());
    };
    play({0, 0, 0});  // the read the identify reply started
    rig.console.Pages()->setCurrentWidget(testsupport::Find(&rig.console, "TabProgram"));
    rig.device.reports.clear();
    QTest::mouseClick(testsupport::Find<QPushButton>(&rig.console, "BitBtn1"), Qt::LeftButton);
    QTRY_COMPARE(rig.device.reports.size(), std::size_t(1));
    // Clicking "Odczytaj" sends one report that starts a new read, and its reply is played next.
    QCOMPARE(rig.device.reports[0][1], std::uint8_t(0x32));
    QCOMPARE(rig.device.reports[0][2], std::uint8_t(0));
    // Mode 2 with banks 1 and 5 shows items "2" and "6", so each bank is shown one higher than its
    // byte.
    play({2, 1, 5});
    QVERIFY(testsupport::Find<QRadioButton>(&rig.console, "Rb_RunProgramMode_2")->isChecked());
    QCOMPARE(testsupport::Find<QComboBox>(&rig.console, "ComboBox_RunProgBank")->currentText(), QString("2"));
    QCOMPARE(testsupport::Find<QComboBox>(&rig.console, "ComboBox_RunPosBank")->currentText(), QString("6"));

    QTest::mouseClick(testsupport::Find<QPushButton>(&rig.console, "BitBtn1"), Qt::LeftButton);
    // Values 7 and 9 name no item, so no mode radio is checked and the position bank combo is left
    // at -1.
    play({7, 9, 9});
    for (int i = 0; i < 3; ++i)
      QVERIFY(!testsupport::Find<QRadioButton>(&rig.console, QString("Rb_RunProgramMode_%1").arg(i))->isChecked());
    QCOMPARE(testsupport::Find<QComboBox>(&rig.console, "ComboBox_RunPosBank")->currentIndex(), -1);
    // Nothing chosen: saving is refused, not sent with made-up values.
    rig.device.reports.clear();
    rig.boxes.Clear();
    // With nothing chosen, saving sends no report and shows one box instead.
    QTest::mouseClick(testsupport::Find<QPushButton>(&rig.console, "Btn_SaveProgSettings"), Qt::LeftButton);
    QVERIFY(rig.device.reports.empty());
    QCOMPARE(rig.boxes.Count(), 1);
    QVERIFY(rig.boxes.Boxes()[0].text.contains("Nic nie zostało wysłane"));
  }

  // A run command the controller does not answer is named in red in the
  // status line: a stop that went unheard does not pass unseen.
  void unansweredCommandIsNamed_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("stop, repeated then given up")
        << "Btn_Prog_Stop"
        << "Sterownik nie odpowiedział na polecenie: zakończenie programu. Sprawdź połączenie i spróbuj ponownie.";
    QTest::newRow("pause") << "Btn_Prog_Pause"
                           << "Sterownik nie odpowiedział na polecenie: wstrzymanie programu. Sprawdź połączenie i "
                              "spróbuj ponownie.";
    QTest::newRow("start, sent once") << "Btn_Prog_Start"
                                      << "Brak potwierdzenia polecenia: uruchomienie programu. Mogło zostać wykonane: "
                                         "sprawdź położenie osi, zanim je powtórzysz.";
  }

  void unansweredCommandIsNamed() {
    QFETCH(QString, button);
    QFETCH(QString, text);
    ConsoleRig rig;
    QTRY_VERIFY(rig.link.UsbAttached());
    rig.clock.Fire("TimeCheckConnection");
    QTRY_COMPARE(rig.link.State(), ConnState::Connected);
    rig.clock.Fire("TimeCheckConnection");
    QTRY_VERIFY(rig.link.IsPolling());
    rig.console.Pages()->setCurrentWidget(testsupport::Find(&rig.console, "TabProgram"));
    // Silent only after polling starts, so only the clicked command goes unanswered.
    rig.device.silent = true;
    QTest::mouseClick(testsupport::Find<QPushButton>(&rig.console, button), Qt::LeftButton);
    // Fire returns true here; five timeouts are enough for Stop and Pause to be repeated and given
    // up, and for Start, which is sent once, to end unconfirmed.
    QVERIFY(rig.clock.Fire("TimerTimeout", 5));
    QCOMPARE(testsupport::Find<QLabel>(&rig.console, "Label_Status")->text(), text);
  }

  void openingFiles_data() {
    QTest::addColumn<QString>("file");
    // An empty array means no file is written, which gives the "missing" row.
    QTest::addColumn<QByteArray>("bytes");  // the file's contents; none: no such file
    QTest::addColumn<msgbox::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("uploadEnabled");
    QTest::addColumn<QString>("info");  // what the page says the file holds
    auto kvc = [](std::uint16_t count, std::uint16_t positions) {
      const std::string b = KvcBytes(count, positions);
      return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
    };
    QTest::newRow("usable") << "prog.kvc" << kvc(3, 2) << msgbox::Kind::Information
                            << "Program wczytany (ilość linii: 3 Ilość pozycji: 2)" << true << "3 instrukcji, 2 pozycji";
    QTest::newRow("no instructions") << "empty.kvc" << kvc(0, 4) << msgbox::Kind::Information
                                     << "Program wczytany (ilość linii: 0 Ilość pozycji: 4)" << false
                                     << "nie zawiera instrukcji programu";
    // A count of 4001 instructions and 201 positions are each over the controller's maximum and
    // are refused with a warning. "no instructions" loads but leaves upload disabled.
    QTest::newRow("too many instructions") << "big.kvc" << kvc(4001, 0) << msgbox::Kind::Warning
                                           << "Brak linii programu lub program przekracza maksymalny rozmiar." << false
                                           << "nie został wczytany";
    QTest::newRow("too many positions") << "pos.kvc" << kvc(3, 201) << msgbox::Kind::Warning
                                        << "Plik podaje 201 pozycji, a sterownik przyjmuje najwyżej 200: plik jest "
                                           "uszkodzony. Skompiluj program ponownie."
                                        << false << "nie został wczytany";
    // 1000 of the 67608 bytes the page expects, so the file is refused as incomplete.
    QTest::newRow("cut short") << "short.kvc" << kvc(3, 2).left(1000) << msgbox::Kind::Warning
                               << "To nie jest cały plik skompilowanego programu: ma 1000 bajtów zamiast 67608. "
                                  "Skompiluj program ponownie i otwórz nowy plik."
                               << false << "nie został wczytany";
    QTest::newRow("missing") << "missing.kvc" << QByteArray() << msgbox::Kind::Warning << "Nie mozna otworzyc pliku"
                             << false << "Nie otwarto pliku programu.";
  }

  void openingFiles() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(msgbox::Kind, kind);
    QFETCH(QString, text);
    QFETCH(bool, uploadEnabled);
    QFETCH(QString, info);
    ProgramRig rig;
    const QString path = dir_.filePath(file);
    // Written only when bytes were given, so "missing" opens a path that does not exist.
    if (!bytes.isEmpty()) QVERIFY(kvl::WriteFileBytes(path.toStdString(), std::string(bytes.data(), bytes.size())));
    rig.Open(path);
    QCOMPARE(rig.boxes.Count(), 1);
    QCOMPARE(rig.boxes.Boxes()[0].kind, kind);
    QCOMPARE(rig.boxes.Boxes()[0].caption, QString("Plik programu"));
    QCOMPARE(rig.boxes.Boxes()[0].text, text);
    QCOMPARE(rig.W("Bt_UploadProgram")->isEnabled(), uploadEnabled);
    QVERIFY2(rig.W<QLabel>("Label_KvcInfo")->text().contains(info), qPrintable(rig.W<QLabel>("Label_KvcInfo")->text()));
    // A program counts as loaded only when the box is an Information one.
    QCOMPARE(rig.page.Loaded() != nullptr, kind == msgbox::Kind::Information);
  }

  // A file that cannot be used after a usable one leaves nothing to send.
  void aBadFileReplacesTheLoadedOne() {
    ProgramRig rig;
    QVERIFY(kvl::WriteFileBytes(dir_.filePath("a.kvc").toStdString(), KvcBytes(3, 0)));
    QVERIFY(kvl::WriteFileBytes(dir_.filePath("b.kvc").toStdString(), KvcBytes(4001, 0)));
    rig.Open(dir_.filePath("a.kvc"));
    QVERIFY(rig.W("Bt_UploadProgram")->isEnabled());
    rig.Open(dir_.filePath("b.kvc"));
    QVERIFY(!rig.W("Bt_UploadProgram")->isEnabled());
    // The second open clears the first program, so nothing is left to upload.
    QVERIFY(rig.page.Loaded() == nullptr);
  }

  void upload() {
    ProgramRig rig;
    QVERIFY(rig.LinkReady());
    // An empty program is refused with what the page says about it.
    QVERIFY(kvl::WriteFileBytes(dir_.filePath("empty.kvc").toStdString(), KvcBytes(0, 0)));
    rig.Open(dir_.filePath("empty.kvc"));
    rig.boxes.Clear();
    // Called directly, because the button is disabled for a file with no instructions.
    rig.page.Bt_UploadProgramClick();
    QCOMPARE(rig.boxes.Count(), 1);
    QCOMPARE(rig.boxes.Boxes()[0].text, QString("Plik empty.kvc nie zawiera instrukcji programu (ilość linii: 0): nie "
                                                 "ma czego wysłać do sterownika."));

    // Without the transfer, "Programuj" says so and sends nothing.
    QVERIFY(kvl::WriteFileBytes(dir_.filePath("prog.kvc").toStdString(), KvcBytes(5, 1)));
    rig.Open(dir_.filePath("prog.kvc"));
    rig.boxes.Clear();
    // No upload handler is set yet, so the page reports that the transfer is not available and
    // sends no report.
    rig.Click("Bt_UploadProgram");
    QCOMPARE(rig.boxes.Count(), 1);
    QVERIFY(rig.boxes.Boxes()[0].text.startsWith("Wysyłanie programu do sterownika nie jest jeszcze dostępne"));
    QVERIFY(rig.device.reports.empty());

    // With it, the transfer gets the opened program.
    int count = -1;
    // Once a handler is set, the click passes it the opened program. The instruction count 5
    // written into prog.kvc comes through.
    rig.page.SetUploadHandler([&](const kvl::CompiledProgram& p) { count = p.image.count; });
    rig.Click("Bt_UploadProgram");
    QCOMPARE(count, 5);
  }
};

QTEST_MAIN(ProgramPageTest)
#include "ProgramPageTest.moc"
