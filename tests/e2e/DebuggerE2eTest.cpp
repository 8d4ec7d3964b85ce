// A debugging session from the editor against the virtual controller, in
// process over the USB link and as qtr316sim on a serial line: a loop is
// written, compiled and sent; a breakpoint inside the loop stops the run
// there with the line marked; a step moves the mark by one instruction; the
// watched variable and user register show what the program computed; the
// run resumes to the breakpoint again, then stops.

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "AppPaths.h"
#include "Application.h"
#include "ProgramEditor.h"
#include "DebugWatch.h"
#include "EditView.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "RunControl.h"
#include "SendProgram.h"
#include "SimulatorOnPty.h"
#include "TestSupport.h"

using testsupport::Find;

namespace {

// Line 4 (0-based) is instruction 4: the loop's second statement.
const std::vector<std::string> kLoop = {"SET N = 0",          "SET $D10 = 0", "WHILE N < 100000", "SET N = N + 1",
                                        "SET $D10 = N * 2",   "ENDWHILE",     "END"};
constexpr int kBreakLine = 4;

}  // namespace

class DebuggerE2eTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder boxes_;

  static QString Cell(QTableWidget* grid, int row) {
    const QTableWidgetItem* item = grid->item(row, 1);
    return item ? item->text() : QString();
  }

  void DebugSession(Studio& studio) {
    TFDavOruz* editor = studio.Editor();
    editor->show();
    testsupport::SendProgram(studio, kLoop);
    if (QTest::currentTestFailed()) return;
    RunControl* debug = editor->Debugger();
    EditView* view = editor->ProgramView();
    auto* status = Find<QLineEdit>(editor, "Disp_ProgramStatus");
    auto* line = Find<QLineEdit>(editor, "Edit_ProgCnt");
    auto* grid = Find<QTableWidget>(editor, "GridUserDebug");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Program wyłączony"), 3000);

    QVERIFY(debug->Watch()->AddName("N"));
    QVERIFY(debug->Watch()->AddName("MEM_DINT10"));  // $D10
    QCOMPARE(debug->Watch()->Entries(), 2);

    // The breakpoint from the Program view's context menu, on the caret line.
    view->SetCaretLine(kBreakLine);
    editor->MenuHelpClick("LineBreakpointSet");
    QCOMPARE(debug->BreakpointLine(), kBreakLine);
    QCOMPARE(debug->BreakpointInstruction(), std::uint16_t(kBreakLine));
    QVERIFY(Find<QCheckBox>(editor, "CB_BreakpointEnable")->isChecked());

    Find<QPushButton>(editor, "Btn_Prog_Start")->click();
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Program wstrzymany"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(view->DebugFrames().Has(kBreakLine), 3000);
    QCOMPARE(line->text(), QString::number(kBreakLine + 1));
    QCOMPARE(view->CaretLine(), kBreakLine);  // the view follows the line that runs
    QVERIFY(view->isReadOnly());
    QVERIFY(!editor->DefinitionsView()->isReadOnly());
    // First stop: N was counted to 1, $D10 not yet written.
    QTRY_VERIFY_WITH_TIMEOUT(Cell(grid, 0) == "1.000" && Cell(grid, 1) == "0.000", 3000);

    Find<QPushButton>(editor, "ProgStepFoward")->click();
    QTRY_VERIFY_WITH_TIMEOUT(view->DebugFrames().Has(kBreakLine + 1), 3000);
    QVERIFY(!view->DebugFrames().Has(kBreakLine));
    QCOMPARE(line->text(), QString::number(kBreakLine + 2));
    QTRY_COMPARE_WITH_TIMEOUT(Cell(grid, 1), QString("2.000"), 3000);
    // The value the step changed stands out; the one it left does not.
    QTRY_VERIFY_WITH_TIMEOUT(grid->item(1, 1)->font().bold(), 2000);
    QVERIFY(!grid->item(0, 1)->font().bold());

    // Resumed, the loop comes round to the breakpoint again.
    Find<QPushButton>(editor, "Btn_Prog_Start")->click();
    QTRY_VERIFY_WITH_TIMEOUT(Cell(grid, 0) == "2.000" && Cell(grid, 1) == "2.000", 5000);
    QTRY_VERIFY_WITH_TIMEOUT(view->DebugFrames().Has(kBreakLine), 3000);
    QCOMPARE(status->text(), QString("Program wstrzymany"));

    Find<QPushButton>(editor, "Btn_Prog_Stop")->click();
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString("Program wyłączony"), 5000);
    QTRY_VERIFY(!view->isReadOnly());
    QCOMPARE(view->DebugFrames().Count(), 0);
    // The editor's program is the one sent: no mismatch was reported.
    for (const auto& b : boxes_.Boxes()) QVERIFY2(b.caption != "Program", qPrintable(b.text));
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
    DebugSession(studio);
  }

  void overASerialLine() {
    testsupport::SimulatorOnPty controller(QT316_SIM);
    QVERIFY2(!controller.Port().isEmpty(), "qtr316sim did not name its port");
    StartOptions options;
    options.link = StartOptions::Link::Serial;
    options.serialPort = controller.Port().toStdString();
    options.baud = 115200;
    Studio studio(options);
    studio.Console()->show();
    DebugSession(studio);
  }
};

QTEST_MAIN(DebuggerE2eTest)
#include "DebuggerE2eTest.moc"
