/*
 * Helpers for the boxes that show and take values: text colours that stay readable on a given
 * background, a ValueBox label as tall as a line edit, background colours set through the palette,
 * reading a float from an edit box with clamping, a key filter for numeric input, LED shapes and
 * marking one line of a text edit. SetBackground picks the text colour with TextColourOn, and
 * ReadEditFloat uses SetBackground and ClearBackground to show parse errors and clamped values.
 */
#include "ValueEntry.h"

#include <QKeyEvent>
#include <algorithm>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextEdit>

#include "MessageBox.h"
#include "NumberFormat.h"

QColor ToQColor(colors::Rgb c) { return QColor(c.r, c.g, c.b); }

namespace {
// E.g. blue (0,0,255) weighs 0.114, dark, so white text; yellow (255,255,0) weighs 0.886, light,
// so black text.
bool IsDark(const QColor& c) {
  // Perceived lightness: green weighs most, blue least.
  return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF() < 0.5;
}
}  // namespace

QColor TextColourOn(const QColor& ground) { return IsDark(ground) ? QColor(Qt::white) : QColor(Qt::black); }

// Each pair gives a light shade on dark grounds and a deep one on light grounds.
QColor DimTextOn(const QColor& ground) { return IsDark(ground) ? QColor(175, 175, 175) : QColor(85, 85, 85); }

QColor WarningTextOn(const QColor& ground) { return IsDark(ground) ? QColor(255, 165, 0) : QColor(150, 75, 0); }

QColor ErrorTextOn(const QColor& ground) { return IsDark(ground) ? QColor(255, 130, 110) : QColor(200, 0, 0); }

ValueBox::ValueBox(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setIndent(kTextIndent);
  setBackgroundRole(QPalette::Base);
  setForegroundRole(QPalette::Text);
  setAutoFillBackground(true);
  // A label whose text changes asks its layout to be redone unless its
  // size is fixed both ways; the width is the caller's.
  setFixedHeight(sizeHint().height());
}

// The height a line edit of this font asks for, so that rows of value boxes
// and edit boxes line up.
QSize ValueBox::sizeHint() const {
  const QSize label = QLabel::sizeHint();
  QStyleOptionFrame option;
  option.initFrom(this);
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  // A small font still gets at least 14 + 2 = 16 pixels; a 12-pixel font thus gives 16.
  const int textHeight = std::max(fontMetrics().height(), 14) + 2;  // a line edit's 1-pixel margins
  const QSize edit = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(label.width(), textHeight), this);
  // The taller of label and edit, so a label with a larger text is not cut.
  return {label.width(), std::max(label.height(), edit.height())};
}

// Layouts may narrow the box but never make it lower than a line edit.
QSize ValueBox::minimumSizeHint() const { return {QLabel::minimumSizeHint().width(), sizeHint().height()}; }

void SetBackground(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  // Line edits paint Base, labels and other auto-filled widgets paint Window, so both are set; the
  // disabled text keeps the palette's own colour.
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Window, c);
  const QColor text = TextColourOn(c);
  for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    p.setColor(QPalette::Active, role, text);
    p.setColor(QPalette::Inactive, role, text);
  }
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

QColor Background(const QWidget* w) { return w->palette().color(QPalette::Base); }

void ClearBackground(QWidget* w) {
  w->setPalette(QPalette());
  // A ValueBox fills its background from its constructor on, so it keeps filling; other widgets go
  // back to unfilled.
  w->setAutoFillBackground(dynamic_cast<ValueBox*>(w) != nullptr);
}

// True only when the text changed; an unchanged value does not set the box again.
bool ShowText(QLineEdit* box, const QString& text) {
  if (box->text() == text) return false;
  box->setText(text);
  return true;
}

bool ShowText(QLabel* box, const QString& text) {
  if (box->text() == text) return false;
  box->setText(text);
  return true;
}

bool ReadEditFloat(QLineEdit* edit, float& out, float upper, float lower) {
  // Cleared first, so an error or clamp colour from an earlier entry goes once the value is good.
  ClearBackground(edit);
  double value = 0;
  if (!numfmt::ParseRealEitherSign(edit->text().toStdString(), value)) {
    SetBackground(edit, ToQColor(colors::kError));
    msgbox::Show(edit->window(), msgbox::Kind::Warning, QObject::tr("Błąd parametru"),
                 QObject::tr("Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka"));
    return false;
  }
  // E.g. upper 100 and text "150": the value becomes 100, the box turns the clamp colour and shows
  // "100".
  if (value > upper) {
    value = upper;
    SetBackground(edit, ToQColor(colors::kClamped));
  }
  // Written negated so that any value not at or above `lower`, NaN included, becomes `lower`.
  if (!(value >= lower)) {
    value = lower;
    SetBackground(edit, ToQColor(colors::kClamped));
  }
  out = static_cast<float>(value);
  // The box is rewritten with the float actually stored, so reading it again gives the same bits.
  edit->setText(QString::fromStdString(numfmt::FormatExact(out)));
  return true;
}

QChar FilterNumberKey(QChar key) {
  switch (key.unicode()) {
    // Backspace, Enter, the control codes of Ctrl+C and Ctrl+V, both decimal signs, signs and
    // exponent letters pass; anything else gives a null QChar.
    case 8: case 13: case 3: case 22: case ',': case '.': case '-': case '+': case 'e': case 'E':
      return key;
    default:
      // Only ASCII digits: other scripts' digits count as digits for Qt but would not parse.
      return key.isDigit() && key.unicode() < 128 ? key : QChar(0);
  }
}

namespace {

class NumberKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      // Keys without text (arrows, Delete, Home) edit the box, and Tab and
      // Escape belong to the dialog: they pass.
      const bool dialogKey =
          key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape;
      // Returning true swallows the key; texts longer than one character pass unchecked.
      if (!dialogKey && text.size() == 1 && FilterNumberKey(text[0]).isNull()) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

// The filter is a child of `w` and is deleted with it.
void InstallNumberKeyFilter(QWidget* w) { w->installEventFilter(new NumberKeyFilter(w)); }

void SetLed(QWidget* shape, const QColor& on, const QColor& off, int state) {
  // Only the low byte of `state` counts: 0x100 shows `off`, 0x101 shows `on`.
  SetBackground(shape, (state & 0xFF) != 0 ? on : off);
}

void MarkEditLine(QTextEdit* edit, int line, const QColor& c) {
  const QTextBlock block = edit->document()->findBlockByNumber(line);
  // A line number past the end marks nothing.
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setBackground(c);
  cursor.mergeCharFormat(format);
  // The cursor is left selecting the whole marked line.
  edit->setTextCursor(cursor);
}
