// The XY view and the I/O preview in the whole studio: against the virtual
// controller on both links, and against a controller that never answers the
// simulation commands. After a simulation click polling must go on, or the
// lamps would freeze while looking live.

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "XYView.h"
#include "IoPreview.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "PlayedController.h"
#include "PtyPeer.h"
#include "TestSupport.h"

using testsupport::Find;

namespace {

const QColor kOn(165, 255, 0), kOff(255, 0, 0);

QColor Lamp(TFPreview* preview, const char* name) {
  QWidget* front = Find<QWidget>(preview, "Front");
  return QColor(front->grab().toImage().pixel(Find<QWidget>(front, name)->geometry().center()));
}

// A controller on the USB link that answers everything but the simulation
// commands.
class DeafToSimulation : public devlink::VirtualHidDevice {
 public:
  explicit DeafToSimulation(devlink::InProcessHidController& hid) : hid_(hid) {}
  int polls = 0;
  std::string ProductString() const override { return "QTR316"; }
  std::uint16_t VendorId() const override { return 0x1209; }
  std::uint16_t ProductId() const override { return 0x0316; }
  int OutputReportLength() const override { return 64; }
  void OnOutputReport(const std::uint8_t* report, std::size_t length) override {
    if (length < 2 || report[1] == 0x8C || report[1] == 0x8D) return;
    polls += report[1] == 0x0A;
    const played::Bytes answer = played::Answer(played::Bytes(report + 1, report + length), 1.8f, 1.0f);
    hid_.SendInputReport(*this, answer.data(), answer.size());
  }

 private:
  devlink::InProcessHidController& hid_;
};

StartOptions Serial(const QString& port) {
  StartOptions options;
  options.link = StartOptions::Link::Serial;
  options.serialPort = port.toStdString();
  options.baud = 38400;
  return options;
}

}  // namespace

class ViewsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder recorder_;

  static void WaitConnected(Studio& studio) {
    studio.Console()->show();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 8000);
    QTRY_VERIFY_WITH_TIMEOUT(studio.Console()->LiveValuesFresh() && !studio.Console()->SettingsReadRunning(), 8000);
  }

  // Simulate IN3 and force OUT1 from the preview; their lamps follow what
  // the controller reports, so polling went on after each click.
  static void SimulateAndSee(Studio& studio) {
    TFPreview* preview = studio.Preview();
    preview->show();  // a closed panel's lamps wait for it to open
    QCOMPARE(Lamp(preview, "IN3"), kOff);
    QTest::mouseClick(Find<QPushButton>(preview, "Btn_IN2"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Lamp(preview, "IN3"), kOn, 3000);
    QTest::mouseClick(Find<QPushButton>(preview, "Btn_OUT0"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Lamp(preview, "OUT1"), kOn, 3000);
    QTest::mouseClick(Find<QPushButton>(preview, "Btn_IN2"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Lamp(preview, "IN3"), kOff, 3000);
    QCOMPARE(Lamp(preview, "OUT1"), kOn);
    QCOMPARE(Find<QLabel>(preview, "Label_Note")->text(), QString());
  }

  // The simulation goes unanswered: the link gives it up, the preview says
  // so, and polls run again.
  template <class PollCount>
  static void UnansweredSimulationLetsPollingResume(Studio& studio, PollCount polls) {
    QSignalSpy failed(studio.Link(), &LinkManager::commandFailed);
    QTest::mouseClick(Find<QPushButton>(studio.Preview(), "Btn_IN2"), Qt::LeftButton);
    QVERIFY(!studio.Link()->IsPolling());
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 5000);
    QCOMPARE(failed.first().first().value<std::uint8_t>(), std::uint8_t(0x8C));
    QVERIFY(Find<QLabel>(studio.Preview(), "Label_Note")->text().contains("nie potwierdził"));
    const int after = polls();
    QTRY_VERIFY_WITH_TIMEOUT(polls() >= after + 5, 3000);
    QVERIFY(studio.Link()->IsPolling());
    QCOMPARE(studio.Link()->State(), ConnState::Connected);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
  }

  void usbVirtualControllerSimulatesAndTraces() {
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    WaitConnected(studio);
    SimulateAndSee(studio);

    // Move M1 and M2 together to (20, 20) from the manual page: the trace
    // climbs from (250,250) to (270,230).
    console::TFMain* console = studio.Console();
    TFVisualisation* view = studio.Visualisation();
    QTRY_COMPARE_WITH_TIMEOUT(view->LastPoint(), (xytrace::Pixel{250, 250}), 2000);
    for (const char* button : {"Btn_En_M1", "Btn_En_M2", "Btn_Use_M2"}) {
      QTest::mouseClick(Find<QPushButton>(console, button), Qt::LeftButton);
      QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->GetAckState(), devlink::AckState::Idle, 2000);
    }
    Find<QLineEdit>(console, "Edit_XAbs2")->setText("20");
    QTest::mouseClick(Find<QPushButton>(console, "Btn_Set_XAbs2"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(view->LastPoint(), (xytrace::Pixel{270, 230}), 15000);
    const QColor red(255, 0, 0);
    // Each column on the way holds the trace on the diagonal; positions
    // between whole pixels truncate toward zero, so y may lie one above.
    for (int x = 251; x < 270; ++x) {
      const int y = 500 - x;
      const bool onDiagonal = QColor(view->Image().pixel(x, y)) == red || QColor(view->Image().pixel(x, y - 1)) == red;
      QVERIFY2(onDiagonal, qPrintable(QString("column %1").arg(x)));
    }
    QCOMPARE(QColor(view->Image().pixel(270, 230)), red);
    QVERIFY(view->Path().Samples().size() > 3);  // it was followed on the way, not only at the end
  }

  void serialVirtualControllerSimulates() {
    QProcess controller;
    controller.start(QT316_SIM, {"--pty"});
    QVERIFY2(controller.waitForStarted(3000), "qtr316sim did not start");
    QTRY_VERIFY_WITH_TIMEOUT(controller.canReadLine(), 5000);
    const QString path = QString::fromLocal8Bit(controller.readLine()).trimmed();
    {
      Studio studio(Serial(path));
      WaitConnected(studio);
      SimulateAndSee(studio);
    }
    controller.terminate();
    QVERIFY(controller.waitForFinished(3000));
  }

  void usbControllerThatDoesNotAnswerTheSimulation() {
    auto hid = std::make_unique<devlink::InProcessHidController>();
    devlink::InProcessHidController* controller = hid.get();
    DeafToSimulation device(*controller);
    StartOptions options;
    options.link = StartOptions::Link::Usb;
    Studio studio(options, std::move(hid));
    controller->Plug(device);
    WaitConnected(studio);
    UnansweredSimulationLetsPollingResume(studio, [&] { return device.polls; });
    controller->Unplug(device);
  }

  void serialControllerThatDoesNotAnswerTheSimulation() {
    PtyPeer peer;
    peer.ignore = {0x8C, 0x8D};
    peer.firmwareVersion = 1.8f;
    Studio studio(Serial(peer.Path()));
    WaitConnected(studio);
    UnansweredSimulationLetsPollingResume(studio, [&] { return peer.Count(0x0A); });
  }
};

QTEST_MAIN(ViewsTest)
#include "ViewsTest.moc"
