// "Testuj program": the editor's program compiled and its test file run by
// the virtual controller in its own process, the report in the console.
#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "AppPaths.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "PositionPanel.h"
#include "ProgramTestRun.h"
#include "ProjectFiles.h"
#include "TestSupport.h"

using testsupport::Find;

namespace {

constexpr int kWaitMs = 30000;

struct Rig {
  TFPosPanel positions;
  TFDavOruz editor;
  ProgramTestRun* run;
  QAction* action;

  Rig() {
    editor.Attach(nullptr, &positions, nullptr);
    run = Find<ProgramTestRun>(&editor, "ProgramTestRun");
    run->SetSimulatorPath(QTR316SIM_PATH);
    action = Find<QAction>(&editor, "ProjectTest");
  }
  QString Console() { return Find<QTextEdit>(&editor, "RichEdit_Console")->toPlainText(); }
};

void Write(const QString& path, const std::string& bytes) { QVERIFY(kvl::WriteFileBytes(path.toStdString(), bytes)); }

}  // namespace

class ProgramTestRunTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // A saved program "belt.prg" that waits for IN1 and then switches OUT1 on.
  void SaveBelt(Rig& rig, const char* program = "WAIT IN1 = 1\nSET OUT1 = 1\nL:\nDELAY 0.1\nJUMP L") {
    rig.editor.ProgramView()->setText(program);
    QVERIFY(rig.editor.SaveToPath(Path("belt.prg")));
    QVERIFY(!rig.editor.Modified());
  }

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    for (const QString& f : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(dir_.filePath(f));
  }

  // The tests run while the editor goes on; passing and failing ones are
  // reported line by line with the verdict, and the run compiles first so
  // the tests see the program as saved, not an older compiled file.
  void runsTheTestFileBesideTheProgram() {
    Rig rig;
    SaveBelt(rig);
    Write(Path("belt.tests"),
          "for 2\n"
          "test starts on the sensor\ninput IN1=1@0.5\nexpect OUT1=1\n"
          "test stays off without it\nexpect OUT1=1\n");
    Write(Path("belt.kvc"), std::string(67608, '\0'));  // stale: must be replaced
    QSignalSpy finished(rig.run, &ProgramTestRun::Finished);
    rig.action->trigger();
    QVERIFY(rig.run->Running());  // the menu returned while the tests run
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.at(0).at(0).toInt(), 5);
    const QString console = rig.Console();
    QVERIFY2(console.contains("Kompilacja zakończona SUKCESEM"), qPrintable(console));
    QVERIFY2(console.contains("PASS  starts on the sensor"), qPrintable(console));
    QVERIFY2(console.contains("FAIL  stays off without it"), qPrintable(console));
    QVERIFY2(console.contains("failed: OUT1=1, found OUT1 = 0"), qPrintable(console));
    QVERIFY2(console.contains("2 tests: 1 passed, 1 failed"), qPrintable(console));
    QVERIFY2(console.endsWith("Testy nie przeszły: szczegóły powyżej."), qPrintable(console));
    QVERIFY(!rig.run->Running());

    Write(Path("belt.tests"), "for 2\ntest starts on the sensor\ninput IN1=1@0.5\nexpect OUT1=1\n");
    rig.action->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kWaitMs);
    QCOMPARE(finished.at(1).at(0).toInt(), 0);
    QVERIFY2(rig.Console().endsWith("Wszystkie testy przeszły."), qPrintable(rig.Console()));
  }

  // A mistake in the test file is shown with qtr316sim's reason.
  void aBadTestFileSaysWhy() {
    Rig rig;
    SaveBelt(rig);
    Write(Path("belt.tests"), "test a\nexpect NOPE=1\n");
    QSignalSpy finished(rig.run, &ProgramTestRun::Finished);
    rig.action->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.at(0).at(0).toInt(), 2);
    QVERIFY2(rig.Console().contains("\"NOPE\" is no register or variable"), qPrintable(rig.Console()));
    QVERIFY2(rig.Console().contains("Testy nie ruszyły: plik testów"), qPrintable(rig.Console()));
  }

  // What keeps the tests from starting is said, and nothing is run.
  void refusesWhatCannotBeTested() {
    struct Case {
      const char* name;
      std::function<void(Rig&)> setUp;
      const char* says;
    };
    const Case cases[] = {
        {"never saved", [](Rig& rig) { rig.editor.ProgramView()->setText("END"); }, "zapisz najpierw program"},
        {"unsaved changes",
         [&](Rig& rig) {
           SaveBelt(rig);
           Write(Path("belt.tests"), "test a\nexpect OUT1=0\n");
           rig.editor.ProgramView()->setText("END");
         },
         "niezapisane zmiany"},
        {"no test file", [&](Rig& rig) { SaveBelt(rig); }, "brak pliku testów"},
        {"compile errors",
         [&](Rig& rig) {
           SaveBelt(rig, "SET = 1\nEND");
           Write(Path("belt.tests"), "test a\nexpect OUT1=0\n");
         },
         "popraw błędy kompilacji"},
        {"no simulator",
         [&](Rig& rig) {
           SaveBelt(rig);
           Write(Path("belt.tests"), "test a\nexpect OUT1=0\n");
           rig.run->SetSimulatorPath(Path("missing/qtr316sim"));
         },
         "nie znaleziono programu qtr316sim"},
    };
    for (const auto& c : cases) {
      init();
      Rig rig;
      c.setUp(rig);
      QSignalSpy finished(rig.run, &ProgramTestRun::Finished);
      rig.action->trigger();
      QVERIFY2(!rig.run->Running(), c.name);
      QVERIFY2(rig.Console().contains(c.says), qPrintable(QString(c.name) + ": " + rig.Console()));
      QCOMPARE(finished.count(), 0);
    }
  }

  // A second click stops a long run; the result is not shown as a pass.
  void secondClickStops() {
    Rig rig;
    SaveBelt(rig);
    Write(Path("belt.tests"), "for 10000000\ntest long\nexpect OUT1=0\n");
    QSignalSpy finished(rig.run, &ProgramTestRun::Finished);
    rig.action->trigger();
    QVERIFY(rig.run->Running());
    rig.action->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.at(0).at(0).toInt(), -1);
    QVERIFY2(rig.Console().endsWith("Testy przerwane: wynik nieznany."), qPrintable(rig.Console()));
    QVERIFY(!rig.Console().contains("PASS"));
  }
};

QTEST_MAIN(ProgramTestRunTest)
#include "ProgramTestRunTest.moc"
