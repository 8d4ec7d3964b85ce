// A program written in the editor, compiled and sent with its positions to
// the virtual controller: in process over the USB link, and as qtr316sim on
// a serial line. The controller's checksum of the bank, as its start reply
// reports it, is the compiled image's.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "AppPaths.h"
#include "Application.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "PositionPanel.h"
#include "ProjectFiles.h"
#include "SendProgram.h"
#include "SimulatedUsbDevice.h"
#include "TestSupport.h"
#include "TextCodec.h"
#include "TransferDialog.h"

using testsupport::Find;

class ProgramTransferTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder boxes_;

  // Writes the example program into the editor, compiles and sends it to
  // program bank 1 and position bank 3; returns once the controller took both.
  void WriteCompileAndSend(Studio& studio) {
    TFDavOruz* editor = studio.Editor();
    editor->show();
    const auto program = kvl::ReadFileBytes(EXAMPLES_DIR "/positions.prg");
    QVERIFY(program);
    editor->ProgramView()->SetLines(kvl::SplitLines(*program));
    QVERIFY(studio.PosPanel()->LoadFile(EXAMPLES_DIR "/positions.csv"));
    Find<QComboBox>(editor, "ComboBox_PosBank")->setCurrentIndex(2);
    QTRY_VERIFY_WITH_TIMEOUT(studio.Link()->LinkActive(), 10000);

    QString log;
    testsupport::UploadFromEditor(studio, true, log);
    if (QTest::currentTestFailed()) return;
    const int count = editor->Compiler().Image().count;
    QVERIFY(log.contains(QString("%1/%1...OK").arg(count)));
    QVERIFY(log.contains("4/4...OK"));
  }

  // Starts bank 1 with positions 3: the reply carries the bank's checksum.
  void StartAndCompare(Studio& studio) {
    const std::uint16_t crc = studio.Editor()->Compiler().Image().crc;
    QVERIFY(crc != 0);
    QVERIFY(studio.Link()->SendCodeWord(0xBE, 2 * 256 + 0));
    QTRY_COMPARE_WITH_TIMEOUT(studio.Console()->ControllerChecksum(), crc, 3000);
    QVERIFY(studio.Link()->SendCode(0xBF));
    QTRY_VERIFY_WITH_TIMEOUT(studio.Link()->GetAckState() != devlink::AckState::Waiting, 3000);
    // The program in the editor is the one in the bank: no warning. Changed
    // in the editor, the next start says the two differ.
    QCOMPARE(CountBoxes("Program w pamięci sterownika różni się od aktualnego."), 0);
    studio.Editor()->ProgramView()->insertAt("SET OUT2 = 1\n", 0, 0);
    QVERIFY(studio.Link()->SendCodeWord(0xBE, 2 * 256 + 0));
    QTRY_COMPARE_WITH_TIMEOUT(CountBoxes("Program w pamięci sterownika różni się od aktualnego."), 1, 3000);
    QVERIFY(studio.Link()->SendCode(0xBF));
  }

  int CountBoxes(const QString& text) const {
    int n = 0;
    for (const auto& b : boxes_.Boxes()) n += b.text == text;
    return n;
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator('.');
    boxes_.Clear();
  }

  void overTheUsbLink() {
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    studio.Console()->show();
    WriteCompileAndSend(studio);
    // The banks hold what the compilation made.
    const auto& memory = studio.Simulator()->Controller().Memory();
    const kvl::Compiler& compiler = studio.Editor()->Compiler();
    QCOMPARE(memory.programs[0].count, compiler.Image().count);
    QCOMPARE(memory.programs[0].checksum, compiler.Image().crc);
    QCOMPARE(memory.positions[2].count, compiler.Positions().Count());
    QCOMPARE(memory.positions[2].checksum, compiler.Positions().Crc());
    StartAndCompare(studio);
  }

  void overASerialLine() {
    const QString studioEnd = dir_.filePath("studio"), controllerEnd = dir_.filePath("controller");
    QProcess line, controller;
    line.start("socat", {"pty,raw,echo=0,link=" + studioEnd, "pty,raw,echo=0,ignoreeof,link=" + controllerEnd});
    QVERIFY2(line.waitForStarted(3000), "socat did not start");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(studioEnd) && QFile::exists(controllerEnd), 5000);
    controller.start(QT316_SIM, {"--tty", controllerEnd, "--baud", "115200"});
    QVERIFY2(controller.waitForStarted(3000), "qtr316sim did not start");
    {
      StartOptions options;
      options.link = StartOptions::Link::Serial;
      options.serialPort = studioEnd.toStdString();
      options.baud = 115200;
      Studio studio(options);
      studio.Console()->show();
      WriteCompileAndSend(studio);
      StartAndCompare(studio);
    }
    controller.kill();
    controller.waitForFinished(3000);
    line.kill();
    line.waitForFinished(3000);
  }
};

QTEST_MAIN(ProgramTransferTest)
#include "ProgramTransferTest.moc"
