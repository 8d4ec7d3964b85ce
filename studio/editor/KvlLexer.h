#pragma once
// The editor's colouring of the controller language on QScintilla: the
// classes of SyntaxScheme.h with their colours, the comment state carried
// from line to line, and the fold levels of IF, WHILE, SWITCH and comments.

#include <Qsci/qscilexercustom.h>

#include "SyntaxScheme.h"

class KvlLexer : public QsciLexerCustom {
  Q_OBJECT

 public:
  KvlLexer(syntax::Variant variant, QObject* parent = nullptr);

  const char* language() const override { return "KVL"; }
  QString description(int style) const override;
  void styleText(int start, int end) override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  QColor defaultPaper(int style) const override;

  // The background behind every class (the read-only grey or white).
  void SetBackground(const QColor& colour);

 private:
  syntax::Variant variant_;
  QColor background_;
};
