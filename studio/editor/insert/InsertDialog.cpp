/*
 * Provides the building blocks of the insert dialogs. OperandSelector lets the user give an
 * operand as a value, a Modbus register number or a named device register. InsertDialog's Add*
 * helpers put named widgets into the current target layout. Btn_OKClick closes the dialog only
 * when Lines() produces something. Choices gathers the state of named child widgets by object
 * name, so those names link the widgets to the code that builds lines from them. showEvent reloads
 * position, label and variable lists on each show and applies the enable rules again, while the
 * other widgets keep their last state.
 */
#include "InsertDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Lexicon.h"
#include "ValueEntry.h"
#include "MessageBox.h"
#include "SelectRegister.h"

namespace {

std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(false);
  return l;
}

}  // namespace

// ---------------------------------------------------------------- operands

OperandSelector::OperandSelector(const QString& arg, const Kinds& kinds, insert::OperandKind initial, QWidget* parent)
    : QWidget(parent), kinds_(kinds) {
  // Choices strips the "Operand_" prefix from this name to key the operand by arg.
  setObjectName("Operand_" + arg);
  auto* grid = new QVBoxLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  type_ = new QComboBox(this);
  type_->setObjectName("Cb_" + arg + "Type");
  // The combo's order follows kinds; the last entry equal to initial is selected, and the first
  // entry is kept if none matches.
  for (const auto& [kind, text] : kinds) type_->addItem(text);
  for (int i = 0; i < kinds.size(); ++i)
    if (kinds[i].first == initial) type_->setCurrentIndex(i);
  grid->addWidget(type_);

  nameLabel_ = Caption({}, this);
  grid->addWidget(nameLabel_);
  value_ = new QLineEdit("0", this);
  value_->setObjectName("Edit_" + arg + "_Val");
  grid->addWidget(value_);
  auto* typeRow = new QHBoxLayout;
  memoryTypeLabel_ = Caption(tr("Typ"), this);
  memoryType_ = new QComboBox(this);
  memoryType_->setObjectName("Cb_" + arg + "_ModbusType");
  // Value() casts the current index to insert::MemoryType, so the index of INT, DINT and REAL is
  // taken as the enum value.
  memoryType_->addItems({"INT", "DINT", "REAL"});
  typeRow->addWidget(memoryTypeLabel_);
  typeRow->addWidget(memoryType_, 1);
  grid->addLayout(typeRow);

  registers_ = new QListWidget(this);
  registers_->setObjectName("ListBox_" + arg + "_Reg");
  registers_->setMinimumHeight(150);
  grid->addWidget(registers_, 100);
  indexLabel_ = Caption(tr("Numer napędu, wyjścia itp."), this);
  index_ = new QComboBox(this);
  index_->setObjectName("Cb_" + arg + "_RegXNo");
  grid->addWidget(indexLabel_);
  grid->addWidget(index_);
  // Without the list, the other types' controls stay at the top.
  grid->addStretch(1);
  // Fills the register list and the index numbers before first use; showEvent calls Refill again
  // with the program's variables.
  Refill({});

  connect(type_, &QComboBox::currentIndexChanged, this, &OperandSelector::ApplyType);
  connect(registers_, &QListWidget::currentRowChanged, this, &OperandSelector::ApplySelection);
  ApplyType();
}

// The controller registers come first and the variables after them, so RegisterSelected can treat
// only rows below kRegisters.size() as registers; each refill also resets the list to its first
// row and the index to 1.
void OperandSelector::Refill(const QStringList& variables) {
  registers_->clear();
  for (const controller::RegisterInfo& r : controller::kRegisters)
    registers_->addItem(QString::fromUtf8(r.name.data(), static_cast<qsizetype>(r.name.size())));
  registers_->addItems(variables);
  registers_->setCurrentRow(0);
  index_->clear();
  for (int i = 1; i <= 16; ++i) index_->addItem(QString::number(i));
  index_->setCurrentIndex(0);
  ApplyType();
}

insert::OperandKind OperandSelector::Kind() const {
  const int i = type_->currentIndex();
  // An index of -1 (empty combo) or any other index out of range counts as Number.
  return i >= 0 && i < kinds_.size() ? kinds_[i].first : insert::OperandKind::Number;
}

bool OperandSelector::RegisterSelected() const {
  const int row = registers_->currentRow();
  // False for variable rows and when nothing is selected.
  return row >= 0 && row < static_cast<int>(controller::kRegisters.size());
}

void OperandSelector::ApplyType() {
  const insert::OperandKind kind = Kind();
  const bool named = kind == insert::OperandKind::DeviceRegister;
  const bool memory = kind == insert::OperandKind::ModbusRegister;
  // The value edit is hidden only for a named register; the memory type appears only for a Modbus
  // register, and the register list only for a named register.
  nameLabel_->setText(named ? tr("Nazwa rejestru") : memory ? tr("Numer rejestru (0-498)") : tr("Wartość"));
  value_->setVisible(!named);
  memoryTypeLabel_->setVisible(memory);
  memoryType_->setVisible(memory);
  registers_->setVisible(named);
  ApplySelection();
}

void OperandSelector::ApplySelection() {
  // The index number is shown only for a controller register row under the named kind, and can be
  // changed only when that register is marked indexed.
  const bool shown = Kind() == insert::OperandKind::DeviceRegister && RegisterSelected();
  indexLabel_->setVisible(shown);
  index_->setVisible(shown);
  index_->setEnabled(RegisterSelected() && controller::kRegisters[static_cast<std::size_t>(registers_->currentRow())].indexed);
}

insert::Operand OperandSelector::Value() const {
  insert::Operand op;
  op.kind = Kind();
  op.value = Utf8(value_->text());
  // max(0, …) maps "no selection" (-1) to the first memory type.
  op.memoryType = static_cast<insert::MemoryType>(std::max(0, memoryType_->currentIndex()));
  // entry holds the selected text even when it is a variable; registerRow is -1 in that case,
  // which sets variables apart from registers.
  if (const QListWidgetItem* item = registers_->currentItem()) op.entry = Utf8(item->text());
  op.registerRow = RegisterSelected() ? registers_->currentRow() : -1;
  op.index = Utf8(index_->currentText());
  return op;
}

// ---------------------------------------------------------------- dialog

InsertDialog::InsertDialog(const insert::Command& command, const QString& caption, InsertSources sources,
                           QWidget* parent)
    : QDialog(parent), command_(command), sources_(std::move(sources)) {
  setObjectName(QString::fromUtf8(command.dialog.data(), static_cast<qsizetype>(command.dialog.size())));
  setWindowTitle(caption);
  auto* outer = new QVBoxLayout(this);
  body_ = new QVBoxLayout;
  outer->addLayout(body_);
  outer->addStretch(1);
  // OK goes to Btn_OKClick and not to accept, so the dialog stays open until it produces lines.
  connect(AddInsertButtons(this, outer), &QPushButton::clicked, this, &InsertDialog::Btn_OKClick);
}

// OK is the default button, so Enter triggers it; Cancel rejects. The OK button is returned so the
// caller decides what it does.
QPushButton* AddInsertButtons(QDialog* dialog, QBoxLayout* outer) {
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(InsertDialog::tr("Wstaw"), dialog);
  ok->setObjectName("Btn_OK");
  ok->setDefault(true);
  auto* cancel = new QPushButton(InsertDialog::tr("Anuluj"), dialog);
  cancel->setObjectName("Btn_Cancel");
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return ok;
}

// Widgets go into the manual group while it is open; otherwise they go into the open row, or else
// into the body.
QBoxLayout* InsertDialog::Target() const {
  if (manualLayout_) return manualLayout_;
  return row_ ? row_ : body_;
}

// The row is added to body_ with stretch 1; widgets go side by side into it until EndRow.
void InsertDialog::BeginRow() {
  row_ = new QHBoxLayout;
  body_->addLayout(row_, 1);
}

void InsertDialog::EndRow() { row_ = nullptr; }

QGroupBox* InsertDialog::AddAxis() {
  auto* group = new QGroupBox(tr("Wybierz napęd"), this);
  group->setObjectName("GroupBox_Axis");
  auto* row = new QHBoxLayout(group);
  auto* buttons = new QButtonGroup(group);
  // The buttons M1 to M4 form an exclusive group with M1 checked, so Choices records exactly one
  // of "Rb_M1" to "Rb_M4".
  for (int i = 1; i <= 4; ++i) {
    auto* b = new QRadioButton(QString("M%1").arg(i), group);
    b->setObjectName(QString("Rb_M%1").arg(i));
    b->setChecked(i == 1);
    buttons->addButton(b);
    row->addWidget(b);
  }
  Target()->addWidget(group);
  return group;
}

QCheckBox* InsertDialog::AddCheck(const char* name, const QString& text, bool checked) {
  auto* c = new QCheckBox(text, this);
  c->setObjectName(name);
  c->setChecked(checked);
  Target()->addWidget(c);
  return c;
}

// Only the button at index `on` is checked, and an index outside the list leaves all unchecked.
// With a title, the buttons are stacked in a group box; without one, they sit in a horizontal row
// in the target.
QList<QAbstractButton*> InsertDialog::AddRadios(const QList<std::pair<const char*, QString>>& buttons, int on,
                                                const QString& title) {
  QWidget* holder = this;
  QBoxLayout* row = new QHBoxLayout;
  if (!title.isEmpty()) {
    auto* group = new QGroupBox(title, this);
    row = new QVBoxLayout(group);
    holder = group;
    Target()->addWidget(group);
  } else {
    Target()->addLayout(row);
  }
  auto* exclusive = new QButtonGroup(holder);
  QList<QAbstractButton*> out;
  for (int i = 0; i < buttons.size(); ++i) {
    auto* b = new QRadioButton(buttons[i].second, holder);
    b->setObjectName(buttons[i].first);
    b->setChecked(i == on);
    exclusive->addButton(b);
    row->addWidget(b);
    out << b;
  }
  return out;
}

// One row: an optional caption, the edit taking the spare width and, if asked for, a "var" button
// that fills this edit from the register picker.
QLineEdit* InsertDialog::AddEdit(const char* name, const QString& label, const QString& text, bool varButton) {
  auto* row = new QHBoxLayout;
  QWidget* parent = this;
  if (!label.isEmpty()) row->addWidget(Caption(label, parent));
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setMinimumWidth(120);
  row->addWidget(edit, 1);
  if (varButton) {
    auto* var = new QPushButton("var", parent);
    var->setObjectName(QString("Btn_Var_") + name);
    var->setToolTip(tr("Wybierz rejestr lub zmienną"));
    var->setFixedWidth(var->fontMetrics().horizontalAdvance("var") + 20);
    row->addWidget(var);
    connect(var, &QPushButton::clicked, this, [this, edit] { Btn_VarClick(edit); });
  }
  Target()->addLayout(row);
  return edit;
}

QLineEdit* InsertDialog::AddUsedEdit(const char* checkName, const QString& checkText, bool used, const char* name,
                                     const QString& text) {
  // AddEdit has just added its row as the target's last item, which is why the last item is taken
  // as the row for the check box.
  QLineEdit* edit = AddEdit(name, {}, text, true);
  QWidget* parent = edit->parentWidget();
  auto* use = new QCheckBox(checkText, parent);
  use->setObjectName(checkName);
  use->setChecked(used);
  static_cast<QHBoxLayout*>(Target()->itemAt(Target()->count() - 1)->layout())->insertWidget(0, use);
  return edit;
}

QComboBox* InsertDialog::AddCombo(const char* name, const QString& label, const QStringList& items, bool editable) {
  auto* row = new QHBoxLayout;
  if (!label.isEmpty()) row->addWidget(Caption(label, this));
  auto* combo = new QComboBox(this);
  combo->setObjectName(name);
  combo->setEditable(editable);
  combo->addItems(items);
  // An empty list leaves no current item, so the combo's text is empty.
  combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
  row->addWidget(combo, 1);
  Target()->addLayout(row);
  return combo;
}

QListWidget* InsertDialog::AddList(const char* name, const QString& label, const QStringList& items) {
  // The list and its caption in one holder, shown and hidden together.
  auto* holder = new QWidget(this);
  auto* v = new QVBoxLayout(holder);
  v->setContentsMargins(0, 0, 0, 0);
  if (!label.isEmpty()) v->addWidget(Caption(label, holder));
  auto* list = new QListWidget(holder);
  list->setObjectName(name);
  list->addItems(items);
  if (!items.isEmpty()) list->setCurrentRow(0);
  v->addWidget(list, 1);
  Target()->addWidget(holder, 1);
  return list;
}

// Stores the list in positions_, which showEvent reloads, ApplyParamTable shows or hides, and
// Btn_OKClick's message checks.
QListWidget* InsertDialog::AddPositionList(bool insertOnDoubleClick) {
  positions_ = AddList("ListBoxPos", tr("Pozycje z tablicy pozycji"));
  if (insertOnDoubleClick) connect(positions_, &QListWidget::itemDoubleClicked, this, &InsertDialog::Btn_OKClick);
  return positions_;
}

QListWidget* InsertDialog::AddLabelList() {
  labels_ = AddList("ListBoxLabels", tr("Etykiety programu"));
  connect(labels_, &QListWidget::itemDoubleClicked, this, &InsertDialog::Btn_OKClick);
  return labels_;
}

// The operand is recorded in operands_ so showEvent refills it and Choices reads it.
OperandSelector* InsertDialog::AddOperand(const QString& arg, const QString& title, const OperandSelector::Kinds& kinds,
                                          insert::OperandKind initial) {
  auto* group = new QGroupBox(title, this);
  auto* v = new QVBoxLayout(group);
  auto* op = new OperandSelector(arg, kinds, initial, group);
  v->addWidget(op);
  operands_ << op;
  Target()->addWidget(group, 1);
  return op;
}

// The check box and position list go into the current target, and the manual group goes straight
// into body_ and becomes the target until EndManual; ApplyParamTable then shows only one of the
// list and the manual group.
void InsertDialog::BeginParamTable() {
  paramTable_ = AddCheck("CheckBox_ParamTable", tr("Parametry z tablicy"));
  AddPositionList();
  manual_ = new QGroupBox(this);
  manual_->setObjectName("GroupBox_Manual");
  body_->addWidget(manual_);
  manualLayout_ = new QVBoxLayout(manual_);
  connect(paramTable_, &QCheckBox::toggled, this, &InsertDialog::ApplyParamTable);
}

void InsertDialog::EndManual() { manualLayout_ = nullptr; }

// The rule runs at once, on every toggle and again on every show, so the widgets always follow the
// button's state.
void InsertDialog::EnableWhile(QAbstractButton* button, const QList<QWidget*>& widgets) {
  auto rule = [button, widgets] {
    for (QWidget* w : widgets) w->setEnabled(button->isChecked());
  };
  connect(button, &QAbstractButton::toggled, this, rule);
  enableRules_ << rule;
  rule();
}

void InsertDialog::DisableWhile(QAbstractButton* button, const QList<QWidget*>& widgets) {
  auto rule = [button, widgets] {
    for (QWidget* w : widgets) w->setEnabled(!button->isChecked());
  };
  connect(button, &QAbstractButton::toggled, this, rule);
  enableRules_ << rule;
  rule();
}

void InsertDialog::AddNote(const QString& text) {
  auto* note = new QLabel(text, this);
  note->setWordWrap(true);
  QPalette p = note->palette();
  // The note's text colour is derived from the window's background colour.
  p.setColor(QPalette::WindowText, DimTextOn(p.color(QPalette::Window)));
  note->setPalette(p);
  Target()->addWidget(note);
}

void InsertDialog::ApplyParamTable() {
  // Dialogs without a parameter table have no list or manual group to switch.
  if (!paramTable_) return;
  positions_->parentWidget()->setVisible(paramTable_->isChecked());
  manual_->setVisible(!paramTable_->isChecked());
  // Fit what is shown now, without the room of what was hidden.
  layout()->activate();
  adjustSize();
}

void InsertDialog::showEvent(QShowEvent* event) {
  // The program's names may have changed since the last use; everything
  // else keeps its state.
  auto refill = [](QListWidget* list, const std::function<QStringList()>& names) {
    // A missing source leaves the list empty; a filled list starts on its first row.
    if (!list) return;
    list->clear();
    if (names) list->addItems(names());
    if (list->count() > 0) list->setCurrentRow(0);
  };
  refill(positions_, sources_.positions);
  refill(labels_, sources_.labels);
  const QStringList variables = sources_.variables ? sources_.variables() : QStringList();
  // Refilling the operands also puts their register lists back on the first row.
  for (OperandSelector* op : operands_) op->Refill(variables);
  for (QListWidget* list : firstOnShow_) list->setCurrentRow(0);
  ApplyParamTable();
  // The rules run after the refills and ApplyParamTable, so enabled states match the reloaded
  // widgets.
  for (const auto& rule : enableRules_) rule();
  QDialog::showEvent(event);
}

void InsertDialog::Btn_OKClick() {
  // Anything from Lines() closes the dialog; nothing keeps it open with a warning.
  if (!Lines().empty()) {
    accept();
    return;
  }
  // Only a list with nothing to choose from leaves a line without its
  // subject; everything typed is taken as it stands.
  QString what = tr("Brakuje wyboru potrzebnego do utworzenia komendy. Uzupełnij pola okna i naciśnij \"Wstaw\".");
  // The label message comes before the position message, and the general text is used when the
  // dialog has neither list.
  if (labels_)
    what = tr("Program nie ma etykiet, do których można skoczyć. Dodaj etykietę (np. START:) i otwórz to okno "
              "ponownie.");
  else if (positions_)
    what = tr("Tablica pozycji jest pusta. Dodaj pozycję w oknie \"Tablica pozycji\" albo wyłącz \"Parametry z "
              "tablicy\".");
  msgbox::Show(this, msgbox::Kind::Warning, windowTitle(), what);
}

void InsertDialog::Btn_VarClick(QLineEdit* edit) {
  // Without a picker source or picker nothing happens; the variable list is reloaded on each open,
  // and only an accepted choice replaces the edit's text.
  TTHelp_SelectRegister* picker = sources_.picker ? sources_.picker() : nullptr;
  if (!picker) return;
  picker->SetVariables(sources_.variables ? sources_.variables() : QStringList());
  if (picker->exec() == QDialog::Accepted) edit->setText(picker->Result());
}

// findChildren searches recursively, so the operand selectors' own named edits and combos also
// land in texts beside the Operand entries. Lists count only when their current item is also
// selected.
insert::Choices InsertDialog::Choices() const {
  insert::Choices c;
  auto name = [](const QObject* o) { return Utf8(o->objectName()); };
  for (const QLineEdit* e : findChildren<QLineEdit*>())
    if (!e->objectName().isEmpty()) c.texts[name(e)] = Utf8(e->text());
  for (const QComboBox* b : findChildren<QComboBox*>())
    if (!b->objectName().isEmpty()) c.texts[name(b)] = Utf8(b->currentText());
  for (const QListWidget* l : findChildren<QListWidget*>())
    if (const QListWidgetItem* item = l->currentItem(); item && item->isSelected())
      c.texts[name(l)] = Utf8(item->text());
  for (const QAbstractButton* b : findChildren<QAbstractButton*>())
    if (b->isCheckable() && b->isChecked()) c.checked.insert(name(b));
  for (const OperandSelector* op : operands_)
    c.operands[Utf8(op->objectName().mid(QString("Operand_").size()))] = op->Value();
  return c;
}
