#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>

#include "AppPaths.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "HelpWindow.h"
#include "SymbolWindow.h"
#include "TestSupport.h"

using testsupport::Find;

namespace {

QStringList VisibleIndex(TFKvcHelp& w) {
  QStringList out;
  auto* index = Find<QListWidget>(&w, "ListBox_Index");
  for (int i = 0; i < index->count(); ++i)
    if (!index->item(i)->isHidden()) out << index->item(i)->text();
  return out;
}

// Where the link to `anchor` is drawn in the browser's viewport, or an
// invalid point when no link to it is in view.
QPoint LinkOnScreen(QTextBrowser* browser, const QString& anchor) {
  for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.charFormat().anchorHref() != "#" + anchor) continue;
      QTextCursor c(browser->document());
      c.setPosition(f.position() + f.length() / 2);
      const QRect r = browser->cursorRect(c);
      if (browser->viewport()->rect().contains(r.center())) return r.center();
    }
  return {};
}

QString CurrentIndexText(TFKvcHelp& w) {
  QListWidgetItem* item = Find<QListWidget>(&w, "ListBox_Index")->currentItem();
  return item ? item->text() : QString("<none>");
}

QStringList Lines(QTextEdit* box) { return box->toPlainText().split('\n'); }

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void init() { apppaths::SetConfigDirOverride(dir_.path()); }

  // The page the build wrote beside the program: searching a command's name
  // narrows the index to it, Enter goes to its entry, and a link in the
  // entry goes to the entry it names.
  void searchFindsACommandAndFollowsALink() {
    QCOMPARE(TFKvcHelp::HelpFilePath(), QDir(QCoreApplication::applicationDirPath()).filePath("kvl_help.html"));
    TFKvcHelp w;
    w.ShowAt({});
    QVERIFY(w.Loaded());
    QCOMPARE(w.windowTitle(), QString("QTR316 help"));
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClicks(Find<QLineEdit>(&w, "Edit_Search"), "MOVELIN");
    const QStringList shown = VisibleIndex(w);
    QVERIFY(shown.contains("MOVELIN (komenda)"));
    for (const QString& s : shown) QVERIFY2(s.contains("MOVELIN"), qPrintable(s));
    QTest::keyClick(Find<QLineEdit>(&w, "Edit_Search"), Qt::Key_Return);
    QCOMPARE(w.CurrentAnchor(), QString("cmd-MOVELIN"));
    QCOMPARE(CurrentIndexText(w), QString("MOVELIN (komenda)"));

    auto* browser = Find<QTextBrowser>(&w, "Browser");
    const QPoint link = LinkOnScreen(browser, "reg-LinX");
    QVERIFY2(!link.isNull(), "the MOVELIN entry shows a link to LinX");
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, link);
    QTRY_COMPARE_WITH_TIMEOUT(w.CurrentAnchor(), QString("reg-LinX"), 5000);
    QCOMPARE(CurrentIndexText(w), QString("LinX (rejestr)"));

    // A click in the index goes to that entry.
    auto* index = Find<QListWidget>(&w, "ListBox_Index");
    Find<QLineEdit>(&w, "Edit_Search")->clear();
    const auto found = index->findItems("PULSE (komenda)", Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    index->scrollToItem(found[0]);
    QTest::mouseClick(index->viewport(), Qt::LeftButton, {}, index->visualItemRect(found[0]).center());
    QCOMPARE(w.CurrentAnchor(), QString("cmd-PULSE"));
  }

  // Text that names no entry is looked for in the descriptions; text found
  // nowhere is reported.
  void searchFallsBackToTheText() {
    TFKvcHelp w;
    w.ShowAt({});
    auto* search = Find<QLineEdit>(&w, "Edit_Search");
    auto* browser = Find<QTextBrowser>(&w, "Browser");
    QTest::keyClicks(search, "Funkcja SWITCH nie");
    QVERIFY(VisibleIndex(w).isEmpty());
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(browser->textCursor().selectedText(), QString("Funkcja SWITCH nie"));
    QVERIFY(browser->textCursor().block().text().contains("SWITCH"));
    search->clear();
    QTest::keyClicks(search, "qqxyzq");
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(Find<QLabel>(&w, "Label_Status")->text().startsWith("Nie znaleziono „qqxyzq” w pomocy"));
  }

  // Without the page the window says which file is missing and how to get
  // it, instead of an empty browser.
  void missingPageSaysWhatToDo() {
    TFKvcHelp w;
    const QString missing = dir_.filePath("none/kvl_help.html");
    w.SetHelpFile(missing);
    w.ShowAt("cmd-SET");
    QVERIFY(!w.Loaded());
    QCOMPARE(w.CurrentAnchor(), QString());
    const QString text = Find<QTextBrowser>(&w, "Browser")->toPlainText();
    QVERIFY2(text.contains(QDir::toNativeSeparators(missing)), qPrintable(text));
    QVERIFY(text.contains("zbuduj program ponownie"));
    QCOMPARE(Find<QListWidget>(&w, "ListBox_Index")->count(), 0);
  }

  // "Pomoc" → "Spis komend i rejestrów" and the hints panel's button open
  // the help at the word under the cursor; the window is made on first use.
  void editorOpensHelpAtTheWordUnderTheCursor() {
    testsupport::BoxRecorder boxes;
    TFDavOruz editor;
    QVERIFY(!editor.findChild<TFKvcHelp*>());
    editor.ProgramView()->setText("SET OUT1 = 1\nWAITPOS\nSET LICZNIK = 2");
    struct Case {
      int line, index;
      const char* how;
      const char* anchor;
    };
    const Case cases[] = {
        {0, 5, "HelpIndex", "reg-OUT"},
        {1, 3, "Btn_Help", "cmd-WAITPOS"},
        {0, 1, "Btn_Help", "cmd-SET"},
        {2, 6, "HelpIndex", ""},  // a variable: the top of the page
    };
    for (const Case& c : cases) {
      editor.ProgramView()->setCursorPosition(c.line, c.index);
      if (QString(c.how) == "HelpIndex") Find<QAction>(&editor, c.how)->trigger();
      else Find<QPushButton>(&editor, c.how)->click();
      auto* help = editor.findChild<TFKvcHelp*>();
      QVERIFY(help);
      QVERIFY(help->isVisible());
      QCOMPARE(help->CurrentAnchor(), QString(c.anchor));
    }
    QCOMPARE(editor.findChildren<TFKvcHelp*>().size(), 1);
  }

  // The symbol window lists the records of the last compilation and the
  // statement of the row under the cursor, and follows each compilation.
  void symbolWindowShowsTheLastCompilation() {
    testsupport::BoxRecorder boxes;
    TFDavOruz editor;
    QVERIFY(!editor.findChild<TFormSym*>());
    editor.ProgramView()->setText("SET A = 1\nMAIN:\nWAITPOS\nJUMP MAIN");
    Find<QAction>(&editor, "ShowSymbols")->trigger();
    auto* sym = editor.findChild<TFormSym*>();
    QVERIFY(sym && sym->isVisible());
    auto* table = Find<QTextEdit>(sym, "RichEdit_tab");
    auto* statement = Find<QTextEdit>(sym, "RichEdit2");
    QVERIFY(table->toPlainText().contains("skompiluj go (F7)"));

    QVERIFY(editor.Compile());
    QStringList rows = Lines(table);
    QCOMPARE(rows.size(), 1 + 3);
    QVERIFY(rows[1].contains(" SET ") && rows[1].startsWith("    0      1"));
    QVERIFY(rows[3].contains(" JUMP "));
    QTextCursor c(table->document()->findBlockByNumber(2));
    table->setTextCursor(c);
    QCOMPARE(Lines(statement).mid(0, 3), (QStringList{"Instrukcja 1", "Linia 3:", "WAITPOS"}));

    editor.ProgramView()->setText("SET A = 1\nMAIN:\nWAITPOS\nDELAY 1\nJUMP MAIN");
    QVERIFY(editor.Compile());
    rows = Lines(table);
    QCOMPARE(rows.size(), 1 + 4);
    QVERIFY(rows[3].contains(" DELAY "));
    // A failed compilation leaves nothing to show, and says so.
    editor.ProgramView()->setText("JUMP NOWHERE");
    QVERIFY(!editor.Compile());
    QVERIFY(table->toPlainText().contains("skompiluj go (F7)"));
    QCOMPARE(editor.findChildren<TFormSym*>().size(), 1);
  }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
