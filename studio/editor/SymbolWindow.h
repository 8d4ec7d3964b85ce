#pragma once
// The symbol window: the instruction records of the last compilation, one
// row each, and the statement of the row under the cursor.

#include <string>
#include <vector>

#include <QWidget>

#include "InstructionListing.h"

class QLabel;
class QTextEdit;

class TFormSym : public QWidget {
  Q_OBJECT

 public:
  explicit TFormSym(QWidget* parent = nullptr);

  // The result of a compilation and the Program lines it was made from
  // (Windows-1250). Nothing is shown for a compilation that failed.
  void ShowCompilation(const kvl::Compiler& compiler, std::vector<std::string> programLines);
  // No successful compilation to show, with the reason and what to do.
  void ShowNothing(const QString& why);

 private:
  void ShowStatement();

  std::vector<kvl::ListingRow> rows_;
  std::vector<std::string> lines_;
  QLabel* Label1;
  QLabel* Label2;
  QTextEdit* RichEdit2;
  QTextEdit* RichEdit_tab;
};
