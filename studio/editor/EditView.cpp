/*
 * Implements the editor view and its mark collections. MarkSet keeps each mark as two QScintilla
 * markers on the same line: a symbol in the gutter and a line background. It counts and looks
 * marks up by the symbol marker alone. EditView sets up the lexer, gutter and marker shapes in its
 * constructor. It converts between the widget's UTF-8 text and the Windows-1250 lines that the
 * compiler and the files use, one string per line without its line end.
 */
#include "EditView.h"

#include <QMouseEvent>

#include "KvlLexer.h"
#include "TextCodec.h"

namespace {

const QColor kGutter(199, 207, 224);
const QColor kReadOnlyPaper(240, 240, 240);
const QColor kCaretLine(230, 255, 230);
const QColor kFrameLineColour(218, 219, 200);
const QColor kErrorLine(255, 111, 111);

}  // namespace

void MarkSet::Add(int line) {
  // Out-of-range lines and lines already marked are ignored, so adding a marked line again does
  // nothing.
  if (line < 0 || line >= view_->lines() || Has(line)) return;
  view_->markerAdd(line, symbol_);
  view_->markerAdd(line, line_);
}

void MarkSet::RemoveLine(int line) {
  view_->markerDelete(line, symbol_);
  view_->markerDelete(line, line_);
}

void MarkSet::Clear() {
  view_->markerDeleteAll(symbol_);
  view_->markerDeleteAll(line_);
}

// Only the symbol marker is tested, as bit symbol_ of the line's marker mask; symbol 2, for
// example, tests mask bit 4.
bool MarkSet::Has(int line) const { return line >= 0 && (view_->markersAtLine(line) & (1u << symbol_)); }

int MarkSet::Count() const {
  int n = 0;
  // markerFindNext gives the first line at or after its start that carries the marker, or -1.
  // Stepping on from line + 1 visits each marked line once.
  for (int line = view_->markerFindNext(0, 1u << symbol_); line >= 0;
       line = view_->markerFindNext(line + 1, 1u << symbol_))
    ++n;
  return n;
}

MarkSet::Mark MarkSet::Get(int index) const {
  if (index < 0) return {};
  int n = 0;
  for (int line = view_->markerFindNext(0, 1u << symbol_); line >= 0;
       line = view_->markerFindNext(line + 1, 1u << symbol_)) {
    if (n++ == index) return {true, line};
  }
  return {};
}

EditView::EditView(syntax::Variant variant, bool showCaretLine, QWidget* parent)
    : QsciScintilla(parent),
      breakpoints_(this, kBreakpointSymbol, kBreakpointLine),
      frames_(this, kFrameSymbol, kFrameLine) {
  setUtf8(true);
  setEolMode(EolUnix);
  lexer_ = new KvlLexer(variant, this);
  setLexer(lexer_);
  setTabWidth(4);
  setIndentationWidth(3);
  setIndentationsUseTabs(false);

  // Gutter: the mark bar, the line numbers, the fold bar.
  setMarginType(0, SymbolMargin);
  setMarginWidth(0, 16);
  // The mark bar shows only the two symbol markers, and the number margin shows none. The
  // background markers 1 and 3 colour whole lines instead.
  setMarginMarkerMask(0, (1 << kBreakpointSymbol) | (1 << kFrameSymbol));
  setMarginType(1, NumberMargin);
  setMarginLineNumbers(1, true);
  // Wide enough for five-digit line numbers.
  setMarginWidth(1, QString("00000"));
  setMarginMarkerMask(1, 0);
  setFolding(BoxedTreeFoldStyle, 2);
  setMarginWidth(2, 12);
  setMarginsBackgroundColor(kGutter);
  setFoldMarginColors(kGutter, kGutter);
  QFont numbers("Courier New");
  numbers.setPointSize(8);
  setMarginsFont(numbers);

  markerDefine(Circle, kBreakpointSymbol);
  setMarkerBackgroundColor(QColor(220, 0, 0), kBreakpointSymbol);
  markerDefine(Background, kBreakpointLine);
  setMarkerBackgroundColor(kErrorLine, kBreakpointLine);
  markerDefine(RightArrow, kFrameSymbol);
  setMarkerBackgroundColor(QColor(0, 128, 0), kFrameSymbol);
  markerDefine(Background, kFrameLine);
  setMarkerBackgroundColor(kFrameLineColour, kFrameLine);

  if (showCaretLine) {
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(kCaretLine);
  }
  setAutoIndent(true);
}

void EditView::SetBreakpointLineColour(const QColor& colour) { setMarkerBackgroundColor(colour, kBreakpointLine); }

void EditView::SetReadOnly(bool readOnly) {
  setReadOnly(readOnly);
  // The lexer changes every style's background; recolor makes the view restyle its text with it.
  lexer_->SetBackground(readOnly ? kReadOnlyPaper : QColor(Qt::white));
  recolor();
}

// Splits the UTF-8 text at each '\n' and drops a '\r' just before it. Text that ends with a
// newline yields a final empty string, so "a\nb\n" gives "a", "b" and "".
std::vector<std::string> EditView::Lines() const {
  const QByteArray utf8 = text().toUtf8();
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(lines()));
  qsizetype from = 0;
  for (;;) {
    const qsizetype nl = utf8.indexOf('\n', from);
    const qsizetype to = nl < 0 ? utf8.size() : nl;
    qsizetype end = to;
    if (end > from && utf8[end - 1] == '\r') --end;
    out.push_back(kvl::Utf8ToCp1250(std::string_view(utf8.constData() + from, static_cast<std::size_t>(end - from))));
    if (nl < 0) break;
    from = nl + 1;
  }
  return out;
}

void EditView::SetLines(const std::vector<std::string>& lines) {
  std::string utf8;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines are joined with '\n' and no newline follows the last, so SetLines(Lines()) gives back
    // the same text.
    if (i) utf8 += '\n';
    utf8 += kvl::Cp1250ToUtf8(lines[i]);
  }
  setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string EditView::LineText(int line) const {
  QString t = text(line);
  while (t.endsWith('\n') || t.endsWith('\r')) t.chop(1);
  return kvl::Utf8ToCp1250(t.toUtf8().toStdString());
}

void EditView::InsertLine(int line, const std::string& textCp1250) {
  const QString t = QString::fromUtf8(kvl::Cp1250ToUtf8(textCp1250).c_str());
  // At or past the line count, the text goes after the end of the last line with a newline before
  // it. Otherwise it goes at the start of the line, with a newline after it; a negative line
  // counts as 0.
  if (line >= lines()) {
    const int last = lines() - 1;
    insertAt("\n" + t, last, text(last).size());
  } else {
    insertAt(t + "\n", std::max(line, 0), 0);
  }
}

void EditView::InsertLines(int line, const QStringList& lines) {
  if (lines.isEmpty()) return;
  beginUndoAction();
  if (line >= this->lines()) {
    const int last = this->lines() - 1;
    insertAt("\n" + lines.join('\n'), last, text(last).size());
  } else {
    insertAt(lines.join('\n') + "\n", std::max(line, 0), 0);
  }
  endUndoAction();
}

void EditView::DeleteLine(int line) {
  if (line < 0 || line >= lines()) return;
  // A line that has one after it is removed together with its line end. The last line is removed
  // with the newline before it, so no empty line is left behind. A sole line only has its text
  // cleared.
  if (line + 1 < lines()) setSelection(line, 0, line + 1, 0);
  else if (line > 0) setSelection(line - 1, text(line - 1).size() - 1, line, text(line).size());
  else setSelection(0, 0, 0, text(0).size());
  removeSelectedText();
}

int EditView::CaretLine() const {
  int line = 0, index = 0;
  getCursorPosition(&line, &index);
  return line;
}

void EditView::SetCaretLine(int line) {
  setCursorPosition(line, 0);
  ensureLineVisible(line);
}

void EditView::ScrollLineTo(int line, int linesFromTop) { setFirstVisibleLine(std::max(0, line - linesFromTop)); }

void EditView::mouseReleaseEvent(QMouseEvent* event) {
  // The base handler runs first, so CaretLine is read after the click has been handled.
  QsciScintilla::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) emit clicked(CaretLine());
}
