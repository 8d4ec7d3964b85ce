// The trend recorder in the whole studio on the virtual controller: opened
// from the console's menu, it records M1 moving from 0 to 100, and the CSV
// it writes ends at 100; it records a user register as it changes; and it
// records a variable watched in the program editor while a program counts it
// up, with a gap while the editor is closed.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "AppPaths.h"
#include "Application.h"
#include "ProgramEditor.h"
#include "DebugWatch.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "RunControl.h"
#include "SendProgram.h"
#include "TestSupport.h"
#include "TrendWindow.h"

using testsupport::Find;

class TrendE2eTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder recorder_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
  }

  void recordsM1MovingFrom0To100() {
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    console->show();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 8000);
    QTRY_VERIFY_WITH_TIMEOUT(console->LiveValuesFresh() && !console->SettingsReadRunning(), 8000);

    // Both the console and the editor open it.
    QAction* fromEditor = studio.Editor()->findChild<QAction*>("ShowTrend");
    QVERIFY(fromEditor && fromEditor->isEnabled());
    console->Action("ShowTrend")->trigger();
    TFTrend* trend = studio.Trend();
    QVERIFY(trend->isVisible());

    QTest::mouseClick(Find<QPushButton>(trend, "Btn_Record"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(trend->Record().Samples(0).Size() >= 3, 3000);
    QTest::mouseClick(Find<QPushButton>(console, "Btn_En_M1"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->GetAckState(), devlink::AckState::Idle, 2000);
    Find<QLineEdit>(console, "Edit_XAbs1")->setText("100");
    QTest::mouseClick(Find<QPushButton>(console, "Btn_Set_XAbs1"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(console->State().AxisStatus[0].position, 100.0f, 15000);
    // The next reply after arrival, then stop.
    const std::size_t arrived = trend->Record().Samples(0).Size();
    QTRY_VERIFY_WITH_TIMEOUT(trend->Record().Samples(0).Size() > arrived, 3000);
    QTest::mouseClick(Find<QPushButton>(trend, "Btn_Record"), Qt::LeftButton);

    const QString path = dir_.filePath("m1.csv");
    trend->SetFileChooser([&](const QString&) { return path; });
    QTest::mouseClick(Find<QPushButton>(trend, "Btn_ExportCsv"), Qt::LeftButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QString("t [s];Pozycja M1;Prędkość M1"));
    QVERIFY(lines.size() > 10);
    // From 0, never back, to 100 at the end.
    double last = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QStringList cells = lines[i].split(';');
      QCOMPARE(cells.size(), 3);
      double position = 0;
      QVERIFY2(numfmt::ParseReal(cells[1].toStdString(), position), qPrintable(lines[i]));
      if (i == 1) QCOMPARE(position, 0.0);
      QVERIFY2(position >= last, qPrintable(lines[i]));
      last = position;
    }
    QCOMPARE(lines.last().split(';')[1], QString("100"));
    QCOMPARE(recorder_.Count(), 0);
  }

  // A user register written from the console's page (while another page is
  // shown) is asked for by the poll cycle for the recorder alone, and its
  // new value recorded.
  void recordsAUserRegister() {
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    console->show();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 8000);
    QTRY_VERIFY_WITH_TIMEOUT(console->LiveValuesFresh() && !console->SettingsReadRunning(), 8000);
    TFTrend* trend = studio.Trend();
    auto* signal = Find<QComboBox>(trend, "Cb_Signal3");
    signal->setCurrentIndex(signal->count() - 1);
    Find<QComboBox>(trend, "Cb_RegType3")->setCurrentText("INT");
    Find<QLineEdit>(trend, "Edit_Reg3")->setText("1002");
    QTest::mouseClick(Find<QPushButton>(trend, "Btn_Record"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!trend->Record().Samples(2).Empty(), 3000);

    Find<QComboBox>(console, "Cb_Type_UserReg1")->setCurrentText("INT");
    Find<QLineEdit>(console, "Edit_AddrUserReg1")->setText("1002");
    Find<QLineEdit>(console, "Edit_NewValUserReg1")->setText("-321");
    QTest::mouseClick(Find<QPushButton>(console, "Btn_SetValUserReg01"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(trend->Record().Samples(2).Back().value, std::optional<double>(-321), 3000);
    QVERIFY(trend->Record().Samples(2).Size() > 1);
    QCOMPARE(recorder_.Count(), 0);
  }

  // A loop counts LICZNIK up every 100 ms; watched in the editor, it is
  // offered to the recorder, whose channel takes the values the watch
  // replies bring: whole numbers, never going back. With the editor closed
  // the controller is not asked for them: the channel breaks and the window
  // says why. The CSV's column is the watched name.
  void recordsAWatchedVariable() {
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    console::TFMain* console = studio.Console();
    console->show();
    QTRY_COMPARE_WITH_TIMEOUT(studio.Link()->State(), ConnState::Connected, 8000);
    QTRY_VERIFY_WITH_TIMEOUT(console->LiveValuesFresh() && !console->SettingsReadRunning(), 8000);
    TFDavOruz* editor = studio.Editor();
    editor->show();
    testsupport::SendProgram(studio, {"SET LICZNIK = 0", "WHILE LICZNIK < 100000", "SET LICZNIK = LICZNIK + 1",
                                      "DELAY 0.1", "ENDWHILE", "END"});
    if (QTest::currentTestFailed()) return;
    RunControl* debug = editor->Debugger();
    QVERIFY(debug->Watch()->AddName("LICZNIK"));

    console->Action("ShowTrend")->trigger();
    TFTrend* trend = studio.Trend();
    QVERIFY(trend->isVisible());
    auto* signal = Find<QComboBox>(trend, "Cb_Signal2");
    const int item = signal->findText("LICZNIK");
    QVERIFY(item >= 0);
    signal->setCurrentIndex(item);
    QCOMPARE(trend->Record().SignalOf(1), trend::Signal::Watch("LICZNIK"));
    Find<QPushButton>(editor, "Btn_Prog_Start")->click();
    QTest::mouseClick(Find<QPushButton>(trend, "Btn_Record"), Qt::LeftButton);

    const trend::SampleRing& ring = trend->Record().Samples(1);
    auto valued = [&ring] {
      int n = 0;
      for (std::size_t i = 0; i < ring.Size(); ++i) n += ring[i].value.has_value();
      return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(valued() >= 5 && ring.Back().value && *ring.Back().value >= 3, 10000);

    // The editor closed: no more watch values, a break, and the note.
    editor->hide();
    QTRY_VERIFY_WITH_TIMEOUT(!ring.Back().value, 2000);
    const std::size_t atClose = ring.Size();
    QTRY_VERIFY_WITH_TIMEOUT(Find<QLabel>(trend, "Label_Note")->text().contains("tylko przy otwartym edytorze"), 2000);
    // The poll cycle goes on meanwhile (six more axis replies); nothing of
    // the watch may come.
    const std::size_t axisAtClose = trend->Record().Samples(0).Size();
    QTRY_VERIFY_WITH_TIMEOUT(trend->Record().Samples(0).Size() >= axisAtClose + 6, 3000);
    QCOMPARE(ring.Size(), atClose);
    QVERIFY(!ring.Back().value);

    // Open again: the values come back, further on.
    const double beforeClose = [&ring] {
      double v = 0;
      for (std::size_t i = 0; i < ring.Size(); ++i)
        if (ring[i].value) v = *ring[i].value;
      return v;
    }();
    editor->show();
    QTRY_VERIFY_WITH_TIMEOUT(ring.Back().value && *ring.Back().value > beforeClose, 5000);
    QTest::mouseClick(Find<QPushButton>(trend, "Btn_Record"), Qt::LeftButton);
    Find<QPushButton>(editor, "Btn_Prog_Stop")->click();

    const QString path = dir_.filePath("watched.csv");
    trend->SetFileChooser([&](const QString&) { return path; });
    QTest::mouseClick(Find<QPushButton>(trend, "Btn_ExportCsv"), Qt::LeftButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QString("t [s];Pozycja M1;LICZNIK"));
    double last = -1;
    int cells = 0, empty = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QString cell = lines[i].split(';').value(2);
      if (cell.isEmpty()) {
        ++empty;
        continue;
      }
      double v = 0;
      QVERIFY2(numfmt::ParseReal(cell.toStdString(), v), qPrintable(lines[i]));
      QVERIFY2(v == std::floor(v) && v >= last, qPrintable(lines[i]));
      last = v;
      ++cells;
    }
    QVERIFY(cells >= 6);
    QVERIFY(empty > 0);  // the gap while the editor was closed
    QCOMPARE(recorder_.Count(), 0);
  }
};

QTEST_MAIN(TrendE2eTest)
#include "TrendE2eTest.moc"
