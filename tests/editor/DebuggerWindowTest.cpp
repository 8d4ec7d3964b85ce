// The editor's run control through its controls, against the in-process
// virtual controller: the buttons follow the run state, the watch grid shows
// each kind of value decoded, breakpoints from the margin and "Uruchom do
// kursora", and the refusals and warnings when the editor's program is not
// the one in the controller. F10 stops the program from a modal box.

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AppPaths.h"
#include "Application.h"
#include "ConnectionDialog.h"
#include "ProgramEditor.h"
#include "DebugWatch.h"
#include "EditView.h"
#include "GetVal.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "RunControl.h"
#include "SendProgram.h"
#include "SimulatedUsbDevice.h"
#include "TestSupport.h"

using testsupport::Find;

namespace {

// Values of each kind, then a wait that lasts until stopped.
const std::vector<std::string> kValues = {"SET X = 1.5",  "SET $I20 = -7", "SET $D30 = 123456",
                                          "SET $R40 = 2.25", "SET OUT3 = 1", "WAIT X = 0"};

}  // namespace

class DebuggerWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder boxes_;
  std::unique_ptr<Studio> studio_;

  TFDavOruz* Editor() const { return studio_->Editor(); }
  QString Status() const { return Find<QLineEdit>(Editor(), "Disp_ProgramStatus")->text(); }
  const qtrsim::ProgramStatus& Controller() const { return studio_->Simulator()->Controller().Program(); }
  QString Cell(int row) const {
    const QTableWidgetItem* item = Find<QTableWidget>(Editor(), "GridUserDebug")->item(row, 1);
    return item ? item->text() : QString();
  }
  void Click(const char* name) { Find<QPushButton>(Editor(), name)->click(); }

  struct Enabled {
    bool start, stop, pause, steps, timers, programReadOnly;
  };
  void ExpectButtons(const Enabled& e) {
    TFDavOruz* ed = Editor();
    QTRY_COMPARE(Find<QPushButton>(ed, "Btn_Prog_Start")->isEnabled(), e.start);
    QCOMPARE(Find<QPushButton>(ed, "Btn_Prog_Stop")->isEnabled(), e.stop);
    QCOMPARE(Find<QPushButton>(ed, "Btn_Prog_Pause")->isEnabled(), e.pause);
    QCOMPARE(Find<QPushButton>(ed, "ProgStepFoward")->isEnabled(), e.steps);
    QCOMPARE(Find<QPushButton>(ed, "ProgStepBack")->isEnabled(), e.steps);
    QCOMPARE(Find<QCheckBox>(ed, "CB_StopTimersWhilePause")->isVisible(), e.timers);
    QCOMPARE(ed->ProgramView()->isReadOnly(), e.programReadOnly);
    QVERIFY(!ed->DefinitionsView()->isReadOnly());
  }

  // Which of the help text and the watch group the hints panel shows.
  void ExpectWatchShown(const char* tab, bool shown) {
    auto* tabs = Find<QTabWidget>(Editor(), "PageControl_Help");
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == tab) tabs->setCurrentIndex(i);
    QCOMPARE(Find<QWidget>(Editor(), "GroupBox_DebugVal")->isVisible(), shown);
    QCOMPARE(Find<QWidget>(Editor(), "Memo_CmdInfo")->isVisible(), !shown);
  }

  // The y of a Program view line, for clicks in the margin.
  static int LineY(EditView* v, int line) {
    const long pos = v->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return static_cast<int>(v->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos)) + 3;
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator('.');
    boxes_.Clear();
    StartOptions options;
    options.simulator = true;
    studio_ = std::make_unique<Studio>(options);
    studio_->Console()->show();
    Editor()->show();
  }

  void cleanup() { studio_.reset(); }

  void runControlButtonsFollowTheRunState() {
    testsupport::SendProgram(*studio_, kValues);
    if (QTest::currentTestFailed()) return;
    QTRY_COMPARE(Status(), QString("Program wyłączony"));
    ExpectButtons({true, true, false, false, false, false});
    ExpectWatchShown("CMD", false);
    ExpectWatchShown("VAR", true);
    ExpectWatchShown("REG", false);

    Click("Btn_Prog_Start");
    QTRY_COMPARE(Status(), QString("Program uruchomiony"));
    ExpectButtons({false, true, true, false, false, true});
    // With a program running the register list shows the watch group.
    ExpectWatchShown("REG", true);
    ExpectWatchShown("LAB", false);

    Find<QCheckBox>(Editor(), "CB_StopTimersWhilePause")->setChecked(true);
    Click("Btn_Prog_Pause");
    QTRY_COMPARE(Status(), QString("Program wstrzymany"));
    ExpectButtons({true, true, true, true, true, true});
    QVERIFY(Controller().timersHeldInPause);

    Click("Btn_Prog_Stop");
    QTRY_COMPARE(Status(), QString("Program wyłączony"));
    ExpectButtons({true, true, false, false, false, false});

    // Without the link nothing can be started, and Stop stays at hand.
    studio_->Link()->Disconnect();
    QTRY_COMPARE(Status(), QString("Brak połączenia"));
    ExpectButtons({false, true, false, false, false, false});
  }

  void watchGridShowsDecodedValuesOfEachType() {
    testsupport::SendProgram(*studio_, kValues);
    if (QTest::currentTestFailed()) return;
    DebugWatch* watch = Editor()->Debugger()->Watch();
    // "nic" is neither a variable nor a register: it shows no value, and the
    // rows after it still show their own.
    for (const char* name : {"X", "MEM_INT20", "nic", "MEM_DINT30", "MEM_REAL40", "OUT3"}) watch->AddName(name);
    QCOMPARE(watch->Entries(), 5);
    Click("Btn_Prog_Start");
    QTRY_COMPARE(Status(), QString("Program uruchomiony"));
    QTRY_COMPARE_WITH_TIMEOUT(Cell(5), QString("1.000"), 3000);
    QCOMPARE(Cell(0), QString("1.500"));
    QCOMPARE(Cell(1), QString("-7.000"));
    QCOMPARE(Cell(2), QString());
    QCOMPARE(Cell(3), QString("123456.000"));
    QCOMPARE(Cell(4), QString("2.250"));
    // Other windows read the same rows and values.
    const auto watched = Editor()->Debugger()->WatchedValues();
    QCOMPARE(watched.size(), std::size_t(6));
    QCOMPARE(watched[0].name, QString("X"));
    QCOMPARE(watched[0].value, std::optional<float>(1.5f));
    QCOMPARE(watched[2].value, std::optional<float>());
    QCOMPARE(watched[3].value, std::optional<float>(123456.0f));
    // Fewer decimals, the other decimal sign.
    numfmt::SetDecimalSeparator(',');
    Find<QSpinBox>(Editor(), "UpDown_DebugDecp")->setValue(1);
    QTRY_COMPARE(Cell(0), QString("1,5"));
    QCOMPARE(Cell(3), QString("123456,0"));
    // A lost link shows no value as if it were current.
    studio_->Link()->Disconnect();
    QTRY_COMPARE(Cell(0), QString("..."));
    QVERIFY(!Editor()->Debugger()->WatchedValues()[0].value);
    Click("Btn_Prog_Stop");
  }

  void indexedRegisterAskedForItsNumber() {
    DebugWatch* watch = Editor()->Debugger()->Watch();
    auto* regs = Find<QListWidget>(Editor(), "ListBox_Regs");
    QVERIFY(!Editor()->findChild<TFGetVal*>("TFGetVal"));  // made when first needed
    regs->setCurrentItem(regs->findItems("OUTPUTS", Qt::MatchExactly).value(0));
    watch->AddFromList(regs);  // no number to ask for
    QVERIFY(!Editor()->findChild<TFGetVal*>("TFGetVal"));
    regs->setCurrentItem(regs->findItems("PosM", Qt::MatchExactly).value(0));
    // Answered as the user does, closed with the window's close button.
    QTimer::singleShot(0, this, [this] {
      auto* dialog = Editor()->findChild<TFGetVal*>("TFGetVal");
      QVERIFY(dialog && dialog->isVisible());
      QCOMPARE(dialog->windowTitle(), QString("Numer rejestru"));
      Find<QComboBox>(dialog, "Cb_RegIndex")->setCurrentIndex(2);
      dialog->close();
    });
    watch->AddFromList(regs);
    QCOMPARE(watch->Names(), (QStringList{"OUTPUTS", "PosM2"}));
    QCOMPARE(watch->List()[1], (devlink::WatchEntry{9, 2}));
    // The choice stays for the next use.
    QTimer::singleShot(0, this, [this] {
      auto* dialog = Editor()->findChild<TFGetVal*>("TFGetVal");
      QCOMPARE(Find<QComboBox>(dialog, "Cb_RegIndex")->currentText(), QString("2"));
      dialog->close();
    });
    watch->AddFromList(regs);
    QCOMPARE(watch->Names().size(), 2);
    // The watch list goes out while the editor is visible, not while hidden.
    QVERIFY(Editor()->Debugger()->PollWatchList().has_value());
    Editor()->hide();
    QVERIFY(!Editor()->Debugger()->PollWatchList().has_value());
  }

  void watchRowsAddedRemovedAndRebuiltAfterACompile() {
    DebugWatch* watch = Editor()->Debugger()->Watch();
    // A variable the program does not have yet gives no entry...
    QVERIFY(watch->AddName("SUMA"));
    QVERIFY(!watch->AddName("SUMA"));  // a name already watched changes nothing
    QCOMPARE(watch->Entries(), 0);
    // ...until a compilation makes it one.
    Editor()->ProgramView()->SetLines({"SET SUMA = 1"});
    QVERIFY(Editor()->Compile());
    QCOMPARE(watch->Entries(), 1);
    QCOMPARE(watch->List()[0], (devlink::WatchEntry{controller::operand::kVariable, 0}));
    // Twelve rows at most: a thirteenth name takes the last row.
    for (int i = 1; i <= 12; ++i) watch->AddName(QString("OUT%1").arg(i));
    QCOMPARE(watch->Names().size(), DebugWatch::kMaxRows);
    QCOMPARE(watch->Names().last(), QString("OUT12"));
    QCOMPARE(watch->Names()[10], QString("OUT10"));
    watch->RemoveRow(0);
    QCOMPARE(watch->Names().first(), QString("OUT1"));
    QCOMPARE(watch->List()[0], (devlink::WatchEntry{0, 1}));
    watch->RemoveAll();
    QCOMPARE(watch->Names(), QStringList{QString()});
    QCOMPARE(watch->Entries(), 0);
  }

  void marginClickTogglesTheBreakpointInTheController() {
    testsupport::SendProgram(*studio_, kValues);
    if (QTest::currentTestFailed()) return;
    EditView* v = Editor()->ProgramView();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(6, LineY(v, 2)));
    QTRY_COMPARE(Editor()->Debugger()->BreakpointLine(), 2);
    QTRY_COMPARE(Controller().breakpoint, std::uint16_t(2));
    auto* enable = Find<QCheckBox>(Editor(), "CB_BreakpointEnable");
    QVERIFY(enable->isChecked());
    // "Breakpoint aktywny" off: the controller forgets it, the mark stays.
    enable->click();
    QTRY_COMPARE(Controller().breakpoint, std::uint16_t(0xFFFF));
    QCOMPARE(Editor()->Debugger()->BreakpointLine(), 2);
    enable->click();
    QTRY_COMPARE(Controller().breakpoint, std::uint16_t(2));
    // A click on the mark removes it, and the controller's breakpoint with it.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(6, LineY(v, 2)));
    QTRY_COMPARE(Editor()->Debugger()->BreakpointLine(), -1);
    QTRY_COMPARE(Controller().breakpoint, std::uint16_t(0xFFFF));
    QVERIFY(!Find<QCheckBox>(Editor(), "CB_BreakpointEnable")->isChecked());

    // Without the link the controller keeps its breakpoint, and so does the mark.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(6, LineY(v, 2)));
    QTRY_COMPARE(Controller().breakpoint, std::uint16_t(2));
    studio_->Link()->Disconnect();
    QTRY_COMPARE(Status(), QString("Brak połączenia"));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(6, LineY(v, 2)));
    QCOMPARE(Editor()->Debugger()->BreakpointLine(), 2);
    QVERIFY(enable->isChecked());
    QVERIFY(Find<QLineEdit>(Editor(), "Edit_StatusBarText")->text().contains("Breakpoint nie został wysłany"));
    QCOMPARE(Controller().breakpoint, std::uint16_t(2));
  }

  void runToCursorStopsOnceAtTheCaretLine() {
    // The line is reached half a second after the start: status replies
    // from before the start come meanwhile and must not end the run early.
    testsupport::SendProgram(*studio_, {"SET N = 0", "DELAY 0.5", "SET N = 7", "WAIT N = 0"});
    if (QTest::currentTestFailed()) return;
    EditView* v = Editor()->ProgramView();
    v->SetCaretLine(2);
    Editor()->MenuHelpClick("LineRunToCursor");
    QTRY_COMPARE_WITH_TIMEOUT(Status(), QString("Program wstrzymany"), 3000);
    QCOMPARE(Controller().instruction, std::uint16_t(2));
    QTRY_VERIFY(v->DebugFrames().Has(2));
    // The line that runs is shaded, its text still readable.
    const QImage shot = v->viewport()->grab().toImage();
    QCOMPARE(QColor(shot.pixel(shot.width() - 8, LineY(v, 2))), QColor(218, 219, 200));
    // One shot: the breakpoint is gone again, in the controller too.
    QTRY_COMPARE(Controller().breakpoint, std::uint16_t(0xFFFF));
    QCOMPARE(Editor()->Debugger()->BreakpointLine(), -1);
    Click("Btn_Prog_Stop");
    QTRY_COMPARE(Status(), QString("Program wyłączony"));
  }

  void compiledChangesKeepTheMarkAndTheControllerTogether() {
    testsupport::SendProgram(*studio_, {"SET N = 0", "WHILE N < 100000", "SET N = N + 1", "ENDWHILE", "END"});
    if (QTest::currentTestFailed()) return;
    EditView* v = Editor()->ProgramView();
    v->SetCaretLine(2);
    Editor()->MenuHelpClick("LineBreakpointSet");
    QTRY_COMPARE(Controller().breakpoint, std::uint16_t(2));
    // A line above moves the mark down; compiled, the controller follows.
    v->insertAt("SET K = 1\n", 0, 0);
    QVERIFY(Editor()->Compile());
    QCOMPARE(Editor()->Debugger()->BreakpointLine(), 3);
    QTRY_COMPARE(Controller().breakpoint, std::uint16_t(3));

    // The edited program is not in the controller: a breakpoint past its end
    // is refused and not sent.
    v->append("\nSET N = 5\nSET N = 6");
    QVERIFY(Editor()->Compile());
    v->SetCaretLine(v->LineCount() - 1);
    Editor()->MenuHelpClick("LineBreakpointSet");
    QVERIFY(Find<QLineEdit>(Editor(), "Edit_StatusBarText")->text().contains("poza końcem programu"));
    QCOMPARE(Controller().breakpoint, std::uint16_t(3));
    QCOMPARE(Editor()->Debugger()->BreakpointLine(), 3);
  }

  void steppingAnotherProgramWarnsFirst() {
    // A loop without end: the pause must find it running however loaded the machine.
    testsupport::SendProgram(*studio_, {"SET N = 0", "WHILE N > -1", "SET N = N + 1", "ENDWHILE", "END"});
    if (QTest::currentTestFailed()) return;
    Click("Btn_Prog_Start");
    QTRY_COMPARE(Status(), QString("Program uruchomiony"));
    Click("Btn_Prog_Pause");
    QTRY_COMPARE(Status(), QString("Program wstrzymany"));
    QCOMPARE(boxes_.Count(), 0);  // the same program: no warning
    Editor()->ProgramView()->insertAt("SET K = 1\n", 0, 0);
    QVERIFY(Editor()->Compile());
    // The controller answers each step; answers come in the order sent.
    int steps = 0, stops = 0;
    connect(studio_->Link(), &LinkManager::replyReceived, this, [&](const std::uint8_t* p, std::size_t n) {
      steps += n > 0 && p[0] == 0xC1;
      stops += n > 0 && p[0] == 0xBF;
    });
    // Declined: no step.
    boxes_.AnswerNext({false});
    Click("ProgStepFoward");
    QCOMPARE(boxes_.Count(), 1);
    QVERIFY(boxes_.Boxes()[0].text.contains("różni się"));
    // Agreed once, the next step goes without asking again. The stop's
    // answer comes after every answer to what went out before it.
    Click("ProgStepFoward");
    Click("ProgStepFoward");
    QCOMPARE(boxes_.Count(), 2);
    Click("Btn_Prog_Stop");
    QTRY_COMPARE(stops, 1);
    QCOMPARE(steps, 2);
  }

  void f10StopsTheProgramFromAModalBox() {
    testsupport::SendProgram(*studio_, kValues);
    if (QTest::currentTestFailed()) return;
    Click("Btn_Prog_Start");
    QTRY_COMPARE(Status(), QString("Program uruchomiony"));
    auto* regs = Find<QListWidget>(Editor(), "ListBox_Regs");
    regs->setCurrentItem(regs->findItems("PosM", Qt::MatchExactly).value(0));
    bool stoppedWhileOpen = false;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = Editor()->findChild<TFGetVal*>("TFGetVal");
      QVERIFY(dialog);
      QTest::keyClick(dialog, Qt::Key_F10);
      QTRY_VERIFY_WITH_TIMEOUT(Controller().state == controller::RunState::Stopped, 3000);
      stoppedWhileOpen = dialog->isVisible();
      dialog->close();
    });
    Editor()->Debugger()->Watch()->AddFromList(regs);
    QVERIFY(stoppedWhileOpen);
    QTRY_COMPARE(Status(), QString("Program wyłączony"));
  }
};

QTEST_MAIN(DebuggerWindowTest)
#include "DebuggerWindowTest.moc"
