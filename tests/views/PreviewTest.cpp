// The I/O preview offscreen: lamp colours of status replies read from the
// rendered front, the numeric fields, and what the "X" buttons send.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "IoPreview.h"
#include "HandClock.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "PlayedController.h"
#include "Replies.h"
#include "TestSupport.h"

using testsupport::Find;
using Bytes = std::vector<std::uint8_t>;
using ByteAt = QPair<int, int>;          // payload position, value
using LampColour = QPair<QString, QColor>;

namespace {

// Colours the lamps are expected to be filled with, compared exactly against the pixel grabbed at
// each lamp's centre.
const QColor kOn(165, 255, 0), kRed(255, 0, 0), kWhite(255, 255, 255), kBlack(0, 0, 0), kOrange(255, 165, 0);

// The status block of a 0x0A reply with the given bytes set.
devlink::IoStatus StatusWith(const QList<ByteAt>& bytes) {
  // Every byte not listed stays zero and byte 0 carries the reply code, so the decoder sees a
  // full-size reply with only the chosen fields set.
  Bytes reply(devlink::kIoStatusReplySize, 0);
  reply[0] = 0x0A;
  for (const ByteAt& b : bytes) reply[b.first] = static_cast<std::uint8_t>(b.second);
  devlink::IoStatus s;
  devlink::DecodeIoStatus(reply, s);
  return s;
}

// The fill colour at the centre of lamp `name`, as the front is drawn.
QColor LampPixel(TFPreview& preview, const QString& name) {
  // Reading the rendered image rather than a stored colour checks what is actually painted.
  QWidget* front = Find<QWidget>(&preview, "Front");
  const QImage image = front->grab().toImage();
  const QPoint centre = Find<QWidget>(front, name)->geometry().center();
  return QColor(image.pixel(centre));
}

}  // namespace

class PreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { numfmt::SetDecimalSeparator(','); }

  void lampsShowTheStatusBytes_data() {
    QTest::addColumn<QList<ByteAt>>("bytes");
    QTest::addColumn<QList<LampColour>>("lamps");
    // Byte 1 is the status byte: 0x0B sets bits 0, 1 and 3, lighting Run and Error and showing the
    // ON shape black; no link is attached, so LED_PWR stays white.
    QTest::newRow("status 0x0B: Run, Error, switch ON")
        << QList<ByteAt>{{1, 0x0B}}
        << QList<LampColour>{{"LED_RUN", kOn}, {"LED_ERR", kRed}, {"LED_COM", kWhite},
                             {"Shape_RunON", kBlack}, {"Shape_RunOFF", kWhite}, {"LED_PWR", kWhite}};
    // 0x04 lights Com in orange; with bit 3 clear the OFF shape is black and the ON shape white.
    QTest::newRow("status 0x04: Com, switch OFF")
        << QList<ByteAt>{{1, 0x04}}
        << QList<LampColour>{{"LED_RUN", kWhite}, {"LED_ERR", kWhite}, {"LED_COM", kOrange},
                             {"Shape_RunON", kWhite}, {"Shape_RunOFF", kBlack}};
    // Bytes 4 and 5 form the drive word low byte first; the rows show each drive owning a nibble
    // with EN, DIR and CLK in its three low bits, so 0x0105 lights M1_EN, M1_CLK and M3_EN, and
    // 0x7040 lights M2_CLK and all of M4.
    QTest::newRow("drive word 0x0105") << QList<ByteAt>{{4, 0x05}, {5, 0x01}}
                                       << QList<LampColour>{{"M1_EN", kOn}, {"M1_DIR", kRed}, {"M1_CLK", kOn},
                                                            {"M2_EN", kRed}, {"M2_CLK", kRed}, {"M3_EN", kOn},
                                                            {"M3_DIR", kRed}, {"M3_CLK", kRed}, {"M4_EN", kRed}};
    QTest::newRow("drive word 0x7040") << QList<ByteAt>{{4, 0x40}, {5, 0x70}}
                                       << QList<LampColour>{{"M2_CLK", kOn}, {"M4_EN", kOn}, {"M4_DIR", kOn},
                                                            {"M4_CLK", kOn}, {"M1_EN", kRed}, {"M3_EN", kRed}};
    // Inputs span bytes 38 to 41 low byte first: 0x04 in byte 38 is IN3, 0x80 in byte 39 is IN16,
    // 0x01 in byte 40 is IN17 and 0x08 in byte 41 is IN28.
    QTest::newRow("inputs") << QList<ByteAt>{{38, 0x04}, {39, 0x80}, {40, 0x01}, {41, 0x08}}
                            << QList<LampColour>{{"IN1", kRed}, {"IN3", kOn}, {"IN16", kOn}, {"IN17", kOn},
                                                 {"IN18", kRed}, {"IN27", kRed}, {"IN28", kOn}};
    QTest::newRow("outputs") << QList<ByteAt>{{42, 0x81}, {43, 0x80}}
                             << QList<LampColour>{{"OUT1", kOn}, {"OUT2", kRed}, {"OUT8", kOn}, {"OUT9", kRed},
                                                  {"OUT16", kOn}};
    // Byte 3 holds port activity: 0x09 sets bit 0, Com0_Rx, and bit 3, Com1_Tx; an active Rx lamp
    // shows kOn, an active Tx lamp kRed.
    QTest::newRow("port activity 0x09") << QList<ByteAt>{{3, 0x09}}
                                        << QList<LampColour>{{"Com0_Rx", kOn}, {"Com0_Tx", kWhite},
                                                             {"Com1_Rx", kWhite}, {"Com1_Tx", kRed}};
    QTest::newRow("port activity 0x06") << QList<ByteAt>{{3, 0x06}}
                                        << QList<LampColour>{{"Com0_Rx", kWhite}, {"Com0_Tx", kRed},
                                                             {"Com1_Rx", kOn}, {"Com1_Tx", kWhite}};
  }
  void lampsShowTheStatusBytes() {
    QFETCH(QList<ByteAt>, bytes);
    QFETCH(QList<LampColour>, lamps);
    TFPreview preview;
    const devlink::IoStatus io = StatusWith(bytes);
    const devlink::AxisStatus axes{};
    // No link is given; the third member tells whether values are fresh. Calling TimDisplayTimer
    // directly repaints without waiting for the timer.
    preview.Attach(nullptr, {&io, &axes, [] { return true; }});
    preview.TimDisplayTimer();
    for (const LampColour& l : lamps) QCOMPARE(LampPixel(preview, l.first), l.second);
  }

  void fieldsShowTheValues() {
    TFPreview preview;
    devlink::IoStatus io = StatusWith({{57, 1}});
    io.analogMillivolts = {2500, 10000};
    io.encoderCounts = {-42, 0, 7, 2147483647};
    io.encoderPositions = {1.5f, -0.25f, 0, 0};
    io.cpuLoad = 150;
    devlink::AxisStatus axes{};
    axes[0] = {1, 1500.25f, 1234.56f};
    axes[1] = {1, 15000.7f, -12345.6f};
    axes[2] = {1, -5000, 999.5f};
    axes[3] = {1, 12.5f, -1000};
    bool fresh = false;
    preview.Attach(nullptr, {&io, &axes, [&fresh] { return fresh; }});
    // Two decimals apply below 1000; the velocity and position labels drop to one decimal from
    // 1000 and none from 10000, so 1500.25 shows "1500,3" and 15000.7 shows "15001".
    preview.SetDecimalPlaces(2);
    preview.TimDisplayTimer();
    auto text = [&](const QString& name) { return Find<QLabel>(&preview, name)->text(); };
    const QList<QPair<QString, QString>> expected = {
        {"Label_AIn1", "2,5"},        {"Label_AIn2", "10,0"},        {"Label_Enc1Val", "-42"},
        {"Label_Enc4Val", "2147483647"}, {"Label_XEnc1Val", "1,50"}, {"Label_XEnc2Val", "-0,25"},
        {"Label_VEL1", "1500,3"},     {"Label_VEL2", "15001"},       {"Label_VEL3", "-5000,00"},
        {"Label_VEL4", "12,50"},      {"Label_POS1", "1234,6"},      {"Label_POS2", "-12346"},
        {"Label_POS3", "999,50"},     {"Label_POS4", "-1000,0"}};
    for (const auto& [name, value] : expected) QCOMPARE(text(name), value);
    // A load of 150 is expected to read 100 on the bar.
    QCOMPARE(Find<QProgressBar>(&preview, "Progress_SystemLoad")->value(), 100);
    // Values not renewed since the link was gained say so.
    QVERIFY(text("Label_Stale").contains("Brak połączenia"));
    // Once the freshness check returns true, the next tick clears the stale note.
    fresh = true;
    preview.TimDisplayTimer();
    QCOMPARE(text("Label_Stale"), QString());
  }

  // Opened, the panel shows the values of that moment at once, not those of
  // when it was last open.
  void openingShowsTheCurrentValuesAtOnce() {
    TFPreview preview;
    devlink::IoStatus io = StatusWith({{42, 0x01}});
    io.encoderCounts = {11, 0, 0, 0};
    devlink::AxisStatus axes{};
    axes[0] = {1, 0, 1.5f};
    preview.Attach(nullptr, {&io, &axes, [] { return true; }});
    // The labels are expected filled right after show(), with no timer tick in between.
    preview.show();
    QCOMPARE(Find<QLabel>(&preview, "Label_POS1")->text(), QString("1,50"));
    preview.hide();
    // io and axes are changed in place while hidden; the next show() must reflect them, including
    // OUT1 going from lit to red.
    io = StatusWith({{42, 0x00}});
    io.encoderCounts = {-7, 0, 0, 0};
    axes[0].position = -2.25f;
    preview.show();
    QCOMPARE(Find<QLabel>(&preview, "Label_POS1")->text(), QString("-2,25"));
    QCOMPARE(Find<QLabel>(&preview, "Label_Enc1Val")->text(), QString("-7"));
    QCOMPARE(LampPixel(preview, "OUT1"), kRed);
  }

  void extensionButtonFollowsTheStatusAndWidensTheWindow() {
    TFPreview preview;
    devlink::IoStatus io{};
    const devlink::AxisStatus axes{};
    preview.Attach(nullptr, {&io, &axes, {}});
    auto* ext = Find<QPushButton>(&preview, "Btn_ShowExtIO");
    preview.TimDisplayTimer();
    QVERIFY(!ext->isEnabled());
    // 830 is the width without the extension part; the enabled button toggles it to 1060 and back.
    QCOMPARE(preview.width(), 830);
    // A nonzero extension byte in the status enables the button on the next tick.
    io.extension = 1;
    preview.TimDisplayTimer();
    QVERIFY(ext->isEnabled());
    QTest::mouseClick(ext, Qt::LeftButton);
    QCOMPARE(preview.width(), 1060);
    QTest::mouseClick(ext, Qt::LeftButton);
    QCOMPARE(preview.width(), 830);
  }

  // Each row clicks the buttons in turn; each click sends the mask shown.
  void xButtonsSendTheMasks_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<Bytes>>("sent");
    // Button names count from zero while lamps count from one: Btn_IN2 is IN3, bit 2, so the
    // mask's first byte is 0x04; a second click clears it.
    QTest::newRow("IN3 down and up") << QStringList{"Btn_IN2", "Btn_IN2"}
                                     << QList<Bytes>{{0x8C, 0x04, 0, 0, 0}, {0x8C, 0, 0, 0, 0}};
    // Masks accumulate: the IN16 click after IN1 sends both bits, 0x01 and 0x80 in the low two
    // bytes.
    QTest::newRow("IN1 and IN16") << QStringList{"Btn_IN0", "Btn_IN15"}
                                  << QList<Bytes>{{0x8C, 0x01, 0, 0, 0}, {0x8C, 0x01, 0x80, 0, 0}};
    // Inputs and outputs keep separate masks under separate codes, 0x8C and 0x8D, so an input
    // click between two output clicks sends only its own bit.
    QTest::newRow("OUT1 and OUT16, inputs apart")
        << QStringList{"Btn_OUT0", "Btn_IN1", "Btn_OUT15"}
        << QList<Bytes>{{0x8D, 0x01, 0, 0, 0}, {0x8C, 0x02, 0, 0, 0}, {0x8D, 0x01, 0x80, 0, 0}};
    // The command carries 16 bits: the buttons above IN17..IN28 send nothing.
    QTest::newRow("IN17 and IN28 cannot be simulated") << QStringList{"Btn_IN16", "Btn_IN27"} << QList<Bytes>{};
  }
  void xButtonsSendTheMasks() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<Bytes>, sent);
    devlink::InProcessHidController hid;
    HandClock clock;
    // The hand clock fires named timers only when asked, so the connection steps happen in the
    // order the test drives them.
    LinkManager link{hid, clock.Factory()};
    console::TFMain console;  // the dispatcher takes the answers
    console.Attach(&link, nullptr, nullptr);
    played::UsbController device{hid};
    hid.Plug(device);
    QTRY_VERIFY(link.UsbAttached());
    // The check is fired twice: once to connect, once more so that the Idle waited for below means
    // no earlier command is still outstanding.
    clock.Fire("TimeCheckConnection");
    QTRY_COMPARE(link.State(), ConnState::Connected);
    clock.Fire("TimeCheckConnection");
    QTRY_COMPARE(link.GetAckState(), devlink::AckState::Idle);  // the settings read is over

    TFPreview preview;
    preview.Attach(&link, {&console.State().IoStatus, &console.State().AxisStatus, {}});
    // Reports sent while connecting are skipped by counting from here.
    const std::size_t before = device.reports.size();
    QList<Bytes> got;
    for (const QString& name : clicks) {
      QTest::mouseClick(Find<QPushButton>(&preview, name), Qt::LeftButton);
      // Waiting for each answer keeps the commands one at a time and in click order.
      QTRY_COMPARE(link.GetAckState(), devlink::AckState::Idle);  // answered
    }
    for (std::size_t i = before; i < device.reports.size(); ++i) {
      const Bytes& r = device.reports[i];
      // r[1] is read as the command code; only simulation commands are kept, with their four mask
      // bytes, and any other report is ignored.
      if (r[1] == 0x8C || r[1] == 0x8D) got << Bytes(r.begin() + 1, r.begin() + 6);
    }
    QCOMPARE(got, sent);
    // No bit above 16 may be set, since the IN17..IN28 clicks could not be sent.
    QCOMPARE(preview.InputMask() >> 16, 0u);
    hid.Unplug(device);
  }

  // A button stays down only for a simulation the controller confirmed: one
  // confirmed stays, while those a stop took off the line (the one waiting
  // for its answer, the ones queued behind it) go up again.
  void simulationsAStopDroppedAreShownUp() {
    devlink::InProcessHidController hid;
    HandClock clock;
    LinkManager link{hid, clock.Factory()};
    console::TFMain console;
    console.Attach(&link, nullptr, nullptr);
    played::UsbController device{hid};
    hid.Plug(device);
    QTRY_VERIFY(link.UsbAttached());
    clock.Fire("TimeCheckConnection");
    QTRY_COMPARE(link.State(), ConnState::Connected);
    clock.Fire("TimeCheckConnection");
    QTRY_COMPARE(link.GetAckState(), devlink::AckState::Idle);

    TFPreview preview;
    preview.Attach(&link, {&console.State().IoStatus, &console.State().AxisStatus, {}});
    auto* confirmed = Find<QPushButton>(&preview, "Btn_OUT1");
    // OUT1's button, bit 1, is confirmed before the device falls silent, so it must survive the
    // stop.
    QTest::mouseClick(confirmed, Qt::LeftButton);
    QTRY_COMPARE(link.GetAckState(), devlink::AckState::Idle);  // answered
    // With no answers coming, the first of the next clicks waits and the others queue behind it,
    // which Holds confirms for both codes.
    device.silent = true;
    for (const char* name : {"Btn_IN2", "Btn_IN3", "Btn_OUT0"}) QTest::mouseClick(Find<QPushButton>(&preview, name), Qt::LeftButton);
    QVERIFY(link.Holds(0x8C) && link.Holds(0x8D));
    // The stop is triggered through the console's button; the next tick brings the buttons in line
    // with what was confirmed.
    console.findChild<QPushButton*>("Btn_EmergencySTOP")->click();
    preview.TimDisplayTimer();
    for (const char* name : {"Btn_IN2", "Btn_IN3", "Btn_OUT0"}) QVERIFY2(!Find<QPushButton>(&preview, name)->isChecked(), name);
    QVERIFY(confirmed->isChecked());
    QCOMPARE(preview.InputMask(), 0u);
    // Only Btn_OUT1 remains: bit 1, 0x02.
    QCOMPARE(preview.OutputMask(), 0x02u);
    // A late answer to a command nobody waits for any more confirms nothing.
    const Bytes late = {0x8C};
    // A bare 0x8C report arrives as if answering the dropped input command.
    hid.SendInputReport(device, late.data(), late.size());
    bool delivered = false;  // the report is delivered through the event queue, ahead of this
    // A queued call posted after the report runs only once the report has been handled, so waiting
    // for it orders the checks after delivery.
    QMetaObject::invokeMethod(&preview, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(delivered);
    preview.TimDisplayTimer();
    QCOMPARE(preview.InputMask(), 0u);
    hid.Unplug(device);
  }

  // A simulation that could not be sent leaves the button up and says why.
  void refusedSimulationLeavesTheButtonUp() {
    devlink::InProcessHidController hid;
    HandClock clock;
    LinkManager link{hid, clock.Factory()};
    TFPreview preview;
    // No device is plugged, so the link cannot send and the click is refused; empty sources
    // suffice since nothing is drawn.
    preview.Attach(&link, {});
    auto* button = Find<QPushButton>(&preview, "Btn_OUT3");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isChecked());
    QCOMPARE(preview.OutputMask(), 0u);
    QVERIFY(Find<QLabel>(&preview, "Label_Note")->text().contains("nie zostało wysłane"));
  }
};

// QTEST_MAIN supplies main; the .moc include after it is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
