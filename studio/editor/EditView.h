#pragma once
// One view of the editor: a QScintilla document with the language's
// colouring, the gutter (marks, line numbers, fold bar), the two mark
// collections with their line backgrounds, and the text as the compiler and
// the files take it (Windows-1250 lines).

#include <Qsci/qsciscintilla.h>

#include <string>
#include <vector>

#include "SyntaxScheme.h"

class KvlLexer;

// The marks of one kind in one document: error and breakpoint marks, or the
// debug frame of the line that runs.
class MarkSet {
 public:
  MarkSet(QsciScintilla* view, int symbolMarker, int lineMarker)
      : view_(view), symbol_(symbolMarker), line_(lineMarker) {}

  struct Mark {
    bool valid = false;
    int line = -1;
  };

  void Add(int line);
  void RemoveLine(int line);
  void Clear();
  int Count() const;
  // The index-th marked line from the top.
  Mark Get(int index) const;
  bool Has(int line) const;

 private:
  QsciScintilla* view_;
  int symbol_, line_;
};

class EditView : public QsciScintilla {
  Q_OBJECT

 public:
  EditView(syntax::Variant variant, bool showCaretLine, QWidget* parent = nullptr);

  MarkSet& Breakpoints() { return breakpoints_; }
  MarkSet& DebugFrames() { return frames_; }
  // The background of lines with a breakpoint mark: the error red after a
  // failed compilation, the pause colour for the breakpoint.
  void SetBreakpointLineColour(const QColor& colour);

  // Read-only views are painted grey.
  void SetReadOnly(bool readOnly);

  // Lines as the compiler and the files hold them: Windows-1250 bytes.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  int LineCount() const { return lines(); }
  std::string LineText(int line) const;  // Windows-1250, without its line end
  // Inserts `text` (Windows-1250) as a new line before `line`; at the line
  // count it is appended.
  void InsertLine(int line, const std::string& text);
  void DeleteLine(int line);
  // Inserts the lines, as typed, before `line` (appended at the line count),
  // as one undo step.
  void InsertLines(int line, const QStringList& lines);
  int CaretLine() const;
  void SetCaretLine(int line);
  // Scrolls so that the line stands `linesFromTop` below the top of the view.
  void ScrollLineTo(int line, int linesFromTop);

  static constexpr int kBreakpointSymbol = 0, kBreakpointLine = 1, kFrameSymbol = 2, kFrameLine = 3;

 signals:
  void clicked(int line);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  KvlLexer* lexer_;
  MarkSet breakpoints_;
  MarkSet frames_;
};
