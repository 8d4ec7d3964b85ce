// Compiling from the editor: the console and its lines, the error marks and
// their navigation, the labels and hints panels, and sending the program.

#include <QDateTime>
#include <QGroupBox>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "ProgramEditor.h"
#include "EditView.h"
#include "Help.h"
#include "Lexicon.h"
#include "PositionPanel.h"
#include "RunControl.h"
#include "TextCodec.h"
#include "TransferDialog.h"

namespace {

QColor ToColor(const colors::Rgb& c) { return QColor(c.r, c.g, c.b); }

// Names the compiler keeps are Windows-1250 bytes; this turns them into text for the lists.
QString FromCp1250(const std::string& s) { return QString::fromStdString(kvl::Cp1250ToUtf8(s)); }

}  // namespace

// A null background becomes an invalid QColor, which AddConsoleLines reads as no background.
void TFDavOruz::AddConsoleLine(const QString& text, const QColor* background) {
  AddConsoleLines({{text, background ? *background : QColor()}});
}

// Appends each line as its own block at the end of the console, inside one edit block, so the
// whole batch is a single undo step.
void TFDavOruz::AddConsoleLines(const QList<ConsoleLine>& lines) {
  QTextDocument* document = RichEdit_Console->document();
  QTextCursor c(document);
  c.movePosition(QTextCursor::End);
  c.beginEditBlock();
  for (const ConsoleLine& line : lines) {
    // A block is inserted only when the document already has text, so the first line of an empty
    // console leaves no blank block above it.
    if (!document->isEmpty()) c.insertBlock();
    // A fresh format for every block keeps one line's background from carrying over to the next.
    QTextBlockFormat format;
    if (line.background.isValid()) format.setBackground(line.background);
    c.setBlockFormat(format);
    c.insertText(line.text);
  }
  c.endEditBlock();
}

// Recompiles both documents against the current position rows and rebuilds everything that depends
// on the result: the console report, the error marks in both views, the open help tab and the
// panel labels. The report is written even when compilation fails; the return value is outcome.ok.
bool TFDavOruz::Compile() {
  RichEdit_Console->clear();
  QList<ConsoleLine> report;
  // The report opens with a rule of 52 dashes, then the date and time in the locale's short
  // format.
  report.append({QString(52, '-'), QColor()});
  const QLocale locale;
  const QDateTime now = QDateTime::currentDateTime();
  report.append({tr("Kompilacja: ") + locale.toString(now.date(), QLocale::ShortFormat) + " " +
                     locale.toString(now.time(), QLocale::ShortFormat),
                 QColor()});

  // Breakpoint marks serve as error marks: both views lose the previous compilation's marks and
  // draw new ones in the error colour.
  for (EditView* v : {LMDEditView1, LMDEditView2}) {
    v->Breakpoints().Clear();
    v->SetBreakpointLineColour(ToColor(kvl::shade::kError));
  }
  kvl::CompileOptions options;
  options.verbose = true;
  // Without a saved path the option stays unset.
  if (programPath_) options.programPath = programPath_->toLocal8Bit().toStdString();
  const kvl::CompileOutcome outcome =
      compiler_.CompileProgram({LMDEditView1->Lines(), LMDEditView2->Lines()}, PositionRows(), options);

  const kvl::Diagnostics& d = outcome.diagnostics;
  for (const kvl::ConsoleLine& line : d.lines)
    report.append({QString::fromStdString(line.text), line.background ? ToColor(*line.background) : QColor()});
  // A failed write of the .kvc file is reported but does not change outcome.ok.
  if (outcome.compiledFile == kvl::CompiledFileWrite::Failed) {
    report.append({tr("Nie zapisano pliku skompilowanego programu (.kvc) obok programu: sprawdź, czy folder "
                      "jest zapisywalny."),
                   QColor(255, 165, 0)});
  }
  AddConsoleLines(report);
  // Program errors mark the Program view and definition errors the Definitions view; the error
  // buttons walk only the Program view's marks.
  for (int line : d.programErrorLines) LMDEditView1->Breakpoints().Add(line);
  for (int line : d.definitionErrorLines) LMDEditView2->Breakpoints().Add(line);
  // Tab 1 holds the Definitions document and tab 0 the Program one, the tab that ShowError and
  // GoToLabel also select.
  PageControlEditor->setCurrentIndex(d.showDefinitionsTab ? 1 : 0);
  // Only marked when the position panel exists; the editor's own table has no row to mark.
  if (outcome.positionFailure && positions_) positions_->MarkFailedRow(*outcome.positionFailure);

  // A hidden console is shown first, so the report is visible, then scrolled to its last line.
  RevealConsole();
  RichEdit_Console->moveCursor(QTextCursor::End);
  RichEdit_Console->ensureCursorVisible();
  // Refreshes the open variables or labels tab, then the panel labels, from the new compilation.
  PageControl_HelpChange();
  RefillPanelLabels();
  emit compiled();
  runControl_->AfterCompile();
  return outcome.ok;
}

// Compiles without console output or error marks and returns the image CRC, or nothing when
// compilation fails. It still emits compiled(), so listeners see the compiler's new state.
std::optional<std::uint16_t> TFDavOruz::SilentChecksum() {
  kvl::CompileOptions options;
  options.verbose = false;
  const kvl::CompileOutcome outcome =
      compiler_.CompileProgram({LMDEditView1->Lines(), LMDEditView2->Lines()}, PositionRows(), options);
  emit compiled();
  if (!outcome.ok) return std::nullopt;
  return compiler_.Image().crc;
}

void TFDavOruz::RefillPanelLabels() {
  ListBox_PanelLabels->clear();
  for (const kvl::Label& label : compiler_.Labels()) ListBox_PanelLabels->addItem(FromCp1250(label.name));
}

// Moves to the Program view's mark at errorIndex_ and switches to the Program tab; an invalid mark
// leaves tab and caret as they are.
void TFDavOruz::ShowError(int) {
  const MarkSet::Mark mark = LMDEditView1->Breakpoints().Get(errorIndex_);
  if (!mark.valid) return;
  PageControlEditor->setCurrentIndex(0);
  LMDEditView1->SetCaretLine(mark.line);
}

void TFDavOruz::Btn_NextErrClick() {
  const int count = LMDEditView1->Breakpoints().Count();
  // errorIndex_ stays within 0..count-1: with 3 marks and the index at 2 the click does nothing.
  if (count == 0 || errorIndex_ >= count - 1) return;
  ShowError(++errorIndex_);
}

void TFDavOruz::Btn_PrevErrorClick() {
  const int count = LMDEditView1->Breakpoints().Count();
  if (count == 0 || errorIndex_ == 0) return;
  ShowError(--errorIndex_);
}

// Toggles the console between its full text and a strip with only the title and the show button.
// consoleHeightMemory_ starts negative, so the first call records the current height.
void TFDavOruz::Btn_ConsoleHideClick() {
  if (consoleHeightMemory_ < 0) consoleHeightMemory_ = Panel_Console->height();
  const int total = Splitter_Console->height();
  consoleShown_ = !consoleShown_;
  if (!consoleShown_) {
    // Remembered so that showing again restores this height.
    consoleHeightMemory_ = Panel_Console->height();
    RichEdit_Console->setVisible(false);
    // The error buttons go with the text, so that the strip left has room
    // for "Pokaż" under the console's title.
    Btn_PrevError->setVisible(false);
    Btn_NextErr->setVisible(false);
    Btn_ConsoleHide->setText(tr("Pokaż"));
    Panel_Console->layout()->activate();  // the hint then leaves the hidden buttons out
    // The strip is never lower than 50 pixels; the rest of the splitter's height goes to the
    // editor above.
    const int strip = std::max(50, Panel_Console->minimumSizeHint().height());
    Splitter_Console->setSizes({total - strip, strip});
    // A disabled handle keeps the strip from being dragged open while the text is hidden.
    Splitter_Console->handle(1)->setEnabled(false);
  } else {
    RichEdit_Console->setVisible(true);
    Btn_PrevError->setVisible(true);
    Btn_NextErr->setVisible(true);
    // Restores at least 160 pixels: with 120 remembered and a total of 600, the editor gets 440
    // and the console 160; the editor's share never goes below zero.
    const int h = std::max(consoleHeightMemory_, 160);
    Splitter_Console->setSizes({std::max(total - h, 0), h});
    Btn_ConsoleHide->setText(tr("Ukryj"));
    Splitter_Console->handle(1)->setEnabled(true);
  }
}

void TFDavOruz::RevealConsole() {
  if (!consoleShown_) Btn_ConsoleHideClick();
}

// Finds the first label with this name, converted to Windows-1250 as the compiler stores names,
// and puts the caret on the line of its instruction. No match, or an instruction with no line,
// leaves the editor as it is.
void TFDavOruz::GoToLabel(const QString& name) {
  if (name.isEmpty()) return;
  const std::string wanted = kvl::Utf8ToCp1250(name.toStdString());
  for (const kvl::Label& label : compiler_.Labels()) {
    if (label.name != wanted) continue;
    const int line = compiler_.LineOfInstruction(label.index);
    if (line < 0) return;
    PageControlEditor->setCurrentIndex(0);
    LMDEditView1->SetCaretLine(line);
    LMDEditView1->ScrollLineTo(line, 2);
    return;
  }
}

// Command keywords are listed with a leading space, register names without; the variables list is
// only emptied here and filled by PageControl_HelpChange when its tab opens.
void TFDavOruz::FillHintLists() {
  ListBox_Cmd->clear();
  for (const controller::CommandInfo& c : controller::kCommands)
    ListBox_Cmd->addItem(" " + QString::fromLatin1(c.keyword.data(), static_cast<qsizetype>(c.keyword.size())));
  ListBox_Regs->clear();
  for (const controller::RegisterInfo& r : controller::kRegisters)
    ListBox_Regs->addItem(QString::fromLatin1(r.name.data(), static_cast<qsizetype>(r.name.size())));
  ListBox_Var->clear();
}

void TFDavOruz::ShowHelpFor(const QString& name, bool command) {
  std::vector<std::string> lines;
  const std::string key = name.toStdString();
  if (command) kvl::CommandHelp(key, lines);
  else kvl::RegisterHelp(key, lines);
  QStringList text;
  for (const std::string& l : lines) text << QString::fromStdString(l);
  Memo_CmdInfo->setPlainText(text.join('\n'));
}

// Variables come from the last compilation, while labels are collected again from the current text
// each time their tab is opened, so they follow edits made since compiling.
void TFDavOruz::PageControl_HelpChange() {
  const QWidget* tab = PageControl_Help->currentWidget();
  if (tab == ListBox_Var) {
    ListBox_Var->clear();
    for (const std::string& v : compiler_.Variables()) ListBox_Var->addItem(FromCp1250(v));
  } else if (tab == ListBox_Labels) {
    compiler_.CollectLabels(LMDEditView1->Lines(), LMDEditView2->Lines());
    ListBox_Labels->clear();
    for (const kvl::Label& label : compiler_.Labels()) ListBox_Labels->addItem(FromCp1250(label.name));
  }
  if (runControl_) runControl_->HelpTabChanged();
}

// Compiles first, whatever the result, then opens the transfer dialog. The dialog gets a function
// rather than values, so it reads the compiler's state when it calls it; compiled says whether a
// program is compiled, and the image and position pointers point into compiler_.
void TFDavOruz::Upload() {
  Compile();
  if (!upload_) return;
  upload_->OpenFor([this] {
    TransferSource s;
    s.compiled = compiler_.IsCompiled();
    s.image = &compiler_.Image();
    s.positions = &compiler_.Positions();
    s.positionCountAtCompile = compiler_.Counts().positions;
    s.programBank = static_cast<std::uint8_t>(ProgramBank());
    s.positionBank = static_cast<std::uint8_t>(PositionBank());
    return s;
  });
}
