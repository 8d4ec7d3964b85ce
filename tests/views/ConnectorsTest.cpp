// The connector picture, and the console's buttons and menu items that open
// the view windows.

#include <QAction>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "XYView.h"
#include "ConnectorPanel.h"
#include "IoPreview.h"
#include "ConsoleWindow.h"
#include "TestSupport.h"
#include "Translations.h"

using testsupport::Find;

// dir_ lives as long as the test object and serves as the configuration directory, so settings
// written by the windows go to a directory QTemporaryDir removes afterwards.
class ConnectorsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  // Runs once before every other slot, so each Studio created later already uses dir_.
  void initTestCase() { apppaths::SetConfigDirOverride(dir_.path()); }

  void namesEverySignalInsideThePicture() {
    QStringList all;
    QList<QRect> boxes;
    for (const TFDevSignals::Connector& c : TFDevSignals::Connectors()) {
      all << c.pins;
      QVERIFY2(QRect(0, 0, 761, 425).contains(c.box), qPrintable(c.title));
      // Each box is compared with every box before it, so any two overlapping connectors fail,
      // named by the later one's title.
      for (const QRect& other : boxes) QVERIFY2(!other.intersects(c.box), qPrintable(c.title));
      boxes << c.box;
    }
    QStringList wanted{"+24V", "0V", "COM0", "COM1", "COM2", "ENC1", "ENC4"};
    for (int i = 1; i <= 20; ++i) wanted << QString("IN%1").arg(i);
    for (int i = 1; i <= 8; ++i) wanted << QString("OUT%1").arg(i);
    for (int a = 1; a <= 4; ++a)
      for (const char* s : {"CLK", "DIR", "EN"}) wanted << s + QString::number(a);
    for (const QString& signal : wanted) QVERIFY2(all.contains(signal), qPrintable(signal));
    // filter matches substrings, so a count of one also means no other pin name contains AIN1 or
    // AIN2.
    QVERIFY(all.filter("AIN1").size() == 1 && all.filter("AIN2").size() == 1);
  }

  // On a screen of twice the density the picture is drawn anew at that
  // density, not enlarged from the plain one.
  void drawnAtTheScreensDensity() {
    TFDevSignals window;
    QCOMPARE(window.size(), QSize(761, 425));
    QCOMPARE(window.windowTitle(), QString("QTR316 connectors"));
    QImage plain(window.size(), QImage::Format_RGB32);
    window.render(&plain);
    QImage dense(window.size() * 2, QImage::Format_RGB32);
    dense.setDevicePixelRatio(2);
    window.render(&dense);
    // Nearest-neighbour scaling of the plain render stands for a picture merely enlarged to twice
    // the size.
    const QImage enlarged = plain.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    int differing = 0;
    for (int y = 0; y < dense.height(); ++y)
      for (int x = 0; x < dense.width(); ++x) differing += dense.pixel(x, y) != enlarged.pixel(x, y);
    // More than a fiftieth of the pixels must differ: 1522 × 850 = 1,293,700 pixels, so over
    // 25,874.
    QVERIFY2(differing > dense.width() * dense.height() / 50, qPrintable(QString::number(differing)));
  }

  void viewsFollowTheLanguage() {
    Studio studio;
    translations::SetLanguage(1);
    // QTRY_COMPARE keeps processing events until the title matches or time runs out, so a
    // retitling delivered through the event loop is still seen.
    QTRY_COMPARE(studio.Visualisation()->windowTitle(), QString("Visualisation axis X/Y (drivers M1/M2)"));
    QCOMPARE(Find<QPushButton>(studio.Visualisation(), "Btn_Clear")->text(), QString("Clear"));
    QCOMPARE(studio.Preview()->windowTitle(), QString("Preview and simulate inputs/outputs"));
    // The button's object name and the input named in its tooltip differ by one.
    QCOMPARE(Find<QWidget>(studio.Preview(), "Btn_IN3")->toolTip(), QString("Simulate input IN4"));
    translations::SetLanguage(0);
    QTRY_COMPARE(studio.Visualisation()->windowTitle(), QString("Wizualizacja osi X/Y (napędy M1/M2)"));
    QCOMPARE(studio.Preview()->windowTitle(), QString("Podgląd i symulacja wejść/wyjść"));
  }

  void consoleOpensTheViews() {
    Studio studio;
    console::TFMain* console = studio.Console();
    // The console is shown so the simulated clicks reach its tool buttons.
    console->show();
    QTest::mouseClick(console->ToolButton("Btn_Visualisation"), Qt::LeftButton);
    QVERIFY(studio.Visualisation()->isVisible());
    QTest::mouseClick(console->ToolButton("Btn_PreviewPanel"), Qt::LeftButton);
    QVERIFY(studio.Preview()->isVisible());
    // Both views are hidden again, so the checks below prove that each menu action shows its
    // window rather than the earlier clicks.
    studio.Visualisation()->hide();
    studio.Preview()->hide();
    const QList<QPair<const char*, QWidget*>> items{{"ShowVisualisation", studio.Visualisation()},
                                                   {"ShowPreview", studio.Preview()},
                                                   {"ShowConnectors", studio.DevSignals()}};
    for (const auto& [action, window] : items) {
      // trigger() runs the action as choosing it from the menu would, without opening any menu.
      console->Action(action)->trigger();
      QVERIFY2(window->isVisible(), action);
    }
  }
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include supplies
// the meta-object code for the class declared in this file.
QTEST_MAIN(ConnectorsTest)
#include "ConnectorsTest.moc"
