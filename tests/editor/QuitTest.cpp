#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "ConsoleWindow.h"
#include "TestSupport.h"

// Ending the program with unsaved changes in the editor asks first; a save
// that was wanted but did not happen keeps the program running.
class QuitTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void unsavedEditorKeepsTheProgram() {
    apppaths::SetConfigDirOverride(dir_.path());
    const testsupport::BoxRecorder boxes({true, false});  // Yes (then the dialog is cancelled), then No
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    studio.Editor()->SetFileDialogHook([](const QString&) { return QString(); });
    studio.Console()->show();
    studio.Editor()->ProgramView()->setText("SET OUT1 = 1");
    QVERIFY(!studio.Console()->close());
    QVERIFY(studio.Console()->isVisible());
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Boxes()[0].text, QString("Wkryto zmiany w aktualnym programie, zapisać?"));
    QVERIFY(studio.Console()->close());
    QCOMPARE(boxes.Count(), 2);
  }

  // Ending the program with the editor open asks once: the application's
  // quit closes the editor too, and the answer already given holds.
  void quitAsksOnce() {
    apppaths::SetConfigDirOverride(dir_.path());
    const testsupport::BoxRecorder boxes({false});  // No: give the changes up
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    studio.Editor()->SetFileDialogHook([](const QString&) { return QString(); });
    studio.Console()->show();
    studio.Editor()->show();
    studio.Editor()->ProgramView()->setText("SET OUT1 = 1");
    QVERIFY(studio.Console()->close());
    // What the running application does on quit: every open window is closed.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QVERIFY(!studio.Editor()->isVisible());
    QCOMPARE(boxes.Count(), 1);
  }

  // Saving a program while the configuration page holds no controller
  // settings writes the program, no .cfg, and no error box: the status line
  // says why the .cfg is missing.
  void saveWithoutControllerSettings() {
    apppaths::SetConfigDirOverride(dir_.path());
    const testsupport::BoxRecorder boxes;
    StartOptions options;
    options.simulator = true;
    Studio studio(options);
    studio.Editor()->ProgramView()->setText("END");
    const QString path = dir_.filePath("nocfg.prg");
    QVERIFY(studio.Editor()->SaveToPath(path));
    QCOMPARE(boxes.Count(), 0);
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(dir_.filePath("nocfg.cfg")));
    const QString status = studio.Editor()->findChild<QLineEdit*>("Edit_StatusBarText")->text();
    QVERIFY2(status.contains("bez pliku nocfg.cfg"), qPrintable(status));
  }
};

QTEST_MAIN(QuitTest)
#include "QuitTest.moc"
