#pragma once
// The editor's find and replace dialog: one small non-modal window for both,
// acting on the view the editor names when it opens it.

#include <QDialog>
#include <QPointer>

class EditView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FindReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FindReplaceDialog(QWidget* parent = nullptr);

  void OpenFind(EditView* target);
  void OpenReplace(EditView* target);
  // Repeats the last search or replace on `target`; false when there was none.
  bool Repeat(EditView* target);

  // Each returns the number of matches acted on; a miss shows its box.
  bool FindNext();
  bool ReplaceOne();
  int ReplaceAll();

 private:
  enum class Last { None, Find, Replace };
  bool Search(bool fromStart);
  void ReportNotFound();

  QPointer<EditView> target_;
  Last last_ = Last::None;
  bool replacing_ = false;
  QLabel* Label_Find;
  QLineEdit* Edit_FindText;
  QLabel* Label_Replace;
  QLineEdit* Edit_ReplaceText;
  QCheckBox* Cb_MatchCase;
  QPushButton* Btn_FindNext;
  QPushButton* Btn_Replace;
  QPushButton* Btn_ReplaceAll;
};
