/*
 * Shows a compiled program's instruction listing in a read-only table box, with one header line
 * and then one text block per listing row, and shows details of the row under the cursor in a side
 * box. ShowCompilation stores the listing rows and the source lines, fills the table and moves the
 * cursor to the first row. Through the cursorPositionChanged connection, that cursor move runs
 * ShowStatement. ShowStatement maps the cursor's block number back into rows_ and prints the
 * instruction, its source line converted from Windows-1250 and the row's keyword and bytes.
 * ShowNothing empties both vectors, so later cursor moves show nothing.
 */
#include "SymbolWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "TextCodec.h"

namespace {

// The table's rows follow one header line.
constexpr int kHeaderLines = 1;

// Builds a read-only text box with a vertical scrollbar that is always shown, named so it can be
// found by object name.
QTextEdit* Box(QWidget* parent, const char* name) {
  auto* box = new QTextEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return box;
}

}  // namespace

// The Qt::Window flag makes this a top-level window even when it has a parent.
TFormSym::TFormSym(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("TFormSym");
  setWindowTitle("FormSym");
  resize(1195, 370);
  QFont tahoma("Tahoma");
  tahoma.setPointSize(8);
  setFont(tahoma);

  auto* grid = new QGridLayout(this);
  Label1 = new QLabel(tr("Komenda"), this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel(tr("Program (tablica)"), this);
  Label2->setObjectName("Label2");
  RichEdit2 = Box(this, "RichEdit2");
  RichEdit_tab = Box(this, "RichEdit_tab");
  QFont courier("Courier New");
  courier.setStyleHint(QFont::Monospace);
  courier.setPointSize(8);
  RichEdit_tab->setFont(courier);
  RichEdit_tab->setLineWrapMode(QTextEdit::NoWrap);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(RichEdit2, 1, 0);
  grid->addWidget(RichEdit_tab, 1, 1);
  // The stretches 305 and 857 give the table column about three quarters of the extra width (857
  // of 1162).
  grid->setColumnStretch(0, 305);
  grid->setColumnStretch(1, 857);
  // Every cursor move in the table refreshes RichEdit2, and ShowCompilation relies on this to show
  // the first statement without calling ShowStatement itself.
  connect(RichEdit_tab, &QTextEdit::cursorPositionChanged, this, &TFormSym::ShowStatement);
}

void TFormSym::ShowCompilation(const kvl::Compiler& compiler, std::vector<std::string> programLines) {
  // A stale or failed compilation shows only the reason, and the old rows are dropped so the
  // detail box cannot show them.
  if (!compiler.IsCompiled()) {
    ShowNothing(tr("Program nie jest skompilowany albo zmieniono go od ostatniej kompilacji: skompiluj go (F7)."));
    return;
  }
  rows_ = kvl::InstructionListing(compiler);
  lines_ = std::move(programLines);
  QStringList text{QString::fromStdString(kvl::ListingHeader())};
  // Rows go in rows_ order, one per block, so block n + kHeaderLines always holds rows_[n].
  for (const kvl::ListingRow& row : rows_) text << QString::fromStdString(kvl::FormatListingRow(row));
  RichEdit_tab->setPlainText(text.join('\n'));
  // The detail box is cleared first, so an empty listing leaves it empty because the cursor is
  // never moved onto a row.
  RichEdit2->clear();
  if (!rows_.empty()) {
    QTextCursor c(RichEdit_tab->document()->findBlockByNumber(kHeaderLines));
    RichEdit_tab->setTextCursor(c);  // shows the first statement
  }
}

void TFormSym::ShowNothing(const QString& why) {
  rows_.clear();
  lines_.clear();
  RichEdit_tab->setPlainText(why);
  RichEdit2->clear();
}

void TFormSym::ShowStatement() {
  // Converts the cursor's block to a row index: block 3 gives rows_[2], and the header block gives
  // -1, which clears the detail box.
  const int index = RichEdit_tab->textCursor().blockNumber() - kHeaderLines;
  if (index < 0 || index >= static_cast<int>(rows_.size())) {
    RichEdit2->clear();
    return;
  }
  const kvl::ListingRow& row = rows_[static_cast<std::size_t>(index)];
  QStringList text;
  text << tr("Instrukcja %1").arg(row.instruction);
  // row.line is zero-based and is shown plus one; a line outside lines_ skips the source part and
  // shows only the instruction.
  if (row.line >= 0 && row.line < static_cast<int>(lines_.size())) {
    text << tr("Linia %1:").arg(row.line + 1);
    // trimmed() drops the source line's indentation and trailing blanks.
    text << QString::fromStdString(kvl::Cp1250ToUtf8(lines_[static_cast<std::size_t>(row.line)])).trimmed();
  }
  // An empty entry puts a blank line between the source part and the keyword and bytes.
  text << QString() << QString::fromStdString(row.keyword) << QString::fromStdString(row.bytes);
  RichEdit2->setPlainText(text.join('\n'));
}
