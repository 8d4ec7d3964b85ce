/*
 * Builds the debugger's watch panel: a two-column grid of watched names and values, a spin box for
 * decimal places, and menus on the register and variable lists that add names to the grid. Names
 * enter through AddName, directly or from a list, where an indexed register asks for its index in
 * a dialog. They leave through RemoveRow or RemoveAll. Each change rebuilds the watch list through
 * BuildWatch, using the variable table given to AttachLists, and emits namesChanged. Rebuild keeps
 * the list, its entry count and the row-to-entry map, and emits listChanged only when they differ;
 * ShowValues later reads values through that map.
 */
#include "DebugWatch.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DebugLogic.h"
#include "GetVal.h"
#include "Lexicon.h"
#include "NumberFormat.h"
#include "TextCodec.h"

namespace {

// Values that changed are shown in this colour and in bold.
const QColor kChangedText(200, 0, 0);

bool IndexedRegister(const QString& name) {
  // False both for a name the register table lacks and for a register not marked as indexed.
  const int r = kvl::FindRegister(name.toStdString());
  return r >= 0 && controller::kRegisters[static_cast<std::size_t>(r)].indexed;
}

}  // namespace

DebugWatch::DebugWatch(QWidget* parent) : QGroupBox(tr("Podgląd"), parent) {
  setObjectName("GroupBox_DebugVal");
  auto* v = new QVBoxLayout(this);
  // The grid starts with one empty row, which stands for no watched names; cells are never edited
  // in place.
  GridUserDebug = new QTableWidget(1, 2, this);
  GridUserDebug->setObjectName("GridUserDebug");
  GridUserDebug->setHorizontalHeaderLabels({tr("Zmienna"), tr("Wartość")});
  GridUserDebug->setColumnWidth(0, 150);
  GridUserDebug->setColumnWidth(1, 90);
  GridUserDebug->horizontalHeader()->setStretchLastSection(true);
  GridUserDebug->verticalHeader()->setVisible(false);
  GridUserDebug->verticalHeader()->setDefaultSectionSize(GridUserDebug->fontMetrics().height() + 6);
  GridUserDebug->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridUserDebug->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridUserDebug->setSelectionMode(QAbstractItemView::SingleSelection);
  GridUserDebug->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(GridUserDebug, &QWidget::customContextMenuRequested, this, &DebugWatch::ShowGridMenu);
  v->addWidget(GridUserDebug, 1);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Miejsca po przecinku:"), this));
  UpDown_DebugDecp = new QSpinBox(this);
  UpDown_DebugDecp->setObjectName("UpDown_DebugDecp");
  // Decimal places go from 0 to 4, with 3 as the default.
  UpDown_DebugDecp->setRange(0, 4);
  UpDown_DebugDecp->setValue(3);
  row->addWidget(UpDown_DebugDecp);
  row->addStretch(1);
  v->addLayout(row);
}

void DebugWatch::ShowGridMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName("PopupMenu_Debug");
  QAction* remove = menu.addAction(tr("Usuń z podglądu"));
  remove->setObjectName("DebugRemove");
  QAction* removeAll = menu.addAction(tr("Usuń wszystkie"));
  removeAll->setObjectName("DebugRemoveAll");
  // Acts on the current row when the action fires; with no current row (-1), RemoveRow ignores it.
  connect(remove, &QAction::triggered, this, [this] { RemoveRow(GridUserDebug->currentRow()); });
  connect(removeAll, &QAction::triggered, this, &DebugWatch::RemoveAll);
  menu.exec(GridUserDebug->viewport()->mapToGlobal(at));
}

QStringList DebugWatch::Names() const {
  QStringList names;
  // Gives one entry per grid row, with an empty string for an empty or missing cell, so the
  // positions match rows and BuildWatch's rowEntry stays in row order.
  for (int r = 0; r < GridUserDebug->rowCount(); ++r) {
    const QTableWidgetItem* item = GridUserDebug->item(r, 0);
    names << (item ? item->text() : QString());
  }
  return names;
}

std::vector<DebugWatch::Watched> DebugWatch::WatchedRows() const {
  std::vector<Watched> rows;
  const QStringList names = Names();
  for (int r = 0; r < names.size(); ++r) {
    if (names[r].isEmpty()) continue;
    // Empty rows are skipped, but each kept row carries its own entry; a row beyond the last
    // rebuild's map gets -1.
    rows.push_back({names[r], r < static_cast<int>(rowEntry_.size()) ? rowEntry_[static_cast<std::size_t>(r)] : -1});
  }
  return rows;
}

bool DebugWatch::AddName(const QString& name) {
  // Empty names and names already watched are refused with false.
  if (name.isEmpty() || Names().contains(name)) return false;
  const QTableWidgetItem* first = GridUserDebug->item(0, 0);
  int row = 0;
  // An empty first row is filled in place; otherwise a row is appended until kMaxRows, after which
  // the last row's name is overwritten.
  if (first && !first->text().isEmpty()) {
    // A full grid takes the new name in its last row.
    if (GridUserDebug->rowCount() < kMaxRows) GridUserDebug->insertRow(GridUserDebug->rowCount());
    row = GridUserDebug->rowCount() - 1;
  }
  GridUserDebug->setItem(row, 0, new QTableWidgetItem(name));
  GridUserDebug->setItem(row, 1, new QTableWidgetItem());
  if (variableTable_) Rebuild(variableTable_());
  emit namesChanged();
  return true;
}

void DebugWatch::RemoveRow(int row) {
  if (row < 0 || row >= GridUserDebug->rowCount()) return;
  // The only row is blanked rather than removed, so the grid never loses its last row. Rows out of
  // range are ignored.
  if (GridUserDebug->rowCount() == 1) {
    GridUserDebug->setItem(0, 0, new QTableWidgetItem());
    GridUserDebug->setItem(0, 1, new QTableWidgetItem());
  } else {
    GridUserDebug->removeRow(row);
  }
  if (variableTable_) Rebuild(variableTable_());
  emit namesChanged();
}

void DebugWatch::RemoveAll() {
  // Leaves the same single blank row as a new panel, and emits namesChanged even if the grid was
  // already empty.
  GridUserDebug->setRowCount(1);
  GridUserDebug->setItem(0, 0, new QTableWidgetItem());
  GridUserDebug->setItem(0, 1, new QTableWidgetItem());
  if (variableTable_) Rebuild(variableTable_());
  emit namesChanged();
}

const char* DebugWatch::Rebuild(const std::vector<std::string>& variables, const Refusal& refuse) {
  std::vector<std::string> names;
  // Names are converted from UTF-8 to Windows-1250 so they compare equal to the compiler's
  // variable table.
  for (const QString& n : Names()) names.push_back(kvl::Utf8ToCp1250(n.toStdString()));
  const debugger::WatchBuild b = debugger::BuildWatch(names, variables, list_, refuse);
  // The comparison runs before the assignments, so listChanged fires only when the entries or the
  // row map really moved.
  const bool changed = b.list != list_ || b.rowEntry != rowEntry_;
  list_ = b.list;
  entries_ = b.entries;
  rowEntry_ = b.rowEntry;
  for (int r = 0; r < GridUserDebug->rowCount(); ++r) {
    QTableWidgetItem* item = GridUserDebug->item(r, 0);
    if (!item) continue;
    // rowEntry_ holds one element per row, because BuildWatch pushes one element for each name
    // Names returned.
    const bool none = !item->text().isEmpty() && rowEntry_[static_cast<std::size_t>(r)] < 0;
    item->setToolTip(none ? tr("Nie jest podglądane: to nie jest zmienna programu ani rejestr z numerem.") : QString());
  }
  if (changed) emit listChanged();
  return b.refusal;
}

int DebugWatch::DecimalPlaces() const { return UpDown_DebugDecp->value(); }

void DebugWatch::ShowValues(const devlink::WatchValues& values, const std::vector<bool>& changed, bool fresh) {
  for (int r = 0; r < GridUserDebug->rowCount(); ++r) {
    const QTableWidgetItem* name = GridUserDebug->item(r, 0);
    if (!name || name->text().isEmpty()) continue;
    const int entry = r < static_cast<int>(rowEntry_.size()) ? rowEntry_[static_cast<std::size_t>(r)] : -1;
    QString text;
    bool isChanged = false;
    // A row with an entry shows its value (width 9, with the chosen places) when the values are
    // fresh, or "..." when they are not; a row without an entry shows nothing.
    if (entry >= 0 && fresh) {
      text = QString::fromStdString(numfmt::FormatFixed(values[static_cast<std::size_t>(entry)], 9, DecimalPlaces()));
      // A missing changed flag counts as unchanged.
      isChanged = entry < static_cast<int>(changed.size()) && changed[static_cast<std::size_t>(entry)];
    } else if (entry >= 0) {
      text = "...";
    }
    QTableWidgetItem* cell = GridUserDebug->item(r, 1);
    // A missing value cell is created, so the colour and font below always have a cell to go on.
    if (!cell) GridUserDebug->setItem(r, 1, cell = new QTableWidgetItem());
    if (cell->text() != text) cell->setText(text);
    cell->setForeground(isChanged ? QBrush(kChangedText) : palette().brush(QPalette::Text));
    QFont f = cell->font();
    f.setBold(isChanged);
    cell->setFont(f);
  }
}

void DebugWatch::AttachLists(QListWidget* registers, QListWidget* variables,
                             std::function<std::vector<std::string>()> variableTable) {
  // Every later rebuild from AddName, RemoveRow and RemoveAll takes the variable table from this
  // callback; while it is unset, those edits skip the rebuild.
  variableTable_ = std::move(variableTable);
  for (QListWidget* list : {registers, variables}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
      // The right button picks the item under the mouse, as the left does.
      if (QListWidgetItem* under = list->itemAt(at)) list->setCurrentItem(under);
      QMenu menu(this);
      menu.setObjectName("PopupMenu_DebugAdd");
      QAction* add = menu.addAction(tr("Dodaj do poglądu"));
      add->setObjectName("DebugAdd");
      // Add is disabled when neither the click nor an earlier selection gave a current item.
      add->setEnabled(list->currentItem() != nullptr);
      connect(add, &QAction::triggered, this, [this, list] { AddFromList(list); });
      menu.exec(list->viewport()->mapToGlobal(at));
    });
  }
  // Only the variable list adds on a double click.
  connect(variables, &QListWidget::itemDoubleClicked, this, [this, variables] { AddFromList(variables); });
  // This property marks the register list, so AddFromList asks for an index only for names taken
  // from it.
  registers->setProperty("watchRegisters", true);
}

void DebugWatch::AddFromList(QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  if (!item) return;
  QString name = item->text().trimmed();
  // The name is trimmed, and an indexed register gets the dialog's value appended; AddName still
  // refuses the result if it is already watched.
  if (list->property("watchRegisters").toBool() && IndexedRegister(name)) name += AskRegisterIndex(name);
  AddName(name);
}

QString DebugWatch::AskRegisterIndex(const QString&) {
  // The dialog is created once, parented to the panel, reused, and placed at the mouse.
  if (!getVal_) getVal_ = new TFGetVal(this);
  getVal_->move(QCursor::pos());
  getVal_->exec();
  return getVal_->Value();
}
