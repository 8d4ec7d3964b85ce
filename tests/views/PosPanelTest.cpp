#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "NumberFormat.h"
#include "Pospanel.h"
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
