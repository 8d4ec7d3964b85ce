/*
 * Shows the position table in an editable six-column grid, in a tool window kept on top, and keeps
 * it in step with a kvl::PositionTable. FillGrid copies the table into the grid, and Table()
 * copies the grid back; each converts between the grid's Unicode text and the table's Windows-1250
 * bytes. The item delegate screens typed cells with CellRefusal, and SaveFile screens every cell
 * again before writing. Mouse presses and Enter in the grid run the row check through
 * CheckAndReport. The delegate paints that check's result as a red frame, and the clicked row as a
 * blue one. Cell edits raise modified_ only while filling_ is clear.
 */
#include "PositionPanel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "MessageBox.h"
#include "ProjectFiles.h"
#include "TextCodec.h"

namespace {

// Nr, the name and the four axis values; the frame painter treats the last index as the right
// edge.
constexpr int kColumns = 6;

// The grid holds QStrings while the table and the file hold Windows-1250 bytes; these two convert
// each way.
QString FromCp1250(const std::string& s) { return QString::fromStdString(kvl::Cp1250ToUtf8(s)); }
std::string ToCp1250(const QString& s) { return kvl::Utf8ToCp1250(s.toStdString()); }

// Paints the frame of the clicked row and of the error cell over the cells.
class FrameDelegate : public QStyledItemDelegate {
 public:
  // Keeps a plain pointer to the panel, which is read at every paint for the two frames and at
  // every commit.
  FrameDelegate(TFPosPanel* panel, QObject* parent) : QStyledItemDelegate(parent), panel_(panel) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(p, option, index);
    const QPoint clicked = panel_->ClickedCell();
    // Shrinking by one pixel keeps the right and bottom lines inside this cell instead of on its
    // neighbour.
    const QRect r = option.rect.adjusted(0, 0, -1, -1);
    // The blue frame runs from the clicked column to the last column of the clicked row. Every
    // such cell draws its top and bottom edges, the first one also its left edge and the last one
    // its right. Clicking (2, 4) frames columns 2..5 of row 4; (-1, -1) matches no row.
    if (index.row() == clicked.y() && index.column() >= clicked.x()) {
      p->save();
      p->setPen(QPen(Qt::blue, 1));
      p->drawLine(r.topLeft(), r.topRight());
      p->drawLine(r.bottomLeft(), r.bottomRight());
      if (index.column() == clicked.x()) p->drawLine(r.topLeft(), r.bottomLeft());
      if (index.column() == kColumns - 1) p->drawLine(r.topRight(), r.bottomRight());
      p->restore();
    }
    const QPoint error = panel_->ErrorCell();
    // An error column of 0 frames every cell of the row; otherwise only that cell is framed.
    // ReportCheck always sets column 1, the name.
    if (index.row() == error.y() && (index.column() == error.x() || error.x() == 0)) {
      p->save();
      p->setPen(QPen(Qt::red, 2));
      p->setBrush(Qt::NoBrush);
      p->drawRect(option.rect.adjusted(1, 1, -1, -1));
      p->restore();
    }
  }

  // A text the position file cannot carry never reaches the cell.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    // Only line edits are screened; other editors go straight to the base class.
    if (const auto* line = qobject_cast<QLineEdit*>(editor)) {
      const QString reason = TFPosPanel::CellRefusal(line->text());
      if (!reason.isEmpty()) {
        panel_->RefuseCell(reason);
        // Returning before the base call leaves the model's old text in place.
        return;
      }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  TFPosPanel* panel_;
};

}  // namespace

// Qt::Tool with WindowStaysOnTopHint makes the panel a small window that floats above the others.
TFPosPanel::TFPosPanel(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("TFPosPanel");
  setWindowTitle(tr("Tablica pozycji napędów"));
  auto* v = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  // The buttons are looked up again by these object names when they are connected below, so a name
  // changed here must change there too.
  const std::pair<const char*, QString> names[] = {{"Bit_AddPos", tr("Dodaj ")},
                                                   {"Btn_DeletePos", tr("Usuń")},
                                                   {"Btn_ClearPosTable", tr("Wyczyść")},
                                                   {"Btn_AddPosToEditor", tr("Wstaw zaznaczoną pozycję do programu")}};
  for (const auto& [name, text] : names) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  v->addLayout(buttons);
  connect(findChild<QPushButton*>("Bit_AddPos"), &QPushButton::clicked, this, &TFPosPanel::Bit_AddPosClick);
  connect(findChild<QPushButton*>("Btn_DeletePos"), &QPushButton::clicked, this, &TFPosPanel::Btn_DeletePosClick);
  connect(findChild<QPushButton*>("Btn_ClearPosTable"), &QPushButton::clicked, this,
          &TFPosPanel::Btn_ClearPosTableClick);
  connect(findChild<QPushButton*>("Btn_AddPosToEditor"), &QPushButton::clicked, this,
          &TFPosPanel::Btn_AddPosToEditorClick);

  // The grid alone holds the user's edits until Table() copies them into table_.
  StringGrid_Pos = new QTableWidget(this);
  StringGrid_Pos->setObjectName("StringGrid_Pos");
  StringGrid_Pos->setColumnCount(kColumns);
  StringGrid_Pos->setHorizontalHeaderLabels({tr("Nr"), tr("Nazwa"), "M1/X", "M2/Y", "M3/Vel/R", "M4/A"});
  StringGrid_Pos->verticalHeader()->setVisible(false);
  const int widths[kColumns] = {25, 75, 55, 55, 55, 55};
  for (int c = 0; c < kColumns; ++c) StringGrid_Pos->setColumnWidth(c, widths[c] + 20);
  StringGrid_Pos->setItemDelegate(new FrameDelegate(this, StringGrid_Pos));
  // Key presses reach the table itself and mouse presses reach its viewport, so the filter goes on
  // both; eventFilter tells them apart by the watched object.
  StringGrid_Pos->installEventFilter(this);
  StringGrid_Pos->viewport()->installEventFilter(this);
  v->addWidget(StringGrid_Pos, 1);
  // FillGrid and Renumber set filling_, so their own writes do not count as user changes.
  connect(StringGrid_Pos, &QTableWidget::itemChanged, this, [this] {
    if (!filling_) modified_ = true;
  });
  for (const QString& text : {tr("(wprowadź \"x\" gdy dana oś nie ma być użyta)"),
                              tr("M1..M4 - pozycja absolutna dla funkcji MOVEPTP"),
                              tr("X,Y - środek okręgu dla interpolacji kołowej lub pozycja dla interpol. liniowej"),
                              tr("R - promień okręgu,V- prędkosc dla interpol. liniowej, A - kąt wykonywanego okręgu")})
    v->addWidget(new QLabel(text, this));
  resize(460, 480);
  FillGrid();
}

void TFPosPanel::FillGrid() {
  // The signal blocker and filling_ both keep the rebuild from marking the table modified. Every
  // item is replaced, so the grid ends with exactly the rows of table_.
  const QSignalBlocker quiet(StringGrid_Pos);
  filling_ = true;
  const auto& rows = table_.Rows();
  StringGrid_Pos->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    // Nr shows the zero-based row index and cannot be edited; Renumber keeps it in step after a
    // removal.
    auto* nr = new QTableWidgetItem(QString::number(r));
    nr->setFlags(nr->flags() & ~Qt::ItemIsEditable);
    StringGrid_Pos->setItem(r, 0, nr);
    StringGrid_Pos->setItem(r, 1, new QTableWidgetItem(FromCp1250(rows[r].name)));
    for (int a = 0; a < 4; ++a) StringGrid_Pos->setItem(r, 2 + a, new QTableWidgetItem(FromCp1250(rows[r].coords[a])));
  }
  filling_ = false;
}

// Two checks run in order: first the position file's field and line separators, then the
// characters Windows-1250 lacks, all listed in one message joined by spaces. An empty return means
// the text may be stored.
QString TFPosPanel::CellRefusal(const QString& text) {
  if (!kvl::FitsPositionFile(text.toStdString()))
    return tr("Znak „;” ani koniec linii nie może być w komórce tablicy pozycji: w pliku pozycji rozdzielają one "
              "pola i wiersze. Wpisz wartość bez nich.");
  const std::vector<std::string> outside = kvl::CharsOutsideCp1250(text.toStdString());
  if (outside.empty()) return {};
  QStringList chars;
  for (const std::string& c : outside) chars << QString::fromStdString(c);
  return tr("Znaków %1 nie da się zapisać w pliku pozycji (Windows-1250). Wpisz wartość bez nich.")
      .arg(chars.join(" "));
}

void TFPosPanel::RefuseCell(const QString& reason) {
  // The box waits for the editor to close: a modal box inside the commit
  // would take the focus from the editor that is committing.
  QMetaObject::invokeMethod(
      this,
      [this, reason] {
        msgbox::Show(this, msgbox::Kind::Warning, tr("Błąd wprowadzonej pozycji"),
                     tr("Nie przyjęto wpisanej wartości; komórka zachowuje poprzednią.") + "\n" + reason);
      },
      Qt::QueuedConnection);
}

// Copies the grid back into table_ and returns it. The rows are resized to the grid's row count,
// so removed rows vanish, and a missing item gives an empty field. Column 0 is not read, since Nr
// is only the index.
const kvl::PositionTable& TFPosPanel::Table() {
  auto& rows = table_.Rows();
  rows.resize(static_cast<std::size_t>(StringGrid_Pos->rowCount()));
  for (int r = 0; r < StringGrid_Pos->rowCount(); ++r) {
    auto cell = [this, r](int c) {
      const QTableWidgetItem* i = StringGrid_Pos->item(r, c);
      return i ? ToCp1250(i->text()) : std::string();
    };
    rows[r].name = cell(1);
    for (int a = 0; a < 4; ++a) rows[r].coords[a] = cell(2 + a);
  }
  return table_;
}

void TFPosPanel::SetTable(const kvl::PositionTable& table) {
  table_ = table;
  // An empty table is swapped for a default-constructed one. The error frame is dropped because
  // its row may no longer exist.
  if (table_.Rows().empty()) table_ = kvl::PositionTable();
  errorCell_ = {-1, -1};
  FillGrid();
}

void TFPosPanel::Renumber() {
  // Signals stay on here, so filling_ alone keeps the renumbering from counting as an edit; the
  // rollback clears it on return.
  const QScopedValueRollback<bool> quiet(filling_, true);
  for (int r = 0; r < StringGrid_Pos->rowCount(); ++r)
    if (QTableWidgetItem* i = StringGrid_Pos->item(r, 0)) i->setText(QString::number(r));
}

bool TFPosPanel::LoadFile(const QString& path) {
  const QString caption = tr("Plik pozycji");
  // The path goes through the local 8-bit encoding for the file call. A failed read returns false
  // and leaves the table as it was.
  const auto bytes = kvl::ReadFileBytes(path.toLocal8Bit().toStdString());
  if (!bytes) {
    msgbox::Show(this, msgbox::Kind::Warning, caption,
                 tr("Nie można odczytać pliku pozycji %1. Sprawdź, czy plik istnieje i czy masz prawo go czytać.")
                     .arg(path));
    return false;
  }
  // The table holds 200 positions: a longer file gives its first 200.
  std::vector<std::string_view> lines = kvl::SplitLineViews(*bytes);
  // The kept lines are rejoined with CRLF, so the parser sees at most the table's capacity.
  // lineCount still counts every line, for the last message below.
  const int lineCount = static_cast<int>(lines.size());
  std::string text;
  for (int i = 0; i < std::min(lineCount, kvl::kMaxPositions); ++i) text.append(lines[i]).append("\r\n");
  kvl::PositionTable loaded;
  const kvl::PositionLoadResult result = kvl::LoadPositionFile(text, loaded);
  // Whatever the parser kept is shown even when it stopped early. modified_ is set by hand because
  // FillGrid blocks itemChanged.
  SetTable(loaded);
  modified_ = true;
  const int kept = static_cast<int>(loaded.Rows().size());
  // result.line is zero-based, so the box shows it plus one, and kept counts the rows read before
  // the bad line. A file of 250 good lines raises no parse error and reaches the last branch: 250
  // lines, 200 kept.
  if (result.status == kvl::PositionLoad::TooManyFields) {
    msgbox::Show(this, msgbox::Kind::Information, caption,
                 tr("Błąd pliku - nie wczytano wszystkich pozycji.") + "\n" +
                     tr("Linia %1 ma więcej niż pięć pól rozdzielonych „;” (nazwa i cztery współrzędne), więc jej "
                        "współrzędne trafiłyby do innych kolumn; wczytano %2 pozycji sprzed niej. Popraw plik i "
                        "wczytaj go ponownie.")
                         .arg(result.line + 1)
                         .arg(kept));
  } else if (result.status == kvl::PositionLoad::EmptyField) {
    msgbox::Show(this, msgbox::Kind::Information, caption,
                 tr("Błąd pliku - nie wczytano wszystkich pozycji.") + "\n" +
                     tr("Linia %1 ma puste pole; wczytano %2 pozycji sprzed niej. Uzupełnij plik i wczytaj go "
                        "ponownie.")
                         .arg(result.line + 1)
                         .arg(kept));
  } else if (lineCount > kvl::kMaxPositions) {
    msgbox::Show(this, msgbox::Kind::Information, caption,
                 tr("Plik ma %1 linii, a tablica mieści %2 pozycji: wczytano pierwsze %2.")
                     .arg(lineCount)
                     .arg(kvl::kMaxPositions));
  }
  return true;
}

bool TFPosPanel::SaveFile(const QString& path, QString& error) {
  // Every cell but Nr is screened first, so a refused cell stops the save before anything is
  // written. The message names the zero-based row and the column header.
  for (int r = 0; r < StringGrid_Pos->rowCount(); ++r) {
    for (int c = 1; c < kColumns; ++c) {
      const QTableWidgetItem* i = StringGrid_Pos->item(r, c);
      const QString reason = i ? CellRefusal(i->text()) : QString();
      if (reason.isEmpty()) continue;
      error = tr("pozycja %1, kolumna %2: %3").arg(r).arg(StringGrid_Pos->horizontalHeaderItem(c)->text(), reason);
      return false;
    }
  }
  std::string why;
  // Table() syncs the grid into table_ before it is serialised. On a write failure, the reason
  // given by the write call, decoded from the local encoding, leads the message.
  if (kvl::WriteFileBytes(path.toLocal8Bit().toStdString(), kvl::SavePositionFile(Table()), &why)) return true;
  error = tr("%1; sprawdź, czy folder istnieje, czy można w nim zapisywać i czy na dysku jest miejsce")
              .arg(QString::fromLocal8Bit(why.c_str()));
  return false;
}

void TFPosPanel::Bit_AddPosClick() {
  // Unsaved grid edits are pulled into table_ first, because FillGrid rebuilds the grid from
  // table_ and would otherwise drop them. A refusal from AddPosition means the table is full.
  Table();
  if (!table_.AddPosition()) {
    msgbox::Show(this, msgbox::Kind::Information, tr("Uwaga"), tr("Maksymalna ilość pozycji"));
    return;
  }
  modified_ = true;
  // Keeps the error frame across the rebuild.
  const QPoint error = errorCell_;
  FillGrid();
  errorCell_ = error;
  StringGrid_Pos->scrollToBottom();
}

void TFPosPanel::Btn_DeletePosClick() {
  // currentRow is -1 when no cell is current.
  const int row = StringGrid_Pos->currentRow();
  if (row < 0) {
    msgbox::Show(this, msgbox::Kind::Error, tr("Usuwanie wiersza"), tr("Nie wybrano wiersza do usunięcia"));
    return;
  }
  // The last remaining row is never removed, and no question is asked then. After a removal the
  // error frame follows its row: it is dropped if it was on this row and moved up one if it was
  // below.
  if (StringGrid_Pos->rowCount() > 1 &&
      msgbox::AskYesNo(this, msgbox::Kind::Information, tr("Usuwanie wiersza"), tr("Usunąć wybraną pozycję?"))) {
    StringGrid_Pos->removeRow(row);
    modified_ = true;
    if (errorCell_.y() == row) errorCell_ = {-1, -1};
    else if (errorCell_.y() > row) errorCell_.ry() -= 1;
    StringGrid_Pos->setFocus();
  }
  // Runs even when nothing was removed; it only rewrites the Nr texts.
  Renumber();
}

void TFPosPanel::Btn_ClearPosTableClick() {
  if (!msgbox::AskYesNo(this, msgbox::Kind::Warning, tr("Uwaga"), tr("Usunąć wszystkie pozycje?"))) return;
  if (!msgbox::AskOkCancel(this, msgbox::Kind::Warning, tr("Potwierdzenie"),
                           tr("Operacja usunie wszystkie dodane pozycje")))
    return;
  // Row 0 always survives, and modified_ rises only when rows are actually removed. Frames on
  // removed rows are cleared; those on row 0 are kept.
  if (StringGrid_Pos->rowCount() > 1) modified_ = true;
  while (StringGrid_Pos->rowCount() > 1) StringGrid_Pos->removeRow(1);
  if (errorCell_.y() > 0) errorCell_ = {-1, -1};
  if (clickedCell_.y() > 0) clickedCell_ = {-1, -1};
}

void TFPosPanel::Btn_AddPosToEditorClick() {
  // With no current row the first row is used; a missing name item yields just the MOVEPTP @
  // prefix.
  const int row = StringGrid_Pos->currentRow() >= 0 ? StringGrid_Pos->currentRow() : 0;
  const QTableWidgetItem* name = StringGrid_Pos->item(row, 1);
  emit insertIntoProgram("MOVEPTP @" + (name ? name->text() : QString()));
}

void TFPosPanel::ReportCheck(bool passed, int row) {
  // A pass clears the frame. A failure frames the name cell of the row, focuses the grid and shows
  // a box. The viewport update makes the delegate repaint with the new frame.
  if (passed) {
    errorCell_ = {-1, -1};
    StringGrid_Pos->viewport()->update();
    return;
  }
  errorCell_ = {1, row};
  StringGrid_Pos->setFocus();
  StringGrid_Pos->viewport()->update();
  msgbox::Show(this, msgbox::Kind::Warning, tr("Błąd wprowadzonej pozycji"),
               tr("Niedozwolone znaki lub zastrzeżona nazwa w nazwie pozycji "));
}

bool TFPosPanel::CheckAndReport(int row) {
  // Rows outside the grid count as passed. That covers a currentRow() of -1 and a rememberedRow_
  // left past the end by a removal.
  if (row < 0 || row >= StringGrid_Pos->rowCount()) return true;
  // After a failure the next check, of whichever row, is skipped and reported as passed, which
  // clears the frame. A user can therefore move on from a row that is still wrong: Enter on a bad
  // name frames it, and a second Enter clears the frame.
  if (skipNextCheck_) {
    skipNextCheck_ = false;
    ReportCheck(true, row);
    return true;
  }
  // Table() syncs the whole grid first, so the checked row holds the text just typed.
  const bool passed = kvl::CheckRow(Table().Rows()[row], row).passed;
  skipNextCheck_ = !passed;
  ReportCheck(passed, row);
  return passed;
}

// The failure carries its row in record.row and gets the same frame and box as an interactive
// check.
void TFPosPanel::MarkFailedRow(const kvl::RowCheck& failure) { ReportCheck(false, failure.record.row); }

void TFPosPanel::GridMousePress(const QPoint& at) {
  // A click outside every cell clears the blue frame. A click in column 1 or beyond checks the row
  // left behind and then remembers the clicked row; a click on the name cell of that same row does
  // neither. Clicks on Nr neither check a row nor move the remembered one.
  const QModelIndex index = StringGrid_Pos->indexAt(at);
  if (!index.isValid()) {
    clickedCell_ = {-1, -1};
  } else {
    clickedCell_ = {index.column(), index.row()};
    if (index.column() >= 1 && !(index.column() == 1 && index.row() == rememberedRow_)) {
      CheckAndReport(rememberedRow_);
      rememberedRow_ = index.row();
    }
  }
  StringGrid_Pos->viewport()->update();
}

bool TFPosPanel::eventFilter(QObject* watched, QEvent* event) {
  // The filter only observes: the base result is returned, so the grid still handles each press
  // and key itself, after the check has run.
  if (watched == StringGrid_Pos->viewport() && event->type() == QEvent::MouseButtonPress)
    GridMousePress(static_cast<QMouseEvent*>(event)->position().toPoint());
  if (watched == StringGrid_Pos && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) CheckAndReport(StringGrid_Pos->currentRow());
  }
  return QWidget::eventFilter(watched, event);
}
