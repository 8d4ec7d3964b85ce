#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTextBlock>
#include <QTextEdit>
#include <QLineEdit>
#include <QGroupBox>
#include <QTableWidget>

#include "AppPaths.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "FindReplace.h"
#include "PositionPanel.h"
#include "ProjectFiles.h"
#include "TestSupport.h"
#include "IniFile.h"
#include "TextCodec.h"

using testsupport::Find;

namespace {

std::string Bytes(const QString& path) { return kvl::ReadFileBytes(path.toStdString()).value_or("<missing>"); }
void Write(const QString& path, const std::string& bytes) { QVERIFY(kvl::WriteFileBytes(path.toStdString(), bytes)); }

struct Rig {
  TFPosPanel positions;
  TFDavOruz editor;
  QStringList dialogTitles;
  QString dialogAnswer;

  Rig() {
    editor.Attach(nullptr, &positions, nullptr);
    editor.SetFileDialogHook([this](const QString& title) {
      dialogTitles << title;
      return dialogAnswer;
    });
  }
  EditView* Program() { return editor.ProgramView(); }
  EditView* Definitions() { return editor.DefinitionsView(); }
  void SetProgram(const QString& text) { Program()->setText(text); }
  QString Console() { return Find<QTextEdit>(&editor, "RichEdit_Console")->toPlainText(); }
  QString Status() { return Find<QLineEdit>(&editor, "Edit_StatusBarText")->text(); }
  // The button lies wholly inside the console and has the height it needs.
  bool InConsole(const char* button) {
    auto* b = Find<QPushButton>(&editor, button);
    auto* console = Find<QWidget>(&editor, "Panel_Console");
    const QRect r(b->mapTo(console, QPoint(0, 0)), b->size());
    return b->isVisible() && console->rect().contains(r) && b->height() >= b->minimumSizeHint().height();
  }
};

}  // namespace

class EditorTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  QString Path(const QString& name) const { return dir_.filePath(name); }

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    for (const QString& f : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(dir_.filePath(f));
  }

  // "Zapisz jako" writes the program, its definitions and positions as
  // Windows-1250 with CR LF, and names the program in the caption.
  void saveWritesProjectFiles() {
    testsupport::BoxRecorder boxes;
    Rig rig;
    rig.SetProgram("// żółw\nEND");
    rig.Definitions()->setText("#IN1 CZUJNIK");
    QVERIFY(rig.editor.Modified());
    rig.dialogAnswer = Path("a.prg");
    Find<QPushButton>(&rig.editor, "Btn_ProgramSaveAs")->click();
    QCOMPARE(rig.dialogTitles, QStringList{"Zapisz program"});
    QCOMPARE(Bytes(Path("a.prg")), std::string("// \xbf\xf3\xb3w\r\nEND\r\n"));
    QCOMPARE(Bytes(Path("a.prgdef")), std::string("#IN1 CZUJNIK\r\n"));
    QCOMPARE(Bytes(Path("a.csv")), std::string("POS0;x;x;x;x\r\n"));
    QCOMPARE(rig.editor.windowTitle(), QString("DAVOruz  Program: a"));
    QCOMPARE(rig.Status(), "Zapisano do: " + Path("a.prg"));
    QVERIFY(!rig.editor.Modified());
    QCOMPARE(boxes.Count(), 0);
  }

  // Every Polish letter, in both cases, comes back byte for byte.
  void polishFileRoundTrips() {
    testsupport::BoxRecorder boxes;
    const std::string text = "// \xb9\xe6\xea\xb3\xf1\xf3\x9c\x9f\xbf \xa5\xc6\xca\xa3\xd1\xd3\x8c\x8f\xaf\r\nEND\r\n";
    Write(Path("p.prg"), text);
    Write(Path("p.prgdef"), "// \xbf\r\n");
    Write(Path("p.csv"), "\xa3UK;1;x;x;x\r\n");
    Rig rig;
    QVERIFY(rig.editor.OpenPath(Path("p.prg")));
    QCOMPARE(rig.Program()->text(0).trimmed(), QString("// ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"));
    Find<QPushButton>(&rig.editor, "Btn_Save")->click();
    QVERIFY(rig.dialogTitles.isEmpty());  // the file exists: saved without asking
    QCOMPARE(Bytes(Path("p.prg")), text);
    QCOMPARE(Bytes(Path("p.prgdef")), std::string("// \xbf\r\n"));
    QCOMPARE(Bytes(Path("p.csv")), std::string("\xa3UK;1;x;x;x\r\n"));
  }

  // A save that cannot be written says so and keeps the changes marked.
  void failedSaveKeepsModified() {
    testsupport::BoxRecorder boxes;
    Rig rig;
    rig.SetProgram("END");
    const std::optional<QString> before = rig.editor.ProgramPath();
    QVERIFY(!rig.editor.SaveToPath(Path("missing/b.prg")));
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(boxes.Boxes()[0].text.startsWith("Nie zapisano programu w " + Path("missing/b.prg")));
    QVERIFY(rig.editor.Modified());
    QVERIFY(rig.editor.ProgramPath() == before);
    QVERIFY(rig.Status().startsWith("Nie zapisano programu"));
  }

  // Missing definitions keep the tab; a missing position file is reported.
  void openWithMissingFiles() {
    testsupport::BoxRecorder boxes;
    Write(Path("m.prg"), "END\r\n");
    Rig rig;
    rig.Definitions()->setText("#IN1 A");
    QVERIFY(rig.editor.OpenPath(Path("m.prg")));
    QCOMPARE(rig.Definitions()->text(), QString("#IN1 A"));
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Boxes()[0].caption, QString("Tablica pozycji"));
    QCOMPARE(boxes.Boxes()[0].text, QString("Nie znaleziono pliku pozycji"));
    QCOMPARE(rig.Status(), "Otwarto program z " + Path("m.prg"));
    QVERIFY(!rig.editor.Modified());
    QVERIFY(!rig.editor.OpenPath(Path("none.prg")));  // nothing happens
    QCOMPARE(rig.editor.ProgramPath().value_or("(none)"), Path("m.prg"));
  }

  // New: the dated template; the next "Zapisz" asks where, and a cancelled
  // dialog writes nothing.
  void newTemplateAndFirstSave() {
    testsupport::BoxRecorder boxes;
    Rig rig;
    Find<QAction>(&rig.editor, "ProjectNew")->trigger();
    const QDate d = QDate::currentDate();
    QCOMPARE(rig.Program()->text(0).trimmed(),
             QString("// Data: %1-%2-%3").arg(d.day()).arg(d.month()).arg(d.year()));
    QCOMPARE(rig.Program()->text(1).trimmed(),
             QString("// Podpowiedź: Wciśnij prawy przycisk myszy by szybko dodać komendy."));
    QCOMPARE(rig.Program()->lines(), 34);
    QCOMPARE(rig.Definitions()->text(), QString("// Dodaj definicje wejść/wyjść, zmiennych itd. \n// np  #IN1 CZUJNIK_A "));
    QVERIFY(!rig.editor.ProgramPath());
    QVERIFY(!rig.editor.Modified());
    Find<QPushButton>(&rig.editor, "Btn_Save")->click();
    QCOMPARE(rig.dialogTitles, QStringList{"Zapisz program"});
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files).filter(".prg").isEmpty());
  }

  // Unsaved changes are never dropped without a question, and a save that
  // was asked for but did not happen keeps them.
  void unsavedChangesAsk() {
    Rig rig;
    rig.editor.show();
    rig.SetProgram("SET OUT1 = 1");
    {
      testsupport::BoxRecorder boxes({true});  // Yes, save; then the dialog is cancelled
      rig.editor.New();
      QCOMPARE(boxes.Count(), 1);
      QCOMPARE(boxes.Boxes()[0].text, QString("Wkryto zmiany w aktualnym programie, zapisać?"));
      QCOMPARE(rig.Program()->text(), QString("SET OUT1 = 1"));
      QVERIFY(rig.editor.Modified());
    }
    {
      testsupport::BoxRecorder boxes({true});
      QVERIFY(!rig.editor.close());  // Yes and a cancelled dialog: stays open
      QVERIFY(rig.editor.isVisible());
    }
    {
      testsupport::BoxRecorder boxes({false});  // No: the user gives the changes up
      QVERIFY(rig.editor.close());
      QCOMPARE(boxes.Count(), 1);
    }
  }

  // "Otwórz", from the button and the menu, asks about unsaved changes
  // before the open dialog: No opens the chosen program, Yes with a
  // cancelled save dialog keeps the edited one.
  void openAsksAboutUnsavedChanges_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("button") << false;
    QTest::newRow("menu") << true;
  }
  void openAsksAboutUnsavedChanges() {
    QFETCH(bool, fromMenu);
    Write(Path("o.prg"), "END\r\n");
    Write(Path("o.csv"), "POS0;x;x;x;x\r\n");
    Rig rig;
    const auto open = [&] {
      if (fromMenu) Find<QAction>(&rig.editor, "ProjectOpen")->trigger();
      else Find<QPushButton>(&rig.editor, "Btn_ProgramOpen")->click();
    };
    rig.SetProgram("SET OUT1 = 1");
    {
      testsupport::BoxRecorder boxes({true});  // Yes, save; the save dialog is then cancelled
      rig.dialogAnswer.clear();
      open();
      QCOMPARE(boxes.Count(), 1);
      QCOMPARE(boxes.Boxes()[0].text, QString("Wkryto zmiany w aktualnym programie, zapisać?"));
      QCOMPARE(rig.dialogTitles, QStringList{"Zapisz program"});  // no open dialog after it
      QCOMPARE(rig.Program()->text(), QString("SET OUT1 = 1"));
      QVERIFY(rig.editor.Modified());
    }
    {
      testsupport::BoxRecorder boxes({false});  // No: the changes are given up
      rig.dialogTitles.clear();
      rig.dialogAnswer = Path("o.prg");
      open();
      QCOMPARE(boxes.Count(), 1);
      QCOMPARE(rig.dialogTitles, QStringList{"Otwórz plik programu"});
      QCOMPARE(rig.Program()->text().trimmed(), QString("END"));
      QVERIFY(!rig.editor.Modified());
    }
    {
      testsupport::BoxRecorder boxes;  // nothing unsaved: no question
      open();
      QCOMPARE(boxes.Count(), 0);
    }
  }

  // A change in the position table is an unsaved change of the program:
  // New, Open and closing ask; saving the program saves it and clears it,
  // opening a program replaces it.
  void positionEditsCountAsUnsaved() {
    Write(Path("q.prg"), "END\r\n");
    Write(Path("q.csv"), "A;1;2;3;4\r\n");
    Rig rig;
    rig.editor.show();
    QVERIFY(!rig.editor.Modified());
    auto* grid = Find<QTableWidget>(&rig.positions, "StringGrid_Pos");
    grid->item(0, 2)->setText("15");
    QVERIFY(rig.editor.Modified());
    const std::function<void()> asking[] = {
        [&] { rig.editor.New(); },
        [&] { Find<QPushButton>(&rig.editor, "Btn_ProgramOpen")->click(); },
        [&] { QVERIFY(!rig.editor.close()); },
    };
    for (const auto& action : asking) {
      testsupport::BoxRecorder boxes({true});  // Yes, save; the dialog is cancelled: nothing is lost
      rig.dialogAnswer.clear();
      action();
      QCOMPARE(boxes.Count(), 1);
      QCOMPARE(boxes.Boxes()[0].text, QString("Wkryto zmiany w aktualnym programie, zapisać?"));
      QCOMPARE(grid->item(0, 2)->text(), QString("15"));
    }
    {
      testsupport::BoxRecorder boxes;
      QVERIFY(rig.editor.SaveToPath(Path("saved.prg")));
      QCOMPARE(Bytes(Path("saved.csv")), std::string("POS0;15;x;x;x\r\n"));
      QVERIFY(!rig.editor.Modified());
      Find<QPushButton>(&rig.positions, "Bit_AddPos")->click();
      QVERIFY(rig.editor.Modified());
    }
    {
      testsupport::BoxRecorder boxes({false});
      QVERIFY(rig.editor.OpenPath(Path("q.prg")));  // asked before, by the caller
      QCOMPARE(grid->item(0, 1)->text(), QString("A"));
      QVERIFY(!rig.editor.Modified());
    }
  }

  // Characters that Windows-1250 cannot hold are named with their lines
  // before anything is written; the user decides.
  void unsavableCharactersAreNamedFirst() {
    Rig rig;
    rig.SetProgram("// A→B\nEND\n// 日本");
    rig.Definitions()->setText("// ok ąę\n#IN1 X // ✓");
    {
      testsupport::BoxRecorder boxes({false});  // No: correct them first
      QVERIFY(!rig.editor.SaveToPath(Path("c.prg")));
      QCOMPARE(boxes.Count(), 1);
      QCOMPARE(boxes.Boxes()[0].caption, QString("Zapis programu"));
      QVERIFY(boxes.Boxes()[0].yesNo);
      const QString text = boxes.Boxes()[0].text;
      QVERIFY2(text.contains("Program, linia 1: →\nProgram, linia 3: 日 本\nDefinicje, linia 2: ✓"), qPrintable(text));
      QVERIFY(!QFile::exists(Path("c.prg")));
      QVERIFY(rig.editor.Modified());
      QVERIFY(rig.Status().startsWith("Nie zapisano programu"));
    }
    {
      testsupport::BoxRecorder boxes({true});  // Yes: saved as the file can hold it
      QVERIFY(rig.editor.SaveToPath(Path("c.prg")));
      QCOMPARE(Bytes(Path("c.prg")), std::string("// A?B\r\nEND\r\n// ??\r\n"));
      QVERIFY(!rig.editor.Modified());
    }
    {
      testsupport::BoxRecorder boxes;  // Polish text alone asks nothing
      rig.SetProgram("// zażółć\nEND");
      rig.Definitions()->setText("");
      QVERIFY(rig.editor.SaveToPath(Path("c.prg")));
      QCOMPARE(boxes.Count(), 0);
    }
  }

  // With no controller settings to write, a save writes the program and
  // says in the status line that no .cfg was written; no box, no write.
  void saveWithoutControllerSettings() {
    testsupport::BoxRecorder boxes;
    Rig rig;
    bool held = false;
    QStringList written;
    rig.editor.SetSettingsFiles([](const QString&, QString&) { return true; },
                                [&written](const QString& path, QString&) {
                                  written << path;
                                  return true;
                                },
                                [&held] { return held; });
    rig.SetProgram("END");
    QVERIFY(rig.editor.SaveToPath(Path("n.prg")));
    QCOMPARE(boxes.Count(), 0);
    QCOMPARE(Bytes(Path("n.prg")), std::string("END\r\n"));
    QVERIFY(written.isEmpty());
    QVERIFY2(rig.Status().startsWith("Zapisano do: " + Path("n.prg") + " (bez pliku n.cfg:"), qPrintable(rig.Status()));
    held = true;
    QVERIFY(rig.editor.SaveToPath(Path("n.prg")));
    QCOMPARE(written, QStringList{Path("n.cfg")});
    QCOMPARE(rig.Status(), "Zapisano do: " + Path("n.prg"));
    QCOMPARE(boxes.Count(), 0);
  }

  // The hidden console keeps its "Pokaż" button in view; the height stored
  // at close is the shown one, and a stored height too low for the buttons
  // is raised at the next start.
  void hiddenConsoleKeepsItsButton() {
    testsupport::BoxRecorder boxes;
    {
      Rig rig;
      rig.editor.show();
      QVERIFY(QTest::qWaitForWindowExposed(&rig.editor));
      auto* hide = Find<QPushButton>(&rig.editor, "Btn_ConsoleHide");
      hide->click();
      QCOMPARE(hide->text(), QString("Pokaż"));
      QTRY_VERIFY_WITH_TIMEOUT(rig.InConsole("Btn_ConsoleHide"), 2000);
      QVERIFY(rig.editor.close());
    }
    const std::string ini = Bytes(Path("kvc_config.ini"));
    const auto at = ini.find("ConsoleHeight=");
    QVERIFY(at != std::string::npos);
    QVERIFY2(std::stoi(ini.substr(at + 14)) >= 150, ini.c_str());  // the shown height, not the strip
    Write(Path("kvc_config.ini"), "[Options]\r\nConsoleHeight=40\r\n");
    Rig rig;
    rig.editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.editor));
    for (const char* button : {"Btn_PrevError", "Btn_NextErr", "Btn_ConsoleHide"})
      QTRY_VERIFY2_WITH_TIMEOUT(rig.InConsole(button), button, 2000);
  }

  // Errors are marked, listed in the console in their colours, and the
  // error buttons walk the marks; the index is not reset by a compilation.
  void compileMarksAndNavigation() {
    testsupport::BoxRecorder boxes;
    Rig rig;
    rig.SetProgram("SET OUT1 = 1\nDELAY\nSET OUT1 = 0\nDELAY\nEND");
    QVERIFY(!rig.editor.Compile());
    const QString console = rig.Console();
    QVERIFY(console.startsWith(QString(52, '-') + "\nKompilacja: "));
    QVERIFY(console.contains("Linia 2: BŁĄD: Niezidentyfikowany błąd"));
    QVERIFY(console.contains("Linia 4: BŁĄD: Niezidentyfikowany błąd"));
    QVERIFY(console.contains("Kompilacja zakończona BŁĘDEM"));
    QTextDocument* doc = Find<QTextEdit>(&rig.editor, "RichEdit_Console")->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (b.text().startsWith("Linia 2:")) QCOMPARE(b.blockFormat().background().color(), QColor(255, 111, 111));
      if (b.text().startsWith("Definicje:")) QCOMPARE(b.blockFormat().background().color(), QColor(166, 202, 240));
    }
    QCOMPARE(rig.Program()->Breakpoints().Count(), 2);
    QCOMPARE(rig.Program()->Breakpoints().Get(0).line, 1);
    Find<QPushButton>(&rig.editor, "Btn_NextErr")->click();
    QCOMPARE(rig.Program()->CaretLine(), 3);
    Find<QPushButton>(&rig.editor, "Btn_NextErr")->click();  // no third mark
    QCOMPARE(rig.Program()->CaretLine(), 3);
    Find<QPushButton>(&rig.editor, "Btn_PrevError")->click();
    QCOMPARE(rig.Program()->CaretLine(), 1);

    // Mended: the next compilation clears the old marks.
    rig.SetProgram("SET OUT1 = 1\nEND");
    QVERIFY(rig.editor.Compile());
    QCOMPARE(rig.Program()->Breakpoints().Count(), 0);
    QVERIFY(rig.Console().contains("Kompilacja zakończona SUKCESEM"));
    QVERIFY(rig.editor.Compiler().IsCompiled());
    // Typing clears the compiled flag and marks the program modified.
    rig.Program()->setFocus();
    QTest::keyClicks(rig.Program(), "X");
    QVERIFY(!rig.editor.Compiler().IsCompiled());
    QVERIFY(rig.editor.Modified());
  }

  // A compile's report goes into the console as one edit, however many
  // lines it has, each line in order with its colour.
  void compileReportIsOneEdit() {
    testsupport::BoxRecorder boxes;
    Rig rig;
    QString program;
    for (int i = 0; i < 30; ++i) program += "SET OUT1 = 1\nDELAY\n";
    rig.SetProgram(program + "END");
    QVERIFY(!rig.editor.Compile());
    QTextDocument* doc = Find<QTextEdit>(&rig.editor, "RichEdit_Console")->document();
    QVERIFY(doc->blockCount() > 30);
    QCOMPARE(doc->firstBlock().text(), QString(52, '-'));
    QVERIFY(doc->firstBlock().next().text().startsWith("Kompilacja: "));
    int errors = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (!b.text().contains("BŁĄD: Niezidentyfikowany błąd")) continue;
      QCOMPARE(b.text(), QString("Linia %1: BŁĄD: Niezidentyfikowany błąd").arg(2 * errors + 2));
      QCOMPARE(b.blockFormat().background().color(), QColor(255, 111, 111));
      ++errors;
    }
    QCOMPARE(errors, 30);
    QVERIFY(doc->lastBlock().text().contains("Kompilacja zakończona BŁĘDEM"));
    QVERIFY(!doc->firstBlock().blockFormat().hasProperty(QTextFormat::BackgroundBrush));
    // One step back takes the whole report away: it went in as one edit.
    doc->undo();
    QCOMPARE(doc->toPlainText(), QString());
    QVERIFY(!doc->isUndoAvailable());
  }

  // The labels panel lists the labels; a click puts the caret on the line
  // after the label.
  void labelNavigation() {
    testsupport::BoxRecorder boxes;
    Rig rig;
    rig.SetProgram("SET OUT1 = 1\nSTART:\nSET OUT1 = 0\nDELAY 1\nPETLA:\nSET OUT2 = 1\nJUMP START\nEND");
    QVERIFY(rig.editor.Compile());
    auto* labels = Find<QListWidget>(&rig.editor, "ListBox_PanelLabels");
    QCOMPARE(labels->count(), 2);
    QCOMPARE(labels->item(1)->text(), QString("PETLA"));
    labels->setCurrentRow(1);
    emit labels->itemClicked(labels->item(1));
    QCOMPARE(rig.Program()->CaretLine(), 5);
    emit labels->itemClicked(labels->item(0));
    QCOMPARE(rig.Program()->CaretLine(), 2);
  }

  // Replace all reports its count; read-only documents cannot be changed.
  void replaceAllAndReadOnly() {
    testsupport::BoxRecorder boxes;
    Rig rig;
    rig.SetProgram("SET OUT1 = 1\nSET OUT1 = 0\nEND");
    rig.editor.show();
    Find<QAction>(&rig.editor, "EditReplace")->trigger();
    auto* dialog = Find<FindReplaceDialog>(&rig.editor, "FindReplaceDialog");
    Find<QLineEdit>(dialog, "Edit_FindText")->setText("OUT1");
    Find<QLineEdit>(dialog, "Edit_ReplaceText")->setText("OUT2");
    Find<QPushButton>(dialog, "Btn_ReplaceAll")->click();
    QCOMPARE(rig.Program()->text(), QString("SET OUT2 = 1\nSET OUT2 = 0\nEND"));
    QCOMPARE(boxes.Boxes().last().text, QString("Ok. Ilość zamian: 2"));
    Find<QLineEdit>(dialog, "Edit_FindText")->setText("NIEMA");
    Find<QPushButton>(dialog, "Btn_FindNext")->click();
    QCOMPARE(boxes.Boxes().last().text, QString("Szukany tekst ''NIEMA'' nie został znaleziony"));

    rig.editor.SetReadOnly(true);
    rig.Program()->setFocus();
    QTest::keyClicks(rig.Program(), "X");
    QCOMPARE(rig.Program()->text(), QString("SET OUT2 = 1\nSET OUT2 = 0\nEND"));
    rig.editor.SetReadOnly(false);
    rig.editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.editor));
    rig.Program()->setFocus();
    QTRY_VERIFY(rig.Program()->hasFocus());
    Find<QAction>(&rig.editor, "EditUndo")->trigger();
    QCOMPARE(rig.Program()->text(), QString("SET OUT1 = 1\nSET OUT1 = 0\nEND"));
  }

  // kvc_config.ini: the last program opens at the first show, the window's
  // keys are written at close; " " and "0" open nothing.
  void settingsFile() {
    testsupport::BoxRecorder boxes;
    Write(Path("s.prg"), "END\r\n");
    Write(Path("s.csv"), "POS0;x;x;x;x\r\n");
    Write(Path("kvc_config.ini"), "[Options]\r\nWindowWidth=1000\r\nConsoleHeight=120\r\nLastProgramPath=" +
                                       Path("s.prg").toStdString() + "\r\n");
    {
      Rig rig;
      QCOMPARE(rig.editor.width(), 1000);
      rig.editor.show();
      QCOMPARE(rig.editor.ProgramPath().value_or("(none)"), Path("s.prg"));
      QCOMPARE(rig.Program()->text().trimmed(), QString("END"));
      QVERIFY(rig.editor.close());
    }
    const std::string ini = Bytes(Path("kvc_config.ini"));
    QVERIFY(ini.find("LastProgramPath=" + Path("s.prg").toStdString()) != std::string::npos);
    QVERIFY(ini.find("WindowWidth=1000") != std::string::npos);
    QVERIFY(ini.find("WindowMaximize=0") != std::string::npos);
    for (const char* stored : {" ", "0"}) {
      Write(Path("kvc_config.ini"), std::string("[Options]\r\nLastProgramPath=") + stored + "\r\n");
      Rig rig;
      rig.editor.show();
      QCOMPARE(rig.Program()->text(), QString());
      QCOMPARE(boxes.Count(), 0);
      QVERIFY(!rig.editor.ProgramPath());
    }
    // "No program" goes back to the file as it was read; a new program
    // writes the file's own marker, "0".
    {
      Write(Path("kvc_config.ini"), "[Options]\r\nLastProgramPath=0\r\n");
      Rig rig;
      rig.editor.show();
      QVERIFY(rig.editor.close());
      QCOMPARE(IniFile(Path("kvc_config.ini").toStdString()).ReadString("Options", "LastProgramPath", "(none)"), std::string("0"));
    }
    {
      Rig rig;
      rig.editor.show();
      QVERIFY(rig.editor.OpenPath(Path("s.prg")));
      Find<QAction>(&rig.editor, "ProjectNew")->trigger();
      QVERIFY(rig.editor.close());
      QCOMPARE(IniFile(Path("kvc_config.ini").toStdString()).ReadString("Options", "LastProgramPath", "(none)"), std::string("0"));
    }
  }

  // A status message lasts its ticks of 40 ms; the indicator shows the link.
  void statusLine() {
    Rig rig;
    rig.editor.show();
    rig.editor.SetStatusMessage("Zapisano", Qt::white, 3);
    QCOMPARE(rig.Status(), QString("Zapisano"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.Status(), QString("..."), 2000);
    QCOMPARE(Find<QLineEdit>(&rig.editor, "Edit_StatusBarCom")->text(), QString("Offline"));

    // Once settled, the timer's ticks repaint neither field: nothing changed.
    testsupport::PaintCounter counter;
    for (const char* field : {"Edit_StatusBarText", "Edit_StatusBarCom"}) counter.Watch(Find<QLineEdit>(&rig.editor, field));
    QSignalSpy ticks(Find<QTimer>(&rig.editor, "TimerMain"), &QTimer::timeout);
    QTRY_VERIFY(ticks.count() >= 2);  // the tick that wrote "..." is painted by now
    counter.paints.clear();
    const int settled = static_cast<int>(ticks.count());
    QTRY_VERIFY(ticks.count() >= settled + 5);
    QVERIFY(counter.paints.isEmpty());
  }

  // The context menu's line buffer and bookmark.
  void lineBufferAndBookmark() {
    Rig rig;
    rig.SetProgram("A\nB\nC\nD");
    rig.Program()->setCursorPosition(1, 0);
    rig.editor.MenuHelpClick("LineCUT");
    QCOMPARE(rig.Program()->text(), QString("A\nC\nD"));
    rig.Program()->setCursorPosition(2, 0);
    rig.editor.MenuHelpClick("LinePASTE");
    QCOMPARE(rig.Program()->text(), QString("A\nC\nB\nD"));
    rig.Program()->setCursorPosition(3, 0);
    rig.editor.MenuHelpClick("Bookmark_Set");
    rig.Program()->setCursorPosition(0, 0);
    rig.editor.MenuHelpClick("Bookmark_GoTo");
    QCOMPARE(rig.Program()->CaretLine(), 3);
    // A bookmark beyond the end of a shortened document does nothing.
    rig.SetProgram("A");
    rig.editor.MenuHelpClick("Bookmark_GoTo");
    QCOMPARE(rig.Program()->CaretLine(), 0);
  }

  // The side panels slide to 25 pixels and back; the console hides to its
  // buttons and comes back; a command's help fills the help box.
  // Whether the console is open is the editor's own knowledge, not what its
  // widgets show: hidden before the window is first shown, it stays hidden,
  // and a compilation opens it.
  void consoleHiddenBeforeShowStaysHidden() {
    Rig rig;
    auto* hide = Find<QPushButton>(&rig.editor, "Btn_ConsoleHide");
    auto* console = Find<QTextEdit>(&rig.editor, "RichEdit_Console");
    hide->click();
    QCOMPARE(hide->text(), QString("Pokaż"));
    rig.editor.show();
    QVERIFY(!console->isVisible());
    rig.SetProgram("DELAY");
    rig.editor.Compile();
    QCOMPARE(hide->text(), QString("Ukryj"));
    QVERIFY(console->isVisible());
  }

  void panelsAndHints() {
    Rig rig;
    rig.editor.show();
    auto* hints = Find<QWidget>(&rig.editor, "Panel_Commands");
    auto* labels = Find<QWidget>(&rig.editor, "Panel_Labels");
    Find<QPushButton>(&rig.editor, "Btn_PanelCommandsHide")->click();
    Find<QPushButton>(&rig.editor, "Btn_PanelLabelsHide")->click();
    QTRY_COMPARE_WITH_TIMEOUT(hints->width(), 25, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(labels->width(), 25, 3000);
    Find<QPushButton>(&rig.editor, "Btn_PanelCommandsHide")->click();
    QTRY_COMPARE_WITH_TIMEOUT(hints->width(), 300, 3000);
    QCOMPARE(labels->width(), 25);

    auto* hide = Find<QPushButton>(&rig.editor, "Btn_ConsoleHide");
    hide->click();
    QCOMPARE(hide->text(), QString("Pokaż"));
    QVERIFY(!Find<QTextEdit>(&rig.editor, "RichEdit_Console")->isVisible());
    rig.SetProgram("DELAY");
    rig.editor.Compile();  // a compilation shows the console again
    QCOMPARE(hide->text(), QString("Ukryj"));
    QVERIFY(Find<QTextEdit>(&rig.editor, "RichEdit_Console")->isVisible());

    auto* commands = Find<QListWidget>(&rig.editor, "ListBox_Cmd");
    QCOMPARE(commands->count(), 41);
    QCOMPARE(Find<QListWidget>(&rig.editor, "ListBox_Regs")->count(), 49);
    QListWidgetItem* set = commands->findItems(" SET", Qt::MatchExactly).value(0);
    QVERIFY(set);
    emit commands->itemClicked(set);
    QVERIFY(!Find<QTextEdit>(&rig.editor, "Memo_CmdInfo")->toPlainText().isEmpty());
    // The LAB tab collects the labels of the text as it stands.
    rig.SetProgram("START:\nSET OUT1 = 1\nJUMP START");
    Find<QTabWidget>(&rig.editor, "PageControl_Help")->setCurrentIndex(3);
    QCOMPARE(Find<QListWidget>(&rig.editor, "ListBox_Labels")->count(), 1);
  }

  // The menu's position file items go through the position window.
  void positionFileMenu() {
    testsupport::BoxRecorder boxes;
    Rig rig;
    rig.dialogAnswer = Path("t.csv");
    Find<QAction>(&rig.editor, "PositionsSave")->trigger();
    QCOMPARE(rig.dialogTitles.last(), QString("Zapisz pozycje "));
    QCOMPARE(Bytes(Path("t.csv")), std::string("POS0;x;x;x;x\r\n"));
    Write(Path("t.csv"), "A;1;2;3;4\r\nB;x;x;x;x\r\n");
    Find<QAction>(&rig.editor, "PositionsLoad")->trigger();
    QCOMPARE(rig.dialogTitles.last(), QString("Otwórz plik programu"));
    QCOMPARE(rig.positions.Table().Rows().size(), std::size_t(2));
    QCOMPARE(boxes.Count(), 0);
  }

  // The position table's line goes in before the caret line.
  void positionLineGoesIntoTheProgram() {
    Rig rig;
    QObject::connect(&rig.positions, &TFPosPanel::insertIntoProgram, &rig.editor, &TFDavOruz::InsertLineAtCaret);
    rig.SetProgram("START:\nEND");
    rig.Program()->setCursorPosition(1, 0);
    Find<QPushButton>(&rig.positions, "Btn_AddPosToEditor")->click();
    QCOMPARE(rig.Program()->text(), QString("START:\nMOVEPTP @POS0\nEND"));
  }
};

QTEST_MAIN(EditorTest)
#include "EditorTest.moc"
