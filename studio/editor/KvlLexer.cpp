/*
 * Colours and folds the editor's text for one language variant, through QScintilla's custom lexer
 * interface. syntax::ClassifyLine turns each line into styled runs, a fold change and a flag for
 * ending inside a block comment. styleText writes the runs, sets the line's fold level and stores
 * the comment flag and fold depth as the line's state, which the next line starts from. Colours
 * and fonts are chosen per style, while a single background colour is shared by every style.
 */
#include "KvlLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QFont>

namespace {

constexpr int kFoldBase = 0x400;  // Scintilla's base fold level

// The line's fold level in Scintilla's encoding, with the header flag when
// the line opens a block.
int FoldLevel(int level, int change) {
  // A line at depth 2 that opens a block gets 0x402 with the header flag set; other lines carry no
  // flag.
  int value = kFoldBase + level;
  if (change > 0) value |= QsciScintilla::SC_FOLDLEVELHEADERFLAG;
  return value;
}

}  // namespace

KvlLexer::KvlLexer(syntax::Variant variant, QObject* parent)
    : QsciLexerCustom(parent), variant_(variant), background_(Qt::white) {
  for (int s = 0; s < syntax::kStyleCount; ++s) {
    setColor(defaultColor(s), s);
    setFont(defaultFont(s), s);
    setPaper(background_, s);
  }
  setDefaultColor(Qt::black);
  setDefaultFont(defaultFont(syntax::kDefault));
  setDefaultPaper(background_);
}

QString KvlLexer::description(int style) const {
  static const char* const kNames[] = {"default", "keyword", "motion_cmd", "function", "constchar",
                                       "constchar_on", "constchar_off", "number", "comment", "preprocessor",
                                       "modbusreg", "position", "label", "symbol"};
  // kNames is indexed by style number; a style outside the range has an empty description.
  return style >= 0 && style < syntax::kStyleCount ? QString::fromLatin1(kNames[style]) : QString();
}

QColor KvlLexer::defaultColor(int style) const {
  switch (style) {
    case syntax::kMotionCmd:
    case syntax::kModbusReg: return QColor(0, 128, 128);
    case syntax::kFunction: return QColor(0, 0, 128);
    case syntax::kConstChar: return QColor(128, 0, 128);
    case syntax::kConstOn:
    case syntax::kPreprocessor: return QColor(0, 128, 0);
    case syntax::kConstOff: return QColor(255, 0, 0);
    case syntax::kNumber:
    case syntax::kPosition: return QColor(0, 0, 255);
    case syntax::kComment: return QColor(128, 128, 128);
    case syntax::kLabel: return QColor(255, 0, 255);
    default: return QColor(Qt::black);
  }
}

QFont KvlLexer::defaultFont(int style) const {
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  // QScintilla sizes its styles in points: 13 pixels at 96 dpi.
  font.setPointSize(10);
  switch (style) {
    case syntax::kKeyword:
    case syntax::kMotionCmd:
    case syntax::kFunction:
    case syntax::kConstChar:
    case syntax::kConstOn:
    case syntax::kConstOff:
    case syntax::kModbusReg:
    case syntax::kPosition:
    case syntax::kLabel: font.setBold(true); break;
    default: break;
  }
  return font;
}

QColor KvlLexer::defaultPaper(int) const { return background_; }

void KvlLexer::SetBackground(const QColor& colour) {
  background_ = colour;
  for (int s = 0; s < syntax::kStyleCount; ++s) setPaper(colour, s);
  setDefaultPaper(colour);
  // editor() is null until the lexer is set on a view; once it is, the view's paper follows too.
  if (editor()) editor()->setPaper(colour);
}

void KvlLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  // There is nothing to do without an attached editor or for an empty range.
  if (!ed || start >= end) return;
  const int lineCount = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
  int line = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
  const int lastLine = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end - 1));
  // Line states: bit 0 the line ends inside a comment, bits 1.. the fold
  // depth after it.
  int state = line > 0 ? static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line - 1)) : 0;
  // The document's bytes are read in place, one line at a time, by ClassifyLine.
  const char* text =
      static_cast<const char*>(ed->SendScintillaPtrResult(QsciScintilla::SCI_GETCHARACTERPOINTER));
  // A line whose end state changed restyles the lines after it too, so that
  // opening or closing a comment recolours what follows.
  for (; line < lineCount; ++line) {
    const int from = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
    const int to = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line));
    // Only bit 0 is passed in: whether the line starts inside a block comment.
    const syntax::LineResult r =
        syntax::ClassifyLine(std::string_view(text + from, static_cast<std::size_t>(to - from)), state & 1,
                             variant_);
    startStyling(from);
    int at = from;
    for (const syntax::Run& run : r.runs) {
      // Gaps between runs get the default style, as does the rest up to the next line's start
      // including the line end, so every position is styled once.
      if (from + run.start > at) setStyling(from + run.start - at, syntax::kDefault);
      setStyling(run.length, run.style);
      at = from + run.start + run.length;
    }
    const int lineEnd = line + 1 < lineCount
                            ? static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line + 1))
                            : to;
    if (lineEnd > at) setStyling(lineEnd - at, syntax::kDefault);

    // For example, state 5 is depth 2 inside a comment. A line that opens a block (foldChange +1)
    // and closes the comment gets level 0x402 with the header flag and leaves state 6, which is
    // depth 3.
    const int depth = state >> 1;
    // The depth never drops below 0, so a surplus closing line does not push later lines under the
    // base level.
    const int after = std::max(0, depth + r.foldChange);
    ed->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, line, FoldLevel(depth, r.foldChange));
    const int newState = (after << 1) | (r.inBlockComment ? 1 : 0);
    const int oldState = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line));
    ed->SendScintilla(QsciScintilla::SCI_SETLINESTATE, line, newState);
    state = newState;
    // The loop ends only once the requested range is done and the stored state came out unchanged;
    // a changed state carries the styling on into the next line.
    if (line >= lastLine && oldState == newState) break;
  }
}
