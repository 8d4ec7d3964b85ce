#pragma once
// The position table window: the grid of named positions, its buttons, the
// row check with its red frame, the position file, and the line that puts
// the current position into the program.

#include <QWidget>

#include "PositionTable.h"

class QPushButton;
class QTableWidget;

class TFPosPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TFPosPanel(QWidget* parent = nullptr);

  // The grid as the compiler takes it.
  const kvl::PositionTable& Table();
  void SetTable(const kvl::PositionTable& table);

  // Loads the position file; every problem is shown in a box that says how
  // many positions were kept. False when nothing was read.
  bool LoadFile(const QString& path);
  // Replaces the file whole or not at all; false with `error` saying why (a
  // cell the file cannot carry, a file that cannot be written).
  bool SaveFile(const QString& path, QString& error);

  // Whether the table changed (a cell, a row added or removed, a file
  // loaded) since the program's files were last saved or opened.
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Why a typed cell cannot be taken (";", a line break, a character the
  // Windows-1250 file cannot hold), or an empty text when it can.
  static QString CellRefusal(const QString& text);
  // The grid's editor offered a text that CellRefusal turned down: the cell
  // keeps its old text and the user is told why, once the editor has closed.
  void RefuseCell(const QString& reason);

  // The compilation found this row wrong: frame it and say so.
  void MarkFailedRow(const kvl::RowCheck& failure);
  // The error cell, (-1, -1) when none.
  QPoint ErrorCell() const { return errorCell_; }
  QPoint ClickedCell() const { return clickedCell_; }

  // The buttons' actions.
  void Bit_AddPosClick();
  void Btn_DeletePosClick();
  void Btn_ClearPosTableClick();
  void Btn_AddPosToEditorClick();
  // Checks a row and reports the result (frame, box); true when it passed.
  bool CheckAndReport(int row);

 signals:
  // "MOVEPTP @name": the editor inserts it at its caret line.
  void insertIntoProgram(const QString& line);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillGrid();
  void Renumber();
  void ReportCheck(bool passed, int row);
  void GridMousePress(const QPoint& at);

  kvl::PositionTable table_;
  QTableWidget* StringGrid_Pos;
  QPoint errorCell_{-1, -1};
  QPoint clickedCell_{-1, -1};
  int rememberedRow_ = 0;
  // After a failed interactive check the next one lets the user leave the row.
  bool skipNextCheck_ = false;
  bool modified_ = false;
  bool filling_ = false;  // the grid is being filled from the table, not edited
};
