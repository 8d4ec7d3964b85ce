// The XY trace drawn offscreen: pixels of the plot image, the status panels,
// the grid boxes and the exports.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "XYView.h"
#include "NumberFormat.h"
#include "Replies.h"
#include "TestSupport.h"
#include "ValueEntry.h"

using testsupport::Find;
using Pair = QPair<float, float>;
using Point = QPoint;

namespace {

const QColor kRed(255, 0, 0);

// A window whose own timer is stopped: the test ticks it.
struct Rig {
  TFVisualisation view;
  std::int64_t now = 0;
  testsupport::BoxRecorder boxes;

  Rig() {
    Find<QTimer>(&view, "TimerDraw")->stop();
    view.SetClock([this] { return now; });
  }
  void Reply(float p1, float p2) {
    devlink::AxisStatus s{};
    s[0].position = p1;
    s[1].position = p2;
    s[2].position = 77;  // the other axes play no part
    const devlink::Payload r = devlink::EncodeAxisStatusReply(s);
    view.TakeReply(r.data(), r.size());
  }
  void Move(float p1, float p2) {
    Reply(p1, p2);
    view.TimerDrawTimer();
    now += 20;
  }
  bool Red(int x, int y) const { return QColor(view.Image().pixel(x, y)) == kRed; }
  QString Panel(const char* name) const { return Find<QLabel>(&view, name)->text(); }
};

}  // namespace

class VisualisationTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { numfmt::SetDecimalSeparator(','); }

  void startsWithGridAndDefaults() {
    Rig rig;
    QCOMPARE(rig.view.windowTitle(), QString("Wizualizacja osi X/Y (napędy M1/M2)"));
    QCOMPARE(rig.view.Image().size(), QSize(500, 500));
    QCOMPARE(Find<QLineEdit>(&rig.view, "EditScale")->text(), QString("1"));
    QCOMPARE(QColor(rig.view.Image().pixel(0, 0)), QColor(Qt::black));        // border
    QCOMPARE(QColor(rig.view.Image().pixel(125, 125)), QColor(Qt::white));    // between grid lines
    int dots = 0;  // the dotted grid line at x = 100
    for (int y = 1; y < 499; ++y) dots += QColor(rig.view.Image().pixel(100, y)) != QColor(Qt::white);
    QVERIFY(dots > 100 && dots < 400);
  }

  // Each row moves through the pairs, one tick each; then the listed pixels
  // are red or not, and the last point is where the row says.
  void plotsThePath_data() {
    QTest::addColumn<QList<Pair>>("pairs");
    QTest::addColumn<QList<Point>>("red");
    QTest::addColumn<QList<Point>>("notRed");
    QTest::addColumn<Point>("last");
    QTest::newRow("origin to (100,50)") << QList<Pair>{{0, 0}, {50, 25}, {100, 50}}
                                        << QList<Point>{{250, 250}, {300, 225}, {350, 200}}
                                        << QList<Point>{{251, 251}} << Point(350, 200);
    // Straight from (250,250) to (350,200) |x| grows by 100: already a jump.
    QTest::newRow("a step of 100 pixels is a jump") << QList<Pair>{{0, 0}, {100, 50}} << QList<Point>{}
                                                    << QList<Point>{{300, 225}, {348, 201}} << Point(350, 200);
    QTest::newRow("origin alone draws nothing") << QList<Pair>{{0, 0}} << QList<Point>{}
                                                << QList<Point>{{250, 250}} << Point(250, 250);
    // x = 550 is 300 beyond |250|: a jump; the pen stays at the origin and
    // the next step within the limit starts from there.
    QTest::newRow("jump in x then back") << QList<Pair>{{0, 0}, {300, 0}, {10, 0}}
                                         << QList<Point>{{250, 250}, {255, 250}, {260, 250}}
                                         << QList<Point>{{261, 250}, {400, 250}, {499, 250}} << Point(260, 250);
    QTest::newRow("jump in y") << QList<Pair>{{0, 0}, {0, -200}} << QList<Point>{}
                               << QList<Point>{{250, 300}, {250, 449}} << Point(250, 450);
    QTest::newRow("just under the limit") << QList<Pair>{{0, 0}, {99, 0}} << QList<Point>{{300, 250}, {349, 250}}
                                          << QList<Point>{} << Point(349, 250);
  }
  void plotsThePath() {
    QFETCH(QList<Pair>, pairs);
    QFETCH(QList<Point>, red);
    QFETCH(QList<Point>, notRed);
    QFETCH(Point, last);
    Rig rig;
    for (const Pair& p : pairs) rig.Move(p.first, p.second);
    for (const Point& p : red) QVERIFY2(rig.Red(p.x(), p.y()), qPrintable(QString("(%1,%2)").arg(p.x()).arg(p.y())));
    for (const Point& p : notRed)
      QVERIFY2(!rig.Red(p.x(), p.y()), qPrintable(QString("(%1,%2)").arg(p.x()).arg(p.y())));
    QCOMPARE(Point(rig.view.LastPoint().x, rig.view.LastPoint().y), last);
    QCOMPARE(rig.Panel("StatusPanelPosition"), QString("Pozycja aktualna X:%1 Y:%2").arg(last.x()).arg(last.y()));
  }

  void marksThePointWithItsCoordinates_data() {
    QTest::addColumn<bool>("withText");
    QTest::newRow("with coordinates") << true;
    QTest::newRow("circle only") << false;
  }
  void marksThePointWithItsCoordinates() {
    QFETCH(bool, withText);
    Rig rig;
    rig.Move(0, 0);
    rig.Move(100, 50);
    Find<QCheckBox>(&rig.view, "CB_ShowCoord")->setChecked(withText);
    QTest::mouseClick(Find<QWidget>(&rig.view, "BitBtn2"), Qt::LeftButton);
    // A filled circle of radius 5 about (350,200).
    for (const Point& p : {Point(350, 200), Point(346, 200), Point(354, 200), Point(350, 196)})
      QVERIFY(rig.Red(p.x(), p.y()));
    QVERIFY(!rig.Red(350, 207));
    // "(X:350,Y:200)" in blue, starting 2 pixels right of and below the point.
    QFont font;
    font.setPointSize(7);
    const QRect text(352, 202, QFontMetrics(font).horizontalAdvance("(X:350,Y:200)"), QFontMetrics(font).height());
    int blue = 0;
    for (int x = 340; x < 460; ++x)
      for (int y = 190; y < 230; ++y) {
        const QColor c(rig.view.Image().pixel(x, y));
        if (c.blue() > 150 && c.red() < 100 && c.green() < 100) {
          ++blue;
          QVERIFY2(text.adjusted(-1, -1, 6, 3).contains(x, y), qPrintable(QString("(%1,%2)").arg(x).arg(y)));
        }
      }
    QCOMPARE(blue > 20, withText);
  }

  // The plot follows only what one whole reply says while the link is up.
  void takesOnlyWholeRepliesWhileConnected() {
    Rig rig;
    rig.view.TimerDrawTimer();
    QCOMPARE(rig.Panel("StatusPanelPosition"), QString("Brak połączenia"));
    rig.Move(0, 0);
    devlink::AxisStatus s{};
    s[0].position = 40;
    s[1].position = 40;
    std::vector<std::uint8_t> cut = devlink::EncodeAxisStatusReply(s).ToVector();
    cut.resize(10);  // M1's record only
    rig.view.TakeReply(cut.data(), cut.size());
    rig.view.TimerDrawTimer();
    QCOMPARE(Point(rig.view.LastPoint().x, rig.view.LastPoint().y), Point(250, 250));
    rig.Reply(20, 0);
    rig.view.LinkLost();
    rig.view.TimerDrawTimer();
    QVERIFY(!rig.Red(260, 250));
    QCOMPARE(rig.Panel("StatusPanelPosition"), QString("Brak połączenia"));
    rig.Move(20, 0);  // the link is back: a new reply is plotted
    QVERIFY(rig.Red(260, 250));
  }

  // An offset that is no integer gives no cursor coordinate and marks its
  // box; the plot waits until it is mended.
  void badGridBoxIsMarkedAndStopsCursorAndPlot_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cursor");
    QTest::newRow("offset X not integer") << "EditOffsetX" << "12,5" << "";
    QTest::newRow("offset Y empty") << "EditOffsetY" << "" << "";
    QTest::newRow("scale not a number") << "EditScale" << "-" << "Kursor X:50 Y:150";
  }
  void badGridBoxIsMarkedAndStopsCursorAndPlot() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, cursor);
    Rig rig;
    rig.Move(0, 0);
    auto* edit = Find<QLineEdit>(&rig.view, box);
    edit->setText(text);
    QCOMPARE(Background(edit), ToQColor(colors::kError));
    rig.view.ImgMouseMove(300, 100);
    QCOMPARE(rig.Panel("StatusPanelCursor"), cursor);
    rig.Move(10, 0);
    QVERIFY(!rig.Red(255, 250));
    QCOMPARE(rig.Panel("StatusPanelPosition"), QString("Błędne ustawienia siatki"));
    edit->setText(box == "EditScale" ? "1" : "250");
    QVERIFY(Background(edit) != ToQColor(colors::kError));
    rig.view.ImgMouseMove(300, 100);
    QCOMPARE(rig.Panel("StatusPanelCursor"), QString("Kursor X:50 Y:150"));
    rig.Move(10, 0);
    QVERIFY(rig.Red(255, 250));
  }

  void clearKeepsTheLastPoint() {
    Rig rig;
    rig.Move(0, 0);
    rig.Move(50, 0);
    QTest::mouseClick(Find<QWidget>(&rig.view, "Btn_Clear"), Qt::LeftButton);
    QVERIFY(!rig.Red(275, 250));
    QVERIFY(rig.view.Path().Samples().empty());
    rig.Move(60, 0);  // joins on from (300,250)
    QVERIFY(rig.Red(305, 250));
    QVERIFY(!rig.Red(275, 250));
  }

  void exportsPathAndImage() {
    Rig rig;
    QTemporaryDir dir;
    rig.Move(0, 0);
    rig.Move(1.5f, 2);
    rig.Move(1.5f, 2);
    rig.Move(-3.25f, 0);
    const QString csv = dir.filePath("path.csv");
    QVERIFY(rig.view.ExportCsv(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("t [s];X;Y\r\n0,000;0,0000;0,0000\r\n0,020;1,5000;2,0000\r\n"
                                        "0,060;-3,2500;0,0000\r\n"));
    const QString png = dir.filePath("plot.png");
    QVERIFY(rig.view.ExportPng(png));
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), rig.view.Image());

    QVERIFY(!rig.view.ExportCsv(dir.filePath("missing/path.csv")));
    QVERIFY(!rig.view.ExportPng(dir.filePath("missing/plot.png")));
    QCOMPARE(rig.boxes.Count(), 2);
    QVERIFY(rig.boxes.Boxes()[0].text.contains("missing/path.csv"));
  }

  // The export buttons save under the typed name with the file kind's
  // extension added when none was typed, and keep one that was.
  void exportButtonsAddTheExtension_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("png, no extension") << "Btn_ExportPng" << "plot" << "plot.png";
    QTest::newRow("png, own extension") << "Btn_ExportPng" << "plot.PNG" << "plot.PNG";
    QTest::newRow("csv, no extension") << "Btn_ExportCsv" << "path" << "path.csv";
    QTest::newRow("csv, dotted folder") << "Btn_ExportCsv" << "v1.2/path" << "v1.2/path.csv";
    QTest::newRow("csv, own extension") << "Btn_ExportCsv" << "path.txt" << "path.txt";
  }
  void exportButtonsAddTheExtension() {
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    Rig rig;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("v1.2"));
    rig.view.SetFileChooser([&](const QString&) { return dir.filePath(typed); });
    rig.Move(1, 1);
    Find<QPushButton>(&rig.view, button)->click();
    QVERIFY2(QFile::exists(dir.filePath(written)), qPrintable(written));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size() + QDir(dir.filePath("v1.2")).entryList(QDir::Files).size(),
             1);
    QCOMPARE(rig.boxes.Count(), 0);
  }
};

QTEST_MAIN(VisualisationTest)
#include "VisualisationTest.moc"
