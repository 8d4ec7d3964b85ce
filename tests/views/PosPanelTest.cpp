#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "NumberFormat.h"
#include "PositionPanel.h"
#include "ProjectFiles.h"
#include "TestSupport.h"

using testsupport::Find;

namespace {

QTableWidget* Grid(TFPosPanel& p) { return Find<QTableWidget>(&p, "StringGrid_Pos"); }
QString Cell(TFPosPanel& p, int row, int col) { return Grid(p)->item(row, col)->text(); }
void Click(TFPosPanel& p, const char* name) { Find<QPushButton>(&p, name)->click(); }

}  // namespace

class PosPanelTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void init() { numfmt::SetDecimalSeparator(','); }

  void addDeleteAndClear() {
    testsupport::BoxRecorder boxes;
    TFPosPanel panel;
    QCOMPARE(Grid(panel)->rowCount(), 1);
    QCOMPARE(Cell(panel, 0, 1), QString("POS0"));
    QCOMPARE(Cell(panel, 0, 2), QString("x"));
    Click(panel, "Bit_AddPos");
    Click(panel, "Bit_AddPos");
    QCOMPARE(Cell(panel, 1, 1), QString("POS2"));
    QCOMPARE(Cell(panel, 2, 0), QString("2"));
    QCOMPARE(Cell(panel, 1, 3), QString("0,0"));
    // Deleting the second of three renumbers the rest.
    Grid(panel)->setCurrentCell(1, 1);
    Click(panel, "Btn_DeletePos");
    QCOMPARE(boxes.Boxes().last().text, QString("Usunąć wybraną pozycję?"));
    QCOMPARE(Grid(panel)->rowCount(), 2);
    QCOMPARE(Cell(panel, 1, 1), QString("POS3"));
    QCOMPARE(Cell(panel, 1, 0), QString("1"));
    // Clearing asks twice and keeps the first row as it is.
    Grid(panel)->item(0, 2)->setText("5");
    Click(panel, "Btn_ClearPosTable");
    QCOMPARE(boxes.Count(), 3);
    QCOMPARE(Grid(panel)->rowCount(), 1);
    QCOMPARE(Cell(panel, 0, 2), QString("5"));
    // The last row cannot be deleted.
    Grid(panel)->setCurrentCell(0, 1);
    Click(panel, "Btn_DeletePos");
    QCOMPARE(Grid(panel)->rowCount(), 1);
  }

  void tableHoldsTwoHundred() {
    testsupport::BoxRecorder boxes;
    TFPosPanel panel;
    for (int i = 1; i < 200; ++i) Click(panel, "Bit_AddPos");
    QCOMPARE(Grid(panel)->rowCount(), 200);
    QVERIFY(boxes.Boxes().isEmpty());
    Click(panel, "Bit_AddPos");
    QCOMPARE(Grid(panel)->rowCount(), 200);
    QCOMPARE(boxes.Boxes().last().text, QString("Maksymalna ilość pozycji"));
  }

  // Enter checks the current row: a reserved name is framed red and said;
  // the table gives the row to the compiler as typed.
  void checkingFramesTheFailedRow() {
    testsupport::BoxRecorder boxes;
    TFPosPanel panel;
    panel.show();
    Grid(panel)->item(0, 1)->setText("P1");
    Grid(panel)->item(0, 2)->setText("10,5");
    Grid(panel)->item(0, 5)->setText("-3");
    Grid(panel)->setCurrentCell(0, 1);
    QTest::keyClick(Grid(panel), Qt::Key_Return);
    QVERIFY(boxes.Boxes().isEmpty());
    QCOMPARE(panel.ErrorCell(), QPoint(-1, -1));
    const kvl::RowCheck ok = kvl::CheckRow(panel.Table().Rows()[0], 0);
    QVERIFY(ok.passed);
    QCOMPARE(ok.record.axisMask, std::uint8_t(9));

    Grid(panel)->item(0, 1)->setText("WAIT");
    QTest::keyClick(Grid(panel), Qt::Key_Return);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Boxes()[0].text, QString("Niedozwolone znaki lub zastrzeżona nazwa w nazwie pozycji "));
    QCOMPARE(panel.ErrorCell(), QPoint(1, 0));
    // The next check lets the user leave the row once.
    QTest::keyClick(Grid(panel), Qt::Key_Return);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(panel.ErrorCell(), QPoint(-1, -1));
  }

  // A press on a cell remembers it for the frame; pressing another row
  // checks the row left behind.
  void mousePressChecksTheRowLeft() {
    testsupport::BoxRecorder boxes;
    TFPosPanel panel;
    panel.show();
    Click(panel, "Bit_AddPos");
    Grid(panel)->item(0, 1)->setText("END");  // a keyword: not a position name
    QWidget* cells = Grid(panel)->viewport();
    const QRect second = Grid(panel)->visualRect(Grid(panel)->model()->index(1, 2));
    QTest::mousePress(cells, Qt::LeftButton, {}, second.center());
    QCOMPARE(panel.ClickedCell(), QPoint(2, 1));
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(panel.ErrorCell(), QPoint(1, 0));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, second.center());
  }

  // Loading: more than 200 lines gives the first 200 and says so; an empty
  // field keeps the rows before it and says how many.
  void loadingSaysWhatWasKept_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    QByteArray many;
    for (int i = 0; i < 205; ++i) many += "P" + QByteArray::number(i) + ";1;x;x;x\r\n";
    QTest::newRow("205 lines") << many << 200 << "Plik ma 205 linii, a tablica mieści 200 pozycji: wczytano pierwsze 200.";
    QTest::newRow("empty field") << QByteArray("A;1;2;3;4\r\nB;5;x;x;x\r\nC;;5;5;5\r\nD;1;1;1;1\r\n") << 2
                                 << "Błąd pliku - nie wczytano wszystkich pozycji.\nLinia 3 ma puste pole; wczytano 2 "
                                    "pozycji sprzed niej. Uzupełnij plik i wczytaj go ponownie.";
    QTest::newRow("six fields") << QByteArray("A;1;2;3;4\r\nA;B;1;2;3;4\r\nC;1;1;1;1\r\n") << 1
                                << "Błąd pliku - nie wczytano wszystkich pozycji.\nLinia 2 ma więcej niż pięć pól "
                                   "rozdzielonych „;” (nazwa i cztery współrzędne), więc jej współrzędne trafiłyby do "
                                   "innych kolumn; wczytano 1 pozycji sprzed niej. Popraw plik i wczytaj go ponownie.";
    QTest::newRow("short line") << QByteArray("P1;5\r\n") << 1 << QString();
  }
  void loadingSaysWhatWasKept() {
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    QFETCH(QString, message);
    testsupport::BoxRecorder boxes;
    const QString path = dir_.filePath("load.csv");
    QVERIFY(kvl::WriteFileBytes(path.toStdString(), file.toStdString()));
    TFPosPanel panel;
    QVERIFY(panel.LoadFile(path));
    QCOMPARE(Grid(panel)->rowCount(), rows);
    if (message.isEmpty()) {
      QVERIFY(boxes.Boxes().isEmpty());
      QCOMPARE(Cell(panel, 0, 5), QString("5"));  // a short line repeats its last field
    } else {
      QCOMPARE(boxes.Count(), 1);
      QCOMPARE(boxes.Boxes()[0].caption, QString("Plik pozycji"));
      QCOMPARE(boxes.Boxes()[0].text, message);
    }
  }

  // A typed text the position file cannot carry is refused with the reason:
  // the cell keeps its text and the table stays unchanged.
  void typedCellsTheFileCannotCarry_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    const QString separators = "Znak „;” ani koniec linii";
    QTest::newRow("semicolon in the name") << 1 << "A;B" << separators;
    QTest::newRow("semicolon in a coordinate") << 2 << "1;5" << separators;
    QTest::newRow("line break") << 1 << "A\nB" << separators;
    QTest::newRow("outside Windows-1250") << 1 << "P→1" << "Znaków → nie da się zapisać";
  }
  void typedCellsTheFileCannotCarry() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    testsupport::BoxRecorder boxes;
    TFPosPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTableWidget* grid = Grid(panel);
    const QString before = Cell(panel, 0, column);
    grid->setCurrentCell(0, column);
    grid->editItem(grid->item(0, column));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.Count(), 1, 2000);
    QCOMPARE(boxes.Boxes()[0].caption, QString("Błąd wprowadzonej pozycji"));
    QVERIFY2(boxes.Boxes()[0].text.contains(reason), qPrintable(boxes.Boxes()[0].text));
    QCOMPARE(Cell(panel, 0, column), before);
    QVERIFY(!panel.Modified());

    // A text the file can carry is taken and counts as a change.
    grid->editItem(grid->item(0, column));
    editor = grid->viewport()->findChildren<QLineEdit*>().last();  // the closed one may not be deleted yet
    editor->setText("7");
    QTest::keyClick(editor, Qt::Key_Return);  // the editor commits once the key has been handled
    QTRY_COMPARE_WITH_TIMEOUT(Cell(panel, 0, column), QString("7"), 2000);
    QVERIFY(panel.Modified());
    QCOMPARE(boxes.Count(), 1);
  }

  // Every way the table changes counts as a change; filling it from a file
  // counts too (the table no longer matches the program's own file).
  void changesAreNoticed() {
    testsupport::BoxRecorder boxes;
    const QString path = dir_.filePath("changes.csv");
    QVERIFY(kvl::WriteFileBytes(path.toStdString(), "A;1;2;3;4\r\nB;1;2;3;4\r\n"));
    const std::function<void(TFPosPanel&)> changes[] = {
        [](TFPosPanel& p) { Click(p, "Bit_AddPos"); },
        [](TFPosPanel& p) { Grid(p)->item(0, 3)->setText("12"); },
        [&path](TFPosPanel& p) { p.LoadFile(path); },
        [&path](TFPosPanel& p) {
          p.LoadFile(path);
          p.SetModified(false);
          Grid(p)->setCurrentCell(1, 1);
          Click(p, "Btn_DeletePos");
        },
        [&path](TFPosPanel& p) {
          p.LoadFile(path);
          p.SetModified(false);
          Click(p, "Btn_ClearPosTable");
        },
    };
    for (const auto& change : changes) {
      TFPosPanel panel;
      QVERIFY(!panel.Modified());
      change(panel);
      QVERIFY(panel.Modified());
    }
    // Leaving the only row in place is no change.
    TFPosPanel panel;
    Grid(panel)->setCurrentCell(0, 1);
    Click(panel, "Btn_DeletePos");
    QVERIFY(!panel.Modified());
  }

  // A cell set around the grid's editor is still checked before saving: the
  // file is not written and the reason names the position.
  void saveRefusesACellTheFileCannotCarry() {
    testsupport::BoxRecorder boxes;
    TFPosPanel panel;
    Click(panel, "Bit_AddPos");
    Grid(panel)->item(1, 1)->setText("A;B");
    const QString path = dir_.filePath("refused.csv");
    QString error;
    QVERIFY(!panel.SaveFile(path, error));
    QVERIFY2(error.startsWith("pozycja 1, kolumna Nazwa: Znak „;”"), qPrintable(error));
    QVERIFY(!QFile::exists(path));
  }

  void saveWritesTheCellsAsTyped() {
    testsupport::BoxRecorder boxes;
    TFPosPanel panel;
    Grid(panel)->item(0, 1)->setText("ŁUK");
    Grid(panel)->item(0, 2)->setText("10,5");
    Grid(panel)->item(0, 3)->setText("X");
    const QString path = dir_.filePath("save.csv");
    QString error;
    QVERIFY(panel.SaveFile(path, error));
    QCOMPARE(kvl::ReadFileBytes(path.toStdString()).value(), std::string("\xa3UK;10,5;X;x;x\r\n"));
    QVERIFY(!panel.SaveFile(dir_.filePath("missing/save.csv"), error));
    QVERIFY(!error.isEmpty());
  }
};

QTEST_MAIN(PosPanelTest)
#include "PosPanelTest.moc"
