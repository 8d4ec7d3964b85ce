// Program transfers from the studio to qtr316sim on a serial line while the
// controller is busy or slow: the console's STOP still reaches the axes in
// the middle of a transfer, and a slow controller on a slow line gets the
// whole program.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "AppPaths.h"
#include "Application.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "Requests.h"
#include "StoredBank.h"
#include "TestSupport.h"
#include "TransferDialog.h"

using testsupport::Find;

namespace {

kvl::ProgramImage MakeImage(int records) {
  kvl::ProgramImage image;
  image.count = static_cast<std::uint16_t>(records);
  for (int i = 0; i < records; ++i)
    for (int b = 0; b < 16; ++b) image.Slot(i)[b] = static_cast<std::uint8_t>(i * 7 + b);
  image.crc = image.ComputeCrc();
  return image;
}

// The last item index the log shows asked for ("N/COUNT"), or 0.
int ItemsShown(TFormUpload* upload) {
  const QString last = Find<QTextEdit>(upload, "RichEdit_Info")->toPlainText().split('\n').last();
  return last.section('/', 0, 0).toInt();
}

}  // namespace

class TransferLiveTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder boxes_;  // a settings read that a slow line upsets must not block the run
  QProcess line_, controller_;

  QString StudioEnd() const { return dir_.filePath("studio"); }
  QString StateFile() const { return dir_.filePath("sim.state"); }

  void StartLine(int baud, const QStringList& simOptions) {
    const QString controllerEnd = dir_.filePath("controller");
    QFile::remove(StudioEnd());
    QFile::remove(controllerEnd);
    line_.start("socat", {"pty,raw,echo=0,link=" + StudioEnd(), "pty,raw,echo=0,ignoreeof,link=" + controllerEnd});
    QVERIFY2(line_.waitForStarted(3000), "socat did not start");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(StudioEnd()) && QFile::exists(controllerEnd), 5000);
    controller_.start(QT316_SIM, QStringList{"--tty", controllerEnd, "--baud", QString::number(baud)} + simOptions);
    QVERIFY2(controller_.waitForStarted(3000), "qtr316sim did not start");
  }

  StartOptions Serial(int baud) const {
    StartOptions options;
    options.link = StartOptions::Link::Serial;
    options.serialPort = StudioEnd().toStdString();
    options.baud = baud;
    return options;
  }

  static void SendProgram(TFormUpload* upload, const kvl::ProgramImage& image, std::uint8_t bank) {
    upload->OpenForCompiledFile(image, kvl::PositionBlock{}, bank, 0);
    Find<QCheckBox>(upload, "Cb_SendProgram")->setChecked(true);
    Find<QCheckBox>(upload, "Cb_SendPos")->setChecked(false);
    Find<QPushButton>(upload, "Btn_Upload")->click();
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator('.');
  }

  void cleanup() {
    controller_.kill();
    controller_.waitForFinished(3000);
    line_.kill();
    line_.waitForFinished(3000);
  }

  // All four axes run; a whole program is on its way; the STOP on the
  // console's top bar is clicked. The controller has the stop within 200 ms,
  // the axes come to rest, and the transfer ends saying the bank is not whole.
  void stopDuringATransferStopsTheAxes() {
    StartLine(38400, {});
    Studio studio(Serial(38400));
    console::TFMain* console = studio.Console();
    LinkManager* link = studio.Link();
    console->show();
    QTRY_VERIFY_WITH_TIMEOUT(link->LinkActive() && console->LiveValuesFresh(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(link->GetAckState() != devlink::AckState::Waiting, 5000);

    const auto& axes = console->State().AxisStatus;
    QVERIFY(link->SendCode2(0x94, 15));
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(axes.begin(), axes.end(), [](const auto& a) { return a.state != 0; }), 3000);
    const devlink::Payload run = devlink::BuildMotion(devlink::Cmd::SpeedAbsolute, 15, 10.0f);
    QVERIFY(link->SendBlock(run.data(), run.size()));
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(axes.begin(), axes.end(), [](const auto& a) { return a.speed > 1.0f; }),
                             5000);

    TFormUpload* upload = studio.Upload();
    SendProgram(upload, MakeImage(4000), 0);
    QTRY_VERIFY_WITH_TIMEOUT(ItemsShown(upload) >= 20, 10000);
    QVERIFY(upload->Busy());
    QVERIFY2(!QApplication::activeModalWidget(), "the transfer dialog must leave the console usable");

    QTest::mouseClick(Find<QPushButton>(console, "Btn_EmergencySTOP"), Qt::LeftButton);
    QVERIFY2(link->StopPending(), "the click sent no stop");
    QTRY_VERIFY_WITH_TIMEOUT(!link->StopPending(), 200);  // the controller answered it: it has stopped
    QVERIFY(!upload->Busy());
    QVERIFY(Find<QTextEdit>(upload, "RichEdit_Info")->toPlainText().contains("Przesyłanie przerwane przez STOP."));
    QVERIFY(ItemsShown(upload) < 4000);
    // The status replies show the axes at rest.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(axes.begin(), axes.end(), [](const auto& a) { return a.speed == 0.0f; }),
                             5000);
  }

  // 150 ms per reply at 9600 baud: slow, but honest; the program arrives
  // whole, as the controller's stored bank shows.
  void slowControllerOnASlowLineGetsTheWholeProgram() {
    QFile::remove(StateFile());
    StartLine(9600, {"--delay", "150", "--state", StateFile(), "--verbose"});
    const kvl::ProgramImage image = MakeImage(30);
    {
      Studio studio(Serial(9600));
      studio.Console()->show();
      QTRY_VERIFY_WITH_TIMEOUT(studio.Link()->LinkActive(), 15000);
      TFormUpload* upload = studio.Upload();
      SendProgram(upload, image, 1);
      auto* log = Find<QTextEdit>(upload, "RichEdit_Info");
      QTRY_VERIFY_WITH_TIMEOUT(!upload->Busy(), 60000);
      if (!log->toPlainText().contains("zakonczone")) qDebug().noquote() << controller_.readAllStandardError();
      QVERIFY2(log->toPlainText().contains("====== Programowanie zakonczone ======"), qPrintable(log->toPlainText()));
      QVERIFY(log->toPlainText().contains("30/30...OK"));
    }
    std::string error;
    const auto bank = ReadProgramBank(StateFile().toStdString(), 1, error);
    QVERIFY2(bank, error.c_str());
    QCOMPARE(bank->count, 30);
    QCOMPARE(bank->checksum, image.crc);
    for (int i = 0; i < 30; ++i)
      QVERIFY(std::equal(image.Slot(i).begin(), image.Slot(i).end(), bank->used.begin() + i * 16));
  }
};

QTEST_MAIN(TransferLiveTest)
#include "TransferLiveTest.moc"
