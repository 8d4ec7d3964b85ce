/*
 * Implements the find and replace dialog over one EditView at a time. OpenFind and OpenReplace set
 * the target and hide or show the replace row. The buttons call FindNext, ReplaceOne and
 * ReplaceAll, which record the last action so that Repeat can run it again, possibly on another
 * view. Every search goes through Search, and a miss is reported in a message box.
 */
#include "FindReplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "EditView.h"
#include "MessageBox.h"

FindReplaceDialog::FindReplaceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FindReplaceDialog");
  auto* grid = new QGridLayout(this);
  Label_Find = new QLabel(this);
  Edit_FindText = new QLineEdit(this);
  Edit_FindText->setObjectName("Edit_FindText");
  Label_Replace = new QLabel(tr("na:"), this);
  Edit_ReplaceText = new QLineEdit(this);
  Edit_ReplaceText->setObjectName("Edit_ReplaceText");
  Cb_MatchCase = new QCheckBox(tr("Uwzględnij wielkość liter"), this);
  Cb_MatchCase->setObjectName("Cb_MatchCase");
  Btn_FindNext = new QPushButton(tr("Szukaj"), this);
  Btn_FindNext->setObjectName("Btn_FindNext");
  Btn_Replace = new QPushButton(tr("Zamień"), this);
  Btn_Replace->setObjectName("Btn_Replace");
  Btn_ReplaceAll = new QPushButton(tr("Zamień wszystkie"), this);
  Btn_ReplaceAll->setObjectName("Btn_ReplaceAll");
  grid->addWidget(Label_Find, 0, 0);
  grid->addWidget(Edit_FindText, 0, 1);
  grid->addWidget(Btn_FindNext, 0, 2);
  grid->addWidget(Label_Replace, 1, 0);
  grid->addWidget(Edit_ReplaceText, 1, 1);
  grid->addWidget(Btn_Replace, 1, 2);
  grid->addWidget(Cb_MatchCase, 2, 1);
  grid->addWidget(Btn_ReplaceAll, 2, 2);
  connect(Btn_FindNext, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(Btn_Replace, &QPushButton::clicked, this, [this] { ReplaceOne(); });
  connect(Btn_ReplaceAll, &QPushButton::clicked, this, [this] { ReplaceAll(); });
  Edit_FindText->setMinimumWidth(220);
}

void FindReplaceDialog::OpenFind(EditView* target) {
  target_ = target;
  replacing_ = false;
  setWindowTitle(tr("Szukaj"));
  Label_Find->setText(tr("Wyszukaj tekst:"));
  // The same widgets serve both modes; find mode hides the replacement text and its two buttons.
  for (QWidget* w : {static_cast<QWidget*>(Label_Replace), static_cast<QWidget*>(Edit_ReplaceText),
                     static_cast<QWidget*>(Btn_Replace), static_cast<QWidget*>(Btn_ReplaceAll)})
    w->setVisible(false);
  show();
  raise();
  Edit_FindText->setFocus();
}

void FindReplaceDialog::OpenReplace(EditView* target) {
  target_ = target;
  replacing_ = true;
  setWindowTitle(tr("Zamień"));
  Label_Find->setText(tr("Zamień tekst"));
  for (QWidget* w : {static_cast<QWidget*>(Label_Replace), static_cast<QWidget*>(Edit_ReplaceText),
                     static_cast<QWidget*>(Btn_Replace), static_cast<QWidget*>(Btn_ReplaceAll)})
    w->setVisible(true);
  show();
  raise();
  Edit_FindText->setFocus();
}

bool FindReplaceDialog::Repeat(EditView* target) {
  // There is nothing to repeat before the first action, or while the search text is empty; in that
  // case the target is left as it was.
  if (last_ == Last::None || Edit_FindText->text().isEmpty()) return false;
  target_ = target;
  if (last_ == Last::Find) FindNext();
  else ReplaceOne();
  return true;
}

bool FindReplaceDialog::Search(bool fromStart) {
  if (!target_ || Edit_FindText->text().isEmpty()) return false;
  const bool cs = Cb_MatchCase->isChecked();
  if (fromStart) return target_->findFirst(Edit_FindText->text(), false, cs, false, false, true, 0, 0, false);
  // Otherwise the search runs forward from the current position, wraps round, and shows the match.
  return target_->findFirst(Edit_FindText->text(), false, cs, false, true, true, -1, -1, true);
}

void FindReplaceDialog::ReportNotFound() {
  msgbox::Show(this, msgbox::Kind::Information, windowTitle(),
               tr("Szukany tekst ''%1'' nie został znaleziony").arg(Edit_FindText->text()));
}

bool FindReplaceDialog::FindNext() {
  last_ = Last::Find;
  if (Search(false)) return true;
  ReportNotFound();
  return false;
}

bool FindReplaceDialog::ReplaceOne() {
  last_ = Last::Replace;
  if (!target_ || target_->isReadOnly()) return false;
  const Qt::CaseSensitivity cs = Cb_MatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // A selection that already equals the search text, as after a find, is replaced and the next
  // match is selected. Otherwise this press only finds the next match.
  if (target_->hasSelectedText() && target_->selectedText().compare(Edit_FindText->text(), cs) == 0) {
    target_->replace(Edit_ReplaceText->text());
    // A miss after a replacement is not reported.
    Search(false);
    return true;
  }
  if (Search(false)) return true;
  ReportNotFound();
  return false;
}

int FindReplaceDialog::ReplaceAll() {
  last_ = Last::Replace;
  if (!target_ || target_->isReadOnly()) return 0;
  int count = 0;
  // All replacements of one ReplaceAll form a single undo step.
  target_->beginUndoAction();
  // findNext continues the non-wrapping search from the start, so the loop ends at the last match
  // in the text.
  for (bool found = Search(true); found; found = target_->findNext()) {
    target_->replace(Edit_ReplaceText->text());
    ++count;
  }
  target_->endUndoAction();
  if (count > 0) msgbox::Show(this, msgbox::Kind::Information, windowTitle(), tr("Ok. Ilość zamian: %1").arg(count));
  else ReportNotFound();
  return count;
}
