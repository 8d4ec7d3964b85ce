#pragma once
// The frame every command-insertion dialog is built on: the choosers (axis,
// radio choice, value box with its "var" button, combo, position list,
// label list, operand selector, "Parametry z tablicy") are added by a short
// description of the dialog, and the dialog hands what they hold to the
// command's line builder by control name.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <utility>

#include "InsertLines.h"

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TTHelp_SelectRegister;

// The program's names the dialogs offer, asked for each time a dialog is
// shown: the variable table of the last compilation, the position table's
// names, the labels of the Program document.
struct InsertSources {
  std::function<QStringList()> variables;
  std::function<QStringList()> positions;
  std::function<QStringList()> labels;
  // The register picker the "var" buttons open.
  std::function<TTHelp_SelectRegister*()> picker;
};

// One operand of the register dialogs: a number, a user-memory register
// ("$I", "$D", "$R" and its number) or a register or variable by name.
class OperandSelector : public QWidget {
  Q_OBJECT

 public:
  using Kinds = QList<std::pair<insert::OperandKind, QString>>;
  // `arg` names the controls ("Arg1": Cb_Arg1Type, Edit_Arg1_Val, ...);
  // `kinds` are the type combo's entries with their texts.
  OperandSelector(const QString& arg, const Kinds& kinds, insert::OperandKind initial, QWidget* parent);

  // The 49 registers, then the variables; the first entry and index "1" are
  // selected.
  void Refill(const QStringList& variables);
  insert::Operand Value() const;
  // Shows the controls the chosen type uses.
  void ApplyType();

 private:
  void ApplySelection();
  insert::OperandKind Kind() const;
  bool RegisterSelected() const;

  Kinds kinds_;
  QComboBox* type_;
  QLabel* nameLabel_;
  QLineEdit* value_;
  QLabel* memoryTypeLabel_;
  QComboBox* memoryType_;
  QListWidget* registers_;
  QLabel* indexLabel_;
  QComboBox* index_;
};

// "Wstaw" and "Anuluj" at the foot of `outer`: "Anuluj" rejects the dialog,
// "Wstaw" (the default button) is returned for its owner to connect.
QPushButton* AddInsertButtons(QDialog* dialog, QBoxLayout* outer);

class InsertDialog : public QDialog {
  Q_OBJECT

 public:
  InsertDialog(const insert::Command& command, const QString& caption, InsertSources sources,
               QWidget* parent = nullptr);

  const insert::Command& Command() const { return command_; }

  // ---- The description of a dialog: controls in the order they appear.
  // The group "Wybierz napęd" with Rb_M1 to Rb_M4, M1 on.
  QGroupBox* AddAxis();
  QCheckBox* AddCheck(const char* name, const QString& text, bool checked = false);
  // Radio buttons in a row, the `on`-th checked; `title` makes a group.
  QList<QAbstractButton*> AddRadios(const QList<std::pair<const char*, QString>>& buttons, int on,
                                    const QString& title = {});
  QLineEdit* AddEdit(const char* name, const QString& label, const QString& text, bool varButton = false);
  // A value box whose use is switched by a check box in front of it.
  QLineEdit* AddUsedEdit(const char* checkName, const QString& checkText, bool used, const char* name,
                         const QString& text);
  QComboBox* AddCombo(const char* name, const QString& label, const QStringList& items, bool editable = false);
  QListWidget* AddList(const char* name, const QString& label, const QStringList& items = {});
  // ListBoxPos, refilled with the position names whenever the dialog is
  // shown; a double click on an entry inserts.
  QListWidget* AddPositionList(bool insertOnDoubleClick = false);
  // ListBoxLabels, refilled with the program's labels; a double click inserts.
  QListWidget* AddLabelList();
  OperandSelector* AddOperand(const QString& arg, const QString& title, const OperandSelector::Kinds& kinds,
                              insert::OperandKind initial);
  // "Parametry z tablicy": the position list while checked, the group
  // GroupBox_Manual otherwise. The controls added up to EndManual() go into
  // that group.
  void BeginParamTable();
  void EndManual();
  // The controls added up to EndRow() stand side by side.
  void BeginRow();
  void EndRow();
  // The widgets are enabled only while `button` is checked.
  void EnableWhile(QAbstractButton* button, const QList<QWidget*>& widgets);
  void DisableWhile(QAbstractButton* button, const QList<QWidget*>& widgets);
  // The list starts from its first entry each time the dialog is shown.
  void SelectFirstOnShow(QListWidget* list) { firstOnShow_ << list; }
  // A line of explanation.
  void AddNote(const QString& text);

  // ---- Use.
  insert::Choices Choices() const;
  insert::Lines Lines() const { return command_.build(Choices()); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Btn_OKClick();
  void Btn_VarClick(QLineEdit* edit);
  void ApplyParamTable();
  QBoxLayout* Target() const;

  const insert::Command& command_;
  InsertSources sources_;
  QBoxLayout* body_;
  QBoxLayout* manualLayout_ = nullptr;
  QBoxLayout* row_ = nullptr;  // set between BeginParamTable and EndManual
  QCheckBox* paramTable_ = nullptr;
  QListWidget* positions_ = nullptr;
  QListWidget* labels_ = nullptr;
  QGroupBox* manual_ = nullptr;
  QList<OperandSelector*> operands_;
  QList<QListWidget*> firstOnShow_;
  QList<std::function<void()>> enableRules_;
};

// The dialog of a context menu item, built from its description; null for
// an item that is not an insertion command.
InsertDialog* CreateInsertDialog(const QString& item, const InsertSources& sources, QWidget* parent);
// The caption of the item in the context menu.
QString InsertMenuCaption(const insert::Command& command);
