// The trend recorder offscreen: known replies land at known pixels, a lost
// link or a silent controller leaves a gap, the CSV holds what the replies
// said, cursors read values, the mouse zooms and pans, scale boxes refuse
// what is no number, and a full memory says so.

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "NumberFormat.h"
#include "Replies.h"
#include "TestSupport.h"
#include "TrendPlot.h"
#include "TrendWindow.h"
#include "ValueEntry.h"

using testsupport::Find;

namespace {

// A shown window whose own timer is stopped: the test moves the clock and
// ticks it.
struct Rig {
  TFTrend window;
  std::int64_t now = 0;
  testsupport::BoxRecorder boxes;

  explicit Rig(std::size_t capacity = trend::kDefaultCapacity) : window(nullptr, capacity) {
    Find<QTimer>(&window, "TimerRedraw")->stop();
    window.SetClock([this] { return now; });
    window.resize(900, 600);
    window.show();
  }
  TrendPlot* Plot() const { return window.Plot(); }
  void Choose(int channel, const QString& signal) {
    auto* box = Find<QComboBox>(&window, QString("Cb_Signal%1").arg(channel));
    const int i = box->findText(signal);
    QVERIFY2(i >= 0, qPrintable(signal));
    box->setCurrentIndex(i);
  }
  void Scale(int channel, const QString& low, const QString& high) {
    Find<QLineEdit>(&window, QString("Edit_Low%1").arg(channel))->setText(low);
    Find<QLineEdit>(&window, QString("Edit_High%1").arg(channel))->setText(high);
  }
  // Only M1's position, on 0..100, over a rolling 10 s window.
  void PositionOnly() {
    Choose(2, "—");
    Scale(1, "0", "100");
    Find<QSpinBox>(&window, "Spin_Window")->setValue(10);
  }
  void Start() { QTest::mouseClick(Find<QPushButton>(&window, "Btn_Record"), Qt::LeftButton); }
  void Axis(std::int64_t at, float position, std::size_t cut = 0) {
    now = at;
    devlink::AxisStatus s{};
    s[0].position = position;
    const devlink::Payload r = devlink::EncodeAxisStatusReply(s);
    window.TakeReply(r.data(), r.size() - cut);
  }
  void Inputs(std::int64_t at, std::uint32_t inputs) {
    now = at;
    devlink::IoStatus s{};
    s.inputs = inputs;
    const devlink::Payload r = devlink::EncodeIoStatusReply(s);
    window.TakeReply(r.data(), r.size());
  }
  void Tick(std::int64_t at) {
    now = at;
    window.TimerRedrawTimer();
  }
  QImage Shot() const { return Plot()->grab().toImage(); }
  // The pixel of a time and a value on channel 1's fixed 0..100 scale.
  QPoint At(std::int64_t ms, double value) const {
    const QRect r = Plot()->PlotRect();
    const double x = r.left() + static_cast<double>(ms - Plot()->SpanStart()) * r.width() /
                                    static_cast<double>(Plot()->SpanEnd() - Plot()->SpanStart());
    const double y = r.top() + (100 - value) / 100 * (r.height() - 1);
    return QPoint(static_cast<int>(x), static_cast<int>(y));
  }
  QString Text(const char* name) const { return Find<QLabel>(&window, name)->text(); }
};

const QColor kFirst = TrendPlot::kDefaultColours[0];

// The channel's colour within a pixel of `p`.
bool Drawn(const QImage& img, QPoint p, const QColor& colour = kFirst) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (QColor(img.pixel(p.x() + dx, p.y() + dy)) == colour) return true;
  return false;
}

bool ColumnDrawn(const QImage& img, const QRect& r, int x) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    if (QColor(img.pixel(x, y)) == kFirst) return true;
  return false;
}

}  // namespace

class TrendWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { numfmt::SetDecimalSeparator(','); }

  // M1 climbs 1 unit every 100 ms from 0 to 100: at 10 s the window shows
  // 0..10 s, and the line passes through each (t, t/100).
  void plotsRepliesAtTheirTimesAndValues() {
    Rig rig;
    rig.PositionOnly();
    rig.Start();
    for (int t = 0; t <= 10000; t += 100) rig.Axis(t, static_cast<float>(t / 100));
    rig.Tick(10000);
    QCOMPARE(rig.Plot()->SpanStart(), 0);
    QCOMPARE(rig.Plot()->SpanEnd(), 10000);
    const QImage img = rig.Shot();
    for (int t : {500, 2000, 5000, 8000, 9900}) {
      QVERIFY2(Drawn(img, rig.At(t, t / 100.0)), qPrintable(QString("t=%1").arg(t)));
      // Nothing of it where the value was not.
      const double elsewhere = t / 100.0 > 50 ? t / 100.0 - 30 : t / 100.0 + 30;
      QVERIFY2(!Drawn(img, rig.At(t, elsewhere)), qPrintable(QString("t=%1").arg(t)));
    }
  }

  void gapWhereTheLinkWasLostOrTheControllerWentSilent_data() {
    QTest::addColumn<bool>("lost");
    QTest::newRow("link lost") << true;
    QTest::newRow("silent longer than a loss takes") << false;
  }

  // Replies at 50 until 3 s, none until 6 s, then 50 again: no line joins
  // 3 s to 6 s, whether or not the link reported the loss.
  void gapWhereTheLinkWasLostOrTheControllerWentSilent() {
    QFETCH(bool, lost);
    Rig rig;
    rig.PositionOnly();
    rig.Start();
    for (int t = 0; t <= 3000; t += 100) rig.Axis(t, 50);
    if (lost) {
      rig.now = 3100;
      rig.window.LinkLost();
      rig.Tick(3200);
      QVERIFY(rig.Text("Label_Note").contains("utracone"));
    }
    for (int t = 6000; t <= 10000; t += 100) rig.Axis(t, 50);
    rig.Tick(10000);
    QVERIFY(!rig.Text("Label_Note").contains("utracone"));
    const QImage img = rig.Shot();
    QVERIFY(Drawn(img, rig.At(1500, 50)));
    QVERIFY(Drawn(img, rig.At(8000, 50)));
    const QRect r = rig.Plot()->PlotRect();
    for (int x = rig.At(3200, 0).x(); x <= rig.At(5800, 0).x(); ++x)
      QVERIFY2(!ColumnDrawn(img, r, x), qPrintable(QString("x=%1").arg(x)));
    // The cursor finds no value in the gap either.
    rig.Plot()->SetCursors(5000, 8000);
    QCOMPARE(rig.Text("Label_A1"), QString("—"));
    QCOMPARE(rig.Text("Label_B1"), QString("50"));
  }

  // The CSV has a row per reply that came whole, the values as they came
  // (each channel holding its last), the break, and the system's sign.
  void csvMatchesTheReplies() {
    Rig rig;
    rig.Choose(2, "IN1");
    rig.now = 1000;
    rig.Start();
    rig.Axis(1000, 0.1f);
    rig.Inputs(1050, 1);
    rig.Axis(1100, 12.345f);
    rig.Axis(1150, 999, 1);  // cut short: not a reading
    rig.Inputs(1200, 0);
    rig.now = 1300;
    rig.window.LinkLost();
    rig.Axis(2000, -7.5f);
    QTemporaryDir dir;
    const QString path = dir.filePath("trend");
    rig.window.SetFileChooser([&](const QString&) { return path; });
    QTest::mouseClick(Find<QPushButton>(&rig.window, "Btn_ExportCsv"), Qt::LeftButton);
    QFile file(path + ".csv");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QString("t [s];Pozycja M1;IN1\r\n"
                                                        "0,000;0,1;\r\n"
                                                        "0,050;0,1;1\r\n"
                                                        "0,100;12,345;1\r\n"
                                                        "0,200;12,345;0\r\n"
                                                        "0,300;;\r\n"
                                                        "1,000;-7,5;\r\n"));
  }

  void pngExportSavesThePlot() {
    Rig rig;
    rig.PositionOnly();
    rig.Start();
    for (int t = 0; t <= 10000; t += 100) rig.Axis(t, 50);
    rig.Tick(10000);
    QTemporaryDir dir;
    QVERIFY(rig.window.ExportPng(dir.filePath("t.png")));
    QImage saved(dir.filePath("t.png"));
    QCOMPARE(saved.size(), rig.Plot()->size());
    QVERIFY(Drawn(saved, rig.At(5000, 50)));
    QVERIFY(!rig.window.ExportPng(dir.filePath("missing/t.png")));
    QCOMPARE(rig.boxes.Count(), 1);
  }

  // Left click: cursor A; right click: cursor B; each row shows its value
  // there, and the label the time between them.
  void cursorsShowValuesAndTheTimeBetween() {
    Rig rig;
    rig.PositionOnly();
    rig.Start();
    for (int t = 0; t <= 10000; t += 100) rig.Axis(t, t < 3000 ? 10.0f : 20.5f);
    rig.Tick(10000);
    QTest::mouseClick(rig.Plot(), Qt::LeftButton, {}, rig.At(2000, 50));
    QTest::mouseClick(rig.Plot(), Qt::RightButton, {}, rig.At(5000, 50));
    QVERIFY(rig.Plot()->CursorA() && rig.Plot()->CursorB());
    QCOMPARE(rig.Text("Label_A1"), QString("10"));
    QCOMPARE(rig.Text("Label_B1"), QString("20,5"));
    const std::int64_t between = *rig.Plot()->CursorB() - *rig.Plot()->CursorA();
    const double msPerPixel = 10000.0 / rig.Plot()->PlotRect().width();
    QVERIFY(std::abs(between - 3000) <= 2 * msPerPixel);
    QVERIFY2(rig.Text("Label_Cursors").contains(QString::fromStdString(numfmt::FormatFixed(between / 1000.0, 15, 3))),
             qPrintable(rig.Text("Label_Cursors")));
  }

  // The wheel zooms around the mouse, a drag pans; either stops following
  // the live end until "Pauza" is released.
  void mouseZoomsAndPansAndPauseHoldsTheView() {
    Rig rig;
    rig.PositionOnly();
    rig.Start();
    for (int t = 0; t <= 10000; t += 100) rig.Axis(t, 50);
    rig.Tick(10000);
    TrendPlot* plot = rig.Plot();
    const QPoint middle = rig.At(5000, 50);
    QWheelEvent wheel(middle, plot->mapToGlobal(middle), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(plot, &wheel);
    QCOMPARE(plot->SpanEnd() - plot->SpanStart(), 8000);
    QVERIFY(std::abs(plot->SpanStart() - 1000) <= 20);
    auto* pause = Find<QPushButton>(&rig.window, "Btn_Pause");
    QVERIFY(pause->isChecked());
    // Drag 100 pixels to the right: the view moves back in time.
    const std::int64_t t0 = plot->SpanStart();
    QTest::mousePress(plot, Qt::LeftButton, {}, middle);
    QMouseEvent move(QEvent::MouseMove, middle + QPoint(100, 0), plot->mapToGlobal(middle + QPoint(100, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &move);
    QTest::mouseRelease(plot, Qt::LeftButton, {}, middle + QPoint(100, 0));
    const double msPerPixel = 8000.0 / plot->PlotRect().width();
    QVERIFY(std::abs(t0 - plot->SpanStart() - 100 * msPerPixel) <= 2);
    QVERIFY(!plot->CursorA());  // a drag places no cursor
    // Paused, the view stays while time goes on; released, it follows again.
    rig.Axis(12000, 50);
    rig.Tick(12000);
    QCOMPARE(plot->SpanEnd() - plot->SpanStart(), 8000);
    pause->click();
    rig.Tick(12000);
    QCOMPARE(plot->SpanStart(), 2000);
    QCOMPARE(plot->SpanEnd(), 12000);
  }

  // A box that holds no number, or a bottom not below the top, is marked and
  // leaves the scale automatic; either decimal sign is taken.
  void scaleBoxesTakeEitherSignAndRefuseTheRest() {
    Rig rig;
    rig.Start();
    rig.Axis(0, 2);
    rig.Tick(100);
    auto* low = Find<QLineEdit>(&rig.window, "Edit_Low1");
    rig.Scale(1, "1,5", "2.5");
    rig.Shot();
    QCOMPARE(rig.Plot()->RangeOf(0).low, 1.5);
    QCOMPARE(rig.Plot()->RangeOf(0).high, 2.5);
    QVERIFY(low->toolTip().isEmpty());
    for (auto [lo, hi] : {std::pair{"abc", "2"}, std::pair{"3", "2"}, std::pair{"1", ""}}) {
      rig.Scale(1, lo, hi);
      rig.Shot();
      QVERIFY2(rig.Plot()->RangeOf(0).low != 1.5 && rig.Plot()->RangeOf(0).low < 2 && rig.Plot()->RangeOf(0).high > 2,
               lo);  // automatic: fits the value 2
      QVERIFY2(!low->toolTip().isEmpty(), lo);
    }
    rig.Scale(1, "", "");
    QVERIFY(low->toolTip().isEmpty());
  }

  // Following a recording, the plot shifts and draws only what is new; the
  // picture must be the one a whole drawing gives, gaps and steps included.
  void drawingWhatIsNewGivesTheWholePicture() {
    Rig rig;
    rig.PositionOnly();
    rig.Choose(2, "IN1");
    rig.Scale(2, "-0,5", "1,5");
    rig.Start();
    for (int t = 0; t <= 25000; t += 50) {
      if (t < 12000 || t > 14500) {
        if (t % 100 == 0) rig.Axis(t, static_cast<float>(50 + 40 * std::sin(t / 700.0)));
        else rig.Inputs(t, (t / 350) & 1);
      }
      if (t == 12000) rig.window.LinkLost();
      rig.Tick(t);
      rig.Shot();
    }
    const QImage shifted = rig.Shot();
    rig.Plot()->Redraw();
    const QImage whole = rig.Shot();
    QCOMPARE(rig.Plot()->SpanStart(), 15000);
    int differ = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x) differ += shifted.pixel(x, y) != whole.pixel(x, y);
    QCOMPARE(differ, 0);
    QVERIFY(Drawn(whole, rig.At(20000, 50 + 40 * std::sin(20000 / 700.0))));
  }

  // A user register channel needs an address that fits its type; it is
  // asked for only while recording, and its values come from 0x0E replies.
  void userRegisterChannels() {
    Rig rig;
    rig.Choose(3, "Rejestr");
    auto* address = Find<QLineEdit>(&rig.window, "Edit_Reg3");
    auto* type = Find<QComboBox>(&rig.window, "Cb_RegType3");
    QVERIFY(address->isVisible() && type->isVisible());
    for (auto [text, typeName] : {std::pair{"", "WORD"}, std::pair{"abc", "WORD"}, std::pair{"2000", "WORD"},
                                  std::pair{"1999", "REAL"}}) {
      type->setCurrentText(typeName);
      address->setText(text);
      QVERIFY2(rig.window.Record().SignalOf(2).source == trend::Source::None, text);
      QCOMPARE(QColor(address->palette().color(QPalette::Base)), ToQColor(colors::kError));
    }
    type->setCurrentText("INT");
    address->setText("1002");
    QCOMPARE(rig.window.Record().SignalOf(2), trend::Signal::UserRegister(1002, devlink::UserRegType::Int));
    QVERIFY(!rig.window.RegisterRequest());  // not recording: no extra traffic
    rig.Start();
    const auto asked = rig.window.RegisterRequest();
    QVERIFY(asked);
    QCOMPARE((*asked)[0], std::uint16_t(1002));
    devlink::PolledRegisterValues values{};
    values[0] = {0xFB, 0xFF, 0, 0};
    const devlink::Payload reply = devlink::EncodeRegisterValuesReply(values);
    rig.now = 100;
    rig.window.TakeRegisterReply(*asked, std::span(reply.data(), reply.size() - 1));  // cut short: nothing
    QVERIFY(rig.window.Record().Samples(2).Empty());
    rig.window.TakeRegisterReply(*asked, std::span(reply.data(), reply.size()));
    QCOMPARE(rig.window.Record().Samples(2).Back().value, -5.0);
    rig.Choose(3, "—");
    QVERIFY(!address->isVisible());
    QVERIFY(!rig.window.RegisterRequest());
  }

  // The editor's watched names are offered (as they are when the list
  // opens, or when the grid changes), a channel follows its name, and while
  // the editor is closed the channel breaks and the note says why.
  void watchedVariableChannels() {
    Rig rig;
    QStringList names{"LICZNIK", "PosM2"};
    bool read = true;
    rig.window.SetWatchSource([&] { return names; }, [&] { return read; });
    auto* box = Find<QComboBox>(&rig.window, "Cb_Signal3");
    QVERIFY(box->findText("LICZNIK") >= 0);
    QCOMPARE(box->itemText(box->count() - 1), QString("Rejestr"));  // still the last
    rig.Choose(3, "LICZNIK");
    QCOMPARE(rig.window.Record().SignalOf(2), trend::Signal::Watch("LICZNIK"));
    rig.Start();
    rig.now = 100;
    rig.window.TakeWatch({{"PosM2", 1.0}, {"LICZNIK", 7.0}});
    QCOMPARE(rig.window.Record().Samples(2).Back().value, 7.0);

    // The grid changed: the list follows, the channel keeps its name even
    // when it left the grid, and a new name appears when the list opens.
    names = {"PosM2"};
    rig.window.WatchNamesChanged();
    QCOMPARE(box->currentText(), QString("LICZNIK"));
    QCOMPARE(rig.window.Record().SignalOf(2), trend::Signal::Watch("LICZNIK"));
    QCOMPARE(rig.window.Record().Samples(2).Size(), 1u);  // not started afresh
    names = {"PosM2", "N"};
    box->showPopup();
    box->hidePopup();
    QVERIFY(box->findText("N") >= 0);
    QVERIFY(box->findText("LICZNIK") >= 0);
    rig.window.TakeWatch({{"PosM2", 1.0}});
    QVERIFY(!rig.window.Record().Samples(2).Back().value);  // no row of that name: a break

    // Editor closed: the next axis status breaks the channel and the note
    // says why.
    rig.window.TakeWatch({{"LICZNIK", 8.0}});
    read = false;
    rig.Axis(400, 0);
    QVERIFY(!rig.window.Record().Samples(2).Back().value);
    QCOMPARE(rig.window.Record().Samples(2).Back().ms, 400);
    rig.Tick(400);
    QVERIFY(rig.Text("Label_Note").contains("tylko przy otwartym edytorze"));
    read = true;
    rig.Tick(500);
    QVERIFY(!rig.Text("Label_Note").contains("tylko przy otwartym edytorze"));

    // The register item is still the last and still works.
    rig.Choose(3, "Rejestr");
    Find<QLineEdit>(&rig.window, "Edit_Reg3")->setText("5");
    QCOMPARE(rig.window.Record().SignalOf(2), trend::Signal::UserRegister(5, devlink::UserRegType::Word));
    names = {};
    rig.window.WatchNamesChanged();
    QCOMPARE(box->currentText(), QString("Rejestr"));
    QCOMPARE(rig.window.Record().SignalOf(2), trend::Signal::UserRegister(5, devlink::UserRegType::Word));
  }

  // A recording that grows past its memory drops its oldest samples and
  // says so; the rolling window drops them silently, by design.
  void fullMemorySaysTheOldestSamplesWentAway() {
    Rig rig(20);
    Find<QComboBox>(&rig.window, "Cb_Mode")->setCurrentIndex(1);
    rig.Start();
    for (int t = 0; t < 20 * 100; t += 100) rig.Axis(t, 1);
    rig.Tick(2000);
    QVERIFY(!rig.Text("Label_Note").contains("najstarsze"));
    rig.Axis(2000, 2);
    rig.Tick(2000);
    QVERIFY(rig.Text("Label_Note").contains("najstarsze"));
    // A growing recording is shown whole.
    QCOMPARE(rig.Plot()->SpanStart(), 0);
  }
};

QTEST_MAIN(TrendWindowTest)
#include "TrendWindowTest.moc"
