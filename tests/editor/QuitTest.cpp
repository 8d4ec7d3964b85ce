#include <QTemporaryDir>
#include <QTest>

#include "AppPaths.h"
#include "Application.h"
#include "Davoruz.h"
#include "EditView.h"
#include "Main.h"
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
};

QTEST_MAIN(QuitTest)
#include "QuitTest.moc"
