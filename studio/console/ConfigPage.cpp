/*
 * Configuration page: one tab holds a tree of parameter groups (axes, inputs, analog inputs) and a
 * grid of the chosen group's parameters; the other holds the CommPage. The page keeps params_
 * (what the page shows), controllerValues_ (the controller's last known values) and writing_ (what
 * a running write sent). A row counts as edited, and is drawn bold, where params_ differs from
 * controllerValues_. Texts a parameter would not accept wait in refused_, keyed by kind, group and
 * row, and block any write, save or comparison. Controller reads arrive through TakeBlocksRead and
 * file loads through LoadSettingsFile; both go through ShowNewValues. A finished write reaches
 * TakeWriteEnded.
 */
#include "ConfigPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "CommPage.h"
#include "CompareSettings.h"
#include "ConsoleWindow.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "ParamBlocks.h"
#include "ProgramPage.h"
#include "ValueEntry.h"

using params::GroupKind;

namespace {

// The grid has four columns: row number, key, title and value.
constexpr int kValueColumn = 3;
// Each tree item carries its GroupKind and group index in these roles; a group of -1 marks a
// top-level heading.
constexpr int kKindRole = Qt::UserRole;
constexpr int kGroupRole = Qt::UserRole + 1;
const QColor kHeaderGrey(110, 110, 110);
const QColor kClickedRow(200, 200, 200);

// Parameter titles and help texts are translated in the "ParamTable" context, apart from the
// page's own tr() texts.
QString Tr(const char* text) { return QCoreApplication::translate("ParamTable", text); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Calls `visit` with every row of the page's axis, input and analog groups
// until it returns true.
template <typename Visit>
bool AnyRow(const params::DeviceParams& params, Visit visit) {
  // Walks axis, then input, then analog groups. A visitor that always returns false visits every
  // row.
  for (GroupKind kind : {GroupKind::Axis, GroupKind::Input, GroupKind::Analog})
    for (int g = 0; g < params::GroupCount(kind); ++g)
      for (int r = 0; r < static_cast<int>(params.At(kind, g).size()); ++r)
        if (visit(kind, g, r)) return true;
  return false;
}

// The value cells take the keys of numeric boxes only.
class ValueDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Installed only on the value column, in BuildDrivesTab.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) InstallNumberKeyFilter(editor);
    return editor;
  }
};

}  // namespace

ConfigPage::ConfigPage(console::TFMain& console, QWidget* parent) : QWidget(parent), console_(console) {
  setObjectName("ConfigPage");
  PageControlConfig = new QTabWidget(this);
  PageControlConfig->setObjectName("PageControlConfig");
  auto* drives = new QWidget;
  drives->setObjectName("TabDrivesIO");
  BuildDrivesTab(drives);
  auto* comm = new QWidget;
  comm->setObjectName("TabCommunication");
  commPage_ = new CommPage(comm);
  (new QVBoxLayout(comm))->addWidget(commPage_);
  PageControlConfig->addTab(drives, QString());
  PageControlConfig->addTab(comm, QString());

  auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    return b;
  };
  Btn_ReadParamFromDevice = button("Btn_ReadParamFromDevice");
  Btn_SaveParamToDevice = button("Btn_SaveParamToDevice");
  Btn_RestoreFactory = button("Btn_RestoreFactory");
  Btn_CompareSettings = button("Btn_CompareSettings");
  Label_ConfigNote = new QLabel(this);
  Label_ConfigNote->setObjectName("Label_ConfigNote");
  Label_ConfigNote->setWordWrap(true);
  Label_ConfigNote->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Btn_ReadParamFromDevice);
  buttons->addWidget(Btn_SaveParamToDevice);
  buttons->addWidget(Btn_RestoreFactory);
  buttons->addStretch();
  buttons->addWidget(Btn_CompareSettings);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControlConfig, 1);
  layout->addWidget(Label_ConfigNote);
  layout->addLayout(buttons);

  connect(Btn_ReadParamFromDevice, &QPushButton::clicked, this, &ConfigPage::Btn_ReadParamFromDeviceClick);
  connect(Btn_SaveParamToDevice, &QPushButton::clicked, this, &ConfigPage::Btn_SaveParamToDeviceClick);
  connect(Btn_RestoreFactory, &QPushButton::clicked, this, &ConfigPage::Btn_RestoreFactoryClick);
  connect(Btn_CompareSettings, &QPushButton::clicked, this, &ConfigPage::Btn_CompareClick);
  connect(&console_, &console::TFMain::settingsBlocksRead, this, &ConfigPage::TakeBlocksRead);
  connect(&console_, &console::TFMain::settingsWriteEnded, this, &ConfigPage::TakeWriteEnded);
  // The comm baseline starts equal to the comm page's initial indices, so before any read the comm
  // tab counts as unedited.
  controllerComm_ = commPage_->Settings();
  // The tree must exist before RetranslateUi, which names its three top-level items. With nothing
  // selected, FillParamGrid shows one blank row.
  BuildParamTree();
  RetranslateUi();
  FillParamGrid();
}

void ConfigPage::BuildDrivesTab(QWidget* tab) {
  TreeParams = new QTreeWidget(tab);
  TreeParams->setObjectName("TreeParams");
  TreeParams->setHeaderHidden(true);
  // Needed for the hover style below.
  TreeParams->setMouseTracking(true);
  TreeParams->setFixedWidth(130);
  TreeParams->setStyleSheet(
      "QTreeView::item:selected { background: rgb(170, 212, 255); color: black; }"
      "QTreeView::item:hover:!selected { background: rgb(224, 224, 224); }");
  Edit_ParamGroupName = new QLineEdit(tab);
  Edit_ParamGroupName->setObjectName("Edit_ParamGroupName");
  Edit_ParamGroupName->setReadOnly(true);
  ParamGrid = new QTableWidget(0, 4, tab);
  ParamGrid->setObjectName("ParamGrid");
  ParamGrid->verticalHeader()->hide();
  ParamGrid->setWordWrap(true);
  ParamGrid->setSelectionMode(QAbstractItemView::NoSelection);
  // AnyKeyPressed lets typing over a value cell start an edit.
  ParamGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
  ParamGrid->setItemDelegateForColumn(kValueColumn, new ValueDelegate(ParamGrid));
  ParamGrid->horizontalHeader()->setStyleSheet(
      QString("QHeaderView::section { background: rgb(%1, %2, %3); color: white; border: 1px solid grey; }")
          .arg(kHeaderGrey.red())
          .arg(kHeaderGrey.green())
          .arg(kHeaderGrey.blue()));
  // Widths of the four columns in pixels; the last column also stretches.
  const int widths[] = {25, 75, 230, 90};
  for (int c = 0; c < 4; ++c) ParamGrid->setColumnWidth(c, widths[c]);
  ParamGrid->horizontalHeader()->setStretchLastSection(true);
  // A child of the viewport, so the rectangle from visualItemRect (in viewport coordinates) places
  // it exactly over the cell.
  ComboBox1 = new QComboBox(ParamGrid->viewport());
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->hide();
  Label_ParamHelp = new QTextEdit(tab);
  Label_ParamHelp->setObjectName("Label_ParamHelp");
  Label_ParamHelp->setReadOnly(true);
  Label_ParamHelp->setFixedHeight(110);
  Label_ParamHelp->setTabStopDistance(24);  // the help texts indent their lists with tabs
  Btn_CopyParam = new QPushButton(tab);
  Btn_CopyParam->setObjectName("Btn_CopyParam");
  ComboBox_CopyTo = new QComboBox(tab);
  ComboBox_CopyTo->setObjectName("ComboBox_CopyTo");
  Btn_AxisConfig = new QPushButton(tab);
  Btn_AxisConfig->setObjectName("Btn_AxisConfig");
  Btn_AxisConfig->setEnabled(false);

  auto* right = new QVBoxLayout;
  right->addWidget(Edit_ParamGroupName);
  right->addWidget(ParamGrid, 1);
  right->addWidget(Label_ParamHelp);
  auto* copyRow = new QHBoxLayout;
  copyRow->addWidget(Btn_CopyParam);
  copyRow->addWidget(ComboBox_CopyTo);
  copyRow->addStretch();
  copyRow->addWidget(Btn_AxisConfig);
  right->addLayout(copyRow);
  auto* layout = new QHBoxLayout(tab);
  layout->addWidget(TreeParams);
  layout->addLayout(right, 1);

  // Both signals refill the grid. Clicking the current item again also commits an open edit.
  connect(TreeParams, &QTreeWidget::itemClicked, this, [this] { TreeParamsClick(); });
  connect(TreeParams, &QTreeWidget::currentItemChanged, this, [this] { TreeParamsClick(); });
  connect(ParamGrid, &QTableWidget::cellClicked, this, &ConfigPage::ParamGridClick);
  connect(ParamGrid, &QTableWidget::itemChanged, this, &ConfigPage::TakeCellText);
  connect(ComboBox1, &QComboBox::activated, this, &ConfigPage::ComboBox1Change);
  connect(Btn_CopyParam, &QPushButton::clicked, this, &ConfigPage::Btn_CopyParamClick);
  connect(Btn_AxisConfig, &QPushButton::clicked, this, [this] {
    // Runs only for a selected axis group, the same condition under which the button is enabled.
    if (!axisDialog_ || selection_.kind != GroupKind::Axis || selection_.group < 0) return;
    // Commits first so the typed text is in params_ before the dialog. The refill afterwards shows
    // what the dialog changed.
    CommitParamEdit();
    axisDialog_(selection_.group);
    FillParamGrid();
  });
  // Both filters are handled in eventFilter: a wheel over the viewport, and keys or a wheel over
  // the list editor.
  ParamGrid->viewport()->installEventFilter(this);
  ComboBox1->installEventFilter(this);
}

void ConfigPage::SetAxisDialog(std::function<void(int)> dialog) {
  axisDialog_ = std::move(dialog);
  Btn_AxisConfig->setEnabled(axisDialog_ && selection_.kind == GroupKind::Axis && selection_.group >= 0);
}

void ConfigPage::BuildParamTree() {
  TreeParams->clear();
  struct Heading {
    GroupKind kind;
  };
  for (GroupKind kind : {GroupKind::Axis, GroupKind::Input, GroupKind::Analog}) {
    auto* top = new QTreeWidgetItem(TreeParams);
    // Stored as an int; TreeParamsClick casts it back to GroupKind.
    top->setData(0, kKindRole, static_cast<int>(kind));
    top->setData(0, kGroupRole, -1);
    for (int g = 0; g < params::GroupCount(kind); ++g) {
      auto* child = new QTreeWidgetItem(top, {Q(params::GroupName(kind, g))});
      child->setData(0, kKindRole, static_cast<int>(kind));
      child->setData(0, kGroupRole, g);
    }
  }
  TreeParams->expandAll();
}

void ConfigPage::RetranslateUi() {
  PageControlConfig->setTabText(0, tr("Napędy / IO"));
  PageControlConfig->setTabText(1, tr("Komunikacja"));
  ParamGrid->setHorizontalHeaderLabels({tr("Nr"), tr("Parametr", "IDS_2"), tr("Opis", "IDS_3"), tr("Wartość", "IDS_4")});
  // Relies on the order BuildParamTree creates the items in: 0 axes, 1 inputs, 2 analog inputs.
  TreeParams->topLevelItem(0)->setText(0, tr("Napędy", "IDS_134"));
  TreeParams->topLevelItem(1)->setText(0, tr("Wejścia IN", "IDS_135"));
  TreeParams->topLevelItem(2)->setText(0, tr("We. 0-10V", "IDS_136"));
  Btn_CopyParam->setText(tr("Kopiuj  do:"));
  Btn_AxisConfig->setText(tr("Konfigurator "));
  Btn_ReadParamFromDevice->setText(tr("Odczytaj"));
  Btn_SaveParamToDevice->setText(tr("Zapisz"));
  Btn_RestoreFactory->setText(tr("Przywróć fabryczne"));
  Btn_CompareSettings->setText(tr("Porównaj z plikiem"));
  Btn_CompareSettings->setToolTip(
      tr("Pokazuje, czym plik ustawień różni się od strony (to zmieniłoby jego wczytanie) i od sterownika, zanim "
         "zdecydujesz, czy go wczytać."));
  // The group's name and texts follow the language; the values stay.
  if (TreeParams->currentItem()) TreeParamsClick();
}

void ConfigPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

params::Group* ConfigPage::ShownGroup() {
  // A negative group is a heading or no selection, which has no parameters.
  if (selection_.group < 0) return nullptr;
  return &params_.At(selection_.kind, selection_.group);
}

const params::Param* ConfigPage::RowParam(int row) const {
  if (selection_.group < 0) return nullptr;
  const params::Group& g = params_.At(selection_.kind, selection_.group);
  // Rows outside the group, such as the blank row, give nullptr.
  return row >= 0 && row < static_cast<int>(g.size()) ? &g[static_cast<std::size_t>(row)] : nullptr;
}

QString ConfigPage::GroupLabel(GroupKind kind, int group) const { return Q(params::GroupName(kind, group)); }

void ConfigPage::TreeParamsClick() {
  // Commits before selection_ changes, because TakeCellText stores through selection_ and the
  // refusal keys depend on it.
  CommitParamEdit();
  ComboBox1->hide();
  QTreeWidgetItem* item = TreeParams->currentItem();
  selection_ = {};
  lastRow_ = -1;
  ComboBox_CopyTo->clear();
  if (item) {
    const auto kind = static_cast<GroupKind>(item->data(0, kKindRole).toInt());
    const int group = item->data(0, kGroupRole).toInt();
    selection_ = {kind, group};
    static const char* const kHeadings[] = {QT_TR_NOOP("Konfiguracja napędów"), QT_TR_NOOP("Konfiguracja wejść-wyjść"),
                                            QT_TR_NOOP("Konfiguracja wejść 0-10V")};
    static const char* const kNames[] = {QT_TR_NOOP("Napęd M"), QT_TR_NOOP("Wejście: IN"),
                                         QT_TR_NOOP("Wejście 0-10V: AIN ")};
    // k indexes both tables by the enum value, which assumes Axis, Input and Analog are 0, 1 and
    // 2.
    const int k = static_cast<int>(kind);
    if (group < 0) {
      Edit_ParamGroupName->setText(tr(kHeadings[k]));
    } else {
      // Names are counted from 1: group 0 of the axes shows as the axis name followed by 1.
      Edit_ParamGroupName->setText(tr(kNames[k]) + QString::number(group + 1));
      // The copy list holds every group of the same kind, the shown one included; item index =
      // group index, and Btn_CopyParamClick ignores the shown group as a target.
      for (int g = 0; g < params::GroupCount(kind); ++g) ComboBox_CopyTo->addItem(GroupLabel(kind, g));
      ComboBox_CopyTo->setCurrentIndex(0);
    }
  }
  Btn_AxisConfig->setEnabled(axisDialog_ && selection_.kind == GroupKind::Axis && selection_.group >= 0);
  Label_ParamHelp->clear();
  FillParamGrid();
}

void ConfigPage::FillParamGrid() {
  // Without the blocker each new item would fire itemChanged and run TakeCellText.
  const QSignalBlocker quiet(ParamGrid);
  ComboBox1->hide();
  const params::Group* g = ShownGroup();
  if (!g) {
    ParamGrid->setRowCount(1);  // one blank row under the header
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled);
      ParamGrid->setItem(0, c, item);
    }
    return;
  }
  ParamGrid->setRowCount(static_cast<int>(g->size()));
  for (int r = 0; r < static_cast<int>(g->size()); ++r) {
    const params::Param& p = (*g)[static_cast<std::size_t>(r)];
    const auto refused = refused_.find(Key(r));
    // A refused text is shown instead of the stored value, so the user sees what they typed.
    const QString value = refused != refused_.end() ? refused->second : Q(p.Shown());
    // Column 0 shows the row index, counted from 0.
    const QString cells[] = {QString::number(r), p.def->key, Tr(p.def->title), value};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      Qt::ItemFlags flags = Qt::ItemIsEnabled;
      // List parameters are not edited in the cell; ParamGridClick puts ComboBox1 over them
      // instead.
      if (c == kValueColumn && p.def->type != params::Type::List) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      ParamGrid->setItem(r, c, item);
    }
    PaintRow(r);
  }
  GrowRows();
}

// A row grows to its tallest wrapped text plus 10 pixels and never shrinks.
void ConfigPage::GrowRows() {
  const QFontMetrics fm(ParamGrid->font());
  for (int r = 0; r < ParamGrid->rowCount(); ++r) {
    int needed = ParamGrid->verticalHeader()->defaultSectionSize();
    for (int c = 0; c < 4; ++c) {
      const QTableWidgetItem* item = ParamGrid->item(r, c);
      if (!item) continue;
      // Wraps at the column width less 10 pixels, but at least 10 pixels wide.
      const int width = std::max(10, ParamGrid->columnWidth(c) - 10);
      const QRect box = fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, item->text());
      // If the wrapped text of a 230-pixel column is 45 pixels high, the row needs 55, unless the
      // default section size is larger.
      needed = std::max(needed, box.height() + 10);
    }
    if (needed > ParamGrid->rowHeight(r)) ParamGrid->setRowHeight(r, needed);
  }
}

void ConfigPage::ParamGridClick(int row, int column) {
  ComboBox1->hide();
  if (column == kValueColumn) {
    const params::Param* p = RowParam(row);
    if (p) {
      if (p->def->type == params::Type::List) {
        ComboBox1->clear();
        for (const char* option : p->def->options) ComboBox1->addItem(option);
        // Preselects the option matching the cell text; findText gives -1 when none matches.
        ComboBox1->setCurrentIndex(ComboBox1->findText(ParamGrid->item(row, column)->text()));
        ComboBox1->setGeometry(ParamGrid->visualItemRect(ParamGrid->item(row, column)));
        // The row is kept on the box for ComboBox1Change, which runs after the user picks.
        ComboBox1->setProperty("row", row);
        ComboBox1->show();
        ComboBox1->setFocus();
      }
      Label_ParamHelp->setPlainText(Tr(p->def->title) + ":\n" + Tr(p->def->help));
      const int previous = lastRow_;
      lastRow_ = row;
      // Repaints the previous and the new row so the grey moves; PaintRow ignores -1.
      for (int r : {previous, row}) PaintRow(r);
    }
  }
  ParamGrid->viewport()->update();
}

void ConfigPage::ComboBox1Change(int index) {
  const int row = ComboBox1->property("row").toInt();
  ComboBox1->hide();
  ParamGrid->setFocus();
  // setText fires itemChanged, so a picked option is stored through TakeCellText just like typed
  // text.
  if (index >= 0 && ParamGrid->item(row, kValueColumn)) ParamGrid->item(row, kValueColumn)->setText(ComboBox1->itemText(index));
}

bool ConfigPage::eventFilter(QObject* watched, QEvent* event) {
  // A scroll moves the cells from under the list editor: it goes.
  if (watched == ParamGrid->viewport() && event->type() == QEvent::Wheel) ComboBox1->hide();
  // The list editor changes its value only through its open list: a wheel
  // turned or a key pressed over the closed box would pick another option
  // unseen. Keys that open the list, leave or close it still work.
  const bool keyOrWheel = event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress;
  if (watched == ComboBox1 && keyOrWheel && !ComboBox1->view()->isVisible()) {
    if (event->type() == QEvent::Wheel) return true;
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Space, F4 and Alt with Up or Down open the list.
      const bool opens = key->key() == Qt::Key_Space || key->key() == Qt::Key_F4 ||
                         ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up));
      if (key->key() == Qt::Key_Escape) {
        ComboBox1->hide();
        ParamGrid->setFocus();
        return true;
      }
      // Tab and Backtab pass so focus can leave; any other key is swallowed.
      if (!opens && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool ConfigPage::CommitParamEdit() {
  // An editor still open (the user typed and went straight for a button or
  // a menu) hands its text over first.
  for (int r = 0; r < ParamGrid->rowCount(); ++r) {
    // Looks for an open value editor in each row.
    QWidget* editor = ParamGrid->indexWidget(ParamGrid->model()->index(r, kValueColumn));
    if (!editor) continue;
    QAbstractItemDelegate* delegate = ParamGrid->itemDelegateForColumn(kValueColumn);
    // commitData writes the editor's text into the item, which runs TakeCellText; closeEditor then
    // removes the editor.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  // True only when no refused text remains in any group, not only the shown one.
  return refused_.empty();
}

void ConfigPage::TakeCellText(QTableWidgetItem* item) {
  if (item->column() != kValueColumn) return;
  const params::Param* p = RowParam(item->row());
  if (!p) return;
  const int row = item->row();
  const QString text = item->text();
  // An edit made after "Odczytaj" (whose read may not have come yet) is one
  // the user has not agreed to lose.
  readAsked_ = false;
  // Text equal to the stored value needs no store; only an earlier refusal is dropped.
  if (text.toStdString() == p->Shown()) {
    refused_.erase(Key(row));
  } else if (StoreValue(selection_.kind, selection_.group, p->def->key, text, true)) {
    refused_.erase(Key(row));
    // The number as kept: with the system's decimal sign.
    if (Q(p->Shown()) != text) {
      const QSignalBlocker quiet(ParamGrid);
      // The blocker keeps the reformatted text from running TakeCellText again.
      item->setText(Q(p->Shown()));
    }
  } else {
    // Never mistaken for the parameter's value: it stays, marked, and a
    // write or save names it.
    refused_[Key(row)] = text;
  }
  PaintRow(row);
}

bool ConfigPage::IsEdited(GroupKind kind, int group, int row) const {
  const params::Group& now = params_.At(kind, group);
  const params::Group& before = controllerValues_.At(kind, group);
  if (row < 0 || row >= static_cast<int>(now.size())) return false;
  const auto i = static_cast<std::size_t>(row);
  // Compares with controllerValues_, so values loaded from a file count as edited until a write
  // completes. A change in the exact flag alone also counts.
  return now[i].Shown() != before[i].Shown() || now[i].exact != before[i].exact;
}

// Refused texts on light red, the clicked row on grey; edited values in bold
// until they reach the controller.
void ConfigPage::PaintRow(int row) {
  // Guards against -1 from lastRow_, rows outside the grid and the blank row.
  if (row < 0 || row >= ParamGrid->rowCount() || !RowParam(row)) return;
  const QSignalBlocker quiet(ParamGrid);
  const bool refused = refused_.count(Key(row)) > 0;
  const bool edited = refused || IsEdited(selection_.kind, selection_.group, row);
  for (int c = 0; c < 4; ++c) {
    QTableWidgetItem* item = ParamGrid->item(row, c);
    if (!item) continue;
    const bool error = refused && c == kValueColumn;
    // Error colour goes before the clicked grey, and the grey before the base colour.
    item->setBackground(error ? ToQColor(colors::kError) : row == lastRow_ ? kClickedRow : palette().color(QPalette::Base));
    QFont font = ParamGrid->font();
    // Bold marks both the key column (1) and the value.
    font.setBold(edited && (c == kValueColumn || c == 1));
    item->setFont(font);
    if (c == kValueColumn)
      item->setToolTip(edited ? tr("Zmieniono na stronie; sterownik ma jeszcze poprzednią wartość, dopóki nie naciśniesz "
                                   "„Zapisz”.")
                              : QString());
  }
}

void ConfigPage::ShowNote(const QString& text, bool error) {
  Label_ConfigNote->setText(text);
  QPalette p = palette();
  // The error colour is chosen against the window background.
  if (error) p.setColor(QPalette::WindowText, ErrorTextOn(p.color(QPalette::Window)));
  Label_ConfigNote->setPalette(p);
  // Empty text hides the note.
  Label_ConfigNote->setVisible(!text.isEmpty());
}

bool ConfigPage::SetParamValue(params::GroupKind kind, int group, const char* key, const QString& text, bool tell) {
  const bool taken = StoreValue(kind, group, key, text, tell);
  // Refills only if the changed group is the one shown.
  if (taken && kind == selection_.kind && group == selection_.group) FillParamGrid();
  return taken;
}

bool ConfigPage::StoreValue(params::GroupKind kind, int group, const char* key, const QString& text, bool tell) {
  const std::string value = text.toStdString();
  // Only Ok counts as taken. TooLong warns when tell is set; any other result returns false
  // silently.
  const params::SetResult result = params_.Set(kind, group, key, value);
  if (result == params::SetResult::TooLong && tell)
    msgbox::Show(this, msgbox::Kind::Warning, tr("Wartość parametru"),
                 tr("Wartość parametru %1 (%2) ma %3 znaków, a parametr mieści najwyżej %4. Wpisz krótszą "
                    "wartość, na przykład z mniejszą liczbą cyfr po przecinku.")
                     .arg(key, GroupLabel(kind, group))
                     .arg(value.size())
                     .arg(params::kMaxValueLength));
  return result == params::SetResult::Ok;
}

void ConfigPage::Btn_CopyParamClick() {
  CommitParamEdit();
  const int target = ComboBox_CopyTo->currentIndex();
  // A heading, an empty list or the shown group as target does nothing.
  if (selection_.group < 0 || target < 0 || target == selection_.group) return;
  const QString from = GroupLabel(selection_.kind, selection_.group);
  const QString to = GroupLabel(selection_.kind, target);
  if (!msgbox::AskOkCancel(this, msgbox::Kind::Warning, tr("Kopiowanie parametrów"),
                           tr("Skopiować wszystkie parametry %1 do %2? Wartości %2 na stronie zostaną zastąpione "
                              "wartościami %1; do sterownika trafią po naciśnięciu „Zapisz”.")
                               .arg(from, to)))
    return;
  // The target is never the shown group, so the grid needs no refill. The copied rows become edits
  // against controllerValues_.
  params_.CopyGroup(selection_.kind, selection_.group, target);
  ShowNote(tr("Skopiowano parametry %1 do %2. Zmiany nie są jeszcze zapisane w sterowniku.").arg(from, to), false);
}

void ConfigPage::TakeBlocksRead() {
  const ParameterBlocks& b = console_.Blocks();
  // The read replaces everything when the user asked for it or nothing would be lost. If the user
  // edited after asking, TakeCellText cleared readAsked_, so those edits are kept.
  const bool replace = readAsked_ || !HasUnsavedEdits();
  readAsked_ = false;
  // Dropping the loaded file's blocks makes later writes build on the controller's blocks.
  loaded_.reset();
  params::CommSettings comm = controllerComm_;
  params::FillCommSettings(b.comm, comm);
  // Compared with the old baseline before it is replaced: the comm tab follows the controller only
  // if replacing or still unedited.
  if (replace || commPage_->Settings() == controllerComm_) commPage_->FillCommPage(b.comm);
  controllerComm_ = comm;
  // fromController is true, so the read also becomes the new controllerValues_.
  ShowNewValues([&](params::DeviceParams& p) { params::BlocksToParams(b, p); }, replace, true);
  if (replace) ShowNote({}, false);
  else
    ShowNote(tr("Ustawienia odczytane ze sterownika. Zmiany na stronie, których sterownik jeszcze nie ma, zostały "
                "zachowane (pogrubione); „Zapisz” je wyśle."),
             false);
}

void ConfigPage::TakeWriteEnded(bool complete, std::uint8_t written) {
  // Only a write this page started, with writing_ set, is handled.
  if (!writing_) return;
  if (complete) {
    // What was sent becomes the baseline, so those rows lose their bold on the refill below. Edits
    // made during the write differ from it and stay bold.
    controllerValues_ = *writing_;
    controllerComm_ = *writingComm_;
    ShowNote({}, false);
  } else {
    ShowNote(tr("Zapis ustawień nie został dokończony. %1 Zmiany na stronie zostały zachowane: gdy sterownik znów "
                "odpowiada, naciśnij „Zapisz”, aby wysłać całą konfigurację ponownie.")
                 .arg(WrittenText(written)),
             true);
  }
  writing_.reset();
  writingComm_.reset();
  FillParamGrid();
}

QString ConfigPage::WrittenText(std::uint8_t written) {
  QStringList reached, missing;
  // Bit a marks axis a + 1. A mask with only bits 0 and 1 set lists M1 and M2 as reached and
  // everything else as missing.
  for (int a = 0; a < devlink::kAxisCount; ++a) (written & (1u << a) ? reached : missing) << QString("M%1").arg(a + 1);
  (written & SettingsChains::kInputsWritten ? reached : missing) << tr("wejścia IN1–IN20");
  (written & SettingsChains::kAnalogWritten ? reached : missing) << tr("wejścia AIN1–AIN2");
  (written & SettingsChains::kCommWritten ? reached : missing) << tr("komunikacja");
  if (reached.isEmpty()) return tr("Do sterownika nie dotarła żadna grupa ustawień.");
  if (missing.isEmpty()) return tr("Do sterownika dotarły wszystkie grupy ustawień.");
  return tr("Do sterownika dotarły: %1; nie dotarły: %2.").arg(reached.join(", "), missing.join(", "));
}

bool ConfigPage::HasUnsavedEdits() {
  CommitParamEdit();
  // Refused texts, a comm tab different from the controller's, or any edited row.
  if (!refused_.empty() || !(commPage_->Settings() == controllerComm_)) return true;
  return AnyRow(params_, [this](GroupKind kind, int g, int r) { return IsEdited(kind, g, r); });
}

bool ConfigPage::ConfirmReplacingEdits(const QString& action) {
  if (!HasUnsavedEdits()) return true;
  return msgbox::AskOkCancel(this, msgbox::Kind::Warning, action,
                             tr("Na stronie „Konfiguracja” są zmiany, których sterownik jeszcze nie ma (pogrubione). "
                                "„%1” je porzuci. Kontynuować? Aby je zachować, wybierz „Anuluj” i naciśnij „Zapisz” "
                                "lub zapisz je do pliku.")
                                 .arg(action));
}

// New values replace what the grid shows, including a text typed but not
// yet taken: taken afterwards, it would undo the new value. Without
// `replaceEdits` the user's edits stay and only the rest follows.
void ConfigPage::ShowNewValues(const std::function<void(params::DeviceParams&)>& take, bool replaceEdits,
                               bool fromController) {
  CommitParamEdit();
  holdsConfiguration_ = true;
  lastRow_ = -1;
  // fresh starts as a copy of params_, so whatever take leaves untouched keeps the page's value.
  params::DeviceParams fresh = params_;
  take(fresh);
  if (replaceEdits) {
    refused_.clear();
    params_ = fresh;
  } else {
    AnyRow(params_, [&](GroupKind kind, int g, int r) {
      // Rows that are edited or refused keep the page's value; every other row takes the new one.
      // The refusal key is kind as an int, group and row.
      if (!IsEdited(kind, g, r) && !refused_.count({static_cast<int>(kind), g, r}))
        params_.At(kind, g)[static_cast<std::size_t>(r)] = fresh.At(kind, g)[static_cast<std::size_t>(r)];
      return false;
    });
  }
  // The baseline takes the new values even for the kept rows, so those rows still differ and stay
  // bold.
  if (fromController) controllerValues_ = fresh;
  // With nothing selected, the first heading is selected; TreeParamsClick then refills the grid.
  if (!TreeParams->currentItem()) TreeParams->setCurrentItem(TreeParams->topLevelItem(0));
  TreeParamsClick();
}

std::optional<ParameterBlocks> ConfigPage::PageBlocks(const QString& caption) {
  // A value on screen that is not the parameter's stops the write: what is
  // sent must be what is shown.
  if (!CommitParamEdit()) {
    // Names only the first entry refused_ yields; the others wait for the next attempt.
    const auto& [key, text] = *refused_.begin();
    const auto kind = static_cast<GroupKind>(std::get<0>(key));
    const int group = std::get<1>(key);
    const params::Group& g = params_.At(kind, group);
    const auto row = static_cast<std::size_t>(std::get<2>(key));
    msgbox::Show(this, msgbox::Kind::Error, caption,
                 tr("Parametr %1 w grupie %2 ma wartość „%3”, której nie można przyjąć. Popraw ją i spróbuj "
                    "ponownie; nic nie zostało wysłane ani zapisane.")
                     .arg(row < g.size() ? g[row].def->key : "", GroupLabel(kind, group), text));
    return std::nullopt;
  }
  // Starts from a loaded file's blocks while they are not yet written, else from the controller's,
  // then writes params_ over them.
  ParameterBlocks blocks = loaded_ ? *loaded_ : console_.Blocks();
  // Range limits are shown in the same exact number format the page uses.
  const auto number = [](double v) { return Q(numfmt::FormatExact(static_cast<float>(v))); };
  if (const auto error = params::ParamsToBlocks(params_, blocks); error && error->outOfRange) {
    msgbox::Show(this, msgbox::Kind::Error, caption,
                 tr("Parametr %1 w grupie %2 ma wartość %3 spoza zakresu %4..%5. Popraw ją i spróbuj ponownie; nic "
                    "nie zostało wysłane ani zapisane.")
                     .arg(Q(error->key), GroupLabel(error->kind, error->group), Q(error->text), number(error->minimum),
                          number(error->maximum)));
    return std::nullopt;
  } else if (error && error->tooSmall) {
    msgbox::Show(this, msgbox::Kind::Error, caption,
                 tr("Parametr %1 w grupie %2 ma wartość %3, zbyt małą, by sterownik ją przechował: dotarłoby 0. "
                    "Wpisz 0 albo większą wartość; nic nie zostało wysłane ani zapisane.")
                     .arg(Q(error->key), GroupLabel(error->kind, error->group), Q(error->text)));
    return std::nullopt;
  } else if (error) {
    msgbox::Show(this, msgbox::Kind::Error, caption,
                 tr("Parametr %1 w grupie %2 ma wartość „%3”, która nie jest liczbą. Popraw ją i spróbuj "
                    "ponownie; nic nie zostało wysłane ani zapisane.")
                     .arg(Q(error->key), GroupLabel(error->kind, error->group), Q(error->text)));
    return std::nullopt;
  }
  // The comm block always comes from the comm tab.
  blocks.comm = commPage_->BuildCommBlock();
  return blocks;
}

void ConfigPage::Btn_ReadParamFromDeviceClick() {
  // A second click while the read runs would start it over, and the
  // replies to the first would no longer fit.
  if (console_.SettingsReadRunning()) return;
  if (!ConfirmReplacingEdits(tr("Odczytaj"))) return;
  // Marks the read as asked for, so TakeBlocksRead replaces every edit.
  readAsked_ = true;
  console_.StartSettingsRead();
}

void ConfigPage::Btn_SaveParamToDeviceClick() {
  // holdsConfiguration_ is set only in ShowNewValues, after a read or a file load.
  if (!holdsConfiguration_) {
    msgbox::Show(this, msgbox::Kind::Warning, tr("Zapis ustawień", "IDS_192"),
                 tr("Na stronie nie ma jeszcze ustawień sterownika: odczytaj je („Odczytaj”) lub wczytaj z pliku, "
                    "zmień i zapisz."));
    return;
  }
  const auto blocks = PageBlocks(tr("Zapis ustawień", "IDS_192"));
  if (!blocks) return;
  // Snapshots are taken before sending, so edits made during the write are not taken as written.
  const params::DeviceParams sending = params_;
  const params::CommSettings sendingComm = commPage_->Settings();
  // The second argument says whether the blocks came from a file. If the write is refused, nothing
  // here changes.
  if (!console_.WriteSettings(*blocks, loaded_.has_value())) return;
  loaded_.reset();
  writing_ = sending;
  writingComm_ = sendingComm;
  ShowNote({}, false);
}

void ConfigPage::Btn_RestoreFactoryClick() {
  if (!msgbox::AskOkCancel(this, msgbox::Kind::Warning, tr("Ustawienia fabryczne", "IDS_295"),
                           tr("Przywrócić do ustawień fabrycznych?", "IDS_294")))
    return;
  // Asked after the factory question, so a cancelled restore never asks about edits.
  if (!ConfirmReplacingEdits(tr("Przywróć fabryczne"))) return;
  // Like a read, the next blocks that arrive replace every edit.
  readAsked_ = true;
  console_.RestoreFactorySettings();
}

QString ConfigPage::ChooseFile(bool save) {
  // When set, chooseFile_ is used instead of the file dialogs.
  if (chooseFile_) return chooseFile_(save);
  const QString filter = "QTR316 config (*.cfg)";
  return save ? QFileDialog::getSaveFileName(this, tr("Zapisz program"), QString(), filter)
              : QFileDialog::getOpenFileName(this, tr("Otwórz plik programu"), QString(), filter);
}

settingsfile::Settings ConfigPage::PageSettings(const ParameterBlocks& blocks) const {
  settingsfile::Settings settings{blocks, commPage_->Settings()};
  // The activation as the program page shows it: the file is what the user
  // sees, whether or not it was written to the controller yet.
  if (const ProgramPage* program = console_.ProgramTab())
    if (const auto shown = program->ShownActivation()) settings.blocks.activation = *shown;
  return settings;
}

settingsfile::Settings ConfigPage::ControllerSettings() const {
  settingsfile::Settings s{console_.Blocks(), {}};
  params::FillCommSettings(s.blocks.comm, s.comm);
  return s;
}

void ConfigPage::SaveSettingsToFile() {
  QString path = ChooseFile(true);
  if (path.isEmpty()) return;
  // ".cfg" is added only when the name has no suffix at all.
  if (QFileInfo(path).suffix().isEmpty()) path += ".cfg";
  SaveSettingsFile(path);
}

bool ConfigPage::SaveSettingsFile(const QString& path, QString* error) {
  // Reports into *error when the caller passes one, else in a box; always returns false.
  const auto fail = [&](const QString& text) {
    if (error) *error = text;
    else msgbox::Show(this, msgbox::Kind::Warning, tr("Zapis do pliku"), text);
    return false;
  };
  // Before a read or a load the page holds only the table's initial values:
  // a file of those would put zeros into a controller it is loaded for.
  if (!holdsConfiguration_)
    return fail(tr("Na stronie nie ma jeszcze ustawień sterownika: odczytaj je ze sterownika („Odczytaj”) lub "
                   "wczytaj z pliku, potem zapisz plik."));
  const auto blocks = PageBlocks(tr("Zapis do pliku"));
  if (!blocks) {
    // PageBlocks has named the parameter in its own box already.
    if (error) *error = tr("Nie zapisano pliku %1: popraw wskazaną wartość parametru i zapisz ponownie.").arg(path);
    return false;
  }
  if (settingsfile::Save(path.toStdString(), PageSettings(*blocks))) return true;
  return fail(tr("Nie udało się zapisać pliku %1. Sprawdź, czy folder istnieje i czy masz prawo zapisu, i "
                 "spróbuj ponownie.")
                  .arg(path));
}

void ConfigPage::ReadSettingsFromFile() {
  const QString path = ChooseFile(false);
  if (!path.isEmpty()) LoadSettingsFile(path);
}

QString ConfigPage::LoadErrorText(const QString& path, const settingsfile::LoadError& e) const {
  QString text;
  // An empty section means the file could not be read at all.
  if (e.section.empty())
    text = tr("Nie można odczytać pliku %1. Sprawdź, czy plik istnieje i czy masz prawo odczytu.").arg(path);
  else if (e.missing)
    text = tr("Plik %1 nie jest pełnym plikiem ustawień QTR316: brak klucza %2 w sekcji [%3]. Ustawienia na "
              "stronie nie zostały zmienione; wybierz inny plik.")
               .arg(path, Q(e.key), Q(e.section));
  else
    text = tr("Plik %1 jest uszkodzony: klucz %2 w sekcji [%3] ma wartość „%4”, której sterownik nie przyjmie. "
              "Ustawienia na stronie nie zostały zmienione; popraw plik lub wybierz inny.")
               .arg(path, Q(e.key), Q(e.section), Q(e.value));
  return text;
}

void ConfigPage::ShowLoadError(const QString& path, const settingsfile::LoadError& e) {
  msgbox::Show(this, msgbox::Kind::Error, tr("Odczyt pliku ustawień"), LoadErrorText(path, e));
}

bool ConfigPage::LoadSettingsFile(const QString& path, QString* error) {
  const settingsfile::LoadResult r = settingsfile::Load(path.toStdString());
  // A file that fails to load leaves the page untouched and asks nothing.
  if (!r.settings) {
    if (error) *error = LoadErrorText(path, r.error);
    else ShowLoadError(path, r.error);
    return false;
  }
  // Asked only after the file loaded, so a bad file never asks about edits.
  if (!ConfirmReplacingEdits(tr("Odczytaj konfigurację z pliku"))) return false;
  // Kept so PageBlocks and the next write build on the file's blocks.
  loaded_ = r.settings->blocks;
  commPage_->Show(r.settings->comm);
  // The file's program activation belongs on the program page, which
  // writes it to the controller ("Zapisz do sterownika").
  if (ProgramPage* program = console_.ProgramTab()) program->ShowActivation(r.settings->blocks.activation);
  // The file's values are edits until written: the controller has its own.
  ShowNewValues([&](params::DeviceParams& p) { params::BlocksToParams(r.settings->blocks, p); }, true, false);
  if (!r.missing.empty()) {
    QStringList keys;
    for (const auto& m : r.missing) keys << QString("[%1] %2").arg(Q(m.section), Q(m.key));
    // At most 12 keys are listed: with 15 missing, the first 12 appear followed by a note for 3
    // more.
    constexpr int kListed = 12;
    QString list = QStringList(keys.mid(0, kListed)).join(", ");
    if (keys.size() > kListed) list += tr(" i %n innych", nullptr, static_cast<int>(keys.size() - kListed));
    const QString text = tr("Plik %1 nie zawiera wszystkich ustawień (zapisała go inna wersja programu). Brakujące "
                            "klucze przyjęły wartości domyślne: %2. Sprawdź je przed naciśnięciem „Zapisz”.")
                             .arg(path, list);
    ShowNote(text, false);
    // A caller passing error gets no box, but the note still shows.
    if (!error) msgbox::Show(this, msgbox::Kind::Warning, tr("Odczyt pliku ustawień"), text);
  }
  return true;
}

void ConfigPage::Btn_CompareClick() {
  const QString path = ChooseFile(false);
  if (path.isEmpty()) return;
  const settingsfile::LoadResult r = settingsfile::Load(path.toStdString());
  if (!r.settings) {
    ShowLoadError(path, r.error);
    return;
  }
  // What loading would replace is the page; what "Zapisz" would change is
  // the controller's. Before any read or load the page holds no settings.
  std::optional<settingsfile::Settings> page;
  if (holdsConfiguration_) {
    const auto blocks = PageBlocks(tr("Porównanie ustawień"));
    // A refused or invalid page value stops the comparison after PageBlocks has shown its box.
    if (!blocks) return;
    page = PageSettings(*blocks);
  }
  std::optional<settingsfile::Settings> controller;
  if (console_.SettingsRead()) controller = ControllerSettings();
  // Without page settings the file is compared with itself for the page column, so no page cell
  // differs.
  const auto rows = settingsfile::CompareWithPageAndController(*r.settings, page ? *page : *r.settings, controller);
  // The dialog is created once and reused, so its loadRequested connection is made only once.
  if (!compare_) {
    compare_ = new TFCompareSettings(this);
    compare_->setWindowFlag(Qt::Dialog);
    connect(compare_, &TFCompareSettings::loadRequested, this, [this](const QString& path) { LoadSettingsFile(path); });
  }
  compare_->ShowDifferences(path, rows, controller.has_value());
}
